/*
 * Follows an application through the launch, suspension and exit of its process and through its
 * activation in the foreground, telling the rest of the program by notifications. Activation runs
 * from willActivate over a scene transaction to didActivateForSceneTransactionID, and back through
 * willDeactivateForEventsOnly and didDeactivateForEventsOnly; a call that does not fit the current
 * state is ignored. setActivationState is where state, transaction token and notification change
 * together. didExitWithContext takes back what belongs to the process. Stored and shipped defaults
 * are read through a small memo, which like the process state has its own mutex, so both can be
 * read from several threads.
 */
#include "applications/HTApplication.h"
#include "services/HTRemoteViewsController.h"
#include "services/HTSheetController.h"

#include "alerts/HTMiniAlertController.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTApplicationPlaceholderController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNDeviceRootGeneration.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNTimer.h"
#include "foundation/FNPropertyListSerialization.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSystemApp.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTWorkspaceCallInterruption.h"

#include <atomic>

namespace {

constexpr const char* kSettingsVisibleNotifyName = "com.varnel.wavedocksettingsvisible";

// The state's name, or nullptr for a value no state has; a static text, so log lines copy nothing.
const char* activationStateName(std::int32_t state)
{
    // Indexed by the state's number, so the order must follow the activation states: 0 is not
    // running, 3 activated, 7 deactivated. The numeric tests in activationStateIsTransitory and
    // shouldHaveContextsForActivationState rest on the same numbering.
    static const char* const names[] = {"NOT RUNNING",   "ACTIVATING_EVENTS_ONLY",   "ACTIVATING",
                                        "ACTIVATED",     "DEACTIVATING_EVENTS_ONLY", "DEACTIVATED_EVENTS_ONLY",
                                        "DEACTIVATING",  "DEACTIVATED"};
    if (state < 0 || state >= static_cast<std::int32_t>(std::size(names)))
        return nullptr;
    return names[state];
}

const char* activationStateText(std::int32_t state)
{
    const char* name = activationStateName(state);
    return name ? name : "(null)";
}

// Data-store keys of the user-notification and launch-image services, which keep them.
constexpr const char* UEApplicationDataStoreLocalNotificationsLastFireDateKey =
    "UEApplicationDataStoreLocalNotificationsLastFireDateKey";
constexpr const char* UEApplicationDataStoreLocalNotificationsKey = "UEApplicationDataStoreLocalNotificationsKey";
constexpr const char* FKApplicationLaunchCompatibilityInfoKey = "FKApplicationLaunchCompatibilityInfoKey";

// An application without an identifier has no store, and is not worth a log line.
std::shared_ptr<KLSApplicationDataStore> dataStoreFor(const std::string& bundleIdentifier)
{
    return bundleIdentifier.empty() ? nullptr : KLSApplicationDataStore::storeForApplication(bundleIdentifier);
}

bool workspaceLogs()
{
    return SHWorkspaceLogger::sharedInstance()->level() > 2;
}

template <typename... Args> void workspaceLog(std::string_view format, const Args&... args)
{
    // The level is tested before FNFormat runs, so a quiet logger costs no formatting. Level 3 is
    // the lowest that passes workspaceLogs.
    if (workspaceLogs())
        SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat(format, args...));
}

} // namespace

// Later members read info_, not the parameter, which has been moved from. They also allow for a
// null info_, so a missing information reaches the assertion in the body instead of being
// dereferenced on the way.
HTApplication::HTApplication(std::shared_ptr<HTApplicationInfo> info)
    : HTDisplaySettings(LazyBags{}), info_(std::move(info)),
      dataStore_(info_ ? dataStoreFor(info_->bundleIdentifier()) : nullptr),
      sandboxPath_(info_ ? info_->dataContainerURL() : ownSandboxPath_),
      bundleIdentifier_(info_ ? info_->bundleIdentifier() : ownBundleIdentifier_)
{
    FN_PARAMETER_ASSERT(info_ != nullptr);
    setFlagForStateSetting(GWSettingFlagYes, HTStateSettingReachabilitySupported);
}

// The store is looked up from the parameter before that string is moved into ownBundleIdentifier_.
// Members are initialised in the order the class declares them, so declaring dataStore_ later
// would look up a moved-from string.
HTApplication::HTApplication(std::string bundleIdentifier, std::string sandboxPath)
    : HTDisplaySettings(LazyBags{}), dataStore_(dataStoreFor(bundleIdentifier)), ownSandboxPath_(std::move(sandboxPath)),
      ownBundleIdentifier_(std::move(bundleIdentifier)), sandboxPath_(ownSandboxPath_), bundleIdentifier_(ownBundleIdentifier_)
{
    setFlagForStateSetting(GWSettingFlagYes, HTStateSettingReachabilitySupported);
}

