#pragma once

#include "lockscreen/HTLockScreenBatteryChargingView.h"

// The device's battery alone: the drawing where the time stands, its bottom on the time's
// baseline, and the charge line under it.
class _HTLockScreenSingleBatteryChargingView : public HTLockScreenBatteryChargingView {
public:
    // Use withFrame: the battery is added once the view is shared.
    using HTLockScreenBatteryChargingView::HTLockScreenBatteryChargingView;
    static std::shared_ptr<_HTLockScreenSingleBatteryChargingView> withFrame(const FNRect& frame);

    const std::shared_ptr<_PWLegibilityLabel>& chargePercentLabel() const { return chargePercentLabel_; }
    const std::shared_ptr<PWView>& batteryContainerView() const { return battery_.container; }
    const std::shared_ptr<HTLockScreenBatteryFillView>& batteryFillView() const { return battery_.fill; }

    // HTLockScreenBatteryChargingView
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;
    void setPrimaryChargePercentageIsChargingDetailed(int percentage, bool charging, bool detailed) override;
    bool batteryVisible() const override;
    void setBatteryVisible(bool visible) override;
    double desiredVisibilityDuration() const override { return 2.5; }
    std::shared_ptr<PWFont> _chargePercentFont() const override;

    // PWView
    void layoutSubviews() override;

private:
    // The battery's nose sticks out on one side, so its body is centred a little off the middle.
    static double _batteryNoseOffset();
    static double _batteryBaseline();
    static double _chargingTextBaselineOffset();

    Battery battery_;
    std::shared_ptr<_PWLegibilityLabel> chargePercentLabel_;
};
