/*
 * Chooses the failure message by the new-account flag and sets it after the base class has dealt
 * with the buttons.
 */
#include "telephony/HTDataPlanFailureAlertItem.h"

#include "foundation/FNFormat.h"

void HTDataPlanFailureAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscode)
{
    HTDataPlanAccountAlertItem::configureRequirePasscodeForActions(locked, requirePasscode);
    const char* key = newAccount_ ? "DATA_PLAN_FAILED_ACTIVATE_FORMAT" : "DATA_PLAN_FAILED_UPDATE_FORMAT";
    setTexts(localizedString("DATA_PLAN_FAILED_TITLE"), FNFormat(localizedString(key), carrierName_.value_or("")));
}
