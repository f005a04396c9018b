/*
 * Renders a battery's charge as a solid bar and hands the image to the layer as its contents. A
 * new percentage and a layout pass both end in redraw(), which takes the bar's colour and
 * rectangle from the two public query methods and draws them at the current bounds. The kind of
 * battery and the low level are fixed at construction, while the percentage starts at 0.
 */
#include "lockscreen/HTLockScreenBatteryFillView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>

namespace {

// The system's green and yellow, as the status bar's battery shows them.
std::shared_ptr<PWColor> batteryFillGreen()
{
    return PWColor::colorWithRedGreenBlueAlpha(52.0 / 255, 199.0 / 255, 89.0 / 255, 1.0);
}

std::shared_ptr<PWColor> batteryFillYellow()
{
    return PWColor::colorWithRedGreenBlueAlpha(1.0, 204.0 / 255, 0.0, 1.0);
}

} // namespace

HTLockScreenBatteryFillView::HTLockScreenBatteryFillView(const FNRect& frame, bool internalBattery, int lowBatteryLevel)
    : PWView(frame), internalBattery_(internalBattery), lowBatteryLevel_(lowBatteryLevel)
{
    setOpaque(false);
    redraw();
}

void HTLockScreenBatteryFillView::setChargePercentage(int percentage)
{
    // The service's percentage is outside input: what lies beyond a full battery is drawn full.
    chargePercentage_ = std::clamp(percentage, 0, 100);
    redraw();
}

std::shared_ptr<PWColor> HTLockScreenBatteryFillView::fillColor() const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    // Battery saver is tested before the level, so an internal battery below its low level is
    // still yellow while the mode is on. An accessory's battery ignores the mode.
    if (internalBattery_ && hearth && hearth->isBatterySaverModeActive())
        return batteryFillYellow();
    return chargePercentage_ > lowBatteryLevel_ ? batteryFillGreen() : PWColor::systemRedColor();
}

FNRect HTLockScreenBatteryFillView::fillRectForRect(const FNRect& rect) const
{
    // Rounded down to a whole number: 50 percent of a width of 25 gives 12, and a bar on the right
    // then starts at 0 + 25 - 12 = 13.
    const double filled = std::floor(rect.size.width * chargePercentage_ / 100.0);
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    const bool fromFarSide = internalBattery_ ? rightToLeft : !rightToLeft;
    const double x = fromFarSide ? rect.origin.x + rect.size.width - filled : rect.origin.x;
    return FNRect::make(x, rect.origin.y, filled, rect.size.height);
}

void HTLockScreenBatteryFillView::layoutSubviews()
{
    PWView::layoutSubviews();
    redraw();
}

void HTLockScreenBatteryFillView::redraw()
{
    const FNSize size = bounds().size;
    // An empty view gets no drawing context, and its previous image is dropped instead of being
    // kept.
    if (size.width <= 0 || size.height <= 0) {
        layer()->setContents(nullptr);
        return;
    }
    GXContext context(size, HTScreenScaleOrOne());
    if (const auto colour = PWColorToGXColor(fillColor()))
        context.fillRect(fillRectForRect({{0, 0}, size}), *colour);
    layer()->setContents(context.image());
}
