/*
 * Carries out requests that reach the workspace from outside: opening URLs, launching applications
 * suspended, returning to an application, taps on the double-height status bar and audio flags on
 * processes. Launches share one pattern: find the application, set flags on it that describe the
 * launch, then activate it, so the flags must be set before the activation call. The one value
 * kept here is whether in-call launches are obscured, which the remote alert code reads when it
 * shows an in-call alert.
 */
#include "workspace/HTWorkspaceRequests.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTStateSettings.h"
#include "core/HTPlatformController.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceCallInterruption.h"
#include "workspace/HTWorkspaceHome.h"
#include "core/Hearth.h"
#include "device/HTSyncController.h"
#include "telephony/HTInCallAlertManager.h"

namespace {

std::shared_ptr<HTApplication> nowRecordingApplication()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->nowRecordingApp() : nullptr;
}

std::shared_ptr<HTApplication> leastRecentlyForegroundLocatingApplication()
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell ? shell->leastRecentlyForegroundLocatingApp() : nullptr;
}

} // namespace

namespace {

// The reset object is registered on first use and puts the value back to false when the process
// state is reset.
bool& inCallLaunchesObscured()
{
    static bool obscured = false;
    static const FNProcessStateReset kReset([] { obscured = false; });
    return obscured;
}

// No application gives an empty list, so the audio setters further down then do nothing and the
// queries answer false.
std::vector<std::shared_ptr<SHApplicationProcess>> processesOf(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return {};
    return SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(application->bundleIdentifier());
}

// Opens one of the shell's own URLs, when an application handles it.
void openShellURL(const std::string& url)
{
    // A URL that no application handles is ignored.
    if (auto application = HTWorkspaceApplicationForURLWithActivationURL(url))
        HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
}

// Does nothing when the application to return to is the one whose status bar was tapped, since
// that one already fills the display.
void returnToOtherApplication(const std::shared_ptr<HTApplication>& other, const std::shared_ptr<HTApplication>& tapped)
{
    if (other && other != tapped)
        HTWorkspaceReturnToApplication(other->bundleIdentifier());
}

} // namespace

void HTWorkspaceHandleOpenURLRequest(const std::string& url, const std::optional<std::string>& bundleIdentifier,
                                     const FNValue& options, const std::shared_ptr<HTActivationSettings>& activationSettings,
                                     const std::shared_ptr<SHProcessHandle>& origin, std::function<void(int)> result)
{
    // The process is looked up only to describe it in the log. The handler receives the origin
    // itself, which may be null.
    auto process = origin ? SHProcessManager::sharedInstance()->processForPID(origin->pid()) : nullptr;
    // The placeholder text is for the log and the event name only. The optional identifier is
    // passed on as given, so the handler can still tell that none was named.
    const std::string identifier = bundleIdentifier.value_or("(null)");
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "", FNFormat("Received openURL request for \"%@\" from %@", identifier,
                        process ? process->description() : std::string("(null)")));
    auto workspace = HTMainWorkspace::sharedInstance();
    // The queued event does not keep the workspace alive, and does nothing if the workspace is
    // gone by then. The other captures are copies, because the event may run after this function
    // has returned.
    std::weak_ptr<HTMainWorkspace> weakWorkspace = workspace;
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("SHSystemService-OpenURLRequest: %@", identifier),
        [weakWorkspace, url, bundleIdentifier, options, activationSettings, origin, result] {
            if (auto workspace = weakWorkspace.lock())
                workspace->_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
                    url, bundleIdentifier, options, activationSettings, origin, result);
        }));
}

void HTWorkspaceUpdateFrontmostApplicationEventPort()
{
    // Uses the workspace only if it already exists, so that an update does not create one.
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        workspace->_updateFrontMostApplicationEventPort();
}

bool HTWorkspaceLaunchApplicationSuspended(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return false;
    // The flag has to be on the application before the next line, since it is what makes this
    // activation a suspended one.
    application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    return HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
}

void HTWorkspacePrelaunchMusicApplication()
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto music = registry ? registry->musicApplication() : nullptr;
    // Launching ahead of time is optional work, so it gives way to a sync in use, an unfinished
    // boot and a running transaction, and is pointless when the application is already in front. A
    // launch skipped here is not scheduled again.
    if (!music || HTSyncController::sharedInstance()->isInUse() || !HTWorkspaceIsSystemBootComplete() ||
        HTWorkspaceHasRunningTransaction() || HTWorkspaceForegroundApplications().contains(music))
        return;
    HTWorkspaceLaunchApplicationSuspendedIfNotRunning(music);
}

void HTWorkspaceSetInCallLaunchesObscured(bool obscured)
{
    inCallLaunchesObscured() = obscured;
}

bool HTWorkspaceInCallLaunchesObscured()
{
    return inCallLaunchesObscured();
}

