/*
 * Runs the logout and user switch of a shared device, from the first request to the relaunch of
 * the shell. A logout asks the user manager to switch to the login user. The manager's callbacks
 * arrive off the main thread and hop to it: the first takes a blocking task, shows the progress
 * alert and terminates the applications, and the last puts up the overlay and asks for the
 * relaunch. The task ends when the set of terminating applications is empty. The alert, the
 * application lists and the task are changed on the main queue.
 */
#include "login/HTUserSessionController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "core/HTCommon.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTUserSessionLogger.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNStringCompare.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "homescreen/HTIconController.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "stagehand/SHSystemService.h"
#include "switcher/HTAppSwitcherModel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "usermanagement/UZUser.h"
#include "usermanagement/UZUserManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

// Capability 14: log out.
constexpr int kHTUserSessionLogoutCapability = 14;
constexpr int kHTUserSessionLockSource = 7;
constexpr int kHTUserSessionTerminationReason = 9;
constexpr unsigned kHTUserSessionBacklightSource = 15;
constexpr int kHTUserSessionProgressIndicatorStyle = 1;
constexpr const char* kHTUserSessionTerminateTask = "terminate running tasks";

template <typename... Args> void userSessionLog(std::string_view format, const Args&... args)
{
    HTUserSessionLogger::sharedInstance()->log(format, args...);
}

std::string userSessionCompletionText(const std::optional<FNError>& error)
{
    return error ? FNFormat("with error: %@", error->description) : std::string("successfully");
}

} // namespace

// Neither constructor registers for user switches; withUserManager does that.
HTUserSessionController::HTUserSessionController() : HTUserSessionController(UZUserManager::sharedManager()) {}

// The manager must not be null, as it is used at once for the current user.
HTUserSessionController::HTUserSessionController(std::shared_ptr<UZUserManager> userManager)
    : userManager_(std::move(userManager))
{
    // Fetched once here, so the user manager's thread only ever reads it.
    lazyUser_ = userManager_->currentUser();
    HTUserSessionLogger::sharedInstance();
}

// Registration takes a shared pointer, which does not exist while a constructor runs, so it
// follows make_shared. The same holds for self(): the methods that call it need a controller owned
// by a shared pointer.
std::shared_ptr<HTUserSessionController> HTUserSessionController::withUserManager(std::shared_ptr<UZUserManager> userManager)
{
    auto controller = std::make_shared<HTUserSessionController>(std::move(userManager));
    controller->userManager_->registerCriticalUserSwitchStakeHolder(controller);
    userSessionLog("INITIALIZE: session started as user: %@ (multi-user session: %@)", controller->user(),
                   controller->isMultiUserSupported() ? "YES" : "NO");
    return controller;
}

// Unregisters by raw address, since no shared pointer to the controller can be had once its
// destructor runs.
HTUserSessionController::~HTUserSessionController()
{
    userManager_->unregisterStakeHolderStatusReason(this, 0, "");
}

std::shared_ptr<UZUser> HTUserSessionController::user() const
{
    return lazyUser_;
}

bool HTUserSessionController::isMultiUserSupported() const
{
    return userManager_->isMultiUser();
}

// Without a current user this is false, so the session counts as an ordinary one.
bool HTUserSessionController::isLoginSession() const
{
    return lazyUser_ && lazyUser_->isLoginUser();
}

