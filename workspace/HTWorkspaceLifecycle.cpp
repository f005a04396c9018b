#include "workspace/HTWorkspaceLifecycle.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDefaults.h"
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

bool relaunching = false;
bool relaunchingToTargetURL = false;

const FNProcessStateReset kResetRelaunching([] {
    relaunching = false;
    relaunchingToTargetURL = false;
});

std::string shutdownCookiePath()
{
    return FNPathByAppendingComponent(FNDevice::cachesDirectory(), "HTShutdownCookie");
}

} // namespace

void HTWorkspaceTerminateApplication(const std::shared_ptr<HTApplication>& application, int reason, bool report,
                                     const std::string& description)
{
    if (!application)
        return;
    const std::string bundleIdentifier = application->bundleIdentifier();
    const std::string reasonText = description.empty() ? SHSApplicationTerminationReasonDescription(reason) : description;
    if (SHWorkspaceLogger::sharedInstance()->level() > 2)
        SHWorkspaceLogger::sharedInstance()->logAtLevel(
            3, "", FNFormat("%s() %@: \"%@\"", "HTWorkspaceTerminateApplication", bundleIdentifier, reasonText));
    auto event = SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("TerminateApp: %@ (%@)", bundleIdentifier, reasonText), [bundleIdentifier, reason, report, description] {
            for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier))
                process->killForReasonAndReportWithDescriptionCompletion(reason, report, description, {});
        });
    const auto state = application->processState();
    if (SHSApplicationTerminationReasonIsGraceful(reason) && state && state->isForeground())
        HTMainWorkspace::sharedInstance()->eventQueue()->executeOrAppendEvent(event);
    else
        event->execute();
}

void HTWorkspaceTerminateApplicationByUser(const std::shared_ptr<HTApplication>& application, bool userInitiated,
                                           const std::string& description)
{
    HTWorkspaceTerminateApplication(application, userInitiated ? 1 : 5, false, description);
}

void HTWorkspaceRelaunchWithAction(const std::shared_ptr<HTSRelaunchAction>& action,
                                   const std::shared_ptr<FNObject>& requestingProcess, double delay)
{
    FN_PARAMETER_ASSERT(action != nullptr);
    if (relaunching)
        return;
    if (auto application = PWApplication::sharedApplication())
        application->beginIgnoringInteractionEvents();
    if (delay > 0) {
        FNQueue::main()->asyncAfter(delay, [action, requestingProcess] {
            HTWorkspaceRelaunchWithAction(action, requestingProcess, 0);
        });
        return;
    }
    if (requestingProcess)
        FNLog("Relaunching Hearth for reason \"%@\" on behalf of %@", action->reason(), requestingProcess);
    else
        FNLog("Relaunching Hearth for reason \"%@\"", action->reason());

    relaunching = true;
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRelaunchReason(action->reason());
    if (!action->targetURL().empty()) {
        FNLogDebug("Relaunching to targetURL: %@", action->targetURL());
        relaunchingToTargetURL = true;
        boot->setUrlToRelaunchToAfterBoot(action->targetURL());
    }
    HTDefaults::localDefaults()->synchronizeDefaults();

    // The simulated display has no cover to show yet, so the relaunch happens at once.
    auto service = SHSystemService::sharedInstance();
    if (action->options() & HTSRelaunchOptionsRestartEventRouting)
        service->prepareForExitAndRelaunch(true);
    service->exitAndRelaunch(true);
}

bool HTWorkspaceIsShuttingDown()
{
    return relaunching;
}

void HTWorkspaceExitAndRelaunch()
{
    SHSystemService::sharedInstance()->exitAndRelaunch(false);
}

bool HTWorkspaceIsRelaunchingToTargetURL()
{
    return relaunchingToTargetURL;
}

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
        HTWorkspaceFadeOutRelaunchOverlay();
        if (completion)
            completion();
        return;
    }
    entity->setObjectForActivationSetting(FNValue(resolved), HTActivationSettingUrl);
    entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateWithoutPNG);
    // The cover stays a second after the application is in front, then goes.
    auto finish = std::make_shared<std::function<void()>>(std::move(completion));
    HTMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(
        HTWorkspaceRequestOptionDeactivateSideApplication | HTWorkspaceRequestOptionAnimationDisabled,
        [entity, finish](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(entity, HTLayoutRolePrimary);
            });
            std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setTransactionProvider(
                [finish](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                    auto transaction = HTMainWorkspace::sharedInstance()->transactionForTransitionRequestDeactivatingAlerts(request);
                    transaction->setCompletionBlock([finish] {
                        FNQueue::main()->asyncAfter(1.0, [finish] {
                            HTWorkspaceFadeOutRelaunchOverlay();
                            if (*finish)
                                (*finish)();
                        });
                    });
                    return transaction;
                });
        },
        [](const std::shared_ptr<HTWorkspaceTransitionRequest>&) { return true; });
}

void HTWorkspaceFadeOutRelaunchOverlay()
{
    relaunchingToTargetURL = false;
}

void HTWorkspaceShowSetupLogoWindow()
{
    static std::shared_ptr<PWWindow> window;
    static const FNProcessStateReset reset([] { FNProcessState::retire(std::exchange(window, nullptr)); });
    if (!window) {
        window = std::make_shared<PWWindow>(PWScreen::mainScreen());
        window->setWindowLevel(PWHUDWindowLevel + 1);
    }
    window->setHidden(false);
}

bool HTWorkspaceShutdownCookieExists()
{
    return FNFileManager::defaultManager()->fileExistsAtPath(shutdownCookiePath());
}

void HTWorkspaceWriteShutdownCookie()
{
    FNDataWriteToFile(FNData(), shutdownCookiePath());
}

void HTWorkspaceRemoveShutdownCookie()
{
    FNFileManager::defaultManager()->removeItemAtPath(shutdownCookiePath());
}
