/*
 * Replaces one car alert with another that stands for an application, and activates the new one at
 * most once. The constructor takes that alert from the request. Activation then comes by one of
 * two paths: as a child transaction when the old alert has deactivated, or straight through the
 * alert manager on completion. Both paths share activated_, so whichever comes second finds the
 * work done.
 */
#include "car/HTAurigaAlertToImpersonatedAppWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTLayoutRole.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

HTAurigaAlertToImpersonatedAppWorkspaceTransaction::HTAurigaAlertToImpersonatedAppWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaAlertToAppWorkspaceTransaction(request)
{
    const auto& context = request->applicationContext();
    // An audio application stands on the car through now playing: that counts as its application.
    const auto primary = context ? context->entityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    FN_ASSERT(std::dynamic_pointer_cast<HTWorkspaceApplication>(primary) || std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(primary),
              "Must have an application for the HTAurigaAlertToImpersonatedAppWorkspaceTransaction.");
    const auto& alerts = request->alertContext();
    toAlert_ = alerts ? alerts->alertToActivate() : nullptr;
    FN_ASSERT(toAlert_ && toAlert_->alert(), "Alert impersonator is required for the HTAurigaAlertToImpersonatedAppWorkspaceTransaction.");
}

std::shared_ptr<HTWorkspaceEntity> HTAurigaAlertToImpersonatedAppWorkspaceTransaction::_effectiveTopEntity() const
{
    return toAlert_;
}

void HTAurigaAlertToImpersonatedAppWorkspaceTransaction::_alertDidDeactivate()
{
    _activateAlert();
}

// With no manager the flag stays false, so a later call may still try. After a successful call,
// another one adds no second child.
void HTAurigaAlertToImpersonatedAppWorkspaceTransaction::_activateAlert()
{
    const auto& manager = aurigaScreenAlertManager();
    if (activated_ || !manager)
        return;
    activated_ = true;
    addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, toAlert_->alert()));
}

void HTAurigaAlertToImpersonatedAppWorkspaceTransaction::_didComplete()
{
    // An alert kept up until the launch may only go as the change ends, with no child change left
    // to run: the application's alert comes up straight from the manager then.
    HTAurigaAlertToAppWorkspaceTransaction::_didComplete();
    const auto& manager = aurigaScreenAlertManager();
    // While the manager still holds the alert being left, nothing is activated, so the new alert
    // does not come up beside the old one.
    if (activated_ || !manager || manager->containsAlert(alert()))
        return;
    activated_ = true;
    manager->activate(toAlert_->alert());
}

std::string HTAurigaAlertToImpersonatedAppWorkspaceTransaction::debugDescription() const
{
    // The old alert and the target entity may be null here and print as (null); toAlert_ is used
    // unchecked because the constructor asserts it.
    auto to = toEntity();
    return HTAurigaAlertToAppWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromAurigaAlert = %@, toApplication: %@ (impersonating alert: %@)",
                    alert() ? alert()->description() : std::string("(null)"), to ? to->description() : std::string("(null)"),
                    toAlert_->description());
}
