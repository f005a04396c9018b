/*
 * Wakes applications in the background for pushes and opportunistic fetches, and follows each
 * wake-up as a task until it ends. A request first passes a recommender, unless its priority or a
 * debugger bypasses that; then the application is activated with an action, and a task is recorded
 * under a sequence number that the action's response carries back. The task lists and the waiting
 * completions belong to the serial queue_, the watchdogs to their own mutex, and completions run
 * on the main queue once a launch has started. Pushes told to wait sit in the work store until the
 * statistics client calls for them or the application starts.
 */
#include "applications/HTBackgroundMultitaskingManager.h"

#include "foundation/FNProcessState.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTBackgroundFetchTask.h"
#include "applications/HTFakeTandem.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalPaneworksDefaults.h"
#include "core/HTPlatformController.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "launchstats/LaunchStatsClient.h"
#include "power/PMSPowerManagement.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "workspace/HTWorkspaceActivation.h"

#include <mutex>

namespace {

constexpr double kHTPendingPushExpiry = 172800;

// One counter serves the manager and the external requests, so a sequence number names a single
// task within the process. It is atomic, so numbers may be drawn from different threads without
// repeating.
std::atomic<std::int32_t>& htMultitaskingSequence()
{
    static std::atomic<std::int32_t> counter{0};
    return counter;
}

// Fetch trigger to the service's trigger type.
std::int64_t htMultitaskingTriggerType(std::uint32_t trigger)
{
    // Debugging triggers 5 to 8 map like their plain forms 1 to 4: 3 and 7 both give 2. The fake
    // and external triggers, 9 to 12, lie beyond the table and give 0.
    static constexpr std::int64_t types[] = {0, 1, 2, 2, 3, 1, 2, 2, 3};
    return trigger < std::size(types) ? types[trigger] : 0;
}

// Fetch result to the service's result.
std::int64_t htMultitaskingResult(std::int32_t result)
{
    // Only the two successful results keep their value; a timeout, a lost assertion, an error or a
    // move to the foreground all become 2.
    return result == 0 || result == 1 ? result : 2;
}

// Takes in the four plain triggers only, so debugging, fake and external launches stay out of the
// usage statistics.
bool htMultitaskingIsRealTrigger(std::uint32_t trigger)
{
    return trigger >= 1 && trigger <= 4;
}

std::string htMultitaskingList(const std::vector<std::string>& identifiers)
{
    std::string text = "(";
    // The text holds more than the opening bracket once an identifier is in, which decides the
    // separator: a and b give "(a, b)", and an empty list gives "()".
    for (const auto& identifier : identifiers)
        text += (text.size() > 1 ? ", " : "") + identifier;
    return text + ")";
}

// Tells the observer it holds weakly of the store's changes while it lives.
class HTWeakWorkStoreObserver : public HTWorkStoreObserver {
public:
    explicit HTWeakWorkStoreObserver(std::weak_ptr<HTWorkStoreObserver> observer) : observer_(std::move(observer)) {}
    void workDidChange(const std::shared_ptr<HTWorkStore>& store) override
    {
        if (auto observer = observer_.lock())
            observer->workDidChange(store);
    }

private:
    std::weak_ptr<HTWorkStoreObserver> observer_;
};

} // namespace

