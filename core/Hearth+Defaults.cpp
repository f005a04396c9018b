/*
 * Loads preferences into process-wide flags and controllers and reacts when preferences, the
 * passcode policy, the language or the locale change. A changed key enters through
 * userDefaultsDidChange, which refreshes what depends on it and then announces the key; keys
 * behind the debugging flags go through one full reload that also aligns the logging preferences
 * with SHPreferences. A language change is recorded in the boot defaults before a relaunch is
 * requested, so the next launch can read it. Locale changes are delayed, then applied to the
 * shared number formatters before being announced.
 */
#include "core/Hearth.h"

#include "core/HTDebugDefaults.h"
#include "core/HTDefaults.h"
#include "core/HTFileLogger.h"
#include "core/HTNotifications.h"
#include "core/HTSetupManager.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "gestures/HTSystemGestureManager.h"
#include "homescreen/HTIconController.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTNetworkAlerts.h"
#include "telephony/HTUSSDAlert.h"
#include "device/HTBacklightController.h"
#include "device/HTBluetoothController.h"
#include "device/HTWiFiManager.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTMediaController.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNNumberFormatter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWCommon.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "lockscreen/HTLockScreenManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "stagehand/SHPreferences.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "searchui/LMUISearchModel.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The values a launch loaded go with the process, as they came: all false until loaded again.
const FNProcessStateReset kResetDebuggingAndDemoPrefs([] {
    // These are the same nine flags that loadDebuggingAndDemoPrefs assigns. A flag added there has
    // to be listed here too, or its value would survive the reset.
    for (bool* value : {&HTDebugShowGSMRSSI, &HTDebugPlaySoundOnDeviceWake, &HTDebugDontLockEver,
                        &HTDebugPlaySoundOnBasebandReset, &HTDebugVideoRotationEnabled, &HTDebugDisableIdleSleep,
                        &HTDebugShowRSSI, &HTDemoStoreApplicationLockEnabled, &HTDebugDisableNotificationCenterBlur})
        *value = false;
});

} // namespace

// Copies the stored values as local defaults currently report them, without synchronizing first. A
// caller that reacts to an outside change has to call synchronizeDefaults() beforehand, as
// _reloadDemoAndDebuggingDefaultsAndCapabilities does.
void Hearth::loadDebuggingAndDemoPrefs()
{
    auto local = HTDefaults::localDefaults();
    HTDebugShowGSMRSSI = local->statusBarDefaults()->showGSMRSSI();
    HTDebugPlaySoundOnDeviceWake = local->soundDefaults()->playSoundOnDeviceWake();
    HTDebugDontLockEver = local->securityDefaults()->dontLockEver();
    HTWorkspaceSetObservesScheduledPowerEvents(local->powerDefaults()->trackPowerEvents());
    HTDebugPlaySoundOnBasebandReset = local->soundDefaults()->playSoundOnBasebandReset();
    HTDebugVideoRotationEnabled = local->rotationDefaults()->isVideoRotationEnabled();
    HTDebugDisableIdleSleep = local->powerDefaults()->disableIdleSleep();
    HTDebugShowRSSI = local->statusBarDefaults()->showRSSI();
    // The stored preference says "disable" while the setter takes "enabled", hence the negation: a
    // stored false turns the sensor on.
    HTSetProximitySensorEnabled(!local->hardwareDefaults()->disableProximitySensor());
    HTLoggingReloadDefaults();
    SHPreferences::sharedInstance()->reload();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->reloadDefaults();
    HTDemoStoreApplicationLockEnabled = local->miscellaneousDefaults()->isStoreDemoApplicationLockEnabled();
    // Only the message depends on the flag here; the gesture manager is told to update its
    // preferences separately, by the full reload.
    if (HTDemoStoreApplicationLockEnabled)
        FNLogDebug("Disabling ALL system gestures because we're in store demo app lock mode");
    HTDebugDisableNotificationCenterBlur = local->notificationCenterDefaults()->disableNotificationCenterBlur();
}

