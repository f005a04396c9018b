/*
 * Holds what the data-plan alerts share: showing an alert again if it had no buttons when
 * dismissed, and writing numbers with a plain fallback.
 */
#include "telephony/HTDataPlanAlertItem.h"

#include "alerts/HTAlertItemsController.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWAlertView.h"

#include <cmath>

void HTDataPlanAlertItem::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    auto sheet = alertSheet();
    // An alert that had buttons, or that went away for another reason, is not shown again.
    if (HTAlertItemIsUserDeactivate(reason) && sheet && sheet->numberOfButtons() == 0)
        HTAlertItemsController::sharedInstance()->activateAlertItem(std::static_pointer_cast<HTAlertItem>(shared_from_this()));
    HTAlertItem::didDeactivateForReason(reason);
}

std::string HTDataPlanAlertItem::formattedDecimal(double number)
{
    auto hearth = Hearth::sharedApplicationIfExists();
    std::string text = hearth ? hearth->formattedDecimalStringForNumber(number) : std::string();
    // With no shell or an empty result the number is rounded to a whole one: 2.6 gives "3".
    return text.empty() ? FNFormat("%li", static_cast<long>(std::lround(number))) : text;
}

std::string HTDataPlanAlertItem::formattedPercent(double number)
{
    auto hearth = Hearth::sharedApplicationIfExists();
    std::string text = hearth ? hearth->formattedPercentStringForNumber(number) : std::string();
    // Only the fallback multiplies by 100, as the shell takes the portion itself: 0.256 gives
    // "26%".
    return text.empty() ? FNFormat("%li%%", static_cast<long>(std::lround(number * 100))) : text;
}
