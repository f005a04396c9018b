#include "lockscreen/_HTLockScreenDoubleBatteryChargingView.h"

#include "core/HTDeviceClass.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNBundle.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenBatteryFillView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilityLabel.h"

#include <cmath>

namespace {

// An accessory tells its own low level.
constexpr int kDoubleBatteryExternalLowLevel = 20;
// Below the text size of the footnote style, where a phone's two batteries keep their text.
constexpr double kDoubleBatteryFootnoteSize = 13;

std::shared_ptr<PWImageView> doubleBatteryChargingBolt()
{
    auto bolt = std::make_shared<PWImageView>(PWImage::imageNamedInBundle("LockScreenSmallChargingBolt", FNBundle::mainBundle()));
    bolt->sizeToFit();
    bolt->setAlpha(0);
    return bolt;
}

std::string doubleBatteryDeviceModel()
{
    const FNValue model = DQCopyAnswer("device-name-localized");
    return model.isString() ? model.stringValue() : std::string();
}

} // namespace

std::shared_ptr<_HTLockScreenDoubleBatteryChargingView> _HTLockScreenDoubleBatteryChargingView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<_HTLockScreenDoubleBatteryChargingView>(frame);
    view->internal_ = makeBattery(maskImageNameForInternalChargingBattery(), true, PWStatusBar::lowBatteryLevel());
    view->external_ = makeBattery(maskImageNameForExternalChargingBattery(), false, kDoubleBatteryExternalLowLevel);
    view->internalChargingIndicator_ = doubleBatteryChargingBolt();
    view->externalChargingIndicator_ = doubleBatteryChargingBolt();
    view->addSubview(view->internalChargingIndicator_);
    view->addSubview(view->externalChargingIndicator_);
    const FNSize internal = view->internal_.container->frame().size;
    const FNSize external = view->external_.container->frame().size;
    view->batteryContainerView_ = std::make_shared<PWView>(
        FNRect::make(0, 0, internal.width + external.width + _spaceBetweenBatteryImages(), internal.height));
    view->batteryContainerView_->addSubview(view->internal_.container);
    view->batteryContainerView_->addSubview(view->external_.container);
    view->batteryContainerView_->setAlpha(0);
    view->addSubview(view->batteryContainerView_);
    view->setNeedsLayout();
    return view;
}

double _HTLockScreenDoubleBatteryChargingView::_spaceBetweenBatteryImages() { return HTDeviceIsTablet() ? 20 : 15; }
double _HTLockScreenDoubleBatteryChargingView::_batteryTopPadding() { return HTDeviceIsTablet() ? 85 : 65; }
double _HTLockScreenDoubleBatteryChargingView::_chargingBoltTopOffset() { return HTDeviceIsTablet() ? 10 : 5; }
double _HTLockScreenDoubleBatteryChargingView::_deviceNameBaselineOffset() { return HTDeviceIsTablet() ? 60 : 33; }
double _HTLockScreenDoubleBatteryChargingView::_deviceChargeBaselineOffset() { return 20; }

std::shared_ptr<PWFont> _HTLockScreenDoubleBatteryChargingView::_chargePercentFont() const
{
    return PWFont::systemFontOfSize(HTDeviceIsTablet() ? HTFLockScreenMetrics::dateLabelFontSize() : kDoubleBatteryFootnoteSize);
}

void _HTLockScreenDoubleBatteryChargingView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    HTLockScreenBatteryChargingView::setLegibilitySettings(settings);
    for (const auto& label : {internalChargingNameLabel_, externalChargingNameLabel_, internalChargePercentLabel_,
                              externalChargePercentLabel_})
        if (label)
            label->setSettings(legibilitySettings());
}

std::shared_ptr<_PWLegibilityLabel>
_HTLockScreenDoubleBatteryChargingView::labelOfText(const std::string& text, const std::shared_ptr<_PWLegibilityLabel>& oldLabel)
{
    return _updateChargeStringOldLabel(text, oldLabel);
}