// User type 0 gives 1 and user type 1 gives 2. The result 0 covers a device that is not shared, a
// missing user and any other user type alike.
int HTUserSessionController::sessionType() const
{
    if (!isMultiUserSupported() || !lazyUser_)
        return 0;
    switch (lazyUser_->userType()) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

// A missing scene manager is not remembered: the field stays null and the next call tries again.
// Once set, here or through the setter, the aggregator is kept.
std::shared_ptr<HTPolicyAggregator> HTUserSessionController::policyAggregator()
{
    if (!lazyPolicyAggregator_)
        if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
            lazyPolicyAggregator_ = manager->policyAggregator();
    return lazyPolicyAggregator_;
}

// Without an aggregator the answer is no, so a logout asked for before the main scene manager
// exists is refused. The loggingOut_ test refuses a second logout while one is under way.
bool HTUserSessionController::canLogout()
{
    auto aggregator = policyAggregator();
    return aggregator && aggregator->allowsCapability(kHTUserSessionLogoutCapability) && !loggingOut_ &&
           isMultiUserSupported() && !isLoginSession();
}

// A refusal calls the completion before this method returns. Otherwise it is called later from the
// main queue, with the manager's error or none.
void HTUserSessionController::logoutWithCompletion(std::function<void(std::optional<FNError>)> completion)
{
    if (!canLogout()) {
        userSessionLog("LOGOUT: Logout attempted, but logout is not supported.");
        if (completion)
            completion(FNError{HTUserSessionControllerErrorDomain, 1, "logout not permitted"});
        return;
    }
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (lockScreen && lockScreen->isInLostMode())
        userSessionLog("LOGOUT: Logout initiated automatically due to lost mode activation.");
    else
        userSessionLog("LOGOUT: Logout initiated by user.");
    // Set before the switch is requested, so that canLogout already refuses any further request
    // while the manager works.
    loggingOut_ = true;
    _showProgressAlertIfNecessary();
    // The pending request holds the controller weakly and does not prolong its life. The
    // completion is held by value and still runs if the controller has gone.
    std::weak_ptr<HTUserSessionController> weakSelf = self();
    userManager_->switchToLoginUserWithCompletionHandler([weakSelf, completion](std::optional<FNError> error) {
        FNQueue::main()->async([weakSelf, completion, error] {
            userSessionLog("LOGOUT: switch to login user call completed %@", userSessionCompletionText(error));
            auto controller = weakSelf.lock();
            // Only a failure undoes the logout state. After a success the alert stays up and
            // loggingOut_ stays true, because the switch goes on towards the relaunch.
            if (error && controller) {
                controller->_dismissProgressAlert();
                controller->loggingOut_ = false;
            }
            if (completion)
                completion(error);
        });
    });
}

// Unlike logoutWithCompletion, this asks neither canLogout nor the policy, and it leaves
// loggingOut_ and the alert alone. The outcome is only logged.
void HTUserSessionController::disableCurrentUser()
{
    userSessionLog("LOGOUT: Forcing logout and disable of current user");
    userManager_->disableUserCompletionHandler(user(), [](std::optional<FNError> error) {
        userSessionLog("LOGOUT: disable current user call completed %@", userSessionCompletionText(error));
    });
}

// Reached from logoutWithCompletion and again from willSwitchToUser. The second call finds the
// alert and returns, while a switch that did not begin with a logout here gets its alert from the
// later call.
void HTUserSessionController::_showProgressAlertIfNecessary()
{
    if (progressAlert_)
        return;
    userSessionLog("LOGOUT: displaying logout alert.");
    auto applications = HTApplicationController::sharedInstanceIfExists();
    // Taken once, before the alert is created, since the alert reads this list through its data
    // source. From then on _applicationExited shortens it.
    displayApplications_ = _applicationsInDisplayOrder(applications ? applications->runningApplications()
                                                                    : std::vector<std::shared_ptr<HTApplication>>{});
    progressAlert_ = std::make_shared<HTLogoutProgressAlertViewController>(user());
    progressAlert_->setDataSource(self());
    // The interface is locked before the alert is activated: forced, without the activation
    // animation and not in screen-off mode.
    if (auto lockScreen = HTLockScreenManager::sharedInstanceIfExists())
        lockScreen->lockUIFromSourceWithOptions(kHTUserSessionLockSource,
                                                FNValue::dictionary({{HTUILockOptionsForceLockKey, true},
                                                                     {HTUILockOptionsAnimateLockScreenActivationKey, false},
                                                                     {HTUILockOptionsUseScreenOffModeKey, false}}));
    progressAlert_->addObserver(self());
    HTWorkspaceActivateAlert(progressAlert_);
}

// The field is emptied before the alert is told to go, so an alertDidDeactivate that comes during
// the dismissal finds no alert to match and returns. The caller resets loggingOut_ itself.
void HTUserSessionController::_dismissProgressAlert()
{
    auto alert = std::exchange(progressAlert_, nullptr);
    if (alert)
        alert->dismissAlert();
}

// Keeps the applications whose icon is visible on the home screen and puts the most recently used
// first. Without an icon controller or a visible set the list is empty. It serves the alert only;
// the switch waits for terminatingApplications_, which is not filtered.
std::vector<std::shared_ptr<HTApplication>>
HTUserSessionController::_applicationsInDisplayOrder(std::vector<std::shared_ptr<HTApplication>> running)
{
    auto icons = HTIconController::sharedInstance();
    const auto visible = icons ? icons->visibleIconStateDisplayIdentifiers() : std::nullopt;
    std::erase_if(running, [&](const auto& application) {
        return !application || !visible || !visible->contains(application->bundleIdentifier());
    });
    // The first place of an identifier in the switcher counts, and only new identifiers use up a
    // number: items A, B, A, C give A 0, B 1 and C 2.
    std::map<std::string, std::uint64_t> recency;
    std::uint64_t index = 0;
    if (auto switcher = HTAppSwitcherModel::sharedInstance())
        for (const auto& item : switcher->mainSwitcherDisplayItems())
            if (item && item->type() == "App" && !recency.contains(item->displayIdentifier()))
                recency[item->displayIdentifier()] = index++;
    // An application that is not in the switcher gets the largest rank and so comes after all that
    // are.
    const auto rank = [&](const std::shared_ptr<HTApplication>& application) {
        auto found = recency.find(application->bundleIdentifier());
        return found == recency.end() ? std::numeric_limits<std::uint64_t>::max() : found->second;
    };
    // Equal ranks fall back to the name. With only Notes in the switcher, running Mail, Notes and
    // Clock come out as Notes, Clock, Mail.
    std::ranges::stable_sort(running, [&](const auto& left, const auto& right) {
        const auto leftRank = rank(left);
        const auto rightRank = rank(right);
        if (leftRank != rightRank)
            return leftRank < rightRank;
        return FNLocalizedCaseInsensitiveCompare(left->displayName(), right->displayName()) == FNComparisonResult::Ascending;
    });
    return running;
}

// Called on the user manager's thread. It takes the blocking task there and leaves the rest to the
// main queue, so it returns before the applications have been told to exit.
void HTUserSessionController::willSwitchToUser(const std::shared_ptr<UZUser>& target)
{
    userSessionLog("%s: (currentUser? %@) will switch to user: %@", "-[HTUserSessionController willSwitchToUser:]", user(), target);
    if (FNQueue::main()->isCurrent())
        FNRaiseInternalInconsistency("HTUserSessionController: This is not expected to land on the main thread.");
    if (isLoginSession()) {
        userSessionLog("%s: Exiting early for login session.", "-[HTUserSessionController willSwitchToUser:]");
        return;
    }
    // Begun before the callback returns. If it were begun in the queued block, the callback could
    // return with nothing yet holding the switch back.
    auto task = UZUserSwitchBlockingTask::taskWithNameReason(kHTUserSessionTerminateTask, kHTUserSessionTerminateTask);
    task->begin();
    std::weak_ptr<HTUserSessionController> weakSelf = self();
    FNQueue::main()->async([weakSelf, task] {
        auto controller = weakSelf.lock();
        // With the controller gone nobody else would end the task, and the switch would stay
        // blocked.
        if (!controller) {
            task->end();
            return;
        }
        // Stored before the termination starts, because _evaluateSwitch does nothing without a
        // task.
        controller->terminateApplicationsTask_ = task;
        controller->_showProgressAlertIfNecessary();
        controller->_terminateRunningApplications();
    });
}

// The exit observation and the set of awaited applications are both in place before the request
// goes out, so an exit that follows at once is still counted.
void HTUserSessionController::_terminateRunningApplications()
{
    userSessionLog("LOGOUT: Terminating running applications.");
    std::weak_ptr<HTUserSessionController> weakSelf = self();
    exitObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTApplicationDidExitNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>& note) {
            if (auto controller = weakSelf.lock())
                controller->_applicationExited(note->object());
        });
    auto applications = HTApplicationController::sharedInstanceIfExists();
    terminatingApplications_.clear();
    if (applications)
        for (const auto& application : applications->runningApplications())
            terminatingApplications_.insert(application);
    HTWorkspaceTerminateAllApplications(kHTUserSessionTerminationReason, false, "logout");
    // Covers the case of no running applications: no exit notification would come, so the task has
    // to be ended from here.
    _evaluateSwitch();
}

