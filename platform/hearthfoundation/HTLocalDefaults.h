#pragma once

#include "groundwork/GWAbstractDefaultDomain.h"
#include "hearthfoundation/HTAbstractDefaults.h"

#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

// The shell's own settings, in the shell's defaults domain.
inline constexpr const char* kHTLocalDefaultsDomain = "com.varnel.hearth";

// Start-up facts that outlive a run: the build last started under, and why the last run relaunched.
class HTBootDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTBootDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::string lastSystemBuildVersion() const { return stringForProperty("lastSystemBuildVersion"); }
    void setLastSystemBuildVersion(const std::string& build) { setValueForProperty(build, "lastSystemBuildVersion"); }
    bool restartForLanguageChanged() const { return boolForProperty("restartForLanguageChanged"); }
    void setRestartForLanguageChanged(bool flag) { setValueForProperty(flag, "restartForLanguageChanged"); }
    bool restartForLanguageSetup() const { return boolForProperty("restartForLanguageSetup"); }
    void setRestartForLanguageSetup(bool flag) { setValueForProperty(flag, "restartForLanguageSetup"); }
    bool restartForLanguageWhileLocked() const { return boolForProperty("restartForLanguageWhileLocked"); }
    void setRestartForLanguageWhileLocked(bool flag) { setValueForProperty(flag, "restartForLanguageWhileLocked"); }

    bool dontLockAfterCrash() const { return boolForProperty("dontLockAfterCrash"); }
    void setDontLockAfterCrash(bool flag) { setValueForProperty(flag, "dontLockAfterCrash"); }
    bool recordBootTimeTillDidFinishLaunching() const { return boolForProperty("recordBootTimeTillDidFinishLaunching"); }
    void setRecordBootTimeTillDidFinishLaunching(bool flag)
    {
        setValueForProperty(flag, "recordBootTimeTillDidFinishLaunching");
    }
    std::string relaunchReason() const { return stringForProperty("relaunchReason"); }
    // No reason removes the key, so a relaunch's reason is read once.
    void setRelaunchReason(const std::optional<std::string>& reason)
    {
        setValueForProperty(reason ? FNValue(*reason) : FNValue(), "relaunchReason");
    }
    std::string urlToRelaunchToAfterBoot() const { return stringForProperty("urlToRelaunchToAfterBoot"); }
    void setUrlToRelaunchToAfterBoot(const std::string& url)
    {
        setValueForProperty(url.empty() ? FNValue() : FNValue(url), "urlToRelaunchToAfterBoot");
    }

protected:
    void _bindAndRegisterDefaults() override;
};