// The handlers are attached here and not in the constructor, because they need a weak pointer and
// so an existing shared owner. Each checks that the manager is still there before using it.
std::shared_ptr<HTBackgroundMultitaskingManager> HTBackgroundMultitaskingManager::_makeSharedInstance()
{
        auto instance = std::make_shared<HTBackgroundMultitaskingManager>();
        std::weak_ptr<HTBackgroundMultitaskingManager> weakManager = instance;
        // The store holds its observers strongly and the manager owns the store: it observes
        // through a forwarder that holds it weakly, so the two don't keep each other alive.
        instance->pendingWork_->addObserver(std::make_shared<HTWeakWorkStoreObserver>(instance));
        // The list returned names the applications that were really launched, which may be fewer
        // than those recommended.
        HTFakeTandem::sharedInstance()->setAppLaunchRecommendationHandler([weakManager](const std::vector<std::string>& apps) {
            auto manager = weakManager.lock();
            return manager ? manager->_opportunisticallyUpdateApplicationsTrigger(apps, HTBackgroundFetchTriggerFakeOpportunistic)
                           : std::vector<std::string>();
        });
        instance->usageStatistics_->setRecommendationHandler([weakManager](const std::vector<std::string>& apps) {
            auto manager = weakManager.lock();
            // An empty recommendation, or one that arrives after the manager has gone, is handed
            // back as it came.
            if (!manager || apps.empty())
                return apps;
            FNLog("Got an LaunchStatsClientRecommendation: %@", htMultitaskingList(apps));
            return manager->_opportunisticallyUpdateApplicationsTrigger(apps, HTBackgroundFetchTriggerOpportunistic);
        });
        // Called when a stored push may go ahead. Delivery on the main queue puts the resulting
        // launches on the main thread, where the task's factory must be called.
        instance->usageStatistics_->setPendingHandler(
            [weakManager](const std::string& bundleIdentifier) {
                if (auto manager = weakManager.lock())
                    manager->_performPendingWorkForBundleID(bundleIdentifier);
            },
            FNQueue::main());
        instance->appStateObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTApplicationStateDidChange, nullptr, nullptr, [weakManager](const std::shared_ptr<FNNotification>& notification) {
                auto manager = weakManager.lock();
                auto application = std::dynamic_pointer_cast<HTApplication>(notification->object());
                if (!manager || !application)
                    return;
                // With no previous state in the user info the value falls back to 0, which
                // _appStateDidChange treats as not running.
                const auto previous = notification->userInfo()[HTApplicationStateDidChangePreviousStateKey].integerValue(0);
                manager->_appStateDidChange(application, application->applicationState(), static_cast<std::uint32_t>(previous));
            });
        return instance;
}

namespace {

// Process-wide, so a reset (a test's new shell) gets a manager observing the new shell.
FNProcessWide<HTBackgroundMultitaskingManager>& htMultitaskingShared()
{
    static FNProcessWide<HTBackgroundMultitaskingManager> shared(
        [] { return HTBackgroundMultitaskingManager::_makeSharedInstance(); });
    return shared;
}

} // namespace

std::shared_ptr<HTBackgroundMultitaskingManager> HTBackgroundMultitaskingManager::sharedInstance()
{
    return htMultitaskingShared().get();
}

// Unlike sharedInstance, this does not bring the manager into being, so the caller must be ready
// for nullptr.
std::shared_ptr<HTBackgroundMultitaskingManager> HTBackgroundMultitaskingManager::sharedInstanceIfExists()
{
    return htMultitaskingShared().getIfMade();
}

HTBackgroundMultitaskingManager::HTBackgroundMultitaskingManager()
    : queue_(FNQueue::serial("HTBackgoundMultitaskingManagerQueue")), pendingWork_(std::make_shared<HTWorkStore>(1)),
      usageStatistics_(std::make_shared<LaunchStatsClient>())
{
    pendingWork_->setDefaultWorkExpirationPeriod(kHTPendingPushExpiry);
}

HTBackgroundMultitaskingManager::~HTBackgroundMultitaskingManager() = default;

// Needs both the default and an internal install. It lets applications without the fetch
// background mode take part in opportunistic updates.
bool HTBackgroundMultitaskingManager::shouldFakeAdoption()
{
    return HTDefaults::externalDefaults()->paneworksDefaults()->fakeForegroundTransitionForBackgroundFetch() &&
           HTPlatformController::sharedInstance()->isInternalInstall();
}

// The increment comes first, so the first number is 1 and anything below 1 can be turned away as
// invalid when a response arrives.
std::int32_t HTBackgroundMultitaskingManager::nextSequenceNumber()
{
    return ++htMultitaskingSequence();
}

void HTBackgroundMultitaskingManager::applicationDidSetMinimumFetchInterval(const std::string& bundleIdentifier, double seconds)
{
    FNLog("%s - %@ wants minFetchInterval: %f", "-[HTBackgroundMultitaskingManager application:didSetMinimumFetchInterval:]",
          bundleIdentifier, seconds);
    usageStatistics_->setDelayLaunchForWith(bundleIdentifier, seconds);
}

// The default is read again on each call, so a changed setting applies to the next launch. A
// negative value means that no watchdog is started.
double HTBackgroundMultitaskingManager::watchdogTimeout()
{
    watchdogTimeout_ = HTDefaults::localDefaults()->applicationDefaults()->backgroundMultitaskingWatchdogTimeout();
    return watchdogTimeout_;
}