std::string HTApplication::sandboxPath() const
{
    return sandboxPath_;
}

std::string HTApplication::path() const
{
    return info_ ? info_->bundleURL() : std::string();
}

std::string HTApplication::displayName() const
{
    return info_ ? info_->displayName() : bundleIdentifier_;
}

bool HTApplication::isSystemApplication() const
{
    return info_ && info_->isSystemApplication();
}

const HTApplicationIconClass* HTApplication::iconClass() const
{
    // info_ needs no check of its own here: isSystemApplication is true only when it is set.
    if (isSystemApplication() && info_->iconClass())
        return &*info_->iconClass();
    return &HTApplicationIconClass::base();
}

bool HTApplication::isInternalApplication() const
{
    return info_ && info_->isInternalApplication();
}

bool HTApplication::isLaunchableDuringSetup() const
{
    return info_ && info_->isLaunchableDuringSetup();
}

bool HTApplication::supportsFetchBackgroundMode() const
{
    return info_ && info_->supportsFetchBackgroundMode();
}

bool HTApplication::shouldSuppressAlertForSuppressionContextsSectionIdentifier(const std::vector<std::string>& contexts,
                                                                              const std::string& sectionIdentifier) const
{
    // One context in common is enough to suppress the alert, and a section with no entry
    // suppresses nothing. The map is emptied when the process exits.
    auto found = alertSuppressionContextsBySectionIdentifier_.find(sectionIdentifier);
    if (found == alertSuppressionContextsBySectionIdentifier_.end())
        return false;
    return std::any_of(contexts.begin(), contexts.end(),
                       [&found](const std::string& context) { return found->second.contains(context); });
}

bool HTApplication::supportsRemoteNotificationBackgroundMode() const
{
    return info_ && info_->supportsRemoteNotificationBackgroundMode();
}

bool HTApplication::requiresRLNDataProvider() const
{
    // The provider is needed unless the application is known to be a system one without local
    // notifications. A missing information therefore counts as needing it.
    return !info_ || info_->type() != SHApplicationTypeSystem || info_->systemAppSupportsLocalNotifications();
}

bool HTApplication::shouldSuppressUserNotificationPermissionAlert() const
{
    return info_ && info_->type() == SHApplicationTypeSystem;
}

void HTApplication::prepareForUninstallation()
{
    uninstalled_ = true;
    if (applicationWakeTimer_) {
        applicationWakeTimer_->invalidate();
        applicationWakeTimer_ = nullptr;
    }
    auto self = std::static_pointer_cast<HTApplication>(shared_from_this());
    // The interruption record is cleared just when it names this application; a record naming
    // another one has to stay.
    if (HTWorkspaceApplicationInterruptedByCall() == self)
        HTWorkspaceSetApplicationInterruptedByCall(nullptr, true);
    snapshotManifest_ = nullptr;
    // Posted last, when the timer, the interruption record and the snapshot manifest are already
    // gone, so observers do not meet them half dropped.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidInvalidateNotification, self);
}

double HTApplication::watchdogExtension() const
{
    // Both controllers are asked for without being made, so the question has no side effect. The
    // two grants add up: the setup application with placeholders present gets 20 + 10 = 30.
    auto applications = HTApplicationController::sharedInstanceIfExists();
    auto setup = applications ? applications->setupApplication() : nullptr;
    double extension = setup.get() == this ? 20.0 : 0;
    auto placeholders = HTApplicationPlaceholderController::sharedInstanceIfExists();
    if (placeholders && !placeholders->placeholdersByDisplayID().empty())
        extension += 10.0;
    return extension;
}

void HTApplication::_setAlertImpersonatorForWorkspaceType(const std::shared_ptr<HTAlert>& alert, int workspaceType)
{
    // Types 0 and 3 are ignored without a word, 2 is stored, and another value trips the assertion
    // below. A null alert removes the entry, so the map holds no null pointers.
    if (workspaceType == 0 || workspaceType == 3)
        return;
    FN_ASSERT(workspaceType == 2, "Alerts impersonating apps at this time is only supported on Auriga.");
    if (alert)
        alertImpersonatorsByWorkspaceType_[workspaceType] = alert;
    else
        alertImpersonatorsByWorkspaceType_.erase(workspaceType);
}