// Settings of the tunable-parameter tree.
class HTPrototypingDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPrototypingDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The settings screens may be shown (on internal installs only).
    bool allowPrototypeSettings() const { return boolForProperty("allowPrototypeSettings"); }
    void setAllowPrototypeSettings(bool flag) { setValueForProperty(flag, "allowPrototypeSettings"); }
    bool prototypeSettingsNeedsMigration() const { return boolForProperty("prototypeSettingsNeedsMigration"); }
    void setPrototypeSettingsNeedsMigration(bool flag) { setValueForProperty(flag, "prototypeSettingsNeedsMigration"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Lock and passcode settings.
class HTSecurityDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTSecurityDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool dontLockEver() const { return boolForProperty("dontLockEver"); }
    void setDontLockEver(bool flag) { setValueForProperty(flag, "dontLockEver"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Settings of no single area.
class HTMiscellaneousDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTMiscellaneousDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool showStackshotUIFeedback() const { return boolForProperty("showStackshotUIFeedback"); }
    void setShowStackshotUIFeedback(bool flag) { setValueForProperty(flag, "showStackshotUIFeedback"); }
    // The sibling foundation's logging switch.
    bool isLoggingEnabled() const { return boolForProperty("isLoggingEnabled"); }
    void setLoggingEnabled(bool flag) { setValueForProperty(flag, "isLoggingEnabled"); }
    double backlightLevel() const { return doubleForProperty("backlightLevel"); }
    void setBacklightLevel(double level) { setValueForProperty(level, "backlightLevel"); }
    bool isStoreDemoApplicationLockEnabled() const { return boolForProperty("isStoreDemoApplicationLockEnabled"); }
    void setStoreDemoApplicationLockEnabled(bool flag) { setValueForProperty(flag, "isStoreDemoApplicationLockEnabled"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Status-bar settings.
class HTStatusBarDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTStatusBarDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool showGSMRSSI() const { return boolForProperty("showGSMRSSI"); }
    void setShowGSMRSSI(bool flag) { setValueForProperty(flag, "showGSMRSSI"); }
    bool showRSSI() const { return boolForProperty("showRSSI"); }
    void setShowRSSI(bool flag) { setValueForProperty(flag, "showRSSI"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Sound settings.
class HTSoundDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTSoundDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    std::string calendarAlarmPath() const { return stringForProperty("calendarAlarmPath"); }
    void setCalendarAlarmPath(const std::string& path) { setValueForProperty(path, "calendarAlarmPath"); }
    bool playLockSound() const { return boolForProperty("playLockSound"); }
    void setPlayLockSound(bool flag) { setValueForProperty(flag, "playLockSound"); }
    bool playSoundOnDeviceWake() const { return boolForProperty("playSoundOnDeviceWake"); }
    void setPlaySoundOnDeviceWake(bool flag) { setValueForProperty(flag, "playSoundOnDeviceWake"); }
    bool playSoundOnBasebandReset() const { return boolForProperty("playSoundOnBasebandReset"); }
    void setPlaySoundOnBasebandReset(bool flag) { setValueForProperty(flag, "playSoundOnBasebandReset"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Rotation settings.
class HTRotationDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTRotationDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool isVideoRotationEnabled() const { return boolForProperty("isVideoRotationEnabled"); }
    void setVideoRotationEnabled(bool flag) { setValueForProperty(flag, "isVideoRotationEnabled"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Power and sleep settings.
class HTPowerDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTPowerDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableIdleSleep() const { return boolForProperty("disableIdleSleep"); }
    void setDisableIdleSleep(bool flag) { setValueForProperty(flag, "disableIdleSleep"); }
    bool trackPowerEvents() const { return boolForProperty("trackPowerEvents"); }
    void setTrackPowerEvents(bool flag) { setValueForProperty(flag, "trackPowerEvents"); }
    bool hideACPower() const { return boolForProperty("hideACPower"); }
    void setHideACPower(bool flag) { setValueForProperty(flag, "hideACPower"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Notification-centre settings.
class HTNotificationCenterDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTNotificationCenterDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableNotificationCenterBlur() const { return boolForProperty("disableNotificationCenterBlur"); }
    void setDisableNotificationCenterBlur(bool flag) { setValueForProperty(flag, "disableNotificationCenterBlur"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Hardware settings.
class HTHardwareDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTHardwareDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableProximitySensor() const { return boolForProperty("disableProximitySensor"); }
    void setDisableProximitySensor(bool flag) { setValueForProperty(flag, "disableProximitySensor"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Idle-timer settings: the auto-dim switch, staying lit on external power, backlight logging and the
// lower bound of the lock screen's idle timer (seconds).
class HTIdleTimerDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTIdleTimerDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    bool disableAutoDim() const { return boolForProperty("disableAutoDim"); }
    void setDisableAutoDim(bool flag) { setValueForProperty(flag, "disableAutoDim"); }
    bool dontDimOrLockWhileConnectedToPower() const { return boolForProperty("dontDimOrLockWhileConnectedToPower"); }
    void setDontDimOrLockWhileConnectedToPower(bool flag)
    {
        setValueForProperty(flag, "dontDimOrLockWhileConnectedToPower");
    }
    bool isBacklightLoggingEnabled() const { return boolForProperty("isBacklightLoggingEnabled"); }
    void setBacklightLoggingEnabled(bool flag) { setValueForProperty(flag, "isBacklightLoggingEnabled"); }
    double minimumLockscreenIdleTime() const { return doubleForProperty("minimumLockscreenIdleTime"); }
    void setMinimumLockscreenIdleTime(double seconds) { setValueForProperty(seconds, "minimumLockscreenIdleTime"); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Battery usage since the last full charge, kept across restarts of the shell (seconds).
class HTUsageDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTUsageDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // Null when not stored.
    FNValue standbyTime() const { return valueForProperty("standbyTime"); }
    void setStandbyTime(double seconds) { setValueForProperty(seconds, "standbyTime"); }
    FNValue batteryUsageTime() const { return valueForProperty("batteryUsageTime"); }
    void setBatteryUsageTime(double seconds) { setValueForProperty(seconds, "batteryUsageTime"); }
    bool hasChargedPartially() const { return boolForProperty("hasChargedPartially"); }
    void setHasChargedPartially(bool flag) { setValueForProperty(flag, "hasChargedPartially"); }
    void clearUsageDefaults();
    void synchronizeDefaults() { synchronize(); }

protected:
    void _bindAndRegisterDefaults() override;
};

// Workspace settings: the split screen's remembered side application and the breadcrumb switches.
class HTWorkspaceDefaults : public GWAbstractDefaultDomain {
public:
    explicit HTWorkspaceDefaults(std::shared_ptr<FNUserDefaults> store = nullptr)
        : GWAbstractDefaultDomain(kHTLocalDefaultsDomain, std::move(store))
    {
    }

    // The serialised side-application state as stored; null when none is.
    FNValue sideAppState() const { return valueForProperty("sideAppState"); }
    void setSideAppState(const FNValue& state) { setValueForProperty(state, "sideAppState"); }
    bool neverBreadcrumb() const { return boolForProperty("neverBreadcrumb"); }
    void setNeverBreadcrumb(bool flag) { setValueForProperty(flag, "neverBreadcrumb"); }
    bool alwaysBreadcrumb() const { return boolForProperty("alwaysBreadcrumb"); }
    void setAlwaysBreadcrumb(bool flag) { setValueForProperty(flag, "alwaysBreadcrumb"); }
    // The user's split-screen preference.
    bool isMosaicEnabled() const { return boolForProperty("mosaicEnabled"); }
    void setMosaicEnabled(bool flag) { setValueForProperty(flag, "mosaicEnabled"); }

protected:
    void _bindAndRegisterDefaults() override;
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
    FNValue legacyIconState() const { return valueForProperty("legacyIconState"); }
    FNValue legacyIconState2() const { return valueForProperty("legacyIconState2"); }
    void clearLegacyDefaults();
    bool shouldDisableLiveIcons() const { return boolForProperty("shouldDisableLiveIcons"); }

protected:
    void _bindAndRegisterDefaults() override;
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
    std::shared_ptr<HTIconDefaults> iconDefaults();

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
    std::shared_ptr<HTIconDefaults> iconDefaults_;
};
