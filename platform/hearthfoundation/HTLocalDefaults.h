#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"
#include "hearthfoundation/HTAbstractDefaults.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

class HTWallpaperDefaults;

// The shell's own settings, in the shell's defaults domain.
inline constexpr const char* kHTLocalDefaultsDomain = "com.varnel.hearth";
// The longest interval a stored time setting may hold (a day, in seconds): beyond it a stored
// value is no setting but damage.
inline constexpr double kHTDefaultsLongestInterval = 24 * 60 * 60;

// Start-up facts that outlive a run: the build last started under, and why the last run relaunched.
class HTBootDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTBootDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::string lastSystemBuildVersion() const { return lastSystemBuildVersion_.stringValue(); }
    void setLastSystemBuildVersion(const std::string& build) { lastSystemBuildVersion_.set(build); }
    bool restartForLanguageChanged() const { return restartForLanguageChanged_.boolValue(); }
    void setRestartForLanguageChanged(bool flag) { restartForLanguageChanged_.set(flag); }
    bool restartForLanguageSetup() const { return restartForLanguageSetup_.boolValue(); }
    void setRestartForLanguageSetup(bool flag) { restartForLanguageSetup_.set(flag); }
    bool restartForLanguageWhileLocked() const { return restartForLanguageWhileLocked_.boolValue(); }
    void setRestartForLanguageWhileLocked(bool flag) { restartForLanguageWhileLocked_.set(flag); }

    bool dontLockAfterCrash() const { return dontLockAfterCrash_.boolValue(); }
    void setDontLockAfterCrash(bool flag) { dontLockAfterCrash_.set(flag); }
    bool recordBootTimeTillDidFinishLaunching() const { return recordBootTimeTillDidFinishLaunching_.boolValue(); }
    void setRecordBootTimeTillDidFinishLaunching(bool flag)
    {
        recordBootTimeTillDidFinishLaunching_.set(flag);
    }
    std::string relaunchReason() const { return relaunchReason_.stringValue(); }
    // No reason removes the key, so a relaunch's reason is read once.
    void setRelaunchReason(const std::optional<std::string>& reason)
    {
        relaunchReason_.set(reason ? FNValue(*reason) : FNValue());
    }
    std::string urlToRelaunchToAfterBoot() const { return urlToRelaunchToAfterBoot_.stringValue(); }
    void setUrlToRelaunchToAfterBoot(const std::string& url)
    {
        urlToRelaunchToAfterBoot_.set(url.empty() ? FNValue() : FNValue(url));
    }
    // The relaunch request and the restart marks are each honoured once. Values from an older copy
    // of the defaults (the current file damaged or missing) may hold ones spent since: they are
    // spent here, before anything reads them, and never honoured. Answers whether any was.
    bool spendOneShotKeysFromAnOlderCopy();

private:
    GWDefaultProperty lastSystemBuildVersion_{*this, "lastSystemBuildVersion", "LastSystemBuildVersion", FNValue()};
    GWDefaultProperty restartForLanguageChanged_{*this, "restartForLanguageChanged", "RestartForLanguageChanged",
                                                 false};
    GWDefaultProperty restartForLanguageSetup_{*this, "restartForLanguageSetup", "RestartForLanguageSetup", false};
    GWDefaultProperty restartForLanguageWhileLocked_{*this, "restartForLanguageWhileLocked",
                                                     "RestartForLanguageWhileLocked", false};
    GWDefaultProperty relaunchReason_{*this, "relaunchReason", "RelaunchReason", FNValue()};
    GWDefaultProperty dontLockAfterCrash_{*this, "dontLockAfterCrash", "DontLockAfterCrash", false};
    GWDefaultProperty recordBootTimeTillDidFinishLaunching_{*this, "recordBootTimeTillDidFinishLaunching",
                                                            "RecordBootTime", false};
    GWDefaultProperty urlToRelaunchToAfterBoot_{*this, "urlToRelaunchToAfterBoot", "URLToRelaunchToAfterBoot",
                                                FNValue()};
};

// Settings of the tunable-parameter tree.
class HTPrototypingDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPrototypingDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The settings screens may be shown (on internal installs only).
    bool allowPrototypeSettings() const { return allowPrototypeSettings_.boolValue(); }
    void setAllowPrototypeSettings(bool flag) { allowPrototypeSettings_.set(flag); }
    bool prototypeSettingsNeedsMigration() const { return prototypeSettingsNeedsMigration_.boolValue(); }
    void setPrototypeSettingsNeedsMigration(bool flag) { prototypeSettingsNeedsMigration_.set(flag); }
    // The volume buttons show a test banner, for trying banners out.
    bool shouldVolumeButtonsDisplayBanner() const { return shouldVolumeButtonsDisplayBanner_.boolValue(); }
    void setShouldVolumeButtonsDisplayBanner(bool flag) { shouldVolumeButtonsDisplayBanner_.set(flag); }

private:
    GWDefaultProperty allowPrototypeSettings_{*this, "allowPrototypeSettings", "HTPrototypeAllowSettings", false};
    GWDefaultProperty prototypeSettingsNeedsMigration_{*this, "prototypeSettingsNeedsMigration",
                                                       "HTPrototypeSettingsNeedsMigration", false};
    GWDefaultProperty shouldVolumeButtonsDisplayBanner_{*this, "shouldVolumeButtonsDisplayBanner",
                                                        "HTVolumeButtonsDisplayBanner", false};
};

// Lock and passcode settings.
class HTSecurityDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTSecurityDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool dontLockEver() const { return dontLockEver_.boolValue(); }
    void setDontLockEver(bool flag) { dontLockEver_.set(flag); }
    // Whether closing a smart cover or latched case locks and opening it unlocks.
    bool allowLockAndUnlockWithCase() const { return allowLockAndUnlockWithCase_.boolValue(); }
    void setAllowLockAndUnlockWithCase(bool flag) { allowLockAndUnlockWithCase_.set(flag); }

    bool radioBlockedForThermalCondition() const { return radioBlockedForThermalCondition_.boolValue(); }
    void setRadioBlockedForThermalCondition(bool flag) { radioBlockedForThermalCondition_.set(flag); }
    // Wi-Fi was on when the radios were blocked, so unblocking turns it back on.
    bool wifiWasOnBeforeThermalBlock() const { return wifiWasOnBeforeThermalBlock_.boolValue(); }
    void setWifiWasOnBeforeThermalBlock(bool flag) { wifiWasOnBeforeThermalBlock_.set(flag); }

