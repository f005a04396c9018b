#include "workspace/HTWorkspaceHome.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "device/HTBacklightController.h"
#include "foundation/FNLog.h"
#include "hearthfoundation/HTFLog.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSideAppState.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "aggregation/AGClient.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTUIController.h"
#include "gestures/HTReachabilityManager.h"

namespace {

bool carScreenHasActiveAlert()
{
    auto car = HTAurigaScreenManager::sharedInstanceIfExists();
    return car && car->currentScreenHasActiveAlert();
}

// Counts leaving reachability by going home, when a home button press is what goes home.
void countReachabilityDismissalByHome()
{
    auto reachability = HTReachabilityManager::sharedInstance();
    auto ui = HTUIController::sharedInstanceIfExists();
    if (reachability && reachability->reachabilityModeActive() && ui && ui->isHandlingHomeButtonPress())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome", 1);
}

} // namespace

namespace {


std::shared_ptr<HTApplication> applicationInRole(HTLayoutRole role)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto state = workspace ? workspace->layoutState() : nullptr;
    auto element = state ? state->elementWithRole(role) : nullptr;
    return element ? HTApplicationController::registeredApplicationWithBundleIdentifier(element->identifier()) : nullptr;
}

HTSceneSet foregroundScenesOnDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    if (!display)
        return {};
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display);
    return manager ? manager->externalForegroundApplicationScenes() : HTSceneSet{};
}

HTApplicationSet applicationsOfScenes(const HTSceneSet& scenes, bool occludedOnly)
{
    HTApplicationSet applications;
    for (const auto& scene : scenes) {
        if (occludedOnly && !scene->settings()->isOccluded())
            continue;
        if (const auto& client = scene->clientProcess())
            if (auto application = HTApplicationController::registeredApplicationWithBundleIdentifier(client->bundleIdentifier()))
                applications.insert(application);
    }
    return applications;
}

bool alertPresent()
{
    return carScreenHasActiveAlert() || HTWorkspaceActiveAlert() != nullptr || HTWorkspaceIsAlertActivationPending();
}

// Decides, when the request's event runs, whether there is anything to leave and how to leave it.
HTWorkspace::Validator homeValidator(bool canDeactivateAlerts, bool fail, std::shared_ptr<std::function<void(int)>> result)
{
    return [canDeactivateAlerts, fail, result](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        if (!fail && !canDeactivateAlerts && !HTWorkspaceHasForegroundApplicationScenes()) {
            if (*result)
                (*result)(0);
            return false;
        }
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            context.setResultBlock(*result);
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        });
        auto lockScreen = HTLockScreenManager::sharedInstance();
        const bool locked = HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked() || lockScreen->isUILocked();
        if (locked && !lockScreen->isUIUnlocking()) {
            request->setTransactionProvider([](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                auto workspace = HTMainWorkspace::sharedInstance();
                auto front = HTWorkspaceFrontmostApplication();
                auto app = front ? workspace->_workspaceApplicationForBundleIdentifier(front->bundleIdentifier()) : nullptr;
                return workspace->_selectTransactionForReturningToTheLockScreenWithRequestFromApp(request, app);
            });
        } else {
            request->setTransactionProvider([canDeactivateAlerts](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
                return HTMainWorkspace::sharedInstance()->_selectTransactionForAppActivationRequestCanDeactivateAlerts(
                    request, canDeactivateAlerts);
            });
        }
        return true;
    };
}

} // namespace

void HTWorkspaceActivateHearth()
{
    HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
}

void HTWorkspaceForceActivateHearth()
{
    HTWorkspaceActivateHearthWithOptions(true, true, true, nullptr);
}

void HTWorkspaceSuspendApplicationIfForeground(const std::shared_ptr<HTApplication>& application)
{
    if (application && HTWorkspaceForegroundApplications().contains(application))
        HTWorkspaceActivateHearthWithOptions(false, false, false, nullptr);
}

bool HTWorkspaceActivateHearthWithOptions(bool canDeactivateAlerts, bool interrupt, bool fail, std::function<void(int)> result)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!workspace) {
        if (result)
            result(0);
        return false;
    }
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(0));
    request->setEventLabel("ActivateHearth");

    std::function<void()> preStep;
    const auto& current = workspace->currentTransaction();
    if (interrupt && current && current->isInterruptible()) {
        preStep = [current] { current->interruptWithReason("home"); };
    } else if (fail) {
        preStep = [] {
            auto workspace = HTMainWorkspace::_instanceIfExists();
            if (auto transaction = workspace ? workspace->currentTransaction() : nullptr)
                transaction->failWithReason("force activate Hearth");
        };
    }
    const bool proceed = preStep || HTWorkspaceHasForegroundApplicationScenes() || (canDeactivateAlerts && alertPresent());
    if (!proceed) {
        if (result)
            result(0);
        return false;
    }
    if (preStep)
        preStep();
    else
        countReachabilityDismissalByHome();
    workspace->_disableReachabilityImmediately(true);
    auto shared = std::make_shared<std::function<void(int)>>(std::move(result));
    workspace->executeTransitionRequestWithValidator(request, homeValidator(canDeactivateAlerts, fail, shared));
    return true;
}