bool HTBackgroundMultitaskingManager::_appIsBeingDebugged(const std::string& bundleIdentifier)
{
    // Only the first process listed for the identifier is looked at, and no process at all counts
    // as not being debugged.
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier);
    return !processes.empty() && processes.front()->isBeingDebugged();
}

// Launches the application and hands the completion on to the task. When the application is
// unknown or cannot be activated, the completion runs at once and the result is false. After a
// successful launch it waits in watchdoggableCompletions_ until the task finishes or the watchdog
// fires, whichever comes first. Callers therefore give the completion away and must not call it
// again after a false result.
bool HTBackgroundMultitaskingManager::_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
    const std::string& bundleIdentifier, std::uint32_t trigger, const FNValue& payload, Completion completion)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    if (!application) {
        if (completion)
            completion();
        return false;
    }
    const std::int32_t sequence = nextSequenceNumber();
    // Adding 4 turns a plain trigger into its debugging form, so a push, 2, becomes 6. The changed
    // trigger then fails htMultitaskingIsRealTrigger, which keeps launches under a debugger out of
    // the statistics.
    if (trigger >= 1 && trigger <= 4 && _appIsBeingDebugged(bundleIdentifier))
        trigger += 4;
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    // The response carries only a result, so the closure keeps the identifier and sequence number
    // needed to find the task again. A response that is missing or of another type counts as 0.
    auto respond = [weakSelf, bundleIdentifier, sequence](const std::shared_ptr<FNObject>& response) {
        auto answer = std::dynamic_pointer_cast<PWFetchContentInBackgroundActionResponse>(response);
        const std::int64_t result = answer ? answer->result() : 0;
        FNLog("%s - %@ finished background updating sequenceNumber: %d result: %d\nresponse - %@",
              "-[HTBackgroundMultitaskingManager _launchAppForUpdating:]", bundleIdentifier, sequence, result, response);
        if (auto self = weakSelf.lock())
            self->_appFinishedBackgroundUpdatingSequenceNumberResult(bundleIdentifier, sequence, result);
    };
    std::shared_ptr<PWAction> action;
    // The payload alone decides the kind of action: with one it is a remote notification, and a
    // null value asks for a plain content fetch.
    if (!payload.isNull())
        action = std::make_shared<PWHandleRemoteNotificationAction>(payload, respond);
    else
        action = std::make_shared<PWFetchContentInBackgroundAction>(respond);
    application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    if (!HTWorkspaceActivateApplicationWithActions(application, {action}, nullptr)) {
        if (completion)
            completion();
        return false;
    }
    // The start is reported after the activation has succeeded and before the task exists. The
    // task's completion reports the end with the same sequence number, so the two reports keep
    // their order even if the task ends very early.
    if (htMultitaskingIsRealTrigger(trigger))
        usageStatistics_->preWarmHasStartedWithResultWithTriggerTypeWithSequence(bundleIdentifier, 0, htMultitaskingTriggerType(trigger),
                                                                                 sequence);
    _startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(bundleIdentifier, trigger, sequence,
                                                                                          std::move(completion));
    return true;
}

// Hops to queue_, which owns the task lists, and finishes the one task with the given number. An
// answer for a task that has already been removed finds no match and is dropped.
void HTBackgroundMultitaskingManager::_appFinishedBackgroundUpdatingSequenceNumberResult(const std::string& bundleIdentifier,
                                                                                         std::int32_t sequenceNumber,
                                                                                         std::int64_t result)
{
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    queue_->async([weakSelf, bundleIdentifier, sequenceNumber, result] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto found = self->tasksByApplication_.find(bundleIdentifier);
        if (found == self->tasksByApplication_.end() || found->second.empty())
            return;
        if (sequenceNumber < 1) {
            FNLog("%@ finished updating but didn't provide a valid sequence number: %d", bundleIdentifier, sequenceNumber);
            return;
        }
        const auto tasks = found->second;
        for (const auto& task : tasks)
            if (task->sequenceNumber() == sequenceNumber) {
                // The application's result 2 must not pass through as it is, because here 2 means
                // TimedOut. Everything but 0 and 1 therefore becomes Error, which is 4.
                task->finishWithResult(result == 0 || result == 1 ? static_cast<std::int32_t>(result) : HTBackgroundFetchResultError);
                return;
            }
    });
}

