/*
 * Ends processes at three scales: one application, a group of applications, or the shell itself
 * together with the system. Kills go through the process manager, and some of them wait first on
 * the main workspace's event queue. A power-off or restart is held as a flag until a caller asks
 * for it to be carried out. A relaunch saves its reason and target URL in the boot defaults,
 * covers the screen if asked and exits. The next run reads the URL back, launches the application
 * for it behind the cover and then fades the cover out. The flags and the cover window are
 * unlocked state shared by these functions.
 */
#include "workspace/HTWorkspaceLifecycle.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDefaults.h"
#include "core/HTSecureWindow.h"
#include "keelson/KLSApplicationTermination.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "workspace/HTWorkspaceHome.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSRelaunchAction.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHProcessState.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "applications/HTApplication.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <utility>

namespace {

// Used both to create the render overlay and to find it again, so the two uses have to agree.
constexpr const char* kMainDisplayIdentifier = "main";

// Both requests can wait at the same time; HTWorkspaceFinishWaitingShutDownOrRestart then prefers
// the reboot.
bool shutDownWhenFinished = false;
bool rebootWhenFinished = false;
bool rebootDark = false;
// The system has been asked to power off or restart for the waiting request: the last exit asks
// as soon as no application is left, the shell's fallback timer later; the system is asked once.
bool systemAskedToGoDown = false;
// Once set, only the process state reset below clears it, so a relaunch that has begun cannot be
// called off here.
bool relaunching = false;
// Set when a relaunch carries a URL or when the boot defaults still hold one; cleared when the
// cover is taken down.
bool relaunchingToTargetURL = false;

// Returns the slot by reference so that callers can fill, empty or exchange it. Being a
// function-local static, it is built on first use and does not depend on the initialisation order
// of the globals.
std::shared_ptr<HTSecureWindow>& blackFadeWindow()
{
    static std::shared_ptr<HTSecureWindow> window;
    return window;
}

// Puts every flag above back to its initial value. The window is exchanged out of its slot before
// it is handed to retire, so the slot is already empty by then. A new flag in this group needs a
// line here too.
const FNProcessStateReset kResetRelaunching([] {
    shutDownWhenFinished = false;
    rebootWhenFinished = false;
    rebootDark = false;
    systemAskedToGoDown = false;
    relaunching = false;
    relaunchingToTargetURL = false;
    FNProcessState::retire(std::exchange(blackFadeWindow(), nullptr));
});

std::string shutdownCookiePath()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "HTShutdownCookie");
}

// The level test spares the formatting of the line, but callers have already built the detail
// string by then.
void logWorkspaceFunction(const char* function, const std::string& detail)
{
    auto logger = SHWorkspaceLogger::sharedInstance();
    if (logger->level() > 2)
        logger->logAtLevel(3, "", FNFormat("%s() %@", function, detail));
}

std::shared_ptr<HTFadeAnimationSettings> relaunchFadeSettings()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings();
}

std::shared_ptr<KLSDisplayRenderOverlay> mainDisplayOverlay()
{
    return KLSDisplayRenderOverlay::existingOverlayForDisplay(kMainDisplayIdentifier);
}

// Creates the window at most once while the slot is filled. A reused window keeps whatever alpha
// it last had, so callers set alpha themselves: 0 before fading in, 1 for an immediate cover. The
// level of one above the HUD level keeps it over HUD windows.
const std::shared_ptr<HTSecureWindow>& showBlackFadeWindow()
{
    auto& window = blackFadeWindow();
    if (!window) {
        window = std::make_shared<HTSecureWindow>(PWScreen::mainScreen(), "BlackFadeForHearthRelaunchWindow");
        window->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 1));
        window->setWindowLevel(PWHUDWindowLevel + 1);
        window->setHidden(false);
    }
    return window;
}

// The simulated event-routing server hands a group termination to the process manager.
void installGroupTerminator()
{
    KLSSetApplicationGroupTerminatorIfUnset([](int group, int reason, bool report, const std::string& description) {
        // The kills are posted to the main queue, so the terminator returns before any process has
        // been killed.
        FNQueue::main()->async([group, reason, report, description] {
            for (const auto& process : SHProcessManager::sharedInstance()->allApplicationProcesses()) {
                const auto state = process->state();
                // Group 1 spares foreground processes; one without a state counts as not in the
                // foreground and is killed. Group 2 skips this test, and any other group number
                // kills nothing.
                if (group == 1 && state && state->isForeground())
                    continue;
                if (group == 1 || group == 2)
                    process->killForReasonAndReportWithDescriptionCompletion(reason, report, description, {});
            }
        });
    });
}

