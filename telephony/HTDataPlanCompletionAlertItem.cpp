/*
 * Fills in the completion alert, choosing the activated or updated texts by the new-account flag.
 */
#include "telephony/HTDataPlanCompletionAlertItem.h"

#include "foundation/FNFormat.h"
#include "toolkit/PWAlertView.h"

void HTDataPlanCompletionAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString(newAccount_ ? "DATA_PLAN_ACTIVATED_TITLE" : "DATA_PLAN_UPDATED_TITLE"));
    sheet->setMessage(
        FNFormat(localizedString(newAccount_ ? "DATA_PLAN_ACTIVATED_FORMAT" : "DATA_PLAN_UPDATED_FORMAT"), carrierName_.value_or("")));
    // Added even when a passcode is required, so the base class has no reason to show it again.
    sheet->addButtonWithTitle(localizedString("OK"));
}