// Call this from the main thread, as the task's factory requires, and never from queue_: the sync
// below would then have a serial queue waiting for itself.
void HTBackgroundMultitaskingManager::_startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
    const std::string& bundleIdentifier, std::uint32_t trigger, std::int32_t sequenceNumber, Completion completion)
{
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    auto statistics = usageStatistics_;
    auto task = HTBackgroundFetchTask::initForApplicationTriggerSequenceNumberWithCompletion(
        bundleIdentifier, trigger, sequenceNumber,
        [weakSelf, statistics, bundleIdentifier](const std::shared_ptr<HTBackgroundFetchTask>& finished, std::int32_t result) {
            const std::uint32_t finishedTrigger = finished->trigger();
            const std::int32_t sequence = finished->sequenceNumber();
            auto self = weakSelf.lock();
            // The finish may arrive on any thread, so the removal goes through queue_. The block
            // holds the task itself, which keeps its address valid as the key until the completion
            // has been looked up.
            if (self)
                self->queue_->async([weakSelf, finished, bundleIdentifier] {
                    if (auto manager = weakSelf.lock())
                        manager->_backgroundTaskFinishedForApplication(finished, bundleIdentifier);
                });
            // The statistics client is captured strongly, so the end of a reported launch is
            // passed on even after the manager has gone.
            if (htMultitaskingIsRealTrigger(finishedTrigger))
                statistics->preWarmHasEndedWithResultWithTriggerTypeWithSequence(
                    bundleIdentifier, htMultitaskingResult(result), htMultitaskingTriggerType(finishedTrigger), sequence);
        });
    // Read before the completion is moved into the map below, since a moved-from function could no
    // longer tell whether there was one. Without a completion there is nothing to guard, and -1
    // switches the watchdog off.
    const double timeout = completion ? watchdogTimeout() : -1;
    // A sync, so the task is listed by the time this method returns, and so the references to
    // local variables stay valid while the block runs.
    queue_->sync([this, &task, &bundleIdentifier, &completion] {
        tasksByApplication_[bundleIdentifier].push_back(task);
        if (completion)
            watchdoggableCompletions_[task.get()] = std::move(completion);
    });
    if (timeout >= 0 && !task->finished()) {
        // The bare pointer serves only as a map key and is never followed, so the watchdog does
        // not keep the task alive.
        const HTBackgroundFetchTask* identity = task.get();
        auto watchdog = FNQueue::main()->asyncAfter(timeout, [weakSelf, identity] {
            if (auto self = weakSelf.lock())
                self->_watchdogFired(identity);
        });
        // The watchdogs have a mutex of their own because they are entered here on the caller's
        // thread and taken out on queue_.
        std::lock_guard lock(watchdogsMutex_);
        watchdogs_[identity] = watchdog;
    }
}

// Must run on queue_. It only takes the task off the list, and an identifier whose last task has
// gone keeps an empty list, which the lookups accept.
void HTBackgroundMultitaskingManager::_backgroundTaskFinishedForApplication(const std::shared_ptr<HTBackgroundFetchTask>& task,
                                                                            const std::string& bundleIdentifier)
{
    auto found = tasksByApplication_.find(bundleIdentifier);
    if (found != tasksByApplication_.end())
        std::erase(found->second, task);
    _fireWatchdoggableCompletion(task.get());
}

// A timeout releases the waiting caller but does not finish the task: it stays listed, keeps its
// assertion and can still report a result later. The hop from the main queue to queue_ is needed
// because the completions live there.
void HTBackgroundMultitaskingManager::_watchdogFired(const HTBackgroundFetchTask* task)
{
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    queue_->async([weakSelf, task] {
        if (auto self = weakSelf.lock())
            self->_fireWatchdoggableCompletion(task);
    });
}

