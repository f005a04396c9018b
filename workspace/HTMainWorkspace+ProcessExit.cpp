#include "workspace/HTMainWorkspace.h"

#include "alerts/HTMainAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "core/HTSetupManager.h"
#include "core/Hearth.h"
#include "device/HTOrientationLockManager.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "groundwork/GWSettings.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "applications/HTDisplayItem.h"
#include "device/HTSyncController.h"
#include "switcher/HTAppSwitcherModel.h"
#include "toolkit/PWApplication.h"

namespace {

// A setup assistant that cannot launch waits 1, 2, 4 and 8 s before its next tries, then is left.
constexpr unsigned kMaxSetupLaunchFailures = 5;
constexpr double kSetupRelaunchFirstDelay = 1.0;
constexpr std::uint32_t kExitReasonGraceful = SHApplicationProcessExitContext::kExitReasonGraceful;
constexpr std::uint32_t kExitReasonKilledForMemory = SHApplicationProcessExitContext::kExitReasonKilledForMemory;

using EventList = std::vector<std::shared_ptr<SHWorkspaceEvent>>;


bool isForeground(const std::string& bundleIdentifier)
{
    for (const auto& application : HTWorkspaceForegroundApplications())
        if (application->bundleIdentifier() == bundleIdentifier)
            return true;
    return false;
}

// An application removed while it runs leaves the registry before its process ends, while the
// main display still shows it; found there, its exit takes it off the screen like any other.
std::shared_ptr<HTApplication> removedApplicationOnMainDisplay(const std::string& bundleIdentifier)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    if (!layout)
        return nullptr;
    for (const auto& controller : layout->layoutElementControllers())
        if (auto container = std::dynamic_pointer_cast<HTAppContainerViewController>(controller)) {
            const auto& application = container->application();
            if (application && application->isUninstalled() && application->bundleIdentifier() == bundleIdentifier)
                return application;
        }
    return nullptr;
}

// An application removed while the switcher covered it has no container to be found by: only its
// element, held aside in the layout for the switcher's dismissal, is left.
bool heldAsideOnMainDisplay(const std::string& bundleIdentifier)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    return state && state->elementWithIdentifier(bundleIdentifier);
}

} // namespace

void HTMainWorkspace::applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                                           std::shared_ptr<SHApplicationProcessExitContext> context)
{
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    FNQueue::main()->async([weakSelf, process, context] {
        if (auto self = weakSelf.lock(); self && process)
            self->_handleApplicationProcessExitWithContext(process, context);
    });
}