private:
    GWDefaultProperty dontLockEver_{*this, "dontLockEver", "DontLockEver", false};
    GWDefaultProperty allowLockAndUnlockWithCase_{*this, "allowLockAndUnlockWithCase", "HTAllowLockAndUnlockWithCase",
                                                  true};
    GWDefaultProperty radioBlockedForThermalCondition_{*this, "radioBlockedForThermalCondition",
                                                       "RadioBlockedForThermalCondition", false};
    GWDefaultProperty wifiWasOnBeforeThermalBlock_{*this, "wifiWasOnBeforeThermalBlock", "WifiWasOnBeforeThermalBlock",
                                                   false};
};

// Settings of no single area.
class HTMiscellaneousDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTMiscellaneousDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool showStackshotUIFeedback() const { return showStackshotUIFeedback_.boolValue(); }
    void setShowStackshotUIFeedback(bool flag) { showStackshotUIFeedback_.set(flag); }
    // The sibling foundation's logging switch.
    bool isLoggingEnabled() const { return isLoggingEnabled_.boolValue(); }
    void setLoggingEnabled(bool flag) { isLoggingEnabled_.set(flag); }
    double backlightLevel() const { return backlightLevel_.doubleValueInRange(0, 1); }
    void setBacklightLevel(double level) { backlightLevel_.set(level); }
    bool isStoreDemoApplicationLockEnabled() const { return isStoreDemoApplicationLockEnabled_.boolValue(); }
    void setStoreDemoApplicationLockEnabled(bool flag) { isStoreDemoApplicationLockEnabled_.set(flag); }
    // The system build the carrier-debugging notice was last settled for.
    std::string carrierDebuggingAlertVersion() const { return carrierDebuggingAlertVersion_.stringValue(); }
    void setCarrierDebuggingAlertVersion(const std::string& build) { carrierDebuggingAlertVersion_.set(build); }
    // Trigger names the test recommender answers to; empty when unset.
    FNValue fakeTandemTriggers() const { return fakeTandemTriggers_.value(); }
    void setFakeTandemTriggers(const FNValue& triggers) { fakeTandemTriggers_.set(triggers); }
    long dataPlanActivationPromptCount() const { return static_cast<long>(dataPlanActivationPromptCount_.integerValueInRange(0, 2)); }
    void setDataPlanActivationPromptCount(long count) { dataPlanActivationPromptCount_.set(count); }

private:
    GWDefaultProperty showStackshotUIFeedback_{*this, "showStackshotUIFeedback", "ShowStackshotUIFeedback", false};
    GWDefaultProperty isLoggingEnabled_{*this, "isLoggingEnabled", "HTLogging", false};
    GWDefaultProperty backlightLevel_{*this, "backlightLevel", "HTBacklightLevel", 0.5};
    GWDefaultProperty isStoreDemoApplicationLockEnabled_{*this, "isStoreDemoApplicationLockEnabled",
                                                         "StoreDemoApplicationLockEnabled", false};
    GWDefaultProperty carrierDebuggingAlertVersion_{*this, "carrierDebuggingAlertVersion", "HTCarrierDebuggingAlertVersion",
                                                    FNValue()};
    GWDefaultProperty fakeTandemTriggers_{*this, "fakeTandemTriggers", "HTFakeTandemTriggers", FNValue(), 0};
    GWDefaultProperty dataPlanActivationPromptCount_{*this, "dataPlanActivationPromptCount", "HTDataPlanActivationPromptCount", 0};
};

// Status-bar settings.
class HTStatusBarDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTStatusBarDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool showGSMRSSI() const { return showGSMRSSI_.boolValue(); }
    void setShowGSMRSSI(bool flag) { showGSMRSSI_.set(flag); }
    bool showRSSI() const { return showRSSI_.boolValue(); }
    void setShowRSSI(bool flag) { showRSSI_.set(flag); }
    bool showBatteryLevel() const { return showBatteryLevel_.boolValue(); }
    void setShowBatteryLevel(bool flag) { showBatteryLevel_.set(flag); }
    bool showBatteryPercentage() const { return showBatteryPercentage_.boolValue(); }
    void setShowBatteryPercentage(bool flag) { showBatteryPercentage_.set(flag); }
    // Country codes where a phone registered for emergency calls only says so; none when unset.
    FNValue countryCodesShowingEmergencyOnlyStatus() const { return emergencyOnlyCountryCodes_.value(); }
    void setCountryCodesShowingEmergencyOnlyStatus(const FNValue& codes) { emergencyOnlyCountryCodes_.set(codes); }
    bool suppressStatusBarOverrideForScreenSharing() const { return suppressScreenSharingOverride_.boolValue(); }
    void setSuppressStatusBarOverrideForScreenSharing(bool flag) { suppressScreenSharingOverride_.set(flag); }
    // The destinations of the status-bar log; 0 leaves them to the file logger.
    std::uint32_t statusBarLogLevel() const
    {
        return static_cast<std::uint32_t>(statusBarLogLevel_.integerValueInRange(0, std::numeric_limits<std::uint32_t>::max()));
    }
    void setStatusBarLogLevel(std::uint32_t destinations) { statusBarLogLevel_.set(destinations); }
    // A car's status bar shows full signal and the fastest network whatever the phone has.
    bool showOptimalCellDataForAutocast() const { return showOptimalCellDataForAutocast_.boolValue(); }
    void setShowOptimalCellDataForAutocast(bool flag) { showOptimalCellDataForAutocast_.set(flag); }
    // An internal aid: a car's status bar shows the zarnet item.
    bool showTapToZarnetForAutocast() const { return showTapToZarnetForAutocast_.boolValue(); }
    void setShowTapToZarnetForAutocast(bool flag) { showTapToZarnetForAutocast_.set(flag); }

private:
    GWDefaultProperty showOptimalCellDataForAutocast_{*this, "showOptimalCellDataForAutocast", "HTShowOptimalCellDataForAutocast", false};
    GWDefaultProperty showTapToZarnetForAutocast_{*this, "showTapToZarnetForAutocast", "HTShowTapToZarnetForAutocast", false};
    GWDefaultProperty showGSMRSSI_{*this, "showGSMRSSI", "HTShowGSMRSSI", false};
    GWDefaultProperty showRSSI_{*this, "showRSSI", "HTShowRSSI", false};
    GWDefaultProperty showBatteryLevel_{*this, "showBatteryLevel", "HTShowBatteryLevel", false};
    GWDefaultProperty showBatteryPercentage_{*this, "showBatteryPercentage", "HTShowBatteryPercentage", false};
    GWDefaultProperty emergencyOnlyCountryCodes_{*this, "countryCodesShowingEmergencyOnlyStatus",
                                                 "HTCountryCodesShowingEmergencyOnlyStatus", FNValue()};
    GWDefaultProperty suppressScreenSharingOverride_{*this, "suppressStatusBarOverrideForScreenSharing",
                                                     "HTSuppressScreenSharingStatusBarOverridePreferenceKey", false};
    GWDefaultProperty statusBarLogLevel_{*this, "statusBarLogLevel", "HTStatusBarLogLevel", 0};
};

