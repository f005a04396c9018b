/*
 * Decides what a failed-activation alert offers and carries out the answer. The constructor turns
 * the failure count and the carrier defaults into two flags, which the configure step reads to
 * choose the text and buttons. The click handler reads the retry flag again, and depends on the
 * order in which the buttons were added.
 */
#include "telephony/HTActivationFailedAlertItem.h"

#include "core/HTDefaults.h"
#include "core/HTExternalCarrierDefaults.h"
#include "core/HTExternalDefaults.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "telephony/TYRegistration.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWPhoneNumberFormatting.h"

HTActivationFailedAlertItem::HTActivationFailedAlertItem(int failureCount)
{
    if (HTDefaults::externalDefaults()->carrierDefaults()->canReinitiateActivation()) {
        showRetryButton_ = true;
        if (failureCount > 1)
            showSupportNumber_ = true;
        if (failureCount > 2)
            showRetryButton_ = false;
    } else {
        // A carrier that does not let activation be started again gets the number from the first
        // failure on, whatever the count.
        showSupportNumber_ = true;
        showRetryButton_ = false;
    }
}

void HTActivationFailedAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    auto bundle = FNBundle::mainBundle();
    sheet->setTitle(localizedString("ACTIVATION_FAILED_TITLE"));
    std::string body = bundle->localizedStringForKeyValueTable(
        "ACTIVATION_FAILED_BODY", "Contact your carrier if this problem continues to occur.", "Hearth");
    const auto number = HTDefaults::externalDefaults()->carrierDefaults()->customerServicePhoneNumber();
    // The flag alone is not enough: with a missing or empty number the general body stays.
    if (showSupportNumber_ && number && !number->empty()) {
        const std::string format = bundle->localizedStringForKeyValueTable(
            "ACTIVATION_FAILED_BODY_SUPPORT", "Contact your carrier at %@ from another phone if this problem continues to occur.",
            "Hearth");
        body = FNFormat(format, PWFormattedPhoneNumberFromString(*number));
    }
    sheet->setBodyText(body);
    // Ignore is added first and so has index 0, which leaves retry the index 1 that the click
    // handler tests.
    if (showRetryButton_) {
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("ACTIVATION_FAILED_IGNORE_BUTTON")));
        sheet->addButtonWithTitle(localizedString("ACTIVATION_FAILED_RETRY_BUTTON"));
    } else {
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(localizedString("DISMISS_ALERT")));
    }
}

void HTActivationFailedAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == 1 && showRetryButton_)
        TYStartOTASP();
    buttonDismissed();
}