std::shared_ptr<HTAlert> HTApplication::_alertImpersonatorForWorkspaceType(int workspaceType) const
{
    auto found = alertImpersonatorsByWorkspaceType_.find(workspaceType);
    return found == alertImpersonatorsByWorkspaceType_.end() ? nullptr : found->second;
}

void HTApplication::_removeAlertImpersonator(const std::shared_ptr<HTAlert>& alert)
{
    std::erase_if(alertImpersonatorsByWorkspaceType_, [&alert](const auto& entry) { return entry.second == alert; });
}

void HTApplication::setSystemVolumeHUDEnabledForCategory(bool enabled, const std::string& category)
{
    // An empty category speaks for no category in particular. Enabling then drops the set, while
    // disabling leaves a set that exists but is empty, which is a different state from having no
    // set.
    if (category.empty()) {
        if (enabled)
            volumeHUDSuppressedCategories_.reset();
        else
            volumeHUDSuppressedCategories_.emplace();
        return;
    }
    if (enabled) {
        if (volumeHUDSuppressedCategories_) {
            volumeHUDSuppressedCategories_->erase(category);
            // The set must go with its last category, because an existing empty set is what
            // disabling without a category leaves. Disabling "Ringtone" and enabling it again thus
            // ends with no set, as before.
            if (volumeHUDSuppressedCategories_->empty())
                volumeHUDSuppressedCategories_.reset();
        }
        return;
    }
    if (!volumeHUDSuppressedCategories_)
        volumeHUDSuppressedCategories_.emplace();
    volumeHUDSuppressedCategories_->insert(category);
}

bool HTApplication::supportsAudioBackgroundMode() const
{
    return info_ && info_->supportsAudioBackgroundMode();
}

bool HTApplication::isSetup() const
{
    return bundleIdentifier_ == HTSetupApplicationBundleIdentifier;
}

bool HTApplication::isMobilePhone() const
{
    return bundleIdentifier_ == HTPhoneApplicationBundleIdentifier;
}

bool HTApplication::isHearth() const
{
    return bundleIdentifier_ == kSHSystemApplicationBundleIdentifier;
}

bool HTApplication::isSameExecutableAsApplication(const HTApplication* other) const
{
    // Two applications without an identifier are not the same executable, hence the test for an
    // empty one; equality then rules out an empty identifier on this side as well.
    return other && !other->bundleIdentifier_.empty() && other->bundleIdentifier_ == bundleIdentifier_;
}

// Data-store defaults.

std::vector<std::string> HTApplication::appStateKeysToPrefetch()
{
    return {HTApplicationAutoLaunchForVoIP,
            HTApplicationIsNewlyInstalled,
            HTApplicationRecentlyUpdated,
            HTApplicationRecentlyUpdatedTimerStartDate,
            HTApplicationBadgeKey,
            UEApplicationDataStoreLocalNotificationsLastFireDateKey,
            UEApplicationDataStoreLocalNotificationsKey,
            kHTDefaultPNGExpirationAbsoluteTimeKey,
            HTDefaultPNGNameKey,
            HTDefaultStatusBarStyleKey,
            HTDefaultStatusBarHiddenKey,
            HTDefaultPNGPreventSplitKey,
            HTClassicAppZoomedInKey,
            FKApplicationLaunchCompatibilityInfoKey};
}

void HTApplication::setDefaultValueForKeyBundleIdentifier(const FNValue& value, const std::string& key,
                                                          const std::string& bundleIdentifier)
{
    // A value for an empty identifier is dropped silently, since dataStoreFor gives no store for
    // it.
    if (auto store = dataStoreFor(bundleIdentifier))
        store->setObjectForKey(value, key);
}

namespace {

// Moves on with every reset of the process's state, which reads the shipped state anew.
std::uint64_t displayStateGeneration()
{
    static std::atomic<std::uint64_t> generation{0};
    // A local static is initialised once even when threads race, so one callback is registered, on
    // the first call. A reset before that goes uncounted, which does no harm: no memo can have
    // been stamped yet.
    static const bool counted = [] {
        FNProcessState::addReset([] { generation.fetch_add(1, std::memory_order_release); });
        return true;
    }();
    (void)counted;
    return generation.load(std::memory_order_acquire);
}

FNValue defaultValueInStore(const KLSApplicationDataStore* store, const std::string& key, const std::string& bundleIdentifier,
                            const std::optional<std::string>& urlScheme)
{
    const FNValue stored = store ? store->objectForKey(key) : FNValue();
    // Without a scheme the stored value wins and the shipped state fills the gap. With one it is
    // the other way round: "search" for com.varnel.Maps looks under "com.varnel.Maps-search" in
    // the shipped state, and the plain stored value is the fallback. The shipped entry of the
    // plain identifier is not consulted then, which is why callers ask a second time without a
    // scheme.
    if (!urlScheme)
        return stored.isNull() ? HTApplication::_defaultDisplayState()[bundleIdentifier][key] : stored;
    const FNValue shipped = HTApplication::_defaultDisplayState()[FNFormat("%@-%@", bundleIdentifier, *urlScheme)][key];
    return shipped.isNull() ? stored : shipped;
}

} // namespace