void HTMainWorkspace::_handleApplicationProcessExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                                               const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    const std::string bundleIdentifier = process->bundleIdentifier();
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(bundleIdentifier);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat("Process exited: %@ -> %@", process, context));
    const bool removedOnScreen = !application && (application = removedApplicationOnMainDisplay(bundleIdentifier));
    if (!application && !HTWorkspaceIsShuttingDown() && heldAsideOnMainDisplay(bundleIdentifier)) {
        FNLog("%@ was removed while the layout held it aside; it leaves the layout", bundleIdentifier);
        std::weak_ptr<HTMainWorkspace> weakSelf = self();
        _disableReachabilityImmediately(true);
        eventQueue()->executeOrPrependEvents({SHWorkspaceEvent::eventWithNameHandler(
            FNFormat("ApplicationExited = %@", bundleIdentifier), [weakSelf, bundleIdentifier] {
                auto self = weakSelf.lock();
                if (self && !HTApplicationController::registeredApplicationWithBundleIdentifier(bundleIdentifier))
                    self->setCurrentTransaction(self->_selectTransactionForRemovedAppExited(bundleIdentifier));
            })});
        return;
    }
    if (!application) {
        FNLog("An application that Hearth is not tracking with bundle identifier %@ just exited.", bundleIdentifier);
        return;
    }

    const bool shuttingDown = HTWorkspaceIsShuttingDown();
    bool relaunch = false;
    if (removedOnScreen)
        application->didExitWithContext(context);
    else
        relaunch = _applicationProcessExitedWithContext(process, context);
    if (relaunch && shuttingDown) {
        FNLog("Not actually relaunching %@ because we are shutting down", process);
        relaunch = false;
    } else if (relaunch && application->isAnyTerminationAssertionHeld()) {
        FNLog("Not actually relaunching %@ because it has outstanding termination assertions", process);
        relaunch = false;
    }

    bool autoRelaunch = false;
    if (!relaunch && !shuttingDown && application->shouldAutoRelaunchAfterExit()) {
        autoRelaunch = true;
        FNLog("%@ wants to be auto-relaunched after exiting", process);
        auto shell = Hearth::sharedApplicationIfExists();
        const bool pressure = (shell && shell->underMemoryPressure()) || underMemoryPressure_;
        if (pressure || (context && (context->exitReason() & kExitReasonKilledForMemory))) {
            FNLog("Memory level is not normal or this app was killed by reaper. Pending auto-relaunch of '%@'.", process);
            const auto before = applicationsToRelaunch_.size();
            _addApplicationToRelaunch(application);
            if (applicationsToRelaunch_.size() != before)
                _scheduleRelaunchTimerIfNecessary();
            autoRelaunch = false;
        }
    }

    EventList frontEvents, laterEvents;
    const bool wasForeground = removedOnScreen || isForeground(bundleIdentifier);
    bool needsExitTransaction = false;
    if (application->_hasAnyAlertImpersonator()) {
        FN_ASSERT(!application->isSetup(),
                  "App impersonating with alert should never be steward because we don't support that scenario.");
        autoRelaunch = relaunch = false;
    } else {
        needsExitTransaction = wasForeground && !shuttingDown;
    }

    auto exitedApp = HTWorkspaceApplication::entityForApplication(application);
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto lockScreen = HTLockScreenManager::sharedInstance();
    const bool returnsToLockScreen =
        !lockScreen->isUILocked() && HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked();
    if (returnsToLockScreen) {
        const bool forceToSteward = relaunch && application->isSetup();
        if (forceToSteward || (!shuttingDown && wasForeground)) {
            HTFLog("Application exit detected and we need to return to the lock-screen!");
            frontEvents.push_back(SHWorkspaceEvent::eventWithNameHandler(
                FNFormat("ReturnToLockscreenFromApplicationExited = %@", bundleIdentifier),
                [weakSelf, exitedApp, forceToSteward] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    HTLockScreenManager::sharedInstance()->lockScreenViewController()->setFlagForActivationSetting(
                        GWSettingFlagYes, HTActivationSettingNoAnimate);
                    self->setCurrentTransaction(
                        self->_selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(exitedApp, forceToSteward,
                                                                                                           nullptr));
                }));
        }
        if (autoRelaunch)
            HTWorkspaceLaunchApplicationSuspendedIfNotRunning(application);
    } else {
        if (needsExitTransaction && !relaunch)
            frontEvents.push_back(_applicationExitedEvent(application));
        if (relaunch || autoRelaunch) {
            if (relaunch && !exitedApp->boolForProcessSetting(HTProcessSettingRelaunchAfterExiting))
                FNRaiseInternalInconsistency(FNFormat(
                    "Invalid parameter not satisfying: %@",
                    "!relaunchApp || [exitedWorkspaceApp boolForProcessSetting:kHTProcessSettingRelaunchAfterExiting]"));
            auto event = SHWorkspaceEvent::eventWithNameHandler(
                FNFormat("RelaunchAfterApplicationExited = %@ (suspended? %d)", bundleIdentifier, autoRelaunch ? 1 : 0),
                [weakSelf, application, exitedApp, autoRelaunch, needsExitTransaction] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    if (application->isRunning()) {
                        FNLog("Not creating an app relaunch transaction because %@ is already running",
                              application->bundleIdentifier());
                    } else if (autoRelaunch) {
                        HTWorkspaceLaunchApplicationSuspendedIfNotRunning(application);
                    } else if (exitedApp->boolForProcessSetting(HTProcessSettingRelaunchAfterExiting)) {
                        self->setCurrentTransaction(self->_selectTransactionForAppRelaunch(exitedApp));
                    } else if (needsExitTransaction) {
                        self->setCurrentTransaction(self->_selectTransactionForAppExited(exitedApp));
                    }
                });
            (autoRelaunch ? laterEvents : frontEvents).push_back(event);
        }
    }

    if (!application->isSetup() && !returnsToLockScreen && HTSetupManager::sharedInstance()->isInSetupMode() &&
        HTWorkspaceForegroundApplications().contains(application))
        HTWorkspaceActivateApplicationWithActions(HTApplicationController::registeredApplicationWithBundleIdentifier(HTSetupApplicationBundleIdentifier), {}, nullptr);

    if (!frontEvents.empty()) {
        _disableReachabilityImmediately(true);
        eventQueue()->executeOrPrependEvents(frontEvents);
    }
    if (!laterEvents.empty())
        eventQueue()->executeOrInsertEventsAtPosition(laterEvents, 1);
    if (frontEvents.empty() && laterEvents.empty())
        FNLog("No transaction needed for exiting app.");

    // A restore quits the applications without shutting down, and waits for the last to go.
    auto sync = HTSyncController::sharedInstance();
    if ((shuttingDown || sync->isRestoring()) && HTWorkspaceHasNoApplicationProcesses()) {
        if (!HTWorkspaceFinishWaitingShutDownOrRestart() && sync->isRestoring())
            sync->finishedTerminatingApplications();
    }
}

