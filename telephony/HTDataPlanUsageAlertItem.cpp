/*
 * Sets the low or empty message from the remaining portion, after the base class has dealt with
 * the buttons.
 */
#include "telephony/HTDataPlanUsageAlertItem.h"

#include "foundation/FNFormat.h"

void HTDataPlanUsageAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscode)
{
    HTDataPlanAccountAlertItem::configureRequirePasscodeForActions(locked, requirePasscode);
    // A portion of 0.05 is shown as a percentage; 0.01 and below reads as empty.
    const std::string message = remainingPortion_ > 0.01
                                    ? FNFormat(localizedString("DATA_PLAN_ADD_LOW_BODY"), formattedPercent(remainingPortion_))
                                    : localizedString("DATA_PLAN_ADD_EMPTY_BODY");
    setTexts(localizedString("DATA_PLAN_ADD_TITLE"), message);
}