FNValue HTApplication::defaultValueForKeyBundleIdentifierUrlScheme(const std::string& key,
                                                                  const std::string& bundleIdentifier,
                                                                  const std::optional<std::string>& urlScheme)
{
    return defaultValueInStore(dataStoreFor(bundleIdentifier).get(), key, bundleIdentifier, urlScheme);
}

// The application's store is the registry's for its identifier: no lookup of it by name. An
// identifier the registry refused goes the long way, which says so again.
FNValue HTApplication::_defaultValueForKeyUrlScheme(const std::string& key, const std::optional<std::string>& urlScheme) const
{
    if (!dataStore_)
        return defaultValueForKeyBundleIdentifierUrlScheme(key, bundleIdentifier_, urlScheme);
    // Counted before the read: a change made meanwhile moves a count on, so the answer is never
    // kept past it.
    const std::uint64_t store = dataStore_->valuesGeneration();
    const std::uint64_t root = FNDeviceRootGeneration();
    const std::uint64_t state = displayStateGeneration();
    const auto sameStamp = [&](const DefaultsMemo& memo) {
        // An entry counts only while the store's values, the device root and the process state are
        // all at the generation it was read under; one count moving on is enough to distrust the
        // whole memo.
        return memo.stamped && memo.storeGeneration == store && memo.rootGeneration == root && memo.stateGeneration == state;
    };
    {
        std::lock_guard lock(defaultsMemo_.mutex);
        // The lock covers the search of the memo and not the read that follows, so a slow store
        // does not hold up threads whose answer is already kept. Two threads may miss the same key
        // and both read it, which costs a second read but gives no wrong answer.
        if (sameStamp(defaultsMemo_)) {
            for (const auto& entry : defaultsMemo_.entries)
                if (entry.key == key && entry.urlScheme == urlScheme)
                    return entry.value;
        } else {
            // Entries of an older stamp are thrown away before the new stamp is set; left in place
            // they would pass for current ones.
            defaultsMemo_.entries.clear();
            defaultsMemo_.storeGeneration = store;
            defaultsMemo_.rootGeneration = root;
            defaultsMemo_.stateGeneration = state;
            defaultsMemo_.stamped = true;
        }
    }
    FNValue value = defaultValueInStore(dataStore_.get(), key, bundleIdentifier_, urlScheme);
    std::lock_guard lock(defaultsMemo_.mutex);
    // A launch reads a handful of keys; a caller asking for ever new ones keeps no more than these.
    constexpr std::size_t kKeptDefaults = 16;
    // The stamp is tested again because another thread may have renewed it while this one was
    // reading. The value is then returned but not kept. At 16 entries nothing is pushed out:
    // further keys are simply read each time until the stamp changes.
    if (sameStamp(defaultsMemo_) && defaultsMemo_.entries.size() < kKeptDefaults)
        defaultsMemo_.entries.push_back({key, urlScheme, value});
    return value;
}

FNValue HTApplication::_defaultDisplayState()
{
    // Read again after a reset: a test's device may ship another one.
    static FNProcessFact<FNValue> state([] {
        const std::optional<std::string> path = FNBundle::mainBundle()->pathForResource("DefaultApplicationState", "plist");
        // A bundle without the file is taken as an empty state and not logged, while a file that
        // cannot be read or holds something else is. Each path gives a dictionary, so lookups by
        // identifier need no check.
        if (!path)
            return FNValue::dictionary();
        std::string error;
        std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithContentsOfFile(*path, nullptr, &error);
        if (read && read->isDictionary())
            return *read;
        FNLogError("The default application state %@ is not used: %@", *path,
                   read ? std::string("it holds no dictionary") : error);
        return FNValue::dictionary();
    });
    return state.get();
}

// Application state.