// Applications are matched by object, not by identifier. One that was not awaited changes nothing
// in the sets, and an object that is not an application is only logged.
void HTUserSessionController::_applicationExited(const std::shared_ptr<FNObject>& object)
{
    auto application = HTSafeCast<HTApplication>(object);
    userSessionLog("LOGOUT: application exited: %@", object);
    if (!application)
        return;
    terminatingApplications_.erase(application);
    std::erase(displayApplications_, application);
    if (progressAlert_)
        progressAlert_->refreshData();
    _evaluateSwitch();
}

// Ends the blocking task once the last awaited application is gone. With two applications, the
// first exit only logs the one that is left; the second empties the set and lets the switch go on.
// Without a task, which includes any call after that, it returns at once.
void HTUserSessionController::_evaluateSwitch()
{
    if (!terminateApplicationsTask_)
        return;
    if (!terminatingApplications_.empty()) {
        std::vector<FNValue> names;
        for (const auto& application : terminatingApplications_)
            names.emplace_back(application->bundleIdentifier());
        userSessionLog("LOGOUT: still not switching; _terminatingApplications = %@", FNValue(names));
        return;
    }
    userSessionLog("LOGOUT: no more running applications pending; droping user switch assertion.");
    // The field is cleared as the task is taken out, so end() is called once for each task.
    std::exchange(terminateApplicationsTask_, nullptr)->end();
    exitObservation_ = nullptr;
}