void Hearth::_reloadDemoAndDebuggingDefaultsAndCapabilities()
{
    // The order matters: synchronizing makes the load read current values, and the flags must be
    // loaded before debuggingAndDemoPrefsWereChanged refreshes the status bar from them.
    HTDefaults::localDefaults()->synchronizeDefaults();
    loadDebuggingAndDemoPrefs();
    _migrateHearthPreferencesToStagehandPreferencesIfNecessary();
    debuggingAndDemoPrefsWereChanged();
    HTSystemGestureManager::mainDisplayManager()->updateUserPreferences();
    updateStackshotSettings();
}

bool Hearth::launchedAfterLanguageRestart() const
{
    // Set by languageChanged just before the relaunch and kept in the boot defaults, so it reads
    // true in the new process until clearLaunchedAfterLanguageRestart resets it.
    return HTDefaults::localDefaults()->bootDefaults()->restartForLanguageChanged();
}

void Hearth::clearLaunchedAfterLanguageRestart()
{
    HTDefaults::localDefaults()->bootDefaults()->setRestartForLanguageChanged(false);
}

std::string Hearth::_settingLanguageStringForNewLanguage()
{
    constexpr const char* key = "SETTING_LANGUAGE";
    auto bundle = FNBundle::mainBundle();
    // Only the first preferred language is tried by name. With "fr" then "en" preferred, the
    // French text is looked up; if it is empty, the bundle's ordinary lookup below decides, and
    // "en" is not asked for explicitly.
    if (auto languages = FNLocale::preferredLanguages(); languages && !languages->empty()) {
        std::string text = bundle->localizedStringForKeyTableLanguage(key, "Hearth", languages->front());
        if (!text.empty())
            return text;
    }
    return bundle->localizedStringForKeyValueTable(key, std::nullopt, "Hearth");
}

// Records why the restart happens, then requests it. The flags have to be written and synchronized
// before the relaunch, because the process that knows the reason is about to end.
void Hearth::languageChanged()
{
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRestartForLanguageChanged(true);
    setupPreparingForLanguageReset_ = false;

    const bool whileLocked = HTLockScreenManager::sharedInstance()->isUILocked();
    // Being locked wins over setup, so the two flags are never both true. In setup mode with the
    // UI locked, whileLocked is true, forSetup is false, and the ordinary "LanguageChange"
    // relaunch is chosen.
    const bool forSetup = HTSetupManager::sharedInstance()->isInSetupMode() && !whileLocked;
    boot->setRestartForLanguageSetup(forSetup);
    boot->setRestartForLanguageWhileLocked(whileLocked);
    boot->synchronize();
    FNLogDebug("Language changed! while locked? %@; for Setup? %@", GWStringFromBOOL(whileLocked),
               GWStringFromBOOL(forSetup));

    if (forSetup)
        HTWorkspaceRelaunchWithAction(
            HTSRelaunchAction::actionWithReasonOptionsTargetURL("SetupLanguageChange", HTSRelaunchOptionsRenderOverlay),
            nullptr, 2.0);
    else
        HTWorkspaceRelaunchWithAction(HTSRelaunchAction::actionWithReasonOptionsTargetURL("LanguageChange", 0), nullptr,
                                      5.0);
}

namespace {

// Only once the application controller is up; until then there is nothing to refresh.
std::shared_ptr<HTApplicationRestrictionController> restrictionController()
{
    // Callers have to check for null, which is also what they get while the application controller
    // does not exist yet.
    auto applications = HTApplicationController::sharedInstanceIfExists();
    return applications ? applications->restrictionController() : nullptr;
}

bool isOneOf(const std::string& key, std::initializer_list<const char*> keys)
{
    // The key is a std::string, so == compares the characters and not the pointers.
    return std::any_of(keys.begin(), keys.end(), [&](const char* candidate) { return key == candidate; });
}

} // namespace

