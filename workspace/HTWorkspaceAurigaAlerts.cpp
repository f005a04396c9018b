#include "workspace/HTWorkspaceAurigaAlerts.h"

#include "alerts/HTAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "car/HTAurigaAlertToAlertWorkspaceTransaction.h"
#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToAlertWorkspaceTransaction.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"
#include "layout/HTLayoutRole.h"

#include <algorithm>

std::shared_ptr<HTAlertManager> HTWorkspaceAurigaAlertManager(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    return controller && controller->screen() ? controller->alertManager() : nullptr;
}

void HTWorkspaceActivateAurigaAlert(const std::shared_ptr<HTAurigaScreenController>& controller,
                                    const std::shared_ptr<HTAlert>& alert)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!controller || !alert || !workspace)
        return;
    std::weak_ptr<HTAurigaScreenController> weakController = controller;
    std::weak_ptr<HTMainWorkspace> weakWorkspace = workspace;
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("ActivateAurigaAlert = %@", alert->className()), [weakController, weakWorkspace, alert] {
            auto controller = weakController.lock();
            auto workspace = weakWorkspace.lock();
            auto manager = HTWorkspaceAurigaAlertManager(controller);
            if (!manager || !workspace) {
                FNLog("No alert manager for the car screen; %@ is not shown", alert->className());
                return;
            }
            auto active = manager->activeAlert();
            if (active == alert)
                return;
            // An alert that stands in for an application on the car is known to that application.
            if (const auto impersonated = alert->_impersonatesApplicationWithBundleID())
                if (auto applications = HTApplicationController::sharedInstanceIfExists())
                    if (auto application = applications->applicationWithBundleIdentifier(*impersonated))
                        application->_setAlertImpersonatorForWorkspaceType(alert, 2);
            auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
            request->modifyAlertContext([&alert, &active](HTWorkspaceAlertTransitionContext& context) {
                context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert));
                context.setAlertToDeactivate(HTWorkspaceAlert::entityForAlert(active));
                context.setTransitionIsAlertActivation(true);
            });
            std::shared_ptr<HTWorkspaceTransaction> transaction;
            if (active)
                transaction = std::make_shared<HTAurigaAlertToAlertWorkspaceTransaction>(request);
            else
                transaction = std::make_shared<HTAurigaAppToAlertWorkspaceTransaction>(request);
            workspace->setCurrentTransaction(transaction);
        }));
}

namespace {

// The car alert in front goes: the next stacked one comes, else the car follows the phone again.
void HTWorkspaceDeactivateActiveAurigaAlert(const std::shared_ptr<HTMainWorkspace>& workspace,
                                           const std::shared_ptr<HTAurigaScreenController>& controller,
                                           const std::shared_ptr<HTAlertManager>& manager, const std::shared_ptr<HTWorkspaceAlert>& entity)
{
    const auto& alert = entity->alert();
    if (manager->hasStackedAlerts()) {
        const auto alerts = manager->allAlerts();
        FN_ASSERT(alerts.size() > 1, "[alerts count] > 1");
        const auto& next = alerts[1];
        if (next == alert)
            return;
        auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
        request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
            context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(next));
            context.setAlertToDeactivate(entity);
            context.setTransitionIsAlertActivation(false);
        });
        workspace->setCurrentTransaction(std::make_shared<HTAurigaAlertToAlertWorkspaceTransaction>(request));
        return;
    }
    // Other alerts wait behind it without being stacked: only this one goes, as its manager takes
    // it down, and the car follows the next.
    if (manager->allAlerts().size() > 1) {
        manager->deactivate(alert);
        return;
    }
    auto front = HTWorkspaceFrontmostApplication();
    auto application = front ? workspace->_workspaceApplicationForBundleIdentifier(front->bundleIdentifier()) : nullptr;
    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(
        workspace->createRequestForApplicationActivationOptions(application, 0));
    if (!application)
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
    request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
        context.setAlertToDeactivate(entity);
        context.setTransitionIsAlertActivation(false);
    });
    auto transaction = workspace->_selectTransactionForAppActivationRequest(request);
    const auto& children = transaction ? transaction->childTransactions() : std::vector<std::shared_ptr<GWTransaction>>{};
    const bool leavesAlert = std::any_of(children.begin(), children.end(), [](const auto& child) {
        return std::dynamic_pointer_cast<HTAurigaAlertToAppWorkspaceTransaction>(child) != nullptr;
    });
    // Without a car child to leave it (the car is not active for the main display's changes), the
    // alert still goes.
    if (!leavesAlert) {
        manager->deactivate(alert);
        return;
    }
    workspace->setCurrentTransaction(transaction);
}

} // namespace

bool HTWorkspaceDeactivateAurigaAlert(const std::shared_ptr<HTAurigaScreenController>& controller, const std::shared_ptr<HTAlert>& alert)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!alert || !controller || !workspace)
        return false;
    auto entity = HTWorkspaceAlert::entityForAlert(alert);
    entity->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDismissalRequested);
    alert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDismissalRequested);
    std::weak_ptr<HTAurigaScreenController> weakController = controller;
    std::weak_ptr<HTMainWorkspace> weakWorkspace = workspace;
    workspace->eventQueue()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(
        FNFormat("DeactivateAurigaAlert = %@", alert->className()), [weakController, weakWorkspace, entity] {
            auto controller = weakController.lock();
            auto workspace = weakWorkspace.lock();
            auto manager = HTWorkspaceAurigaAlertManager(controller);
            if (!manager || !workspace) {
                FNLog("No alert manager for the car screen; %@ is not taken down", entity->alert()->className());
                return;
            }
            if (manager->activeAlert() != entity->alert()) {
                manager->deactivate(entity->alert());
                return;
            }
            HTWorkspaceDeactivateActiveAurigaAlert(workspace, controller, manager, entity);
        }));
    return true;
}
