/*
 * Shows the compliance message with a continue button and, if a title was given, a cancel button
 * before it, and reports the choice to HTPasscodeController as comply or not.
 */
#include "lockscreen/HTPasscodeComplianceAlertItem.h"

#include "lockscreen/HTPasscodeController.h"
#include "toolkit/PWAlertView.h"

HTPasscodeComplianceAlertItem::HTPasscodeComplianceAlertItem(std::string title, std::string message,
                                                             std::string continueButtonTitle,
                                                             std::optional<std::string> cancelButtonTitle)
    : title_(std::move(title)), message_(std::move(message)), continueButtonTitle_(std::move(continueButtonTitle)),
      cancelButtonTitle_(std::move(cancelButtonTitle))
{
}

void HTPasscodeComplianceAlertItem::configureRequirePasscodeForActions(bool, bool)
{
    auto sheet = alertSheet();
    sheet->setTitle(title_);
    sheet->setMessage(message_);
    // Added first, the cancel button takes index 0 and continue takes 1. With no cancel title,
    // continue is index 0 and no cancel index is set, which the click handler relies on.
    if (cancelButtonTitle_)
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(*cancelButtonTitle_));
    sheet->addButtonWithTitle(continueButtonTitle_);
}

void HTPasscodeComplianceAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    // A lone button has no cancel index: it means comply.
    HTPasscodeController::sharedInstance()->_userWantsToComplyNow(index != sheet->cancelButtonIndex());
}
