#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class HTLockScreenBatteryFillView;
class PWFont;
class _PWBackdropView;
class _PWLegibilityLabel;
class _PWLegibilitySettings;

// The charge the lock screen shows on a charger: one battery drawing with a line of text, or two
// (the device's and a charging accessory's) with their names and percentages. The base draws
// nothing; the two variants come from the class operations. Main thread.
class HTLockScreenBatteryChargingView : public PWView {
public:
    explicit HTLockScreenBatteryChargingView(const FNRect& frame);

    static std::shared_ptr<HTLockScreenBatteryChargingView> batteryChargingViewWithSingleBattery();
    static std::shared_ptr<HTLockScreenBatteryChargingView> batteryChargingViewWithDoubleBattery();
    static std::string maskImageNameForChargingBattery();
    static std::string maskImageNameForInternalChargingBattery();
    static std::string maskImageNameForExternalChargingBattery();

    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    virtual void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);
    virtual void setPrimaryChargePercentageIsChargingDetailed(int, bool, bool) {}
    virtual void setSecondaryChargePercentageIsChargingDeviceName(int, bool, const std::string&) {}
    virtual bool batteryVisible() const { return false; }
    virtual void setBatteryVisible(bool) {}
    // How long a show keeps the charge on screen before it fades.
    virtual double desiredVisibilityDuration() const { return 0; }
    virtual std::shared_ptr<PWFont> _chargePercentFont() const { return nullptr; }

protected:
    // One battery drawing: a clipping container holding a blurred backdrop and the fill, both cut
    // to the mask image's shape (zero-sized when the image is missing).
    struct Battery {
        std::shared_ptr<PWView> container;
        std::shared_ptr<_PWBackdropView> blur;
        std::shared_ptr<HTLockScreenBatteryFillView> fill;
    };
    static Battery makeBattery(const std::string& maskName, bool internalBattery, int lowBatteryLevel);
    // The percentage in the string table's format under the key.
    static std::string chargeText(const std::string& key, int percentage);
    // A new label of the text in the view's legibility, in place of the old one.
    std::shared_ptr<_PWLegibilityLabel> _updateChargeStringOldLabel(const std::string& text,
                                                                    const std::shared_ptr<_PWLegibilityLabel>& oldLabel);
    static double floorToScreenScale(double value);
    // Where a label goes so its text sits on the baseline, centred on the x.
    static FNRect labelFrameCenteredOnBaseline(const std::shared_ptr<_PWLegibilityLabel>& label, double centerX,
                                               double baseline, const std::shared_ptr<PWFont>& font);

private:
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
};