// Sound settings.
class HTSoundDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTSoundDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::string calendarAlarmPath() const { return calendarAlarmPath_.stringValue(); }
    void setCalendarAlarmPath(const std::string& path) { calendarAlarmPath_.set(path); }
    bool playLockSound() const { return playLockSound_.boolValue(); }
    void setPlayLockSound(bool flag) { playLockSound_.set(flag); }
    bool playSoundOnDeviceWake() const { return playSoundOnDeviceWake_.boolValue(); }
    void setPlaySoundOnDeviceWake(bool flag) { playSoundOnDeviceWake_.set(flag); }
    bool playSoundOnBasebandReset() const { return playSoundOnBasebandReset_.boolValue(); }
    void setPlaySoundOnBasebandReset(bool flag) { playSoundOnBasebandReset_.set(flag); }
    bool isRingerMuted() const { return ringerMuted_.boolValue(); }
    void setRingerMuted(bool muted) { ringerMuted_.set(muted); }
    bool vibrateWhenRinging() const { return vibrateWhenRinging_.boolValue(); }
    void setVibrateWhenRinging(bool flag) { vibrateWhenRinging_.set(flag); }
    bool vibrateWhenSilent() const { return vibrateWhenSilent_.boolValue(); }
    void setVibrateWhenSilent(bool flag) { vibrateWhenSilent_.set(flag); }
    // 1 short, 2 long, anything else the standard pattern.
    std::int64_t vibrationPattern() const { return vibrationPattern_.integerValueInRange(0, 2); }
    void setVibrationPattern(std::int64_t pattern) { vibrationPattern_.set(pattern); }

private:
    GWDefaultProperty calendarAlarmPath_{*this, "calendarAlarmPath", "CalendarAlarmPath", FNValue()};
    GWDefaultProperty playLockSound_{*this, "playLockSound", "PlayLockSound", true};
    GWDefaultProperty playSoundOnDeviceWake_{*this, "playSoundOnDeviceWake", "PlaySoundOnDeviceWake", false};
    GWDefaultProperty playSoundOnBasebandReset_{*this, "playSoundOnBasebandReset", "HTEnablePOResetSound", false};
    GWDefaultProperty ringerMuted_{*this, "ringerMuted", "ringerMuted", false};
    GWDefaultProperty vibrateWhenRinging_{*this, "vibrateWhenRinging", "vibrate-when-ringing", true};
    GWDefaultProperty vibrateWhenSilent_{*this, "vibrateWhenSilent", "vibrate-when-silent", true};
    GWDefaultProperty vibrationPattern_{*this, "vibrationPattern", "HTVibrationPattern", 0};
};

// Rotation settings.
class HTRotationDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTRotationDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool isVideoRotationEnabled() const { return isVideoRotationEnabled_.boolValue(); }
    void setVideoRotationEnabled(bool flag) { isVideoRotationEnabled_.set(flag); }
    // The orientation the user locked the rotation to, 0 when unlocked.
    int lastLockedOrientation() const
    {
        return static_cast<int>(lastLockedOrientation_.integerValueInRange(std::numeric_limits<int>::min(),
                                                                           std::numeric_limits<int>::max()));
    }
    // What is stored for it, unchecked, and its key: for the one reader that says why it ignores it.
    FNValue storedLockedOrientation() const { return lastLockedOrientation_.value(); }
    std::string lockedOrientationKey() const { return keyForProperty(lastLockedOrientation_.name()); }
    void setLastLockedOrientation(int orientation) { lastLockedOrientation_.set(orientation); }

private:
    GWDefaultProperty isVideoRotationEnabled_{*this, "isVideoRotationEnabled", "VideoRotationEnabled", false};
    GWDefaultProperty lastLockedOrientation_{*this, "lastLockedOrientation", "HTLastLockedOrientation", 0};
};

// Power and sleep settings.
class HTPowerDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPowerDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableIdleSleep() const { return disableIdleSleep_.boolValue(); }
    void setDisableIdleSleep(bool flag) { disableIdleSleep_.set(flag); }
    bool trackPowerEvents() const { return trackPowerEvents_.boolValue(); }
    void setTrackPowerEvents(bool flag) { trackPowerEvents_.set(flag); }
    bool hideACPower() const { return hideACPower_.boolValue(); }
    void setHideACPower(bool flag) { hideACPower_.set(flag); }
    bool hideLowPowerAlerts() const { return hideLowPowerAlerts_.boolValue(); }
    void setHideLowPowerAlerts(bool flag) { hideLowPowerAlerts_.set(flag); }
    // A percentage at which, on battery, a low-battery log is saved; 0 for none.
    long lowBatteryLevel() const { return long(lowBatteryLevel_.integerValueInRange(0, 100)); }
    void setLowBatteryLevel(long level) { lowBatteryLevel_.set(static_cast<std::int64_t>(level)); }

private:
    GWDefaultProperty disableIdleSleep_{*this, "disableIdleSleep", "DisableIdleSleep", false};
    GWDefaultProperty trackPowerEvents_{*this, "trackPowerEvents", "HTTrackPowerEvents", false};
    GWDefaultProperty hideACPower_{*this, "hideACPower", "HideACPower", false};
    GWDefaultProperty hideLowPowerAlerts_{*this, "hideLowPowerAlerts", "HideLowPowerAlerts", false};
    GWDefaultProperty lowBatteryLevel_{*this, "lowBatteryLevel", "HTLowBatteryLevel", 0};
};

// Heat: whether the thermal warning is kept away.
class HTThermalDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTThermalDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool suppressThermalWarning() const { return suppressThermalWarning_.boolValue(); }
    void setSuppressThermalWarning(bool flag) { suppressThermalWarning_.set(flag); }

private:
    GWDefaultProperty suppressThermalWarning_{*this, "suppressThermalWarning", "HTSuppressThermalWarning", false};
};