void Hearth::debuggingAndDemoPrefsWereChanged()
{
    auto statusBar = HTStatusBarStateAggregator::sharedInstance();
    // The updates up to endCoalescentBlock form one group. The begin and end calls have to stay
    // paired, so an early return must not be added between them.
    statusBar->beginCoalescentBlock();
    for (int item : {0, 3, 9})
        statusBar->updateStatusBarItem(item);
    HTBluetoothController::sharedInstance()->updateBattery();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTDataConnectionTypeChangedNotification);
    HTWiFiManager::sharedInstance()->updateSignalStrength();
    statusBar->endCoalescentBlock();
}

// Makes the two SHPreferences log types follow the HT settings, in both directions: a type is
// added when its setting is on and removed when it is off. If workspace logging is on and
// "SHWorkspaceLog" is not, a stored list of "X" becomes "X", "SHWorkspaceLog". When both pairs
// already agree, nothing is read from or written to the domain.
void Hearth::_migrateHearthPreferencesToStagehandPreferencesIfNecessary()
{
    auto preferences = SHPreferences::sharedInstance();
    const bool workspaceLogging = HTDefaults::localDefaults()->workspaceDefaults()->isLegacyWorkspaceLoggingEnabled();
    const bool logging = HTFLogEnabled();
    const bool stagehandWorkspace = preferences->isLogEnabled("SHWorkspaceLog");
    const bool stagehandDefault = preferences->isLogEnabled("SHDefaultLog");
    if (workspaceLogging == stagehandWorkspace && logging == stagehandDefault)
        return;

    auto defaults = FNUserDefaults::withDomain(SHPreferenceDomain);
    defaults->synchronize();
    // A missing value is treated as an empty list. A value of any other type is left untouched,
    // since writing a list over it would destroy what is stored.
    const FNValue stored = defaults->objectForKey(SHLoggingTypesKey);
    if (!stored.isNull() && !stored.isArray()) {
        FNLog("Not migrating the log preferences: %@ is not a list", SHLoggingTypesKey);
        return;
    }
    FNValue::Array types = stored.isArray() ? *stored.asArray() : FNValue::Array();
    auto setType = [&types](const char* type, bool on) {
        // Erasing before adding leaves the type in the list at most once, even if it was stored
        // several times, and keeps the unrelated entries.
        std::erase_if(types, [type](const FNValue& value) { return value.stringValue() == type; });
        if (on)
            types.emplace_back(type);
    };
    // Each pair is tested again because the early return only ruled out that both agree; one may
    // differ while the other needs no change.
    if (workspaceLogging != stagehandWorkspace) {
        if (workspaceLogging)
            FNLog("~~~ Migrating HT log preference to SH!: workspace");
        setType("SHWorkspaceLog", workspaceLogging);
    }
    if (logging != stagehandDefault) {
        if (logging)
            FNLog("~~~ Migrating HT log preference to SH: default");
        setType("SHDefaultLog", logging);
    }
    defaults->setObjectForKey(FNValue(std::move(types)), SHLoggingTypesKey);
    // The list has to be written out before the reload, so that SHPreferences picks up the new
    // types and not the old ones.
    defaults->synchronize();
    preferences->reload();
}

void Hearth::_startObservingDefaultsIfNecessary()
{
    // A non-empty list means the observers are already in place. The locale observation goes into
    // the same list, so this method has to run before that one is added; otherwise it would return
    // here and both preference observers would be left out.
    if (!defaultsObservations_.empty())
        return;
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    defaultsObservations_.push_back(HTDefaults::localDefaults()->gestureDefaults()->observeDefaultOnQueueWithBlock(
        "systemGesturesAllowed", FNQueue::main(), [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_reloadDemoAndDebuggingDefaultsAndCapabilities();
        }));
    defaultsObservations_.push_back(HTDefaults::localDefaults()->hardwareDefaults()->observeDefaultOnQueueWithBlock(
        "useHardwareSwitchAsOrientationLock", FNQueue::main(), [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_updateRingerStateWithVisualsUpdatePreferenceRegister(self->ringerSwitchState(), false, true);
        }));
}