// Runs on queue_, reached from both the finished task and the watchdog. The first to arrive takes
// the completion out of the map, and the second finds no entry and returns, so the caller is
// answered once.
void HTBackgroundMultitaskingManager::_fireWatchdoggableCompletion(const HTBackgroundFetchTask* task)
{
    // Taken out under the lock but cancelled after it is released, so the mutex is held only for
    // the map. If the watchdog itself led here, its entry is removed in the same way.
    std::shared_ptr<FNCancellable> watchdog;
    {
        std::lock_guard lock(watchdogsMutex_);
        if (auto found = watchdogs_.find(task); found != watchdogs_.end()) {
            watchdog = found->second;
            watchdogs_.erase(found);
        }
    }
    if (watchdog)
        watchdog->cancel();
    auto found = watchdoggableCompletions_.find(task);
    if (found == watchdoggableCompletions_.end())
        return;
    // The function is moved out before its entry is erased, since the erase destroys what the map
    // still holds.
    auto completion = std::move(found->second);
    watchdoggableCompletions_.erase(found);
    // The completion belongs to the push's caller on the main thread.
    FNQueue::main()->async([completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

// Returns a copy made on queue_, empty for an unknown identifier. The sync rules out calling it
// from queue_ itself.
std::vector<std::shared_ptr<HTBackgroundFetchTask>>
HTBackgroundMultitaskingManager::backgroundTasksForApplication(const std::string& bundleIdentifier) const
{
    std::vector<std::shared_ptr<HTBackgroundFetchTask>> tasks;
    queue_->sync([this, &tasks, &bundleIdentifier] {
        if (auto found = tasksByApplication_.find(bundleIdentifier); found != tasksByApplication_.end())
            tasks = found->second;
    });
    return tasks;
}

void HTBackgroundMultitaskingManager::_appStateDidChange(const std::shared_ptr<HTApplication>& application, std::uint32_t state,
                                                         std::uint32_t previous)
{
    const std::string bundleIdentifier = application->bundleIdentifier();
    const bool nowRunning = state == HTApplicationStateBackgroundRunning || state == HTApplicationStateForegroundRunning ||
                            state == HTApplicationStateForegroundRunningObscured;
    const bool wasNotRunning = previous == 0 || previous == HTApplicationStateTerminated ||
                               previous == HTApplicationStateBackgroundTaskSuspended;
    // An application that has just come to life no longer needs a launch for its stored pushes.
    // Going from terminated to background running purges them but leaves the fetch tasks alone; a
    // move between two running states purges nothing.
    if (nowRunning && wasNotRunning)
        pendingWork_->purgeWorkForKey(bundleIdentifier);
    // Only the unobscured foreground state ends the tasks below. The obscured one has counted as
    // running above but goes no further.
    if (state != HTApplicationStateForegroundRunning)
        return;
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    queue_->async([weakSelf, bundleIdentifier] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        auto found = self->tasksByApplication_.find(bundleIdentifier);
        if (found == self->tasksByApplication_.end())
            return;
        const auto tasks = found->second;
        for (const auto& task : tasks)
            task->finishWithResult(HTBackgroundFetchResultAppBecameForeground);
    });
}

// Keeps the device awake while a push is dealt with, then picks a route. A priority other than 10,
// or an application under a debugger, launches without asking. Otherwise the statistics client
// decides: 1 launches, 0 drops the stored pushes, 3 stores this one for a retry, and whatever does
// not launch is put to the test recommender.
void HTBackgroundMultitaskingManager::handlePushNotificationFromApplicationUserInfoPriorityCompletion(
    const std::string& bundleIdentifier, const FNValue& userInfo, std::int64_t priority, Completion completion)
{
    static constexpr const char* operation =
        "-[HTBackgroundMultitaskingManager handlePushNotificationFromApplication:userInfo:priority:completion:]";
    FNLog("%s - About to take out a power assertion so we keep the device awake until the push notification is handled", operation);
    static std::int32_t pushAssertionCounter = 0;
    // The counter gives each push an assertion name of its own, which tells apart several pushes
    // for one application in the log.
    const std::string name = FNFormat("com.varnel.hearth.bgContentFetching.%@-%d", bundleIdentifier, ++pushAssertionCounter);
    PMSAssertionID assertion = 0;
    const int status = PMSAssertionCreateWithProperties(FNValue::dictionary({{"AssertType", kPMSAssertionTypeNoIdleSleep},
                                                                               {"AssertLevel", kPMSAssertionLevelOn},
                                                                               {"AssertName", name},
                                                                               {"AssertionOnBehalfOfBundleID", bundleIdentifier}}),
                                                        &assertion);
    const bool held = status == kPMSReturnSuccess;
    if (!held)
        FNLog("%s - Unable to take power assertion with name %@ - returned %#x", operation, name, static_cast<std::int64_t>(status));
    // Ties the release of the power assertion to the caller's completion. Each route below has to
    // pass this on or call it, or the device would be kept awake. When the assertion could not be
    // taken the push is still handled, and only the release is left out.
    Completion pushCompletion = [held, assertion, name, completion = std::move(completion)] {
        if (held) {
            FNLog("%s - Releasing power assertion: %@", "-[HTBackgroundMultitaskingManager handlePushNotification]", name);
            PMSAssertionRelease(assertion);
        }
        if (completion)
            completion();
    };

    if (priority != 10) {
        FNLog("Launching %@ for a low priority push", bundleIdentifier);
        _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
            bundleIdentifier, HTBackgroundFetchTriggerLowPriorityPushNotification, userInfo, std::move(pushCompletion));
        return;
    }
    if (_appIsBeingDebugged(bundleIdentifier)) {
        FNLog("Launching %@ for a push because it is being debugged", bundleIdentifier);
        _launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
            bundleIdentifier, HTBackgroundFetchTriggerPushNotification, userInfo, std::move(pushCompletion));
        return;
    }
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    usageStatistics_->okToLaunchMessageForForReasonsWithHandler(
        bundleIdentifier, {0}, [weakSelf, bundleIdentifier, userInfo, pushCompletion](std::int64_t decision) mutable {
            auto self = weakSelf.lock();
            // With the manager gone nobody else would run the completion, so it is called here to
            // let go of the power assertion.
            if (!self) {
                pushCompletion();
                return;
            }
            if (decision == 1) {
                FNLog("LaunchStatsClient says to launch %@ for a push notification", bundleIdentifier);
                // Purged before the launch, since this push starts the application and the older
                // stored ones need no launch of their own.
                self->pendingWork_->purgeWorkForKey(bundleIdentifier);
                self->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                    bundleIdentifier, HTBackgroundFetchTriggerPushNotification, userInfo, std::move(pushCompletion));
                return;
            }
            if (decision == 0) {
                self->pendingWork_->purgeWorkForKey(bundleIdentifier);
            } else if (decision == 3) {
                // The stored item launches with the retry trigger and no completion, because the
                // push's own completion goes to the test recommender straight away. The power
                // assertion is thus not held while the item waits, and the later launch has no
                // watchdog.
                self->pendingWork_->addWorkItemForKey(std::make_shared<HTWorkItem>([weakSelf, bundleIdentifier, userInfo] {
                                                          if (auto manager = weakSelf.lock())
                                                              manager->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                                                                  bundleIdentifier, HTBackgroundFetchTriggerPushNotificationRetry,
                                                                  userInfo, nullptr);
                                                      }),
                                                      bundleIdentifier);
            }
            // Reached for each decision other than 1. One that is neither 0 nor 3 leaves the work
            // store as it was.
            self->_askTestRecommender(bundleIdentifier, userInfo, std::move(pushCompletion));
        });
}