std::shared_ptr<SHWorkspaceEvent> HTMainWorkspace::_applicationExitedEvent(const std::shared_ptr<HTApplication>& application)
{
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    auto exitedApp = HTWorkspaceApplication::entityForApplication(application);
    return SHWorkspaceEvent::eventWithNameHandler(FNFormat("ApplicationExited = %@", application->bundleIdentifier()),
                                                  [weakSelf, application, exitedApp] {
                                                      auto self = weakSelf.lock();
                                                      if (self && !application->isRunning())
                                                          self->setCurrentTransaction(self->_selectTransactionForAppExited(exitedApp));
                                                  });
}

void HTMainWorkspace::noteUnlockedOntoAnAlert()
{
    // The applications under the alert show again. An application that exited behind the passcode
    // lock stays in the layout for the unlock to bring back; an unlock onto another alert brings
    // back no layout, so it goes as its exit would.
    if (auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        manager->returnScenesFromBehindThePasscodeLock();
    EventList events;
    for (const auto& application : std::vector{HTWorkspaceFrontmostApplication(), HTWorkspaceSideApplication()})
        if (application && !application->isRunning())
            events.push_back(_applicationExitedEvent(application));
    if (!events.empty())
        eventQueue()->executeOrPrependEvents(events);
}

void HTMainWorkspace::_relaunchSetupAfterBackOff(const std::shared_ptr<HTApplication>& setup)
{
    const double delay = kSetupRelaunchFirstDelay * double(1u << (setupLaunchFailures_ - 1));
    FNLog("The setup assistant %@ failed to launch; trying again in %.0f s", setup->bundleIdentifier(), delay);
    if (setupRelaunchTimer_)
        setupRelaunchTimer_->invalidate();
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    std::weak_ptr<HTApplication> weakSetup = setup;
    setupRelaunchTimer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(delay, false, [weakSelf, weakSetup](FNTimer&) {
        auto self = weakSelf.lock();
        auto setup = weakSetup.lock();
        if (!self || !setup)
            return;
        self->setupRelaunchTimer_ = nullptr;
        if (HTSetupManager::sharedInstance()->isInSetupMode() && !setup->isRunning())
            HTWorkspaceActivateApplication(setup);
    });
    FNRunLoop::main()->addTimerForMode(setupRelaunchTimer_, kFNRunLoopDefaultMode);
}

bool HTMainWorkspace::_applicationProcessExitedWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                                           const std::shared_ptr<SHApplicationProcessExitContext>& context)
{
    auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(process->bundleIdentifier());
    if (!application)
        return false;
    auto registry = HTApplicationController::sharedInstance();
    const bool relaunch =
        registry->setupApplication() == application && _handleSetupExited(application, !process->hasLaunched());
    const std::uint32_t exitReason = context ? context->exitReason() : 0;
    const std::int64_t terminationReason = context ? context->terminationReason() : 0;
    const bool endedByItselfOrForMemory = exitReason & (kExitReasonGraceful | kExitReasonKilledForMemory);
    if (!endedByItselfOrForMemory && terminationReason != 7 &&
        !SHSApplicationTerminationReasonIsGraceful(static_cast<int>(terminationReason))) {
        const std::string bundleIdentifier = application->bundleIdentifier();
        FNQueue::main()->async([bundleIdentifier] {
            if (auto shell = Hearth::sharedApplicationIfExists())
                shell->failedTestWithResults(
                    std::nullopt, FNValue::dictionary({{PWApplicationTestingNotificationBundleIdKey, FNValue(bundleIdentifier)}}));
        });
    }
    if (!endedByItselfOrForMemory)
        if (alertManager_)
            alertManager_->deactivateAlertsAfterLaunch();
    application->didExitWithContext(context);
    if (relaunch) {
        FNLog("Flagging %@ for relaunch", application->bundleIdentifier());
        application->setFlagForProcessSetting(GWSettingFlagYes, HTProcessSettingRelaunchAfterExiting);
    } else {
        application->clearProcessSettings();
        application->clearActivationSettings();
        application->clearDeactivationSettings();
    }
    if (exitReason & kExitReasonKilledForMemory) {
        // Delivered as the toolkit delivers a memory warning: the application's own handler, then
        // every observer (the icon images drop their cached pictures).
        auto shell = Hearth::sharedApplicationIfExists();
        if (shell)
            shell->didReceiveMemoryWarning();
        FNNotificationCenter::defaultCenter()->postNotificationName(PWApplicationDidReceiveMemoryWarningNotification, shell);
    }
    return relaunch;
}