void HTApplication::setApplicationState(std::uint32_t state)
{
    // Setting the same state again posts nothing, so observers hear of real changes only.
    if (state == applicationState_)
        return;
    const std::uint32_t previous = applicationState_;
    // Written before the notification goes out: an observer that asks the application finds the
    // new state, and the old one travels in the user info.
    applicationState_ = state;
    FNLogDebug("Application state changed for %@: %@", bundleIdentifier_, _stringForApplicationState(state));
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTApplicationStateDidChange, shared_from_this(),
        FNValue::dictionary({{HTApplicationStateDidChangePreviousStateKey, previous}}));
}

std::string HTApplication::_stringForApplicationState(std::uint32_t state)
{
    switch (state) {
    case HTApplicationStateTerminated: return "TERMINATED";
    case HTApplicationStateBackgroundTaskSuspended: return "BACKGROUND_TASK_SUSPENDED";
    case HTApplicationStateBackgroundRunning: return "BACKGROUND_RUNNING";
    case HTApplicationStateForegroundRunning: return "FOREGROUND_RUNNING";
    case HTApplicationStateProcessServer: return "PROCESS_SERVER";
    case HTApplicationStateForegroundRunningObscured: return "FOREGROUND_RUNNING_OBSCURED";
    default: return "UNKNOWN";
    }
}

// Process state.

std::shared_ptr<SHProcessState> HTApplication::processState() const
{
    // The lock covers copying the pointer. The caller's copy keeps that state alive even if
    // another thread replaces it a moment later.
    std::lock_guard lock(processStateMutex_);
    return processState_;
}

void HTApplication::setProcessState(std::shared_ptr<SHProcessState> state)
{
    std::lock_guard lock(processStateMutex_);
    processState_ = std::move(state);
}

std::int32_t HTApplication::pid() const
{
    // One copy is taken and used for both the null check and the read. Asking processState twice
    // could meet a null pointer the second time.
    auto state = processState();
    return state ? state->pid() : -1;
}

bool HTApplication::isRunning() const
{
    auto state = processState();
    return state && state->isRunning();
}

void HTApplication::updateProcessState(std::shared_ptr<SHProcessState> state)
{
    auto previous = processState();
    // Both flags are worked out before state is moved from. Together they catch the step into
    // suspension: running to suspended calls _didSuspend, suspended to suspended does not, and a
    // null state, as at exit, never counts as suspended.
    const bool wasSuspended = previous && previous->taskState() == SHProcessTaskStateSuspended;
    const bool suspends = state && state->taskState() == SHProcessTaskStateSuspended;
    // Stored before _didSuspend runs, so whatever that calls already sees the suspended state.
    setProcessState(std::move(state));
    if (suspends && !wasSuspended)
        _didSuspend();
}

void HTApplication::_didSuspend()
{
    workspaceLog("%s %@", "-[HTApplication _didSuspend]", bundleIdentifier_);
    setFlagForStateSetting(GWSettingFlagNotSet, HTStateSettingFinishedLaunchingFrontmost);
    _resetDataUsage();
    failedLaunchCountForVoIPBehaviors_ = 0;
    if (bundleIdentifier_ == HTSettingsApplicationBundleIdentifier) {
        auto notify = FCNotifyCenter::sharedInstance();
        // The value is set before the post, so a listener that reads it on being notified finds 0
        // and not the earlier value.
        notify->setStateForName(kSettingsVisibleNotifyName, 0);
        notify->post(kSettingsVisibleNotifyName);
    }
}

void HTApplication::processWillLaunch(const std::shared_ptr<SHApplicationProcess>& process)
{
    FN_PARAMETER_ASSERT(process != nullptr);
    workspaceLog("%s %@", "-[HTApplication processWillLaunch:]", bundleIdentifier_);
    _refreshLaunchImagesIfDeferred();
    // Opening the application is what the new and updated markers wait for.
    _setNewlyInstalled(false);
    _setRecentlyUpdated(false);
    // Held from here until didExitWithContext lets it go.
    process_ = process;
    updateProcessState(process->state());
}