// Networking: the cookie that says the user was already asked to join a Wi-Fi network, so the
// prompt is not shown again; a reset of the network settings removes it.
class HTNetworkingDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTNetworkingDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool wifiPromptCookie() const { return wifiPromptCookie_.boolValue(); }
    void setWifiPromptCookie(bool flag) { wifiPromptCookie_.set(flag); }
    void removeWifiPromptCookie() { wifiPromptCookie_.set(FNValue()); }

private:
    GWDefaultProperty wifiPromptCookie_{*this, "wifiPromptCookie", "HTWiFiPromptCookie", false};
};

// Picture in picture: whether a video may float by itself when its application leaves the screen.
class HTPIPDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPIPDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool allowAutoPIP() const { return allowAutoPIP_.boolValue(); }
    void setAllowAutoPIP(bool flag) { allowAutoPIP_.set(flag); }

private:
    GWDefaultProperty allowAutoPIP_{*this, "allowAutoPIP", "AllowAutoPIP", true};
};

// Notification-centre settings.
class HTNotificationCenterDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTNotificationCenterDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableNotificationCenterBlur() const { return disableNotificationCenterBlur_.boolValue(); }
    void setDisableNotificationCenterBlur(bool flag) { disableNotificationCenterBlur_.set(flag); }
    // Leaf identifiers whose icons may show badges; null when never written.
    FNValue displayIDsWithBadgingEnabled() const { return displayIDsWithBadgingEnabled_.value(); }
    void setDisplayIDsWithBadgingEnabled(const FNValue& identifiers) { displayIDsWithBadgingEnabled_.set(identifiers); }
    // The volume buttons' test bulletins sound a text tone.
    bool shouldTestBannerPlayTextTone() const { return shouldTestBannerPlayTextTone_.boolValue(); }
    void setShouldTestBannerPlayTextTone(bool flag) { shouldTestBannerPlayTextTone_.set(flag); }
    // Alarms set the old way, which the clock application must run for; null when none.
    FNValue legacyAlarmList() const { return legacyAlarmList_.value(); }
    void setLegacyAlarmList(const FNValue& alarms) { legacyAlarmList_.set(alarms); }
    // Widget hosts write their trace lines to the system log.
    bool isWidgetLoggingEnabled() const { return isWidgetLoggingEnabled_.boolValue(); }
    void setWidgetLoggingEnabled(bool flag) { isWidgetLoggingEnabled_.set(flag); }
    // Widgets keep snapshots of their views to show while disconnected.
    bool isWidgetSnapshottingEnabled() const { return isWidgetSnapshottingEnabled_.boolValue(); }
    void setWidgetSnapshottingEnabled(bool flag) { isWidgetSnapshottingEnabled_.set(flag); }
    // Snapshots carry a label saying so.
    bool showWidgetSnapshotDebugLabels() const { return showWidgetSnapshotDebugLabels_.boolValue(); }
    void setShowWidgetSnapshotDebugLabels(bool flag) { showWidgetSnapshotDebugLabels_.set(flag); }
    // The Today page shows the battery widget; whether that was ever decided; and whether it shows
    // with no accessory connected.
    bool publishBatteryWidget() const { return publishBatteryWidget_.value().boolValue(); }
    void setPublishBatteryWidget(bool flag) { publishBatteryWidget_.set(flag); }
    bool publishBatteryWidgetExists() const { return !publishBatteryWidget_.value().isNull(); }
    bool isBatteryWidgetAlwaysAvailable() const { return isBatteryWidgetAlwaysAvailable_.boolValue(); }
    // The Today edit screen lists our internal widgets too.
    bool showInternalWidgets() const { return showInternalWidgets_.boolValue(); }
    void setShowInternalWidgets(bool flag) { showInternalWidgets_.set(flag); }
    void setBatteryWidgetAlwaysAvailable(bool flag) { isBatteryWidgetAlwaysAvailable_.set(flag); }
    // The notification centre learns from and follows the usage-prediction service.
    bool useTandemRecommendations() const { return useTandemRecommendations_.boolValue(); }
    void setUseTandemRecommendations(bool flag) { useTandemRecommendations_.set(flag); }

private:
    GWDefaultProperty disableNotificationCenterBlur_{*this, "disableNotificationCenterBlur",
                                                     "HTDisableNotificationCenterBlur", false};
    GWDefaultProperty displayIDsWithBadgingEnabled_{*this, "displayIDsWithBadgingEnabled",
                                                    "HTDisplayIDsWithBadgingEnabled", FNValue(), 0};
    GWDefaultProperty shouldTestBannerPlayTextTone_{*this, "shouldTestBannerPlayTextTone", "HTTestBannerPlayTextTone", false};
    GWDefaultProperty legacyAlarmList_{*this, "legacyAlarmList", "LegacyAlarmList", FNValue(), 0};
    GWDefaultProperty isWidgetLoggingEnabled_{*this, "isWidgetLoggingEnabled", "HTWidgetLoggingEnabled", false};
    GWDefaultProperty isWidgetSnapshottingEnabled_{*this, "isWidgetSnapshottingEnabled", "HTWidgetSnapshottingEnabled", true};
    GWDefaultProperty showWidgetSnapshotDebugLabels_{*this, "showWidgetSnapshotDebugLabels", "HTShowWidgetSnapshotDebugLabels",
                                                     false};
    GWDefaultProperty publishBatteryWidget_{*this, "publishBatteryWidget", "HTPublishBatteryWidget", FNValue(), 0};
    GWDefaultProperty isBatteryWidgetAlwaysAvailable_{*this, "isBatteryWidgetAlwaysAvailable", "HTBatteryWidgetAlwaysAvailable", false};
    GWDefaultProperty showInternalWidgets_{*this, "showInternalWidgets", "HTShowInternalWidgets", false};
    GWDefaultProperty useTandemRecommendations_{*this, "useTandemRecommendations", "HTUseTandemRecommendations", true};
};

// Hardware settings.
class HTHardwareDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTHardwareDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableProximitySensor() const { return disableProximitySensor_.boolValue(); }
    void setDisableProximitySensor(bool flag) { disableProximitySensor_.set(flag); }
    bool useHardwareSwitchAsOrientationLock() const { return useHardwareSwitchAsOrientationLock_.boolValue(); }
    void setUseHardwareSwitchAsOrientationLock(bool flag) { useHardwareSwitchAsOrientationLock_.set(flag); }
    bool disableHomeButton() const { return disableHomeButton_.boolValue(); }
    void setDisableHomeButton(bool flag) { disableHomeButton_.set(flag); }
    bool hasSeenACaseLatchCoverOnce() const { return hasSeenACaseLatchCoverOnce_.boolValue(); }
    void setHasSeenACaseLatchCoverOnce(bool flag) { hasSeenACaseLatchCoverOnce_.set(flag); }

