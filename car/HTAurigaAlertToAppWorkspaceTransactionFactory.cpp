/*
 * Builds the car's counterpart to a main display change made while an alert is on the car screen.
 * The request function first decides whether the car has to change at all, then fills in an
 * application part and an alert part. The transaction function chooses its class from that request
 * and from whether the alert stands for an application. Null from the first is passed on by the
 * second, so callers must expect it.
 */
#include "car/HTAurigaAlertToAppWorkspaceTransactionFactory.h"

#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaAlertToImpersonatedAppWorkspaceTransaction.h"
#include "car/HTAurigaImpersonatedAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceLogger.h"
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
    // Null when the main display's primary entity is missing or has no application; the tests
    // below allow for that.
    const auto application = primary ? primary->application() : nullptr;
    const auto impersonated = alert->alert() ? alert->alert()->_impersonatesApplicationWithBundleID() : std::nullopt;
    auto impersonator = application ? application->_alertImpersonatorForWorkspaceType(kHTAurigaAlertToAppCarWorkspaceType) : nullptr;
    // An alert standing for com.example.radio with com.example.radio as the target makes this
    // true; with com.example.maps as the target, or with no application at all, it is false.
    const bool same = impersonated && application && *impersonated == application->bundleIdentifier();
    // Peers' alerts may stand for both applications: the car leaves the one and shows the
    // application itself rather than ending the shell.
    if (!same && impersonated && impersonator) {
        FNLog("Going from an impersonated app to an impersonated app is unsupported at this time.");
        // Without an impersonator the request gets no alert to activate, only the one to leave.
        impersonator = nullptr;
    }
    // The alert already stands for the application being activated, so the car has nothing to
    // change and gets no request.
    if (impersonated && same)
        return nullptr;

    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    // The entity is made by the app-to-app factory, so the target is expressed for this car screen
    // just as in a change between two applications.
    auto entity = HTAurigaAppToAppWorkspaceTransactionFactory::primaryEntityForApplicationEntity(primary, *controller);
    request->modifyApplicationContext(
        [&entity](HTWorkspaceApplicationTransitionContext& car) { car.setEntityForLayoutRole(entity, HTLayoutRolePrimary); });
    // A copy, so the alert's settings for this change (wait for the launch, dismissal asked) go along.
    auto leaving = std::static_pointer_cast<HTWorkspaceAlert>(alert->copy());
    // The alert to leave is set in every request. An incoming alert and the activation flag are
    // set together, and only for an impersonator.
    request->modifyAlertContext([&leaving, &impersonator](HTWorkspaceAlertTransitionContext& car) {
        car.setAlertToDeactivate(leaving);
        if (impersonator) {
            car.setAlertToActivate(HTWorkspaceAlert::entityForAlert(impersonator));
            car.setTransitionIsAlertActivation(true);
        }
    });
    return request;
}

std::shared_ptr<HTAurigaToAppWorkspaceTransaction>
HTAurigaAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerAlert(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& mainRequest, const std::shared_ptr<HTAurigaScreenController>& controller,
    const std::shared_ptr<HTWorkspaceAlert>& alert)
{
    // The asserts in this call also cover the use of alert below.
    auto request = newRequestWithMainDisplayTransitionRequest(mainRequest, controller, alert);
    if (!request)
        return nullptr;
    // Read from the alert passed in, not from the copy placed in the request.
    const auto impersonated = alert->alert() ? alert->alert()->_impersonatesApplicationWithBundleID() : std::nullopt;
    std::shared_ptr<HTAurigaToAppWorkspaceTransaction> transaction;
    // The first two branches below cannot both apply, since the request function drops the
    // impersonator whenever the alert itself stands for an application. An empty identifier counts
    // as none here, so such an alert takes the last branch.
    const auto& alerts = request->alertContext();
    if (impersonated && !impersonated->empty())
        transaction = std::make_shared<HTAurigaImpersonatedAppToAppWorkspaceTransaction>(request);
    else if (alerts && alerts->alertToActivate())
        transaction = std::make_shared<HTAurigaAlertToImpersonatedAppWorkspaceTransaction>(request);
    else
        transaction = std::make_shared<HTAurigaAlertToAppWorkspaceTransaction>(request);
    // Logged once the class is settled, so the line names the transaction actually chosen. Nothing
    // here begins it; that is left to the caller.
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "SHTransactionLog", FNFormat("[Auriga] Running %@ for transition request: %@", transaction->description(), request->succinctDescription()));
    return transaction;
}
