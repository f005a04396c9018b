#include "car/HTAurigaAlertToAppWorkspaceTransactionFactory.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "layout/HTLayoutRole.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {
// The car display's workspace type for alert impersonators.
constexpr int kHTAurigaAlertToAppCarWorkspaceType = 2;
} // namespace

std::shared_ptr<HTAurigaWorkspaceTransitionRequest> HTAurigaAlertToAppWorkspaceTransactionFactory::newRequestWithMainDisplayTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
    const std::shared_ptr<HTWorkspaceAlert>& alert)
{
    FN_ASSERT(mainRequest && mainRequest->isFinalized(), "Auriga transactions require a finalized main display transaction");
    FN_ASSERT(controller != nullptr, "Invalid parameter not satisfying: %@", "aurigaScreenController");
    FN_ASSERT(alert != nullptr, "Invalid parameter not satisfying: %@", "alert");
    const auto& context = mainRequest->applicationContext();
    const auto primary = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    const auto application = primary ? primary->application() : nullptr;
    const auto impersonated = alert->alert() ? alert->alert()->_impersonatesApplicationWithBundleID() : std::nullopt;
    const auto impersonator = application ? application->_alertImpersonatorForWorkspaceType(kHTAurigaAlertToAppCarWorkspaceType) : nullptr;
    const bool same = impersonated && application && *impersonated == application->bundleIdentifier();
    FN_ASSERT(same || !(impersonated && impersonator), "Going from an impersonated app to an impersonated app is unsupported at this time.");
    if (impersonated && same)
        return nullptr;

    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    auto entity = HTAurigaAppToAppWorkspaceTransactionFactory::primaryEntityForApplicationEntity(primary, *controller);
    request->modifyApplicationContext(
        [&entity](HTWorkspaceApplicationTransitionContext& car) { car.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
    auto leaving = std::make_shared<HTWorkspaceAlert>(alert->alert());
    request->modifyAlertContext([&leaving, &impersonator](HTWorkspaceAlertTransitionContext& car) {
        car.setAlertToDeactivate(leaving);
        if (impersonator) {
            car.setAlertToActivate(HTWorkspaceAlert::entityForAlert(impersonator));
            car.setTransitionIsAlertActivation(true);
        }
    });
    return request;
}