// The tasks are copied into the block, as the caller's reference need not last until the main
// queue runs it. The log gives a count for each bundle, so one with two tasks appears as its
// identifier followed by ": 2".
void HTUserSessionController::userSwitchBlockingTasksDidUpdate(const UZBlockingTasksByBundleID& tasks)
{
    std::weak_ptr<HTUserSessionController> weakSelf = self();
    FNQueue::main()->async([weakSelf, tasks] {
        auto controller = weakSelf.lock();
        if (!controller)
            return;
        controller->debugBlockingTasks_ = tasks;
        if (controller->progressAlert_)
            controller->progressAlert_->refreshData();
        std::vector<FNValue> keys;
        for (const auto& entry : tasks)
            keys.emplace_back(FNFormat("%@: %d", entry.first, static_cast<int>(entry.second.size())));
        userSessionLog("%s: bundleIDsToTasks = %@", "-[HTUserSessionController userSwitchBlockingTasksDidUpdate:]", FNValue(keys));
    });
}

void HTUserSessionController::readyToSwitchToUser(const std::shared_ptr<UZUser>& target)
{
    userSessionLog("%s: (currentUser? %@) ready to switch to user: %@", "-[HTUserSessionController readyToSwitchToUser:]", user(), target);
    if (FNQueue::main()->isCurrent())
        FNRaiseInternalInconsistency("HTUserSessionController: This cannot be invoked on the main thread.");
    std::weak_ptr<HTUserSessionController> weakSelf = self();
    // Waits for the main thread, so that the callback returns only after the overlay is up and the
    // relaunch is requested. On the main thread itself this wait would never end, hence the check
    // above.
    FNQueue::main()->sync([weakSelf, target] {
        if (auto controller = weakSelf.lock())
            controller->_prepareForSwitchToUser(target);
    });
}