void HTBackgroundMultitaskingManager::_askTestRecommender(const std::string& bundleIdentifier, const FNValue& payload,
                                                          Completion completion)
{
    std::weak_ptr<HTBackgroundMultitaskingManager> weakSelf = std::static_pointer_cast<HTBackgroundMultitaskingManager>(shared_from_this());
    // The shared pointer lets the handler, whose captures are const, still move the completion out
    // when it launches.
    auto pending = std::make_shared<Completion>(std::move(completion));
    HTFakeTandem::sharedInstance()->okToLaunchForReasonsWithHandler(bundleIdentifier, {0}, [weakSelf, bundleIdentifier, payload,
                                                                                          pending](std::int64_t decision) {
        auto self = weakSelf.lock();
        // The launch method takes over the completion and runs it even on failure, so this branch
        // returns directly. In the other cases the completion runs here and the answer is false.
        if (self && decision == 1)
            return self->_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(
                bundleIdentifier, HTBackgroundFetchTriggerFakePushNotification, payload, std::move(*pending));
        if (*pending)
            (*pending)();
        return false;
    });
}

std::vector<std::string> HTBackgroundMultitaskingManager::_opportunisticallyUpdateApplicationsTrigger(
    const std::vector<std::string>& bundleIdentifiers, std::uint32_t trigger)
{
    std::vector<std::string> launched;
    auto registry = HTApplicationController::sharedInstanceIfExists();
    for (const auto& bundleIdentifier : bundleIdentifiers) {
        auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
        // An identifier the registry does not know lands in the else branch too, with the same log
        // line as one without fetch support.
        if (application && (application->supportsFetchBackgroundMode() || shouldFakeAdoption())) {
            // The null payload selects the content fetch action, and without a completion no
            // watchdog is set.
            if (_launchAppForUpdatingTriggerPushNotificationUserInfoWithWatchdoggableCompletion(bundleIdentifier, trigger, FNValue(), nullptr))
                launched.push_back(bundleIdentifier);
        } else {
            FNLog("Told to launch %@ for background fetch, but the app doesn't support background fetch - please file a bug "
                  "against Hearth",
                  bundleIdentifier);
        }
    }
    return launched;
}

