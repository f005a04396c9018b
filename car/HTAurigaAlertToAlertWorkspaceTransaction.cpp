/*
 * Swaps one full-screen alert on the car screen for another. The constructor takes both alerts out
 * of the request, and _begin adds the change as a child transaction, sets the car's top display
 * and then lets the base begin.
 */
#include "car/HTAurigaAlertToAlertWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"

HTAurigaAlertToAlertWorkspaceTransaction::HTAurigaAlertToAlertWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaWorkspaceTransaction(request)
{
    const auto& context = request->alertContext();
    FN_ASSERT(context != nullptr, "Invalid parameter not satisfying: %@", "alertContext != nil");
    const auto& to = context->alertToActivate();
    const auto& from = context->alertToDeactivate();
    // Either side may be missing; the check applies only when both are there, and it refuses the
    // same entity as well as two analogous ones.
    FN_ASSERT(!(to && from && (to == from || HTWorkspaceEntityIsAnalogous(to, from))), "Can't transition from/to the same alert");
    activatingAlert_ = to ? to->alert() : nullptr;
    deactivatingAlert_ = from ? from->alert() : nullptr;
    // Stays false when no alert is coming in.
    activationTriggeredFromAuriga_ = activatingAlert_ && activatingAlert_->boolForActivationSetting(HTActivationSettingFromAuriga);
}

void HTAurigaAlertToAlertWorkspaceTransaction::_begin()
{
    const auto& manager = aurigaScreenAlertManager();
    // Without an alert manager no child is added, and the top display below is set from null.
    if (manager)
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, activatingAlert_, deactivatingAlert_));
    aurigaScreenController()->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(
        manager ? manager->activeAlert() : nullptr, activationTriggeredFromAuriga_, nullptr);
    HTAurigaWorkspaceTransaction::_begin();
}

std::string HTAurigaAlertToAlertWorkspaceTransaction::debugDescription() const
{
    // Either alert may be null, so each is tested before its description is asked for.
    return HTAurigaWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromAlert = %@", deactivatingAlert_ ? deactivatingAlert_->description() : std::string("(null)")) +
           FNFormat("\n\ttoAlert = %@", activatingAlert_ ? activatingAlert_->description() : std::string("(null)"));
}