// After the base class, at most one branch of the chain runs, so a key listed twice would reach
// only its first branch. Keys without a branch still get the announcement at the end, which comes
// last so that observers see the refreshed state.
void Hearth::userDefaultsDidChange(const std::string& key)
{
    SHSystemApp::userDefaultsDidChange(key);
    // The flag works once: reading it also clears it. The one change it covers skips both the
    // branches and the final announcement, though the base class has already been told.
    if (std::exchange(ignoreNextUserDefaultsDidChangeNotification_, false))
        return;
    // Without a key there is nothing to match or to name in the announcement.
    if (key.empty())
        return;

    auto local = HTDefaults::localDefaults();
    if (isOneOf(key, {"HTAutoDimTime", "HTDontDimOrLockOnAC"})) {
        if (auto backlight = HTBacklightController::sharedInstanceIfExists())
            backlight->autoLockPrefsChanged();
    } else if (isOneOf(key, {"HTShowBatteryPercentage", "HTShowBatteryLevel"})) {
        HTStatusBarStateAggregator::sharedInstance()->_updateBatteryStuff();
    } else if (key == "HTShowRSSI") {
        // The flag is a copy, so the stored value is synchronized and read again before the
        // notification goes out; observers would otherwise still see the old flag.
        local->synchronizeDefaults();
        HTDebugShowRSSI = local->statusBarDefaults()->showRSSI();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTDataConnectionTypeChangedNotification);
    } else if (key == "tty-enabled") {
        HTTelephonyManager::sharedTelephonyManager()->updateTTYIndicator();
    } else if (key == "PhoneAlerts") {
        // The tests wait 3 seconds, and a further change replaces the pending run. Changes at 0
        // and 2 seconds lead to a single run at about 5 seconds.
        _performAfterDelayCancellingPrevious(pendingPhoneAlertsTest_, 3.0, &Hearth::_testPhoneAlerts);
    } else if (key == "HTShowTirrow") {
        if (auto restrictions = restrictionController())
            restrictions->updateRestrictions();
    } else if (isOneOf(key, {"HTShowInternalApps", "HTShowNonDefaultSystemApps"})) {
        if (auto restrictions = restrictionController())
            restrictions->updateVisibilityPreferences();
    } else if (key == "HTStackshotUIFeedback") {
        updateStackshotSettings();
    } else if (key == "iconState") {
        if (auto icons = HTIconController::sharedInstance())
            icons->noteIconStateChangedExternally();
    } else if (isOneOf(key, {"HTLogging", "HTShowGSMRSSI", "HTEnablePOResetSound", "HTVisibleWorkspaceLogs",
                             "HTUseSystemGestures", "HTDisableNotificationCenterBlur"})) {
        // These keys take the full reload, which loads every debugging flag again and also runs
        // the logging migration and the gesture and stackshot updates.
        _reloadDemoAndDebuggingDefaultsAndCapabilities();
    } else if (key == "HTTrackPowerEvents") {
        local->synchronizeDefaults();
        // One setting is passed on by itself, which avoids the wider effects of the full reload.
        HTWorkspaceSetObservesScheduledPowerEvents(local->powerDefaults()->trackPowerEvents());
    } else if (key == "HTSearchResultOrdering") {
        LMUISearchModel::sharedInstance()->setSearchDomains(std::nullopt);
    } else if (key == "HTUseHardwareSwitchAsOrientationLock") {
        _updateRingerStateWithVisualsUpdatePreferenceRegister(ringerSwitchState_, false, true);
    } else if (key == "HTSuppressScreenSharingStatusBarOverridePreferenceKey") {
        HTMediaController::sharedInstance()->updateScreenSharingStatusBarStyleOverrideSuppressionPreference();
    } else if (key == "HTVolumeButtonsDisplayBanner") {
        FNNotificationCenter::defaultCenter()->postNotificationName("HTVolumeButtonsDisplayBannerChangedNotification");
    } else if (isOneOf(key, {"HTStatusBarishLogOptions", "HTAlarmLogging", "HTSoundLogging", "HTBannerLogging"})) {
        SHPreferences::sharedInstance()->reload();
    }
    // "HTMosaicEnabled" needs nothing here: the main workspace observes that key itself.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTPreferencesChangedNotification, nullptr, FNValue::dictionary({{kHTNotificationKeyPreferenceChangedKey, key}}));
}