void HTApplication::processDidLaunch(const std::shared_ptr<SHApplicationProcess>& process)
{
    FN_PARAMETER_ASSERT(process != nullptr);
    workspaceLog("%s %@", "-[HTApplication processDidLaunch:]", bundleIdentifier_);
    auto state = process->state();
    updateProcessState(state);
    const FNValue& classic = process->environment()["CLASSIC"];
    // A CLASSIC entry that is missing or not a number means mode 0, an ordinary launch. It is set
    // anew at each launch because exit left -1 here.
    currentClassicMode_ = classic.isNumber() ? static_cast<std::int32_t>(classic.integerValue()) : 0;
    const bool foreground = state && state->isForeground();
    // Launching straight into the foreground counts as finished launching frontmost. For a
    // background launch the flag is cleared and set later, in didActivateForSceneTransactionID.
    setFlagForStateSetting(GWSettingFlagIfYes(foreground), HTStateSettingFinishedLaunchingFrontmost);
    setFlagForProcessSetting(GWSettingFlagNotSet, HTProcessSettingRelaunchAfterExiting);
    isBeingDebugged_ = process->isBeingDebugged();
    // A background launch is announced here with suspended true. A foreground one is announced by
    // didActivateForSceneTransactionID with suspended false, once its scene is active.
    if (!foreground)
        postDisplayNotification(HTDisplayDidLaunchNotification, true);
    FCNotifyCenter::sharedInstance()->post(FNFormat("%@-launched", bundleIdentifier_));
}

void HTApplication::setShowsProgress(bool flag)
{
    // Requests are counted, so two calls with true need two with false before progress ends, and a
    // false too many is ignored. The answer from before the change is kept to post the
    // notification when it flips, not at each call.
    const bool showed = showsProgress();
    if (flag)
        ++showsProgressCount_;
    else if (showsProgressCount_ > 0)
        --showsProgressCount_;
    if (showsProgress() != showed)
        FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationShowsProgressChangedNotification, shared_from_this());
}

void HTApplication::didExitWithContext(const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    workspaceLog("%s %@", "-[HTApplication didExitWithContext:]", bundleIdentifier_);
    // The process goes first and the notifications come last, so what the process left behind is
    // already reset when observers hear of the exit.
    process_ = nullptr;
    hasActivatedOnce_ = false;
    lastExitContext_ = context;
    _handleFailureAtExitWithContext(context);
    // -1 tells an exited application from one launched without classic mode, which has 0. Tests of
    // the form <= 0 treat both alike.
    currentClassicMode_ = -1;
    alertSuppressionContextsBySectionIdentifier_.clear();
    // Its progress ends with the process, without a word: nothing shows for an exited application.
    showsProgressCount_ = 0;
    isBeingDebugged_ = false;
    doingBackgroundNetworking_ = 0;
    setUsesBackgroundNetwork(false);
    _dropTransientProcessAssertion();
    _dropPeriodicWakeProcessAssertion();
    // The assertions are given up while the application is still whole; this also takes it off
    // Hearth's locating list if one of them held the location bit.
    _invalidateStatusBarStyleOverridesAssertions();
    setApplicationNextWakeDate(std::nullopt);
    // Its sheets and remote views have no process behind them any more.
    auto exited = std::static_pointer_cast<HTApplication>(shared_from_this());
    HTSheetController::sharedInstance()->dismissSheetsForApplication(exited);
    HTRemoteViewsController::sharedInstance()->unregisterRemoteViewsForApplication(exited);
    clearStateSettings();
    // Comes before the activation state changes, so observers of that change already find
    // isRunning false and pid -1.
    updateProcessState(nullptr);
    setActivationState(HTActivationStateNotRunning);
    // A controller not made yet has recorded nobody.
    if (auto minis = HTMiniAlertController::sharedInstanceIfExists())
        minis->deactivateAlertItemsForDisplay(std::static_pointer_cast<HTApplication>(shared_from_this()));
    _recalculateVoIPBehaviorForTerminationWithContext(context);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationDidExitNotification, shared_from_this());
    FCNotifyCenter::sharedInstance()->post(FNFormat("%@-exited", bundleIdentifier_));
}

// Activation.

void HTApplication::setActivationState(HTActivationState state)
{
    if (state == activationState_)
        return;
    activationState_ = state;
    // A new state makes an earlier transaction's token worthless.
    // willActivateForSceneTransactionID must therefore follow willActivate, or its token would be
    // wiped here.
    activationToken_ = 0;
    FNLogDebug("Activation state changed for %@: %@", bundleIdentifier_, activationStateText(activationState_));
    // Just these two states touch the flag. An application that was activated and then deactivated
    // keeps it until its process is gone.
    if (state == HTActivationStateNotRunning)
        hasBeenFrontmost_ = false;
    else if (state == HTActivationStateActivated)
        hasBeenFrontmost_ = true;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTApplicationActivationStateDidChange, shared_from_this());
}