// The end of a relaunch. Restarting the event-routing server as well ends the shell with it; the
// simulated server does not restart, so the shell asks to be started again itself.
void runRelaunchExitStep(unsigned options)
{
    auto service = SHSystemService::sharedInstance();
    if (options & HTSRelaunchOptionsRestartEventRouting) {
        // Has to come before the exit below, which both paths share.
        service->prepareForExitAndRelaunch(true);
        KLSServerSimulation::recordingCall("KLSRestartAction", {FNValue(1)});
    }
    service->exitAndRelaunch(true);
}

} // namespace

void HTWorkspaceTerminateApplication(const std::shared_ptr<HTApplication>& application, int reason, bool report,
                                     const std::string& description)
{
    if (!application)
        return;
    const std::string bundleIdentifier = application->bundleIdentifier();
    // The substitute text serves only the log line and the event name; the kill is given the
    // original description, even when it is empty.
    const std::string reasonText = description.empty() ? SHSApplicationTerminationReasonDescription(reason) : description;
    logWorkspaceFunction("HTWorkspaceTerminateApplication", FNFormat("%@: \"%@\"", bundleIdentifier, reasonText));
    // The event holds the bundle identifier, not the processes, and looks them up when it runs. If
    // it waited in the queue, it therefore kills the processes that exist at that later moment.
    auto event = SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("TerminateApp: %@ (%@)", bundleIdentifier, reasonText), [bundleIdentifier, reason, report, description] {
            for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier))
                process->killForReasonAndReportWithDescriptionCompletion(reason, report, description, {});
        });
    // The foreground set is built only for a graceful reason, because the first test
    // short-circuits. A graceful kill of a background application and a non-graceful kill of a
    // foreground one both execute immediately.
    if (SHSApplicationTerminationReasonIsGraceful(reason) && HTWorkspaceForegroundApplications().contains(application))
        HTMainWorkspace::sharedInstance()->eventQueue()->executeOrAppendEvent(event);
    else
        event->execute();
}

void HTWorkspaceTerminateApplicationByUser(const std::shared_ptr<HTApplication>& application, bool userInitiated,
                                           const std::string& description)
{
    HTWorkspaceTerminateApplication(application, userInitiated ? 1 : 5, false, description);
}

void HTWorkspaceTerminateApplicationGroup(int group, int reason, bool report, const std::string& description)
{
    logWorkspaceFunction("HTWorkspaceTerminateApplicationGroup",
                         FNFormat("group = \"%@\"; reason = \"%@\"; description = \"%@\"",
                                  SHSApplicationTerminationGroupDescription(group),
                                  SHSApplicationTerminationReasonDescription(reason), description));
    // Comes before the event is queued, since the event may execute at once and needs a terminator
    // in place.
    installGroupTerminator();
    HTMainWorkspace::sharedInstance()->eventQueue()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler("TerminateApplicationGroup", [group, reason, report, description] {
            KLSTerminateApplicationGroupForReasonAndReportWithDescription(group, reason, report, description);
        }));
}

void HTWorkspaceTerminateAllApplications(int reason, bool report, const std::string& description)
{
    HTWorkspaceTerminateApplicationGroup(2, reason, report, description);
}

void HTWorkspaceShutDownWhenFinishedTerminating(bool flag)
{
    logWorkspaceFunction("HTWorkspaceShutDownWhenFinishedTerminating", flag ? "YES" : "NO");
    shutDownWhenFinished = flag;
    // A new setting, even to the same value, lets the system be asked once more.
    systemAskedToGoDown = false;
}

void HTWorkspaceRebootWhenFinishedTerminating(bool flag, bool dark)
{
    logWorkspaceFunction("HTWorkspaceRebootWhenFinishedTerminating", flag ? "YES" : "NO");
    rebootWhenFinished = flag;
    // Dark has no meaning without a reboot: flag false with dark true stores false.
    rebootDark = flag && dark;
    systemAskedToGoDown = false;
}

// Does not check for remaining processes itself; callers do that with
// HTWorkspaceHasNoApplicationProcesses. The waiting flags stay set, so a repeated call returns
// true again while the system is not asked a second time.
bool HTWorkspaceFinishWaitingShutDownOrRestart()
{
    if (!(rebootWhenFinished || shutDownWhenFinished))
        return false;
    if (rebootWhenFinished)
        HTWorkspaceRestart(rebootDark);
    else
        HTWorkspaceShutDownNow();
    return true;
}