bool HTWorkspaceIsShowingHomeScreen()
{
    return HTWorkspaceIsShowingHomeScreenOnScreen(0);
}

bool HTWorkspaceIsShowingHomeScreenOnScreen(int screenKind)
{
    switch (screenKind) {
    case 0:
        return !HTWorkspaceHasForegroundApplicationScenes() && !HTWorkspaceActiveAlert();
    case 1:
        if (auto car = HTAurigaScreenManager::sharedInstanceIfExists())
            return car->isShowingHomeScreen();
        return false;
    default:
        return false;
    }
}

std::shared_ptr<HTApplication> HTWorkspaceFrontmostApplication()
{
    return applicationInRole(HTLayoutRolePrimary);
}

std::shared_ptr<HTApplication> HTWorkspaceTopApplication()
{
    return HTWorkspaceFrontmostApplication();
}

std::shared_ptr<HTApplication> HTWorkspaceCurrentApplication()
{
    return HTWorkspaceFrontmostApplication();
}

std::shared_ptr<HTApplication> HTWorkspacePrimaryApplication()
{
    return HTWorkspaceFrontmostApplication();
}

std::shared_ptr<HTApplication> HTWorkspaceSideApplication()
{
    return applicationInRole(HTLayoutRoleSide);
}

bool HTWorkspaceIsSideApplicationOverlaid()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto state = workspace ? workspace->layoutState() : nullptr;
    if (!state || !state->elementWithRole(HTLayoutRoleSide))
        return false;
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto side = manager ? manager->sideAppState() : nullptr;
    return side && side->presentationStyle() == HTSideAppPresentationStyleOverlay;
}

std::shared_ptr<HTApplication> HTWorkspaceTopmostDisplayStub()
{
    return nullptr;
}

bool HTWorkspaceHasForegroundApplicationScenes()
{
    return HTWorkspaceHasForegroundApplicationScenesOnDisplay(SHDisplayManager::mainDisplay());
}

bool HTWorkspaceHasForegroundApplicationScenesOnDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return !foregroundScenesOnDisplay(display).empty();
}

HTApplicationSet HTWorkspaceForegroundApplications()
{
    return HTWorkspaceForegroundApplicationsOnDisplay(SHDisplayManager::mainDisplay());
}

HTApplicationSet HTWorkspaceForegroundApplicationsOnDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return applicationsOfScenes(foregroundScenesOnDisplay(display), false);
}

std::optional<HTApplicationSet> HTWorkspaceObscuredForegroundApplications()
{
    return HTWorkspaceObscuredForegroundApplicationsOnDisplay(SHDisplayManager::mainDisplay());
}

std::optional<HTApplicationSet> HTWorkspaceObscuredForegroundApplicationsOnDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    auto applications = applicationsOfScenes(foregroundScenesOnDisplay(display), true);
    if (applications.empty())
        return std::nullopt;
    return applications;
}

bool HTWorkspaceIsIdleTimerDisabledByForegroundScene()
{
    for (const auto& scene : foregroundScenesOnDisplay(SHDisplayManager::mainDisplay())) {
        const auto& client = scene->clientProcess();
        const bool idleTimerDisabled = scene->clientSettings() && scene->clientSettings()->idleTimerDisabled();
        const bool debugged = client && client->isApplicationProcess() && client->isBeingDebugged();
        if (idleTimerDisabled || debugged) {
            if (HTFLogEnabled())
                HTFLog("found a scene that has disabled the idle timer (idleTimerDisabled: %d, isBeingDebugged: %d): %@",
                       idleTimerDisabled, debugged, scene);
            return true;
        }
    }
    return false;
}

double HTWorkspaceAutoDimTime()
{
    if (HTWorkspaceIsIdleTimerDisabledByForegroundScene())
        return -1;
    if (auto alert = HTWorkspaceActiveAlert())
        return alert->autoDimTime();
    return HTAutoDimTime;
}

double HTWorkspaceAutoLockTime()
{
    if (HTWorkspaceIsIdleTimerDisabledByForegroundScene())
        return -1;
    if (auto alert = HTWorkspaceActiveAlert())
        return alert->autoLockTime();
    return HTAutoLockTime;
}