void HTBackgroundMultitaskingManager::_performPendingWorkForBundleID(const std::string& bundleIdentifier)
{
    // The work leaves the store before it runs, so an item is not started twice, and anything
    // added meanwhile waits for the next call.
    auto work = pendingWork_->dequeueWorkForKey(bundleIdentifier);
    if (!work)
        return;
    for (const auto& item : *work)
        if (item->work())
            item->work()();
}

// The keys are read at once, while the store reports the change, and only the hand-over to the
// client moves to the main queue. The block holds the client and not the manager.
void HTBackgroundMultitaskingManager::workDidChange(const std::shared_ptr<HTWorkStore>& store)
{
    auto keys = store->keysWithWork();
    auto statistics = usageStatistics_;
    FNQueue::main()->async([statistics, keys = std::move(keys)] { statistics->setPendingWorkQueue(keys); });
}

// Draws from the same counter as the manager's own launches, so the two kinds of task cannot share
// a number.
std::shared_ptr<HTBackgroundFetchExternalRequest> HTBackgroundFetchExternalRequest::initForBundleID(const std::string& bundleIdentifier)
{
    return std::make_shared<HTBackgroundFetchExternalRequest>(bundleIdentifier, HTBackgroundMultitaskingManager::nextSequenceNumber());
}

HTBackgroundFetchExternalRequest::HTBackgroundFetchExternalRequest(std::string bundleIdentifier, std::int32_t sequenceNumber)
    : sequenceNumber_(sequenceNumber), bundleID_(std::move(bundleIdentifier))
{
    // The closure copies the identifier from bundleID_ because the parameter has already been
    // moved from. An answer goes through the shared manager, so the request itself need not live
    // until it comes.
    action_ = std::make_shared<PWFetchContentInBackgroundAction>([bundleIdentifier = bundleID_, sequenceNumber](
                                                                     const std::shared_ptr<FNObject>& response) {
        auto answer = std::dynamic_pointer_cast<PWFetchContentInBackgroundActionResponse>(response);
        const std::int64_t result = answer ? answer->result() : 0;
        FNLog("%s - %@ finished background updating sequenceNumber: %d result: %d\nresponse - %@",
              "-[HTBackgroundFetchExternalRequest initForBundleID:]", bundleIdentifier, sequenceNumber, result, response);
        HTBackgroundMultitaskingManager::sharedInstance()->_appFinishedBackgroundUpdatingSequenceNumberResult(bundleIdentifier,
                                                                                                             sequenceNumber, result);
    });
}

// Starts the task that waits for the answer, but neither activates the application nor sends
// action_. It has to run before the answer arrives, because a result with no listed task is
// dropped.
void HTBackgroundFetchExternalRequest::execute()
{
    if (bundleID_.empty())
        return;
    FNLogDebug("%s - executing the HTBackgroundFetchExternalRequest for: %@ sequenceNumber: %d",
          "-[HTBackgroundFetchExternalRequest execute]", bundleID_, sequenceNumber_);
    HTBackgroundMultitaskingManager::sharedInstance()->_startBackgroundFetchTaskForApplicationTriggerSequenceNumberWithWatchdoggableCompletion(
        bundleID_, HTBackgroundFetchTriggerExternalNotification, sequenceNumber_, nullptr);
}
