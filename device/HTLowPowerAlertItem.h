#pragma once

#include "hearthui/HTAlertItem.h"

#include <string>

// The low-battery alert, raised when the level crosses one of two thresholds downwards (the
// status bar's low level and half of it), offering low power mode; also writes the low-battery
// diagnostic log. The class keeps the last level it accepted, so that small jitter of the
// battery reading neither raises nor removes an alert. Main thread.
class HTLowPowerAlertItem : public HTAlertItem {
public:
    HTLowPowerAlertItem() = default;
    explicit HTLowPowerAlertItem(unsigned level) : talkLevel_(level) {}

    unsigned talkLevel() const { return talkLevel_; }

    // A new battery percentage: posts HTLowPowerBatteryLevelChangedNotification and raises or
    // removes the alert as the level crosses the thresholds.
    static void setBatteryLevel(int level);
    // Writes "LowBatteryLog-<date>.fault" into the home's fault-report logs; nothing when no
    // process holds a power assertion.
    static void saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage);
    static std::string systemVersionDescription();
    static int _thresholdForLevel(int level);
    static bool _shouldIgnoreChangeToBatteryLevel(int level);

    bool allowInSetup() const override { return true; }
    bool shouldShowInLockScreen() const override { return false; }
    bool shouldShowInEmergencyCall() const override { return true; }
    bool undimsScreen() const override { return false; }
    void willActivate() override;
    bool isLowPowerModeSupported() const;

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    static constexpr long kNoButton = 2147483647;

    void _enableLowPowerMode();

    unsigned talkLevel_ = 0;
    long lowPowerButtonIndex_ = kNoButton;
    long closeButtonIndex_ = kNoButton;
};

inline constexpr const char* HTLowPowerBatteryLevelChangedNotification = "HTLowPowerBatteryLevelChangedNotification";
inline constexpr const char* HTLowPowerBatteryLevelChangedNotificationKeyBatteryLevel =
    "HTLowPowerBatteryLevelChangedNotificationKeyBatteryLevel";
inline constexpr const char* HTLowPowerBatteryLevelChangedNotificationKeyIsCharging =
    "HTLowPowerBatteryLevelChangedNotificationKeyIsCharging";
