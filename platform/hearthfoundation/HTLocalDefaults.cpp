#include "hearthfoundation/HTLocalDefaults.h"

#include "foundation/FNUserDefaults.h"

namespace {

std::vector<std::string>& legacyKeyStorage()
{
    static std::vector<std::string> keys;
    return keys;
}

} // namespace

void HTBootDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("lastSystemBuildVersion", "LastSystemBuildVersion", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageChanged", "RestartForLanguageChanged", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageSetup", "RestartForLanguageSetup", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("restartForLanguageWhileLocked", "RestartForLanguageWhileLocked",
                                                     false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("relaunchReason", "RelaunchReason", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("dontLockAfterCrash", "DontLockAfterCrash", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("recordBootTimeTillDidFinishLaunching", "RecordBootTime", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("urlToRelaunchToAfterBoot", "URLToRelaunchToAfterBoot", FNValue(), 1);
}

void HTPrototypingDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("allowPrototypeSettings", "HTPrototypeAllowSettings", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("prototypeSettingsNeedsMigration",
                                                     "HTPrototypeSettingsNeedsMigration", false, 1);
}

void HTSecurityDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("dontLockEver", "DontLockEver", false, 1);
}

void HTMiscellaneousDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("showStackshotUIFeedback", "ShowStackshotUIFeedback", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("isLoggingEnabled", "HTLogging", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("backlightLevel", "HTBacklightLevel", 0.5, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("isStoreDemoApplicationLockEnabled", "StoreDemoApplicationLockEnabled", false, 1);
}

void HTStatusBarDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("showGSMRSSI", "HTShowGSMRSSI", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("showRSSI", "HTShowRSSI", false, 1);
}

void HTSoundDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("calendarAlarmPath", "CalendarAlarmPath", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("playLockSound", "PlayLockSound", true, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("playSoundOnDeviceWake", "PlaySoundOnDeviceWake", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("playSoundOnBasebandReset", "HTEnablePOResetSound", false, 1);
}

void HTRotationDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("isVideoRotationEnabled", "VideoRotationEnabled", false, 1);
}

void HTPowerDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("disableIdleSleep", "DisableIdleSleep", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("trackPowerEvents", "HTTrackPowerEvents", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("hideACPower", "HideACPower", false, 1);
}

void HTNotificationCenterDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("disableNotificationCenterBlur", "HTDisableNotificationCenterBlur", false, 1);
}

void HTHardwareDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("disableProximitySensor", "DisableProximitySensor", false, 1);
}

void HTIdleTimerDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("disableAutoDim", "HTDisableAutoDim", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("dontDimOrLockWhileConnectedToPower", "HTDontDimOrLockOnAC", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("isBacklightLoggingEnabled", "HTBacklightLogging", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("minimumLockscreenIdleTime", "HTMinimumLockscreenIdleTime", 0.0, 1);
}

void HTUsageDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("standbyTime", "HTStandbyTime", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("batteryUsageTime", "HTBatteryUsageTime", FNValue(), 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("hasChargedPartially", "HTHasChargedPartially", false, 1);
}

void HTUsageDefaults::clearUsageDefaults()
{
    for (const char* property : {"standbyTime", "batteryUsageTime", "hasChargedPartially"})
        setValueForProperty(FNValue(), property);
}

void HTIconDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("legacyIconState", "iconState", FNValue(), 0);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("legacyIconState2", "iconState2", FNValue(), 0);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("shouldDisableLiveIcons", "HTDisableLiveIcons", false, 1);
}

void HTIconDefaults::clearLegacyDefaults()
{
    for (const char* property : {"legacyIconState", "legacyIconState2"})
        setValueForProperty(FNValue(), property);
    synchronize();
}

void HTWorkspaceDefaults::_bindAndRegisterDefaults()
{
    _bindPropertyWithDefaultKeyToDefaultValueOptions("sideAppState", "HTSideAppState", FNValue(), 0);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("neverBreadcrumb", "HTNeverBreadcrumb", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("alwaysBreadcrumb", "HTAlwaysBreadcrumb", false, 1);
    _bindPropertyWithDefaultKeyToDefaultValueOptions("mosaicEnabled", "HTMosaicEnabled", true, 1);
}

HTLocalDefaults::HTLocalDefaults() : store_(FNUserDefaults::standardUserDefaults()) {}

std::shared_ptr<HTBootDefaults> HTLocalDefaults::bootDefaults()
{
    return domain(bootDefaults_, store_);
}

std::shared_ptr<HTPrototypingDefaults> HTLocalDefaults::prototypingDefaults()
{
    return domain(prototypingDefaults_, store_);
}

const std::vector<std::string>& HTLocalDefaults::legacyKeys()
{
    return legacyKeyStorage();
}

void HTLocalDefaults::setLegacyKeysForTesting(std::vector<std::string> keys)
{
    legacyKeyStorage() = std::move(keys);
}

void HTLocalDefaults::migrateAndRemoveOldDefaults()
{
    for (const std::string& key : legacyKeys())
        store_->removeObjectForKey(key);
}

void HTLocalDefaults::synchronizeDefaults()
{
    store_->synchronize();
}

std::shared_ptr<HTSecurityDefaults> HTLocalDefaults::securityDefaults()
{
    return domain(securityDefaults_, store_);
}

std::shared_ptr<HTMiscellaneousDefaults> HTLocalDefaults::miscellaneousDefaults()
{
    return domain(miscellaneousDefaults_, store_);
}

std::shared_ptr<HTStatusBarDefaults> HTLocalDefaults::statusBarDefaults()
{
    return domain(statusBarDefaults_, store_);
}

std::shared_ptr<HTSoundDefaults> HTLocalDefaults::soundDefaults()
{
    return domain(soundDefaults_, store_);
}

std::shared_ptr<HTRotationDefaults> HTLocalDefaults::rotationDefaults()
{
    return domain(rotationDefaults_, store_);
}

std::shared_ptr<HTPowerDefaults> HTLocalDefaults::powerDefaults()
{
    return domain(powerDefaults_, store_);
}

std::shared_ptr<HTNotificationCenterDefaults> HTLocalDefaults::notificationCenterDefaults()
{
    return domain(notificationCenterDefaults_, store_);
}

std::shared_ptr<HTHardwareDefaults> HTLocalDefaults::hardwareDefaults()
{
    return domain(hardwareDefaults_, store_);
}

std::shared_ptr<HTIdleTimerDefaults> HTLocalDefaults::idleTimerDefaults()
{
    return domain(idleTimerDefaults_, store_);
}

std::shared_ptr<HTUsageDefaults> HTLocalDefaults::usageDefaults()
{
    return domain(usageDefaults_, store_);
}

std::shared_ptr<HTWorkspaceDefaults> HTLocalDefaults::workspaceDefaults()
{
    return domain(workspaceDefaults_, store_);
}

std::shared_ptr<HTIconDefaults> HTLocalDefaults::iconDefaults()
{
    return domain(iconDefaults_, store_);
}