bool HTWorkspaceIsShutDownWhenFinishedTerminating()
{
    return shutDownWhenFinished;
}

bool HTWorkspaceIsRebootWhenFinishedTerminating()
{
    return rebootWhenFinished;
}

bool HTWorkspaceIsRebootDark()
{
    return rebootDark;
}

bool HTWorkspaceHasNoApplicationProcesses()
{
    return SHProcessManager::sharedInstance()->allApplicationProcesses().empty();
}

void HTWorkspaceRestart(bool dark)
{
    logWorkspaceFunction("HTWorkspaceRestart", FNFormat("Restart - dark? %@", dark ? "YES" : "NO"));
    // The exchange returns the old value, so only the first caller gets through. The flag is
    // shared with HTWorkspaceShutDownNow: after a dark restart has sent 2, a later power-off
    // request is logged and nothing more.
    if (!std::exchange(systemAskedToGoDown, true))
        SHSystemService::sharedInstance()->shutdownWithOptions(dark ? 2 : 1);
}

void HTWorkspaceShutDownNow()
{
    logWorkspaceFunction("HTWorkspaceShutDownNow", "Shutdown");
    if (!std::exchange(systemAskedToGoDown, true))
        SHSystemService::sharedInstance()->shutdownWithOptions(0);
}

void HTWorkspaceRelaunchWithAction(const std::shared_ptr<HTSRelaunchAction>& action,
                                   const std::shared_ptr<FNObject>& requestingProcess, double delay)
{
    FN_PARAMETER_ASSERT(action != nullptr);
    if (relaunching)
        return;
    // Done before the delay, so that touches are already ignored while the relaunch is pending.
    if (auto application = PWApplication::sharedApplication())
        application->beginIgnoringInteractionEvents();
    if (delay > 0) {
        // The relaunching flag is still false during the delay, so several requests can be
        // scheduled. The first one to run sets the flag, and the others return at the check above.
        FNQueue::main()->asyncAfter(delay, [action, requestingProcess] {
            HTWorkspaceRelaunchWithAction(action, requestingProcess, 0);
        });
        return;
    }
    const std::string line = requestingProcess
                                 ? FNFormat("Relaunching Hearth for reason \"%@\" on behalf of %@", action->reason(), requestingProcess)
                                 : FNFormat("Relaunching Hearth for reason \"%@\"", action->reason());
    FNLog("%@", line);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", line);

    relaunching = true;
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRelaunchReason(action->reason());
    if (!action->targetURL().empty()) {
        FNLogDebug("Relaunching to targetURL: %@", action->targetURL());
        relaunchingToTargetURL = true;
        boot->setUrlToRelaunchToAfterBoot(action->targetURL());
    }
    // The process is about to exit, and the next run depends on the reason and URL written above.
    HTDefaults::localDefaults()->synchronizeDefaults();

    const unsigned options = action->options();
    // The render overlay wins when both cover options are set; the fade is used only without it.
    if (options & HTSRelaunchOptionsRenderOverlay) {
        FNLogDebug("Relaunching with render overlay");
        auto overlay = KLSServerSimulation::sharedInstance()->display()->showRenderOverlay(
            FNFormat("RelaunchingHearth:%@", action->reason()), kMainDisplayIdentifier);
        if (options & HTSRelaunchOptionsRestartEventRouting)
            overlay->freeze();
        runRelaunchExitStep(options);
    } else if (options & HTSRelaunchOptionsFadeToBlack) {
        FNLogDebug("Relaunching with fade");
        auto window = showBlackFadeWindow();
        window->setAlpha(0);
        // The exit step runs in the completion, so the shell leaves only after the screen has gone
        // black.
        PWView::animateWithDurationAnimationsCompletion(
            relaunchFadeSettings()->overlayOutSettings()->duration(), [window] { window->setAlpha(1); },
            [options](bool) { runRelaunchExitStep(options); });
    } else {
        FNLogDebug("Relaunching with no transition specified");
        runRelaunchExitStep(options);
    }
}

// A delayed relaunch does not count until its delay has elapsed.
bool HTWorkspaceIsShuttingDown()
{
    return shutDownWhenFinished || relaunching || rebootWhenFinished;
}

