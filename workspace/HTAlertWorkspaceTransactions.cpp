/*
 * Changes the active alert as part of a workspace transition. Transactions that show applications
 * do it in _willActivateApplications, a hook of their base class, while those that bring an alert
 * up do it in _begin. The alerts come from the request's alert context, except for the lock screen
 * put back over the display, which is the controller given to the constructor.
 */
#include "workspace/HTAlertWorkspaceTransactions.h"

#include "alerts/HTAlert.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"

namespace {

// A missing entity gives a null alert, which callers pass on unchecked.
std::shared_ptr<HTAlert> alertOf(const std::shared_ptr<HTWorkspaceAlert>& entity)
{
    return entity ? entity->alert() : nullptr;
}

std::shared_ptr<HTWorkspaceAlertTransitionContext> alertContextOf(const HTWorkspaceTransaction& transaction)
{
    return transaction.transitionRequest()->alertContext();
}

// The lock screen taken away comes from the lock screen, unless the request says who asked.
std::shared_ptr<HTWorkspaceTransitionRequest> preparedForAlertDeactivation(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    // Raises unless the request names an alert to deactivate. It runs before the base is
    // constructed, so _willActivateApplications can use the context without checking it again.
    auto context = request ? request->alertContext() : nullptr;
    if (!context || !context->alertToDeactivate())
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "alertToDeactivate != nil"));
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    // Only an unspecified source is replaced: a request already marked as coming from a breadcrumb
    // keeps that source even when the lock screen goes.
    if (main && alertOf(context->alertToDeactivate())->isKindOf<HTLockScreenViewController>() &&
        main->source() == HTMainWorkspaceTransitionSourceUnspecified)
        main->setSource(HTMainWorkspaceTransitionSourceLockScreen);
    return request;
}

} // namespace

HTAlertToAppsWorkspaceTransaction::HTAlertToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTToAppsWorkspaceTransaction(preparedForAlertDeactivation(std::move(request)))
{
}

void HTAlertToAppsWorkspaceTransaction::_willActivateApplications()
{
    HTWorkspaceDeactivateAlert(alertOf(alertContextOf(*this)->alertToDeactivate()));
}

HTActivateAppUnderLockScreenWorkspaceTransaction::HTActivateAppUnderLockScreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewController> lockScreenController)
    : HTToAppsWorkspaceTransaction(std::move(request)), lockScreenController_(std::move(lockScreenController))
{
}

HTReturnToLockscreenWorkspaceTransaction::HTReturnToLockscreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewController> lockScreenController)
    : HTToAppsWorkspaceTransaction(std::move(request)), lockScreenController_(std::move(lockScreenController))
{
}

void HTReturnToLockscreenWorkspaceTransaction::_willActivateApplications()
{
    // Uses the stored controller, so the request needs no alert context here.
    HTWorkspaceActivateAlert(lockScreenController_);
}

void HTAppsToAlertWorkspaceTransaction::_begin()
{
    // The base begins before the alert is activated. Without an alert context the transaction
    // begins but activates nothing.
    HTMainWorkspaceTransaction::_begin();
    if (auto context = alertContextOf(*this))
        HTWorkspaceActivateAlert(alertOf(context->alertToActivate()));
}

void HTAlertToAlertWorkspaceTransaction::_begin()
{
    // The old alert goes before the inherited _begin activates the new one; the other way round,
    // both would be active for a moment.
    if (auto context = alertContextOf(*this))
        HTWorkspaceDeactivateAlert(alertOf(context->alertToDeactivate()));
    HTAppsToAlertWorkspaceTransaction::_begin();
}