void HTApplication::refuse(const char* operation, std::optional<bool> eventsOnly) const
{
    // An empty eventsOnly comes from willActivate, which has no such argument to log; the
    // deactivation calls pass theirs.
    if (eventsOnly)
        workspaceLog("%s %@; Ignoring unexpected ordering: SEO=%@ from currentActivationState=%@", operation,
                     bundleIdentifier_, *eventsOnly ? "YES" : "NO", activationStateText(activationState_));
    else
        workspaceLog("%s %@; Ignoring unexpected ordering: currentActivationState=%@", operation, bundleIdentifier_,
                     activationStateText(activationState_));
}

void HTApplication::postDisplayNotification(const char* name, std::optional<bool> suspended)
{
    // Built in key order in place: no entry is copied or sorted, nor the storage grown.
    FNValue::Dictionary userInfo;
    userInfo.reserve(suspended ? 2 : 1);
    userInfo.try_emplace(userInfo.cend(), kHTNotificationKeyDisplayIdentifier, bundleIdentifier_);
    // Without a value the key is left out altogether, which a receiver can tell from false.
    // willDeactivateForEventsOnly posts this way.
    if (suspended)
        userInfo.try_emplace(userInfo.cend(), kHTNotificationKeyDisplaySuspended, *suspended);
    FNNotificationCenter::defaultCenter()->postNotificationName(name, shared_from_this(), FNValue(std::move(userInfo)));
}

void HTApplication::willActivate()
{
    static constexpr const char* operation = "-[HTApplication willActivate]";
    workspaceLog("%s %@", operation, bundleIdentifier_);
    HTActivationState next;
    // Activation starts from rest. An application that lost just its events comes back by the
    // events-only state, one that is deactivated or not running by the full one. From another
    // state the call is refused before anything changes.
    switch (activationState_) {
    case HTActivationStateNotRunning:
    case HTActivationStateDeactivated: next = HTActivationStateActivating; break;
    case HTActivationStateDeactivatedEventsOnly: next = HTActivationStateActivatingEventsOnly; break;
    default: refuse(operation, std::nullopt); return;
    }
    setActivationState(next);
    postDisplayNotification(HTDisplayWillActivateNotification, boolForActivationSetting(HTActivationSettingSuspended));
}

bool HTApplication::isActivating() const
{
    return activationState_ == HTActivationStateActivatingEventsOnly || activationState_ == HTActivationStateActivating;
}

void HTApplication::willActivateForSceneTransactionID(const std::shared_ptr<SHScene>& scene, std::uint32_t transactionID)
{
    (void)scene;
    // A scene transaction means something only between willActivate and the end of the activation;
    // outside that it is ignored without a log line.
    if (!isActivating())
        return;
    workspaceLog("%s %@ %lu", "-[HTApplication willActivateForScene:transactionID:]", bundleIdentifier_,
                 static_cast<unsigned long>(transactionID));
    activationToken_ = transactionID;
}

void HTApplication::didActivateForSceneTransactionID(const std::shared_ptr<SHScene>& scene, std::uint32_t transactionID)
{
    (void)scene;
    // The last token handed out wins. After announcing transactions 7 and then 9, completion of 7
    // is ignored and completion of 9 finishes the activation. A second completion of 9 is ignored
    // too, as the state has moved on.
    if (!isActivating() || transactionID != activationToken_)
        return;
    workspaceLog("%s %@ %lu", "-[HTApplication didActivateForScene:transactionID:]", bundleIdentifier_,
                 static_cast<unsigned long>(transactionID));
    _showNetworkAlertsForActivation();
    setFlagForStateSetting(GWSettingFlagYes, HTStateSettingFinishedLaunchingFrontmost);
    setFlagForProcessSetting(GWSettingFlagNotSet, HTProcessSettingRelaunchAfterExiting);
    hasActivatedOnce_ = true;
    if (supportsVOIPBackgroundMode())
        _setAutoLaunchForVoIP(true);
    // The settings served this one activation. They are cleared before the state changes, so an
    // observer of the activated state finds no URL, and status bar lookups go back to the values
    // without a scheme.
    clearActivationSettings();
    clearProcessSettings();
    setActivationState(HTActivationStateActivated);
    postDisplayNotification(HTDisplayDidLaunchNotification, false);
}

