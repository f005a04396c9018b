/*
 * Puts the later and now buttons on a data-plan alert and, on now, passes the account URL to the
 * data activation application. Subclasses call this configure step first and then set their texts.
 */
#include "telephony/HTDataPlanAccountAlertItem.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "toolkit/PWAlertView.h"
#include "workspace/HTWorkspaceRequests.h"

void HTDataPlanAccountAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    // Without buttons, the base class brings the alert back after the user dismisses it.
    if (requirePasscode)
        return;
    auto sheet = alertSheet();
    // The order fixes the indexes: later is 0, now is 1.
    sheet->addButtonWithTitle(laterButtonTitle());
    sheet->addButtonWithTitle(nowButtonTitle());
}

void HTDataPlanAccountAlertItem::setTexts(const std::string& title, const std::string& message)
{
    auto sheet = alertSheet();
    sheet->setTitle(title);
    sheet->setMessage(message);
}

void HTDataPlanAccountAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == 1) {
        if (auto activation = HTApplicationController::sharedInstance()->dataActivation()) {
            // With no account URL an empty value is set and the launch still goes ahead.
            activation->setObjectForActivationSetting(accountURL_ ? FNValue(*accountURL_) : FNValue(), HTActivationSettingUrl);
            HTWorkspaceLaunchApplicationSuspended(activation);
        }
    }
    buttonDismissed();
}