// An unknown identifier is ignored. Otherwise the application is activated in each case, and what
// is in front decides only which flags go with it.
void HTWorkspaceReturnToApplication(const std::string& bundleIdentifier)
{
    auto application = HTWorkspaceApplicationForIdentifier(bundleIdentifier);
    if (!application)
        return;
    auto frontmost = HTWorkspaceFrontmostApplication();
    // Returning to application A: with B in front, A comes in as a panel; with nothing in front,
    // it gets the two animation flags; with A itself in front, no flag is set and it is simply
    // activated.
    if (frontmost && frontmost->bundleIdentifier() != bundleIdentifier) {
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAsPanel);
    } else if (application != frontmost) {
        application->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
        application->setFlagForStateSetting(GWSettingFlagYes, HTStateSettingAnimate);
    }
    HTWorkspaceActivateApplicationWithActions(application, {}, nullptr);
}

// The checks run from most to least specific: a remote alert on top takes the tap, then the tapped
// application must fill the display, then the shell must be ready to switch. Only after that does
// the style choose what to do.
void HTWorkspaceHandleDoubleHeightStatusBarTap(const std::shared_ptr<HTApplication>& application, int style)
{
    // A remote alert on top answers the tap itself.
    if (auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert())) {
        remote->handleDoubleHeightStatusBarTap();
        return;
    }
    // A tap counts only for what fills the main display.
    if (!application) {
        // A tap without an application is accepted only while no application scene is in the
        // foreground.
        if (HTWorkspaceHasForegroundApplicationScenes())
            return;
    } else {
        auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
        auto controller = manager ? manager->layoutController() : nullptr;
        auto state = controller ? controller->layoutState() : nullptr;
        auto element = state ? state->elementWithIdentifier(application->bundleIdentifier()) : nullptr;
        // An application missing from the layout, or holding a role other than the primary one,
        // has its tap ignored. A missing manager, controller or state ends here as well.
        if (!element || element->layoutRole() != HTLayoutRolePrimary)
            return;
    }
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    // The tap is dropped, not kept for later. A lock screen manager that does not exist yet counts
    // as unlocked.
    if ((lockScreen && lockScreen->isUILocked()) || !HTWorkspaceIsSystemBootComplete() || HTWorkspaceHasRunningTransaction())
        return;
    // Several styles share an action, and a style without a case does nothing.
    switch (style) {
    case 200:
    case 204:
        HTInCallAlertManager::sharedInstance()->reactivateAlertFromStatusBarTap();
        break;
    case 201:
        HTWorkspaceReturnToApplication("com.varnel.pacewell");
        break;
    case 202:
        // If A was tapped while B is recording, this returns to B. If A itself is recording, or
        // nobody is, nothing happens.
        returnToOtherApplication(nowRecordingApplication(), application);
        break;
    case 203:
        openShellURL("prefs:root=INTERNET_TETHERING");
        break;
    case 205:
    case 206:
        HTWorkspaceReturnToApplication("com.varnel.Maps");
        break;
    case 207:
        FNNotificationCenter::defaultCenter()->postNotificationName(HTStatusBarReturnToHearingAidNotification);
        break;
    case 208:
        returnToOtherApplication(leastRecentlyForegroundLocatingApplication(), application);
        break;
    case 209:
        // On other installs the tap is accepted but has no effect.
        if (HTPlatformController::sharedInstance()->isInternalInstall())
            openShellURL("prefs:root=INTERNAL_SETTINGS&path=faultlog");
        break;
    default:
        break;
    }
}

void HTWorkspaceClearLockInterrupted()
{
    HTWorkspaceSetLockInterrupted(false);
}

// The flag lives on the processes, not on the application, so it reaches those that exist now. A
// process started later does not get it from this call.
void HTWorkspaceSetApplicationRecordingAudio(const std::shared_ptr<HTApplication>& application, bool recording)
{
    for (const auto& process : processesOf(application))
        process->setRecordingAudio(recording);
}

void HTWorkspaceSetApplicationNowPlayingWithAudio(const std::shared_ptr<HTApplication>& application, bool playing)
{
    for (const auto& process : processesOf(application))
        process->setNowPlayingWithAudio(playing);
}

// One recording process is enough: with two processes of which only the second records, the answer
// is true.
bool HTWorkspaceIsApplicationRecordingAudio(const std::shared_ptr<HTApplication>& application)
{
    for (const auto& process : processesOf(application))
        if (process->isRecordingAudio())
            return true;
    return false;
}

// As with recording, any single connected process makes the whole application count as connected.
bool HTWorkspaceIsApplicationConnectedToWiredAccessory(const std::shared_ptr<HTApplication>& application)
{
    for (const auto& process : processesOf(application))
        if (process->isConnectedToWiredAccessory())
            return true;
    return false;
}