private:
    GWDefaultProperty hasSeenACaseLatchCoverOnce_{*this, "hasSeenACaseLatchCoverOnce", "HTHasSeenACaseLatchCoverOnce",
                                                  false};
    GWDefaultProperty disableHomeButton_{*this, "disableHomeButton", "HTDisableHomeButton", false};
    GWDefaultProperty disableProximitySensor_{*this, "disableProximitySensor", "DisableProximitySensor", false};
    GWDefaultProperty useHardwareSwitchAsOrientationLock_{*this, "useHardwareSwitchAsOrientationLock",
                                                          "HTUseHardwareSwitchAsOrientationLock", false};
};

// Idle-timer settings: the auto-dim switch, staying lit on external power, backlight logging and the
// lower bound of the lock screen's idle timer (seconds).
class HTIdleTimerDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTIdleTimerDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableAutoDim() const { return disableAutoDim_.boolValue(); }
    void setDisableAutoDim(bool flag) { disableAutoDim_.set(flag); }
    bool dontDimOrLockWhileConnectedToPower() const { return dontDimOrLockWhileConnectedToPower_.boolValue(); }
    void setDontDimOrLockWhileConnectedToPower(bool flag)
    {
        dontDimOrLockWhileConnectedToPower_.set(flag);
    }
    bool isBacklightLoggingEnabled() const { return isBacklightLoggingEnabled_.boolValue(); }
    void setBacklightLoggingEnabled(bool flag) { isBacklightLoggingEnabled_.set(flag); }
    double minimumLockscreenIdleTime() const { return minimumLockscreenIdleTime_.doubleValueInRange(0, kHTDefaultsLongestInterval); }
    void setMinimumLockscreenIdleTime(double seconds) { minimumLockscreenIdleTime_.set(seconds); }

private:
    GWDefaultProperty disableAutoDim_{*this, "disableAutoDim", "HTDisableAutoDim", false};
    GWDefaultProperty dontDimOrLockWhileConnectedToPower_{*this, "dontDimOrLockWhileConnectedToPower",
                                                          "HTDontDimOrLockOnAC", false};
    GWDefaultProperty isBacklightLoggingEnabled_{*this, "isBacklightLoggingEnabled", "HTBacklightLogging", false};
    GWDefaultProperty minimumLockscreenIdleTime_{*this, "minimumLockscreenIdleTime", "HTMinimumLockscreenIdleTime",
                                                 0.0};
};

// Battery usage since the last full charge, kept across restarts of the shell (seconds).
class HTUsageDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTUsageDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // Null when not stored.
    FNValue standbyTime() const { return standbyTime_.value(); }
    void setStandbyTime(double seconds) { standbyTime_.set(seconds); }
    FNValue batteryUsageTime() const { return batteryUsageTime_.value(); }
    void setBatteryUsageTime(double seconds) { batteryUsageTime_.set(seconds); }
    bool hasChargedPartially() const { return hasChargedPartially_.boolValue(); }
    void setHasChargedPartially(bool flag) { hasChargedPartially_.set(flag); }
    void clearUsageDefaults();
    void synchronizeDefaults() { synchronize(); }

private:
    GWDefaultProperty standbyTime_{*this, "standbyTime", "HTStandbyTime", FNValue()};
    GWDefaultProperty batteryUsageTime_{*this, "batteryUsageTime", "HTBatteryUsageTime", FNValue()};
    GWDefaultProperty hasChargedPartially_{*this, "hasChargedPartially", "HTHasChargedPartially", false};
};

// Workspace settings: the split screen's remembered side application and the breadcrumb switches.
class HTWorkspaceDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTWorkspaceDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The serialised side-application state as stored; null when none is.
    FNValue sideAppState() const { return sideAppState_.value(); }
    void setSideAppState(const FNValue& state) { sideAppState_.set(state); }
    bool neverBreadcrumb() const { return neverBreadcrumb_.boolValue(); }
    void setNeverBreadcrumb(bool flag) { neverBreadcrumb_.set(flag); }
    bool alwaysBreadcrumb() const { return alwaysBreadcrumb_.boolValue(); }
    void setAlwaysBreadcrumb(bool flag) { alwaysBreadcrumb_.set(flag); }
    // The user's split-screen preference.
    bool isMosaicEnabled() const { return mosaicEnabled_.boolValue(); }
    void setMosaicEnabled(bool flag) { mosaicEnabled_.set(flag); }
    // The shell's own workspace log switch of earlier versions, now the scene server's.
    bool isLegacyWorkspaceLoggingEnabled() const { return isLegacyWorkspaceLoggingEnabled_.boolValue(); }
    void setLegacyWorkspaceLoggingEnabled(bool flag) { isLegacyWorkspaceLoggingEnabled_.set(flag); }

private:
    GWDefaultProperty sideAppState_{*this, "sideAppState", "HTSideAppState", FNValue(), 0};
    GWDefaultProperty neverBreadcrumb_{*this, "neverBreadcrumb", "HTNeverBreadcrumb", false};
    GWDefaultProperty alwaysBreadcrumb_{*this, "alwaysBreadcrumb", "HTAlwaysBreadcrumb", false};
    GWDefaultProperty mosaicEnabled_{*this, "mosaicEnabled", "HTMosaicEnabled", true};
    GWDefaultProperty isLegacyWorkspaceLoggingEnabled_{*this, "isLegacyWorkspaceLoggingEnabled",
                                                       "HTVisibleWorkspaceLogs", false};
};

// Control-centre settings.
class HTControlCenterDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTControlCenterDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The control centre and system gestures stay available whatever else says.
    bool shouldAlwaysBeEnabled() const { return shouldAlwaysBeEnabled_.boolValue(); }
    void setShouldAlwaysBeEnabled(bool flag) { shouldAlwaysBeEnabled_.set(flag); }
    // The screen-recording shortcut is left out of the control centre.
    bool shouldDisableScreenRecordingButton() const { return shouldDisableScreenRecordingButton_.boolValue(); }
    void setShouldDisableScreenRecordingButton(bool flag) { shouldDisableScreenRecordingButton_.set(flag); }
    // Wi-Fi and streaming show as available, whatever the radios say.
    bool isControlCenterDemo() const { return isControlCenterDemo_.boolValue(); }
    void setIsControlCenterDemo(bool flag) { isControlCenterDemo_.set(flag); }
    // The timer shortcut opens the clock where it was left.
    bool shouldDisableLaunchingClockToTimer() const { return shouldDisableLaunchingClockToTimer_.boolValue(); }
    void setShouldDisableLaunchingClockToTimer(bool flag) { shouldDisableLaunchingClockToTimer_.set(flag); }