void Hearth::pinPolicyChanged()
{
    // Synchronized first so that the backlight controller works out its auto-lock settings from
    // current values.
    HTDefaults::localDefaults()->synchronizeDefaults();
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->autoLockPrefsChanged();
}

void Hearth::profileConnectionDidReceivePasscodePolicyChangedNotificationUserInfo(const std::shared_ptr<MNProfileConnection>&,
                                                                                  const FNValue&)
{
    // The observer may be called on any thread, but the work belongs on the main queue, so the
    // method queues itself there and takes the other path on the second pass. Neither argument is
    // used, which is why null and an empty value can stand in for them.
    if (!FNQueue::main()->isCurrent()) {
        std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
        FNQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock())
                self->profileConnectionDidReceivePasscodePolicyChangedNotificationUserInfo(nullptr, FNValue());
        });
        return;
    }
    pinPolicyChanged();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTPasscodePolicyChangedNotification);
}

void Hearth::localeChanged()
{
    FNUserDefaults::globalDomain()->synchronize();
    // When a setup language change is already relaunching the process, refreshing the formatters
    // of the old one is pointless, so nothing is scheduled.
    if (relaunchingForSetupLanguageChange())
        return;
    // Waits a second through its own pending handle, so a quick series of locale changes ends in
    // one _localeChanged call and does not disturb the pending phone alerts test.
    _performAfterDelayCancellingPrevious(pendingLocaleChange_, 1.0, &Hearth::_localeChanged);
}

void Hearth::_testPhoneAlerts()
{
    HTNetworkReselectionAlert::test();
    HTMobilityManagementAlert::test();
    HTUSSDAlert::test();
}

void Hearth::_localeChanged()
{
    auto locale = FNLocale::currentLocale();
    // Both formatters get the new locale before the notification is posted, so an observer that
    // formats a number in response already uses it. They are not checked for null and must have
    // been created by _launchObserveDefaultsAndLocale.
    decimalFormatter_->setLocale(locale);
    percentFormatter_->setLocale(locale);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTCurrentLocaleDidChangeNotification);
}

void Hearth::_launchObserveDefaultsAndLocale()
{
    // The formatters are created before any observer is registered, because a locale change ends
    // in _localeChanged, which uses them unchecked.
    decimalFormatter_ = std::make_shared<FNNumberFormatter>();
    decimalFormatter_->setNumberStyle(FNNumberFormatterStyle::Decimal);
    percentFormatter_ = std::make_shared<FNNumberFormatter>();
    percentFormatter_->setNumberStyle(FNNumberFormatterStyle::Percent);
    _startObservingDefaultsIfNecessary();
    MNProfileConnection::sharedConnection()->addObserver(std::static_pointer_cast<Hearth>(shared_from_this()));
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    // Added after _startObservingDefaultsIfNecessary, whose guard relies on the list still being
    // empty. Delivery on the main queue keeps the delayed call and the formatter updates there.
    defaultsObservations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
        FNCurrentLocaleDidChangeNotification, nullptr, FNQueue::main(), [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->localeChanged();
        }));
}

bool Hearth::isBundleIdentifierRestrictionDisabled(const std::string& bundleIdentifier) const
{
    return HTWorkspaceIsBundleIdentifierRestricted(bundleIdentifier);
}