bool HTWorkspaceIsRelaunching()
{
    return relaunching;
}

// Goes straight to the system service: no boot defaults are written, no cover is shown, and
// HTWorkspaceIsRelaunching does not change.
void HTWorkspaceExitAndRelaunch()
{
    SHSystemService::sharedInstance()->exitAndRelaunch(false);
}

bool HTWorkspaceIsRelaunchingToTargetURL()
{
    return relaunchingToTargetURL;
}

// In a freshly started process the flag is false, so this has to run before
// HTWorkspaceLaunchTargetAppAfterRelaunch, which asserts it.
void HTWorkspaceUpdateRelaunchingToTargetURL()
{
    relaunchingToTargetURL = !HTDefaults::localDefaults()->bootDefaults()->urlToRelaunchToAfterBoot().empty();
}

void HTWorkspaceLaunchTargetAppAfterRelaunch(const std::string& url, std::function<void()> completion)
{
    FN_PARAMETER_ASSERT(!url.empty());
    FN_ASSERT(relaunchingToTargetURL, "not relaunching to a target URL");
    std::string resolved;
    auto application = HTWorkspaceApplicationForURL(url, nullptr, &resolved);
    auto entity = HTWorkspaceApplication::entityForApplication(application);
    if (!entity) {
        // Without an application to launch, the cover is still taken down and the completion runs
        // at once, without waiting for the fade.
        HTWorkspaceFadeOutRelaunchOverlay();
        if (completion)
            completion();
        return;
    }
    // With no render overlay on the main display, an opaque black window stands in as the cover
    // before the transition is requested.
    if (!mainDisplayOverlay())
        showBlackFadeWindow()->setAlpha(1);
    entity->setObjectForActivationSetting(FNValue(resolved), HTActivationSettingUrl);
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
    // The cover stays a second after the application is in front, then goes; a launch declined
    // before it began takes the cover away at once.
    auto finish = std::make_shared<std::function<void()>>(std::move(completion));
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        HTWorkspaceRequestOptionDeactivateSideApplication | HTWorkspaceRequestOptionAnimationDisabled,
        [entity, finish](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
            });
            std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setTransactionProvider(
                [](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                    return HTMainWorkspace::sharedInstance()->transactionForTransitionRequestDeactivatingAlerts(request);
                });
            request->setTransitionCompletion([finish](bool finished) {
                auto fade = [finish] {
                    HTWorkspaceFadeOutRelaunchOverlay();
                    // Every copy of the handler shares this one function object, and the exchange
                    // empties it, so the completion runs at most once.
                    if (auto block = std::exchange(*finish, nullptr))
                        block();
                };
                if (finished)
                    FNQueue::main()->asyncAfter(1.0, fade);
                else
                    fade();
            });
        },
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>&) { return true; });
}

// Removes the two kinds of cover in sequence: the black window fades first, then the render
// overlay is dismissed. With no window up, it goes straight to the overlay.
void HTWorkspaceFadeOutRelaunchOverlay()
{
    const double duration = relaunchFadeSettings()->overlayInSettings()->duration();
    auto finalStep = [duration] {
        // The flag makes the dismissal happen once; a second call finds it false and leaves the
        // overlay alone.
        if (!relaunchingToTargetURL)
            return;
        relaunchingToTargetURL = false;
        if (auto overlay = mainDisplayOverlay())
            overlay->dismissWithAnimation(duration);
    };
    auto window = blackFadeWindow();
    if (!window) {
        finalStep();
        return;
    }
    PWWindow::_synchronizeDrawing();
    PWView::animateWithDurationAnimationsCompletion(duration, [window] { window->setAlpha(0); }, [window, finalStep](bool) {
        window->setHidden(true);
        // The slot is emptied only if it still holds the window that was faded, so a newer one is
        // not dropped.
        if (blackFadeWindow() == window)
            blackFadeWindow().reset();
        finalStep();
    });
}

bool HTWorkspaceShutdownCookieExists()
{
    return FNFileManager::defaultManager()->fileExistsAtPath(shutdownCookiePath());
}

void HTWorkspaceWriteShutdownCookie()
{
    // The file is written without content, since only its existence is tested.
    if (FNDataWriteToFile(FNData(), shutdownCookiePath()))
        FNLogDebug("Wrote the shutdown cookie");
}

void HTWorkspaceRemoveShutdownCookie()
{
    FNFileManager::defaultManager()->removeItemAtPath(shutdownCookiePath());
}