private:
    GWDefaultProperty shouldAlwaysBeEnabled_{*this, "shouldAlwaysBeEnabled", "HTControlCenterAlwaysEnabled", false};
    GWDefaultProperty shouldDisableScreenRecordingButton_{*this, "shouldDisableScreenRecordingButton",
                                                          "HTControlCenterDisableScreenRecording", false};
    GWDefaultProperty isControlCenterDemo_{*this, "isControlCenterDemo", "HTControlCenterDemo", false};
    GWDefaultProperty shouldDisableLaunchingClockToTimer_{*this, "shouldDisableLaunchingClockToTimer",
                                                          "HTControlCenterDisableLaunchingClockToTimer", false};
};

// Lock-screen settings.
class HTLockScreenDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTLockScreenDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // A remotely locked device offers fewer features on its lock screen.
    bool limitFeaturesForRemoteLock() const { return limitFeaturesForRemoteLock_.boolValue(); }
    void setLimitFeaturesForRemoteLock(bool flag) { limitFeaturesForRemoteLock_.set(flag); }
    // Internal installs show a legal notice on the lock screen.
    bool showLegalText() const { return showLegalText_.boolValue(); }
    void setShowLegalText(bool flag) { showLegalText_.set(flag); }
    // Whether the lock screen's hint manager writes each step it takes to the log.
    bool isLockScreenHintLoggingEnabled() const { return lockScreenHintLoggingEnabled_.boolValue(); }
    void setLockScreenHintLoggingEnabled(bool flag) { lockScreenHintLoggingEnabled_.set(flag); }

private:
    GWDefaultProperty limitFeaturesForRemoteLock_{*this, "limitFeaturesForRemoteLock", "HTLimitFeaturesForRemoteLock",
                                                  false};
    GWDefaultProperty showLegalText_{*this, "showLegalText", "HTShowLegalText", false};
    GWDefaultProperty lockScreenHintLoggingEnabled_{*this, "lockScreenHintLoggingEnabled", "HTLockScreenHintLoggingEnabled",
                                                    false};
};

// System-gesture settings.
class HTGestureDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTGestureDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool systemGesturesAllowed() const { return systemGesturesAllowed_.boolValue(); }
    void setSystemGesturesAllowed(bool flag) { systemGesturesAllowed_.set(flag); }
    // The option words that switch the system gesture log's categories on (an array of strings).
    FNValue systemGestureLoggingOptions() const { return systemGestureLoggingOptions_.value(); }
    void setSystemGestureLoggingOptions(const FNValue& options) { systemGestureLoggingOptions_.set(options); }
    // Whether the raise-gesture controller writes what it does to the log.
    bool isMotionGestureLoggingEnabled() const { return motionGestureLoggingEnabled_.boolValue(); }
    void setMotionGestureLoggingEnabled(bool flag) { motionGestureLoggingEnabled_.set(flag); }

private:
    GWDefaultProperty systemGesturesAllowed_{*this, "systemGesturesAllowed", "HTUseSystemGestures", true};
    GWDefaultProperty systemGestureLoggingOptions_{*this, "systemGestureLoggingOptions",
                                                   "HTDefaultKeySystemGestureLoggingOptions", FNValue()};
    GWDefaultProperty motionGestureLoggingEnabled_{*this, "motionGestureLoggingEnabled", "HTMotionGestureLoggingEnabled",
                                                   false};
};

// Accessibility settings: the user's reachability switch, the switch that takes reachability away
// altogether, and whether calls use a text telephone (the settings application writes it).
class HTAccessibilityDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTAccessibilityDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool allowReachability() const { return allowReachability_.boolValue(); }
    void setAllowReachability(bool flag) { allowReachability_.set(flag); }
    bool reallyDisableReachability() const { return reallyDisableReachability_.boolValue(); }
    bool isTTYEnabled() const { return ttyEnabled_.boolValue(); }

private:
    GWDefaultProperty allowReachability_{*this, "allowReachability", "ReachabilityEnabled", true};
    GWDefaultProperty reallyDisableReachability_{*this, "reallyDisableReachability", "ReallyDisableReachability", false};
    GWDefaultProperty ttyEnabled_{*this, "isTTYEnabled", "tty-enabled", false};
};

// Home-screen icon settings: the layouts older shells kept in the defaults, which the layout store
// adopts once and then clears, and whether live icons are turned off.
class HTIconDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTIconDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // Null when not stored.
    FNValue legacyIconState() const { return legacyIconState_.value(); }
    FNValue legacyIconState2() const { return legacyIconState2_.value(); }
    // Removes the two legacy values, or those of them the filter answers true for.
    void clearLegacyDefaults(const std::function<bool(const FNValue&)>& filter = {});
    bool shouldDisableLiveIcons() const { return shouldDisableLiveIcons_.boolValue(); }
    // Most pages a folder may hold; 0 when not stored, or when the number stored is no count of pages
    // (page indexes from 10000 on name the dock).
    long maxIconListCount() const { return long(maxIconListCount_.integerValueInRange(0, 9999)); }
    void setMaxIconListCount(long count) { maxIconListCount_.set(FNValue(std::int64_t(count))); }
    // The user dismissed the notice on rearranging icons.
    bool didShowIconReorderAlert() const { return didShowIconReorderAlert_.boolValue(); }
    void setDidShowIconReorderAlert(bool flag) { didShowIconReorderAlert_.set(flag); }

private:
    GWDefaultProperty legacyIconState_{*this, "legacyIconState", "iconState", FNValue(), 0};
    GWDefaultProperty legacyIconState2_{*this, "legacyIconState2", "iconState2", FNValue(), 0};
    GWDefaultProperty shouldDisableLiveIcons_{*this, "shouldDisableLiveIcons", "HTDisableLiveIcons", false};
    GWDefaultProperty maxIconListCount_{*this, "maxIconListCount", "HTMaxIconListCount", FNValue(std::int64_t(0))};
    GWDefaultProperty didShowIconReorderAlert_{*this, "didShowIconReorderAlert", "HTDidShowIconReorderAlert", false};
};

