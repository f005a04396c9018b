/*
 * Fills the sheets of the plain telephony dialog and of the network notice derived from it,
 * leaving out the buttons when actions need the passcode. The notice picks its wording each time
 * it is configured, and leads to the carrier settings from its second button or from the unlock
 * action.
 */
#include "telephony/HTPhoneAlertItem.h"

#include "alerts/HTAlertItemURLOpening.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"

void HTPhoneAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto sheet = alertSheet();
    sheet->setTitle(title_);
    sheet->setBodyText(bodyText_);
    if (!requirePasscode)
        sheet->addButtonWithTitle(localizedString("DISMISS_ALERT"));
}

HTNetworkReselectionAlertItem::HTNetworkReselectionAlertItem()
    : HTPhoneAlertItem(localizedString("NETWORK_LOST"), localizedString("NETWORK_LOST_TEXT"))
{
}

void HTNetworkReselectionAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    // Without a telephony manager the cause is 0, outside 2 to 6, so the network-lost wording is
    // used.
    const int cause = telephony ? telephony->registrationCauseCode() : 0;
    const bool restricted = cause >= 2 && cause <= 6;
    auto sheet = alertSheet();
    sheet->setTitle(localizedString(restricted ? "NETWORK_RESTRICTED" : "NETWORK_LOST"));
    sheet->setBodyText(localizedString(restricted ? "NETWORK_RESTRICTED_TEXT" : "NETWORK_LOST_TEXT"));
    if (requirePasscode)
        return;
    sheet->addButtonWithTitle(localizedString("DISMISS_ALERT"));
    // Must stay the second button added: the click handler knows it by index 1.
    sheet->addButtonWithTitle(localizedString("SETTINGS"));
    sheet->setCancelButtonIndex(1);
}

void HTNetworkReselectionAlertItem::performUnlockAction()
{
    _showPrefs();
    dismiss();
}

void HTNetworkReselectionAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == 1)
        _showPrefs();
    buttonDismissed();
}

void HTNetworkReselectionAlertItem::_showPrefs()
{
    HTAlertItemOpenURL("prefs:root=Carrier");
}