void HTApplication::willDeactivateForEventsOnly(bool eventsOnly)
{
    static constexpr const char* operation = "-[HTApplication willDeactivateForEventsOnly:]";
    // The comparison relies on the numbering: 0 to 3 are the states up to activated. A full
    // deactivation may also take over from an events-only one, under way or finished, but a second
    // events-only call may not.
    const bool allowed = activationState_ <= HTActivationStateActivated ||
                         (!eventsOnly && (activationState_ == HTActivationStateDeactivatingEventsOnly ||
                                          activationState_ == HTActivationStateDeactivatedEventsOnly));
    if (!allowed) {
        refuse(operation, eventsOnly);
        return;
    }
    workspaceLog("%s %@; SEO: %@", operation, bundleIdentifier_, eventsOnly ? "YES" : "NO");
    // Posted before the state changes, so receivers still see the state being left.
    postDisplayNotification(HTDisplayDidDeactivateNotification, std::nullopt);
    // A process that has died meanwhile skips the deactivating states, for which no completion
    // need ever come.
    setActivationState(!isRunning() ? HTActivationStateNotRunning
                       : eventsOnly ? HTActivationStateDeactivatingEventsOnly
                                    : HTActivationStateDeactivating);
}

void HTApplication::didDeactivateForEventsOnly(bool eventsOnly)
{
    static constexpr const char* operation = "-[HTApplication didDeactivateForEventsOnly:]";
    // The end must match the beginning: willDeactivateForEventsOnly(true) followed by the same
    // call's counterpart with false is refused. Not running is accepted for both, since the
    // process may have gone in between.
    const bool allowed = activationState_ == HTActivationStateNotRunning ||
                         (!eventsOnly && activationState_ == HTActivationStateDeactivating) ||
                         (eventsOnly && activationState_ == HTActivationStateDeactivatingEventsOnly);
    if (!allowed) {
        refuse(operation, eventsOnly);
        return;
    }
    workspaceLog("%s %@; SEO: %@", operation, bundleIdentifier_, eventsOnly ? "YES" : "NO");
    // Losing events alone leaves the flag as activation set it; a full deactivation takes it back.
    if (!eventsOnly)
        setFlagForStateSetting(GWSettingFlagNotSet, HTStateSettingFinishedLaunchingFrontmost);
    clearDeactivationSettings();
    setActivationState(!isRunning() ? HTActivationStateNotRunning
                       : eventsOnly ? HTActivationStateDeactivatedEventsOnly
                                    : HTActivationStateDeactivated);
}

std::string HTApplication::_activationStateToString() const
{
    return activationStateText(activationState_);
}

std::optional<std::string> HTApplication::_stringForActivationState(std::int32_t state)
{
    const char* name = activationStateName(state);
    return name ? std::optional<std::string>(name) : std::nullopt;
}

bool HTApplication::activationStateIsTransitory(std::int32_t state)
{
    // The states under way, 1, 2, 4 and 6, which a later call is expected to complete; the others
    // are resting points.
    return state == 1 || state == 2 || state == 4 || state == 6;
}

bool HTApplication::shouldHaveContextsForActivationState(std::int32_t state)
{
    // Covers 1 and 3 to 6. Plain activating (2) is left out although events-only activating (1) is
    // in, as are not running (0) and deactivated (7).
    return state == 1 || (state >= 3 && state <= 6);
}

void HTApplication::willAnimateDeactivation(bool eventsOnly)
{
    (void)eventsOnly;
    isAnimatingDeactivation_ = true;
}

void HTApplication::didAnimateDeactivation()
{
    // The two animation calls come in pairs; an end without a beginning trips the assertion.
    FN_ASSERT(isAnimatingDeactivation_, "didn't receive -willAnimateDeactivation");
    isAnimatingDeactivation_ = false;
}

void HTApplication::_bumpActivationCountBy(int delta)
{
    const std::int32_t previous = activationCount_;
    // More releases than bumps would make the count negative, and the crossing of 0 below could
    // then no longer be trusted.
    FN_ASSERT(previous + delta >= 0, "activation count bump mismatch");
    activationCount_ = previous + delta;
    // Just the crossings act: going 0, 1, 2, 1, 0 activates at the first step and deactivates at
    // the last. The count is stored beforehand, so code called from activate or deactivate reads
    // the new one.
    if (previous == 0 && activationCount_ > 0)
        activate();
    else if (previous > 0 && activationCount_ == 0)
        deactivate();
}

std::string HTApplication::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(bundleIdentifier_, "bundleIdentifier");
    // Reads -1 when no process stands behind the application.
    builder->appendInt(pid(), "pid");
    builder->appendBodySectionWithName("", [&] {
        builder->appendObject(processState(), "processState", true);
        appendSettingsBags(*builder);
    });
    return builder->build();
}
