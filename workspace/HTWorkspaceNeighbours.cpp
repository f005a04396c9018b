/*
 * Small questions and commands that the workspace puts to other subsystems: the car screen, sync,
 * the lock screen, reachability, the switcher and audio recording. Most functions look up a shared
 * object that may not exist, walk on from it one null check at a time, and treat a gap anywhere in
 * the chain as "no" or as nothing to do. No state is kept here, so an answer holds only for the
 * moment of the call.
 */
#include "workspace/HTWorkspaceNeighbours.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTDisplayItem.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "core/HTShellCoreNeighbours.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "device/HTThermalController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTReachabilityManager.h"
#include "stagehand/SHProcessManager.h"
#include "switcher/HTAppSwitcherModel.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "foundation/FNProcessState.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationProcess.h"

// Asks the current screen controller, whereas the home screen and full screen checks below ask the
// active one. A missing manager, controller or alert manager leaves the next pointer null, and the
// last line turns that into false.
bool HTNeighbourCarScreenHasActiveAlert()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->currentScreenController() : nullptr;
    auto alerts = controller ? controller->alertManager() : nullptr;
    return alerts && alerts->activeAlert();
}

// The car home screen counts as showing when a screen controller is active, no foreground
// application here supports full screen on that car, and no alert is active there. One supporting
// application is enough for false, even if others in front do not support it.
bool HTNeighbourIsShowingCarHomeScreen()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->activeScreenController() : nullptr;
    // With no active car screen there is no home screen to show, so this must be false rather than
    // fall through to the final test, which would read a missing alert as "showing".
    if (!controller)
        return false;
    // An application full screen on the car covers its home screen only while it is in front here.
    if (HTWorkspaceHasForegroundApplicationScenes())
        for (const auto& application : HTWorkspaceForegroundApplications())
            if (application->supportsAurigaFullScreenForConfiguration(controller->sessionConfiguration().get()))
                return false;
    // A controller without an alert manager counts as having no alert, so the home screen still
    // counts as showing.
    auto alerts = controller->alertManager();
    return !(alerts && alerts->activeAlert());
}

void HTNeighbourShellDidReceiveMemoryWarning()
{
    // Delivered as the toolkit delivers a memory warning: the application's own handler, then
    // every observer (the icon images drop their cached pictures).
    auto shell = Hearth::sharedApplicationIfExists();
    // Only the direct call depends on the shell. The notification below goes out either way, with
    // a null sender when no shell exists, so observers drop their caches even then.
    if (shell)
        shell->didReceiveMemoryWarning();
    FNNotificationCenter::defaultCenter()->postNotificationName(PWApplicationDidReceiveMemoryWarningNotification, shell);
}


void HTNeighbourCountReachabilityDismissalByHome()
{
    auto reachability = HTReachabilityManager::sharedInstance();
    auto ui = HTUIController::sharedInstanceIfExists();
    // Both conditions are read at the moment of the call, so it has to come while the home press
    // is still being handled and before reachability mode is switched off. Later, the dismissal
    // would go uncounted.
    if (reachability && reachability->reachabilityModeActive() && ui && ui->isHandlingHomeButtonPress())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome", 1);
}

bool HTNeighbourIsWatchApplication(const std::shared_ptr<HTApplication>& application)
{
    // An application without information is taken as an ordinary one, not as a watch application.
    return application && application->_appInfo() && application->_appInfo()->isWatchApp();
}

bool HTNeighbourIsSyncRestoring()
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    return sync && sync->isRestoring();
}

bool HTNeighbourIsSyncResetting()
{
    auto sync = HTSyncController::sharedInstanceIfExists();
    return sync && sync->isResetting();
}

void HTNeighbourSyncFinishedTerminatingApplications()
{
    if (auto sync = HTSyncController::sharedInstanceIfExists())
        sync->finishedTerminatingApplications();
}

void HTNeighbourRemoveStewardFromSwitcher()
{
    // Once setup is over its assistant is no application the user switches back to.
    HTAppSwitcherModel::sharedInstance()->remove(HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, "com.varnel.mauvelsteward"));
}


// The bundle identifier travels in a one-entry dictionary under the testing notification's key.
// The first argument is left empty.
void HTNeighbourReportFailedTestForExitOf(const std::string& bundleIdentifier)
{
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->failedTestWithResults(std::nullopt,
                                     FNValue::dictionary({{PWApplicationTestingNotificationBundleIdKey, FNValue(bundleIdentifier)}}));
}

void HTNeighbourLogThermalExitIfShowingOverheatUI()
{
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    auto lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    if (lockScreen && lockScreen->isShowingOverheatUI())
        HTThermalController::logThermalEvent("ThermalUIAlertExit");
}

bool HTNeighbourRunsFullScreenOnActiveAurigaScreen(const std::shared_ptr<HTApplication>& application)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->activeScreenController() : nullptr;
    // The local shared pointer keeps the configuration alive while its raw pointer is passed to
    // the application below.
    auto configuration = controller ? controller->sessionConfiguration() : nullptr;
    return application && configuration && application->supportsAurigaFullScreenForConfiguration(configuration.get());
}

void HTNeighbourSendActionsToShellMainScene(const std::vector<std::shared_ptr<PWAction>>& actions)
{
    // Actions are handled one by one in the order given. One of another kind is logged and
    // skipped, and those after it still run.
    for (const auto& action : actions) {
        auto openURL = std::dynamic_pointer_cast<PWOpenURLAction>(action);
        if (!openURL) {
            FNLog("The shell has no handler for %@", action);
            continue;
        }
        // A URL for which no application is found is passed over without a log line.
        if (auto application = HTWorkspaceApplicationForURLWithActivationURL(openURL->url()))
            HTWorkspaceActivateApplication(application);
    }
}

void HTNeighbourReactivateInCallAlertFromStatusBarTap()
{
    HTInCallAlertManager::sharedInstance()->reactivateAlertFromStatusBarTap();
}

// Goes through the processes in the process manager's order and returns the first match, so with
// two applications recording at once that order decides which one is reported.
std::shared_ptr<HTApplication> HTNeighbourNowRecordingApplication()
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (!registry)
        return nullptr;
    // A recording process whose bundle identifier the registry does not know does not end the
    // search. If the first recorder is unknown and the second is registered, the second one's
    // application is returned.
    for (const auto& process : SHProcessManager::sharedInstance()->allApplicationProcesses())
        if (process->isRunning() && process->isRecordingAudio())
            if (auto application = registry->applicationWithBundleIdentifier(process->bundleIdentifier()))
                return application;
    return nullptr;
}

// The answer is null for every call, so a caller has to be ready for no application.
std::shared_ptr<HTApplication> HTNeighbourLeastRecentlyForegroundLocatingApplication()
{
    return nullptr;
}