// App-switcher settings: the recent display items with their layout roles, the single list of
// bundle identifiers older shells kept, and whether the home card may be deleted to restart the shell.
class HTAppSwitcherDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTAppSwitcherDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // An array of [type, display identifier] arrays, most recent first; null when not stored.
    FNValue recentDisplayItems() const { return recentDisplayItems_.value(); }
    void setRecentDisplayItems(const FNValue& items) { recentDisplayItems_.set(items); }
    // One role number per recent display item, in the same order.
    FNValue recentDisplayItemRoles() const { return recentDisplayItemRoles_.value(); }
    void setRecentDisplayItemRoles(const FNValue& roles) { recentDisplayItemRoles_.set(roles); }
    FNValue legacyRecentApplications() const { return legacyRecentApplications_.value(); }
    bool isHearthKillable() const { return isHearthKillable_.boolValue(); }
    void setHearthKillable(bool flag) { isHearthKillable_.set(flag); }
    // Removes the older shells' list once it has been read.
    void clearLegacyDefaults();
    void synchronizeDefaults() { synchronize(); }

private:
    GWDefaultProperty recentDisplayItems_{*this, "recentDisplayItems", "HTRecentDisplayItems", FNValue(), 0};
    GWDefaultProperty recentDisplayItemRoles_{*this, "recentDisplayItemRoles", "HTRecentDisplayItemRoles", FNValue(),
                                              0};
    GWDefaultProperty legacyRecentApplications_{*this, "legacyRecentApplications", "HTRecentApplications", FNValue(),
                                                0};
    GWDefaultProperty isHearthKillable_{*this, "isHearthKillable", "HTHearthIsKillable", false};
};

// Settings of applications the shell launches by itself.
class HTApplicationDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTApplicationDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The mail application is never launched in the background.
    bool disableAutoLaunchForMail() const { return disableAutoLaunchForMail_.boolValue(); }
    void setDisableAutoLaunchForMail(bool flag) { disableAutoLaunchForMail_.set(flag); }
    // Seconds a push keeps the device awake for a background fetch; below 0 until the fetch ends.
    // Negative: no watchdog.
    double backgroundMultitaskingWatchdogTimeout() const
    {
        return backgroundMultitaskingWatchdogTimeout_.doubleValueInRange(-kHTDefaultsLongestInterval, kHTDefaultsLongestInterval);
    }
    void setBackgroundMultitaskingWatchdogTimeout(double seconds) { backgroundMultitaskingWatchdogTimeout_.set(seconds); }
    // Whether icons tagged as internal, or as system applications off the default layout, show.
    bool shouldShowInternalApplications() const { return showInternalApplications_.boolValue(); }
    bool shouldShowNonDefaultSystemApplications() const { return showNonDefaultSystemApplications_.boolValue(); }

private:
    GWDefaultProperty showInternalApplications_{*this, "shouldShowInternalApplications", "HTShowInternalApps", false};
    GWDefaultProperty showNonDefaultSystemApplications_{*this, "shouldShowNonDefaultSystemApplications",
                                                        "HTShowNonDefaultSystemApps", false};
    GWDefaultProperty disableAutoLaunchForMail_{*this, "disableAutoLaunchForMail", "HTDisableMailAutoLaunch", false};
    GWDefaultProperty backgroundMultitaskingWatchdogTimeout_{*this, "backgroundMultitaskingWatchdogTimeout",
                                                             "HTBackgroundMultitaskingWatchdogTimeout", 30.0};
};

// The software update's persisted alert flow and the system version it was last migrated for.
class HTSoftwareUpdateDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTSoftwareUpdateDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // A dictionary; null removes it.
    FNValue softwareUpdateState() const { return softwareUpdateState_.value(); }
    void setSoftwareUpdateState(const FNValue& state) { softwareUpdateState_.set(state); }
    // As stored: a value of another type than text is handed back as it is.
    FNValue lastOSVersion() const { return lastOSVersion_.value(); }
    void setLastOSVersion(const std::string& version) { lastOSVersion_.set(version); }
    // Removes the badge flag that the shell kept itself before the settings application did.
    void clearLegacyBadgePreference() { legacyBadge_.set(FNValue()); }

private:
    GWDefaultProperty softwareUpdateState_{*this, "softwareUpdateState", "HTSoftwareUpdateState", FNValue(), 0};
    GWDefaultProperty lastOSVersion_{*this, "lastOSVersion", "HTSoftwareUpdateLastOSVersion", FNValue(), 0};
    GWDefaultProperty legacyBadge_{*this, "legacyBadge", "HTBadgedForSoftwareUpdate", FNValue(), 0};
};

// The car display: the application to bring back under the lock when a car connects (start) and
// when it goes (end); a bundle identifier, "com.varnel.hearth" for the home screen, or none.
class HTAutocastDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTAutocastDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::optional<std::string> autocastStartApplicationIdentifier() const { return startApplication_.optionalStringValue(); }
    void setAutocastStartApplicationIdentifier(const std::optional<std::string>& identifier)
    {
        startApplication_.set(identifier ? FNValue(*identifier) : FNValue());
    }
    std::optional<std::string> autocastEndApplicationIdentifier() const { return endApplication_.optionalStringValue(); }
    void setAutocastEndApplicationIdentifier(const std::optional<std::string>& identifier)
    {
        endApplication_.set(identifier ? FNValue(*identifier) : FNValue());
    }

private:
    GWDefaultProperty startApplication_{*this, "autocastStartApplicationIdentifier", "HTAutocastStartApplicationIdentifier",
                                        FNValue()};
    GWDefaultProperty endApplication_{*this, "autocastEndApplicationIdentifier", "HTAutocastEndApplicationIdentifier", FNValue()};
};

// Voice control: whether a hands-free device's voice request may start it, whether its sessions
// log what they hear, and whether recognized commands are carried out.
class HTVoiceControlDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTVoiceControlDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableVoiceControlForBluetoothRequests() const { return disableForBluetooth_.boolValue(); }
    void setDisableVoiceControlForBluetoothRequests(bool flag) { disableForBluetooth_.set(flag); }
    bool isVoiceControlLoggingEnabled() const { return logging_.boolValue(); }
    bool disableHandlerActions() const { return disableHandlerActions_.boolValue(); }

