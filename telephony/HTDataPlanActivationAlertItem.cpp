/*
 * Words the prompt for a new account or an existing plan, leaving the buttons and the account page
 * to the base class.
 */
#include "telephony/HTDataPlanActivationAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "telephony/HTDataPlanDisableAlertItem.h"

void HTDataPlanActivationAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscode)
{
    HTDataPlanAccountAlertItem::configureRequirePasscodeForActions(locked, requirePasscode);
    if (newAccount_)
        setTexts(localizedString("DATA_PLAN_NEW_ACCOUNT_TITLE"), localizedString("DATA_PLAN_NEW_ACCOUNT_BODY"));
    else
        setTexts(localizedString("DATA_PLAN_ADD_TITLE"), localizedString("DATA_PLAN_ADD_EMPTY_BODY"));
}

void HTDataPlanActivationAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index)
{
    // Index 0 is the later button, so choosing now does not bring up the disable alert. That alert
    // is activated before the base handler dismisses this one.
    if (index == 0 && promptToDisable_)
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::make_shared<HTDataPlanDisableAlertItem>());
    HTDataPlanAccountAlertItem::alertViewClickedButtonAtIndex(view, index);
}