// The reference size is the portrait one, and the point is in the coordinates of the given
// orientation: centred, 85 percent of the way down. For 400 by 800, orientations 1 and 2 give
// (200, 680); the others swap the sides and give (400, 340).
FNPoint HTUserSessionController::progressIndicatorPositionForOrientation(int orientation, FNSize referenceSize)
{
    const double width = referenceSize.width;
    const double height = referenceSize.height;
    const bool portrait = orientation == 1 || orientation == 2;
    return portrait ? FNPoint{0.5 * width, 0.85 * height} : FNPoint{0.5 * height, 0.85 * width};
}

// Runs on the main thread. A login goes from the login session to another user, a logout the other
// way. A switch between two ordinary users, or one without a target, is neither and relaunches
// without an overlay.
void HTUserSessionController::_prepareForSwitchToUser(const std::shared_ptr<UZUser>& target)
{
    debugBlockingTasks_.clear();
    const bool login = isLoginSession() && target && !target->isLoginUser();
    const bool logout = !isLoginSession() && target && target->isLoginUser();
    userSessionLog("%s: (isLogin: %d, isLogout: %d, currentUser? %@) switching to user: %@",
                   "-[HTUserSessionController readyToSwitchToUser:]", login, logout, user(), target);
    if (login || logout) {
        if (progressAlert_)
            progressAlert_->prepareForRestart();
        auto screen = PWScreen::mainScreen();
        const FNSize reference = screen ? screen->_referenceBounds().size : FNSize{};
        auto hearth = Hearth::sharedApplicationIfExists();
        const int orientation = hearth ? hearth->activeInterfaceOrientation() : 1;
        // The overlay takes the point in orientation 1, so it is converted from the current
        // orientation; the descriptor gets that orientation separately.
        const FNPoint point = PWWindowConvertPointFromOrientationToOrientation(
            progressIndicatorPositionForOrientation(orientation, reference), orientation, 1, reference);
        auto descriptor = std::make_shared<KLSDisplayRenderOverlayDescriptor>(login ? "login" : "logout", "main");
        descriptor->setProgressIndicator(kHTUserSessionProgressIndicatorStyle, point);
        descriptor->setInterfaceOrientation(orientation);
        if (auto backlight = HTBacklightController::sharedInstanceIfExists();
            backlight && backlight->shouldTurnOnScreenForBacklightSource(kHTUserSessionBacklightSource))
            backlight->setBacklightFactorSource(1.0f, kHTUserSessionBacklightSource);
        auto overlay = std::make_shared<KLSDisplayRenderOverlay>(descriptor);
        overlay->present();
        overlay->freeze();
    }
    // Requested in every case, and last, so that the overlay is already presented and frozen when
    // the shell exits.
    SHSystemService::sharedInstance()->prepareForExitAndRelaunch(true);
}

// Other alerts are ignored by address. When the progress alert goes away by itself, clearing both
// fields lets canLogout allow a new attempt and lets a later switch show a new alert.
void HTUserSessionController::alertDidDeactivate(HTAlert& alert)
{
    if (!progressAlert_ || progressAlert_.get() != &alert)
        return;
    progressAlert_ = nullptr;
    loggingOut_ = false;
}

std::string HTUserSessionController::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendObject(lazyUser_, "userAccount");
    builder->appendBool(isMultiUserSupported(), "multiUserSupported");
    // The cast is needed because canLogout may fetch and keep the policy aggregator, so describing
    // the controller can fill that field.
    builder->appendBool(const_cast<HTUserSessionController*>(this)->canLogout(), "canLogout");
    return builder->build();
}
