/*
 * Drives a single battery drawing with a line of charge text. withFrame has to come first, since
 * it fills battery_, which the percentage, visibility and layout methods use without a null check.
 * A percentage update refreshes both the text and the fill, a visibility change only sets the
 * container's alpha, and both then ask for layout. layoutSubviews places the drawing and the text
 * from the same baseline metric, so they move together.
 */
#include "lockscreen/_HTLockScreenSingleBatteryChargingView.h"

#include "core/HTDeviceClass.h"
#include "hearthfoundation/HTFLockScreenMetrics.h"
#include "hearthui/HTAlertItem.h"
#include "lockscreen/HTLockScreenBatteryFillView.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/_PWBackdropView.h"
#include "toolkit/_PWLegibilityLabel.h"

std::shared_ptr<_HTLockScreenSingleBatteryChargingView> _HTLockScreenSingleBatteryChargingView::withFrame(const FNRect& frame)
{
    auto view = std::make_shared<_HTLockScreenSingleBatteryChargingView>(frame);
    view->battery_ = makeBattery(maskImageNameForChargingBattery(), true, PWStatusBar::lowBatteryLevel());
    // Starts hidden: batteryVisible() is false until setBatteryVisible(true) is called.
    view->battery_.container->setAlpha(0);
    view->addSubview(view->battery_.container);
    view->setNeedsLayout();
    return view;
}

double _HTLockScreenSingleBatteryChargingView::_batteryNoseOffset()
{
    return HTDeviceIsTablet() ? floorToScreenScale(2.5) : 3;
}

double _HTLockScreenSingleBatteryChargingView::_batteryBaseline()
{
    return HTFLockScreenMetrics::dateViewBaselineY();
}

double _HTLockScreenSingleBatteryChargingView::_chargingTextBaselineOffset()
{
    return HTFLockScreenMetrics::dateViewBaselineY() + HTFLockScreenMetrics::dateBaselineOffsetFromTime();
}

std::shared_ptr<PWFont> _HTLockScreenSingleBatteryChargingView::_chargePercentFont() const
{
    return PWFont::systemFontOfSize(HTFLockScreenMetrics::dateLabelFontSize());
}

void _HTLockScreenSingleBatteryChargingView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    HTLockScreenBatteryChargingView::setLegibilitySettings(settings);
    // The label is null until the first percentage update, so settings may arrive before there is
    // anything to apply them to.
    if (chargePercentLabel_)
        chargePercentLabel_->setSettings(legibilitySettings());
}

void _HTLockScreenSingleBatteryChargingView::setPrimaryChargePercentageIsChargingDetailed(int percentage, bool, bool detailed)
{
    // The number shows when detailed is asked for or the battery is full: 80 gives the plain
    // charging text, 80 with detailed gives the percentage, and 100 gives the percentage either
    // way.
    const std::string text = percentage == 100 || detailed ? chargeText("BATTERY_CHARGE_PERCENTAGE", percentage)
                                                           : HTAlertItem::localizedString("BATTERY_CHARGING");
    chargePercentLabel_ = _updateChargeStringOldLabel(text, chargePercentLabel_);
    battery_.fill->setChargePercentage(percentage);
    setNeedsLayout();
}

bool _HTLockScreenSingleBatteryChargingView::batteryVisible() const
{
    // Only full alpha counts as visible; a container at 0.5 reports false.
    return battery_.container->alpha() == 1;
}

void _HTLockScreenSingleBatteryChargingView::setBatteryVisible(bool visible)
{
    battery_.container->setAlpha(visible ? 1 : 0);
    setNeedsLayout();
}

void _HTLockScreenSingleBatteryChargingView::layoutSubviews()
{
    HTLockScreenBatteryChargingView::layoutSubviews();
    const FNRect b = bounds();
    const double top = b.origin.y;
    if (chargePercentLabel_)
        chargePercentLabel_->setFrame(labelFrameCenteredOnBaseline(chargePercentLabel_, b.origin.x + b.size.width * 0.5,
                                                                   top + _chargingTextBaselineOffset(), _chargePercentFont()));
    FNRect battery = battery_.container->frame();
    // With bounds 320 wide from x 0, a battery 100 wide and an offset of 3, x is 160 + 3 - 50 =
    // 113.
    battery.origin.x = b.origin.x + b.size.width * 0.5 + _batteryNoseOffset() - battery.size.width * 0.5;
    // Subtracting the height puts the bottom edge on the baseline: baseline 100 and height 40 give
    // y 60.
    battery.origin.y = top + _batteryBaseline() - battery.size.height;
    battery_.container->setFrame(battery);
}