void _HTLockScreenDoubleBatteryChargingView::setPrimaryChargePercentageIsChargingDetailed(int percentage, bool charging,
                                                                                         bool detailed)
{
    const std::string text = percentage == 100 || detailed ? chargeText("BATTERY_CHARGE_PERCENTAGE", percentage)
                                                           : HTAlertItem::localizedString("BATTERY_CHARGING");
    internalChargePercentLabel_ = labelOfText(text, internalChargePercentLabel_);
    internal_.fill->setChargePercentage(percentage);
    if (!internalChargingNameLabel_)
        internalChargingNameLabel_ = labelOfText(doubleBatteryDeviceModel(), nullptr);
    internalChargingIndicator_->setAlpha(charging ? 1 : 0);
    setNeedsLayout();
}

void _HTLockScreenDoubleBatteryChargingView::setSecondaryChargePercentageIsChargingDeviceName(int percentage, bool charging,
                                                                                             const std::string& name)
{
    externalChargePercentLabel_ =
        labelOfText(chargeText(charging ? "BATTERY_CHARGE_PERCENTAGE" : "BATTERY_CHARGE_REMAINING", percentage),
                    externalChargePercentLabel_);
    external_.fill->setChargePercentage(percentage);
    externalChargingNameLabel_ = labelOfText(name, externalChargingNameLabel_);
    externalChargingIndicator_->setAlpha(charging ? 1 : 0);
    setNeedsLayout();
}

bool _HTLockScreenDoubleBatteryChargingView::batteryVisible() const
{
    return batteryContainerView_->alpha() == 1;
}

void _HTLockScreenDoubleBatteryChargingView::setBatteryVisible(bool visible)
{
    batteryContainerView_->setAlpha(visible ? 1 : 0);
    setNeedsLayout();
}

void _HTLockScreenDoubleBatteryChargingView::layoutSubviews()
{
    HTLockScreenBatteryChargingView::layoutSubviews();
    const FNRect b = bounds();
    FNRect row = batteryContainerView_->frame();
    row.origin.x = floorToScreenScale(b.origin.x + (b.size.width - row.size.width) * 0.5);
    row.origin.y = _batteryTopPadding();
    batteryContainerView_->setFrame(row);
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const Battery& first = rightToLeft ? internal_ : external_;
    const Battery& second = rightToLeft ? external_ : internal_;
    FNRect firstFrame = first.container->frame();
    firstFrame.origin = {0, 0};
    first.container->setFrame(firstFrame);
    FNRect secondFrame = second.container->frame();
    secondFrame.origin = {firstFrame.size.width + _spaceBetweenBatteryImages(), 0};
    second.container->setFrame(secondFrame);

    const double rowBottom = row.origin.y + row.size.height;
    const auto font = _chargePercentFont();
    auto centerOf = [&row](const Battery& battery) {
        const FNRect frame = battery.container->frame();
        return row.origin.x + frame.origin.x + frame.size.width * 0.5;
    };
    auto placeBolt = [&](const std::shared_ptr<PWImageView>& bolt, const Battery& battery) {
        FNRect frame = bolt->frame();
        frame.origin.x = centerOf(battery) - std::floor(frame.size.width * 0.5);
        frame.origin.y = rowBottom + _chargingBoltTopOffset();
        bolt->setFrame(frame);
    };
    placeBolt(internalChargingIndicator_, internal_);
    placeBolt(externalChargingIndicator_, external_);
    auto place = [&](const std::shared_ptr<_PWLegibilityLabel>& label, const Battery& battery, double baseline) {
        if (label)
            label->setFrame(labelFrameCenteredOnBaseline(label, centerOf(battery), baseline, font));
    };
    place(internalChargingNameLabel_, internal_, rowBottom + _deviceNameBaselineOffset());
    place(externalChargingNameLabel_, external_, rowBottom + _deviceNameBaselineOffset());
    const double nameBottom = externalChargingNameLabel_ ? externalChargingNameLabel_->frame().origin.y +
                                                               externalChargingNameLabel_->frame().size.height
                                                         : rowBottom + _deviceNameBaselineOffset();
    place(internalChargePercentLabel_, internal_, nameBottom + _deviceChargeBaselineOffset());
    place(externalChargePercentLabel_, external_, nameBottom + _deviceChargeBaselineOffset());
}
