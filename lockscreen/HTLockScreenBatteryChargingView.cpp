/*
 * Supplies the parts that the single and double charging views are put together from: mask names,
 * a masked battery drawing, the charge text, its label and the label's position. makeBattery and
 * the label helpers return what they build, and the caller keeps and places it. The only state
 * held here is the legibility settings, which are read each time a label is made, so a label
 * already on screen keeps the settings it was created with.
 */
#include "lockscreen/HTLockScreenBatteryChargingView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenBatteryFillView.h"
#include "lockscreen/_HTLockScreenDoubleBatteryChargingView.h"
#include "lockscreen/_HTLockScreenSingleBatteryChargingView.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilityLabel.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>

namespace {

// The backdrop style the battery drawings blur with.
constexpr long kChargingBatteryBackdropStyle = 2020;
constexpr double kChargingBatteryBlurRadius = 10;

// In a right-to-left layout "LockScreenChargingBatteryMask" becomes
// "LockScreenChargingBatteryMask-RTL", so each name passed here needs an image under both names.
std::string chargingMaskNameInLayout(const std::string& name)
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? name + "-RTL" : name;
}

} // namespace

HTLockScreenBatteryChargingView::HTLockScreenBatteryChargingView(const FNRect& frame) : PWView(frame)
{
    setBackgroundColor(PWColor::clearColor());
    setOpaque(false);
}

// The view starts with an empty frame; giving it a size is left to whoever shows it.
std::shared_ptr<HTLockScreenBatteryChargingView> HTLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery()
{
    return _HTLockScreenSingleBatteryChargingView::withFrame(FNRect::make(0, 0, 0, 0));
}

std::shared_ptr<HTLockScreenBatteryChargingView> HTLockScreenBatteryChargingView::batteryChargingViewWithDoubleBattery()
{
    return _HTLockScreenDoubleBatteryChargingView::withFrame(FNRect::make(0, 0, 0, 0));
}

std::string HTLockScreenBatteryChargingView::maskImageNameForChargingBattery()
{
    return chargingMaskNameInLayout("LockScreenChargingBatteryMask");
}

std::string HTLockScreenBatteryChargingView::maskImageNameForInternalChargingBattery()
{
    return chargingMaskNameInLayout("LockScreenInternalChargingBatteryMask");
}

// The same name serves both layout directions, unlike the two masks above.
std::string HTLockScreenBatteryChargingView::maskImageNameForExternalChargingBattery()
{
    return "LockScreenExternalChargingBatteryMask";
}

// Settings that are the same object, or equal by isEqual, are dropped and the old object stays.
// Null is accepted and clears the settings.
void HTLockScreenBatteryChargingView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    if (settings == legibilitySettings_ || (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get())))
        return;
    legibilitySettings_ = settings;
}

HTLockScreenBatteryChargingView::Battery
HTLockScreenBatteryChargingView::makeBattery(const std::string& maskName, bool internalBattery, int lowBatteryLevel)
{
    auto mask = PWImage::imageNamedInBundle(maskName, FNBundle::mainBundle());
    // A missing image gives 0 by 0 bounds, and the container, blur and fill all take them, so the
    // battery shows nothing but its three views still exist.
    const FNSize size = mask ? mask->size() : FNSize{0, 0};
    const FNRect bounds{{0, 0}, size};
    Battery battery;
    battery.fill = std::make_shared<HTLockScreenBatteryFillView>(bounds, internalBattery, lowBatteryLevel);
    battery.fill->setBackgroundColor(PWColor::clearColor());
    // The empty part of the battery: the style's light tint over the blur, both in the battery's shape.
    auto settings = _PWBackdropViewSettings::settingsForStyle(kChargingBatteryBackdropStyle);
    settings->setRenderingHint(1);
    // One mask goes to the grayscale tint, the colour tint and the filter alike; leaving one out
    // would let that effect spill over the whole rectangle.
    settings->setGrayscaleTintMaskImage(mask);
    settings->setColorTintMaskImage(mask);
    settings->setFilterMaskImage(mask);
    battery.blur = std::make_shared<_PWBackdropView>(bounds, settings);
    battery.blur->setInputBlurRadius(kChargingBatteryBlurRadius);
    battery.container = std::make_shared<PWView>(bounds);
    battery.container->setClipsToBounds(true);
    if (mask) {
        // The battery's shape cuts the charge.
        auto fillMask = std::make_shared<PWImageView>(mask);
        // This image view joins no parent: it is made for its layer, which needs the fill's bounds
        // to line up with it.
        fillMask->setFrame(bounds);
        battery.fill->layer()->setMask(fillMask->layer());
    }
    // The blur goes in first so that the fill is drawn over it.
    battery.container->addSubview(battery.blur);
    battery.container->addSubview(battery.fill);
    return battery;
}

std::string HTLockScreenBatteryChargingView::chargeText(const std::string& key, int percentage)
{
    auto hearth = Hearth::sharedApplicationIfExists();
    // The formatter takes a fraction, so 57 is passed as 0.57; dividing by 100.0 rather than 100
    // keeps the integer from becoming 0. With no application object the plain text is "57%".
    const std::string percent = hearth ? hearth->formattedPercentStringForNumber(percentage / 100.0)
                                       : FNFormat("%d%%", percentage);
    // The localized string is itself the format, and the finished percentage text is its argument.
    return FNFormat(HTAlertItem::localizedString(key), percent);
}

// Makes a fresh label on each call instead of changing the old one's text. The caller must keep
// the result and pass it back as oldLabel next time, or the earlier label stays in the view. The
// new label has no position yet.
std::shared_ptr<_PWLegibilityLabel>
HTLockScreenBatteryChargingView::_updateChargeStringOldLabel(const std::string& text,
                                                             const std::shared_ptr<_PWLegibilityLabel>& oldLabel)
{
    if (oldLabel)
        oldLabel->removeFromSuperview();
    // Without settings the strength is looked up for style 0.
    const long style = legibilitySettings_ ? legibilitySettings_->style() : 0;
    const double strength = HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings()->dateStrengthForStyle(style);
    // The font comes from a virtual method that returns null in the base, so a variant with text
    // overrides it.
    auto label = std::make_shared<_PWLegibilityLabel>(legibilitySettings_, strength, text, _chargePercentFont());
    addSubview(label);
    return label;
}

// Rounds down to a whole pixel: at scale 2, 10.3 becomes 20.6, then 20, then 10.0. Negative values
// also go down, so -0.3 gives -0.5.
double HTLockScreenBatteryChargingView::floorToScreenScale(double value)
{
    const double scale = HTScreenScaleOrOne();
    return std::floor(value * scale) / scale;
}

FNRect HTLockScreenBatteryChargingView::labelFrameCenteredOnBaseline(const std::shared_ptr<_PWLegibilityLabel>& label,
                                                                     double centerX, double baseline,
                                                                     const std::shared_ptr<PWFont>& font)
{
    // Resizes the label itself, because its width is needed for centring. The computed frame is
    // returned but not applied.
    label->sizeToFit();
    FNRect frame = label->frame();
    // For a centre of 160 and a width of 75 the left edge is 122.5, which stays at scale 2 and
    // becomes 122 at scale 1.
    frame.origin.x = floorToScreenScale(centerX - frame.size.width * 0.5);
    const double descender = font ? font->gxFont().descender() : 0;
    frame.origin.y = std::round(baseline - std::ceil(descender));
    return frame;
}