bool HTMainWorkspace::_handleSetupExited(const std::shared_ptr<HTApplication>& setup, bool failedToLaunch)
{
    auto shell = Hearth::sharedApplicationIfExists();
    const bool relaunchingForLanguage = shell && shell->relaunchingForSetupLanguageChange();
    if (shell)
        shell->setSetupPreparingForLanguageReset(false);
    if (relaunchingForLanguage)
        return false;
    auto setupManager = HTSetupManager::sharedInstance();
    setupManager->updateInSetupMode();
    HTDefaults::externalDefaults()->setupDefaults()->synchronizeStewardPreferences();
    if (setupManager->isInSetupMode() && !HTSyncController::sharedInstance()->isInUse()) {
        if (!failedToLaunch) {
            setupLaunchFailures_ = 0;
            return true;
        }
        // One that cannot launch is tried again later and later, then left alone.
        ++setupLaunchFailures_;
        if (setupLaunchFailures_ >= kMaxSetupLaunchFailures) {
            FNLog("The setup assistant %@ failed to launch %u times in a row; not launching it again",
                  setup->bundleIdentifier(), setupLaunchFailures_);
            return false;
        }
        _relaunchSetupAfterBackOff(setup);
        return false;
    }
    setupLaunchFailures_ = 0;
    // Once setup is over its assistant is no application the user switches back to.
    HTAppSwitcherModel::sharedInstance()->remove(
        HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.varnel.mauvelsteward"));
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, setup->bundleIdentifier());
    auto locks = HTOrientationLockManager::sharedInstance();
    locks->setLockOverrideEnabledForReason(false, HTOrientationLockedForStewardReason);
    locks->restoreStateFromPrefs();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSetupStewardCompletedNotification);
    return false;
}
