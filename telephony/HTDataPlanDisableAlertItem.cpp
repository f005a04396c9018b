/*
 * Shows the disable alert and opens the cellular-data settings if the user asks for them.
 */
#include "telephony/HTDataPlanDisableAlertItem.h"

#include "alerts/HTAlertItemURLOpening.h"
#include "toolkit/PWAlertView.h"

void HTDataPlanDisableAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("DATA_PLAN_DISABLE_TITLE"));
    sheet->setMessage(localizedString("DATA_PLAN_DISABLE_BODY"));
    // The texts are set before this return, so an alert shown without buttons still has its words.
    if (requirePasscode)
        return;
    sheet->addButtonWithTitle(localizedString("OK"));
    sheet->addButtonWithTitle(localizedString("SETTINGS"));
}

void HTDataPlanDisableAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index)
{
    // Index 1 is the settings button, added second; OK goes straight to the base handler.
    if (index == 1)
        HTAlertItemOpenURL("prefs:root=MOBILE_DATA_SETTINGS_ID");
    HTDataPlanAlertItem::alertViewClickedButtonAtIndex(view, index);
}