private:
    GWDefaultProperty disableForBluetooth_{*this, "disableVoiceControlForBluetoothRequests",
                                           "HTDisableVoiceControlForBluetoothRequests", false};
    GWDefaultProperty logging_{*this, "isVoiceControlLoggingEnabled", "HTVoiceControlLoggingEnabled", false};
    GWDefaultProperty disableHandlerActions_{*this, "disableHandlerActions", "HTVoiceControlDisableHandlerActions", false};
};

// Shared-device settings.
class HTMultiUserDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTMultiUserDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The lock screen is the login window even outside the login session.
    bool forceLoginWindow() const { return forceLoginWindow_.boolValue(); }
    void setForceLoginWindow(bool flag) { forceLoginWindow_.set(flag); }
    // Internal installs show the user switch's blocking tasks during a logout unless this is set.
    bool disablesInternalDebugBlockingTasksUI() const { return disablesInternalDebugBlockingTasksUI_.boolValue(); }
    void setDisablesInternalDebugBlockingTasksUI(bool flag) { disablesInternalDebugBlockingTasksUI_.set(flag); }

private:
    GWDefaultProperty forceLoginWindow_{*this, "forceLoginWindow", "HTForceLoginWindow", false};
    GWDefaultProperty disablesInternalDebugBlockingTasksUI_{*this, "disablesInternalDebugBlockingTasksUI",
                                                            "HTDisablesInternalDebugBlockingTasksUI", false};
};

// The shell's local defaults, one object per area, each made on first use; all areas share one
// store of the shell's domain, so a change in one is saved by synchronizing any.
class HTLocalDefaults : public HTAbstractDefaults {
public:
    HTLocalDefaults();
    std::shared_ptr<FNUserDefaults> store() const { return store_; }

    std::shared_ptr<HTBootDefaults> bootDefaults();
    std::shared_ptr<HTPrototypingDefaults> prototypingDefaults();
    std::shared_ptr<HTSecurityDefaults> securityDefaults();
    std::shared_ptr<HTMiscellaneousDefaults> miscellaneousDefaults();
    std::shared_ptr<HTStatusBarDefaults> statusBarDefaults();
    std::shared_ptr<HTSoundDefaults> soundDefaults();
    std::shared_ptr<HTRotationDefaults> rotationDefaults();
    std::shared_ptr<HTPowerDefaults> powerDefaults();
    std::shared_ptr<HTNotificationCenterDefaults> notificationCenterDefaults();
    std::shared_ptr<HTHardwareDefaults> hardwareDefaults();
    std::shared_ptr<HTIdleTimerDefaults> idleTimerDefaults();
    std::shared_ptr<HTUsageDefaults> usageDefaults();
    std::shared_ptr<HTWorkspaceDefaults> workspaceDefaults();
    std::shared_ptr<HTControlCenterDefaults> controlCenterDefaults();
    std::shared_ptr<HTLockScreenDefaults> lockScreenDefaults();
    std::shared_ptr<HTGestureDefaults> gestureDefaults();
    std::shared_ptr<HTAccessibilityDefaults> accessibilityDefaults();
    std::shared_ptr<HTIconDefaults> iconDefaults();
    std::shared_ptr<HTAppSwitcherDefaults> appSwitcherDefaults();
    std::shared_ptr<HTThermalDefaults> thermalDefaults();
    std::shared_ptr<HTNetworkingDefaults> networkingDefaults();
    std::shared_ptr<HTPIPDefaults> pipDefaults();
    std::shared_ptr<HTApplicationDefaults> applicationDefaults();
    std::shared_ptr<HTSoftwareUpdateDefaults> softwareUpdateDefaults();
    std::shared_ptr<HTAutocastDefaults> autocastDefaults();
    std::shared_ptr<HTVoiceControlDefaults> voiceControlDefaults();
    std::shared_ptr<HTMultiUserDefaults> multiUserDefaults();
    std::shared_ptr<HTWallpaperDefaults> wallpaperDefaults();

    // Drops keys that earlier versions of the shell wrote and no area reads any more.
    void migrateAndRemoveOldDefaults();
    void synchronizeDefaults();

    // Keys that older shells wrote and nothing reads now; removed by migrateAndRemoveOldDefaults.
    static const std::vector<std::string>& legacyKeys();
    static void setLegacyKeysForTesting(std::vector<std::string> keys);

private:
    std::shared_ptr<FNUserDefaults> store_;
    std::shared_ptr<HTBootDefaults> bootDefaults_;
    std::shared_ptr<HTPrototypingDefaults> prototypingDefaults_;
    std::shared_ptr<HTSecurityDefaults> securityDefaults_;
    std::shared_ptr<HTMiscellaneousDefaults> miscellaneousDefaults_;
    std::shared_ptr<HTStatusBarDefaults> statusBarDefaults_;
    std::shared_ptr<HTSoundDefaults> soundDefaults_;
    std::shared_ptr<HTRotationDefaults> rotationDefaults_;
    std::shared_ptr<HTPowerDefaults> powerDefaults_;
    std::shared_ptr<HTNotificationCenterDefaults> notificationCenterDefaults_;
    std::shared_ptr<HTHardwareDefaults> hardwareDefaults_;
    std::shared_ptr<HTIdleTimerDefaults> idleTimerDefaults_;
    std::shared_ptr<HTUsageDefaults> usageDefaults_;
    std::shared_ptr<HTWorkspaceDefaults> workspaceDefaults_;
    std::shared_ptr<HTControlCenterDefaults> controlCenterDefaults_;
    std::shared_ptr<HTLockScreenDefaults> lockScreenDefaults_;
    std::shared_ptr<HTGestureDefaults> gestureDefaults_;
    std::shared_ptr<HTAccessibilityDefaults> accessibilityDefaults_;
    std::shared_ptr<HTIconDefaults> iconDefaults_;
    std::shared_ptr<HTAppSwitcherDefaults> appSwitcherDefaults_;
    std::shared_ptr<HTThermalDefaults> thermalDefaults_;
    std::shared_ptr<HTNetworkingDefaults> networkingDefaults_;
    std::shared_ptr<HTPIPDefaults> pipDefaults_;
    std::shared_ptr<HTApplicationDefaults> applicationDefaults_;
    std::shared_ptr<HTSoftwareUpdateDefaults> softwareUpdateDefaults_;
    std::shared_ptr<HTAutocastDefaults> autocastDefaults_;
    std::shared_ptr<HTVoiceControlDefaults> voiceControlDefaults_;
    std::shared_ptr<HTMultiUserDefaults> multiUserDefaults_;
    std::shared_ptr<HTWallpaperDefaults> wallpaperDefaults_;
};
