/*
 * Turns the time left into a message in minutes, hours or days and sets it after the account
 * buttons.
 */
#include "telephony/HTDataPlanExpirationAlertItem.h"

#include "foundation/FNFormat.h"

#include <algorithm>
#include <cmath>

std::string HTDataPlanExpirationAlertItem::messageForTimeLeft(double seconds)
{
    if (seconds < 3600) {
        // The wording is plural, so 2 is the least: 30 seconds gives 2, and so does a date already
        // past.
        const double minutes = std::max(2.0, std::round(seconds / 60));
        return FNFormat(localizedString("DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_MINUTES"), formattedDecimal(minutes));
    }
    // The limit is 23.5 hours: 84600 seconds still reads as 23 hours, one second more as one day.
    if (seconds <= 84600) {
        const double hours = std::floor(seconds / 3600);
        if (hours <= 1)
            return localizedString("DATA_PLAN_ADD_EXPIRATION_BODY_ONE_HOUR");
        return FNFormat(localizedString("DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_HOURS"), formattedDecimal(hours));
    }
    double days = std::max(1.0, std::ceil(seconds / 86400));
    const char* key = "DATA_PLAN_ADD_EXPIRATION_BODY_LESS_THAN_MULTIPLE_DAYS";
    // Days are rounded up and worded as "less than", unless the rounding added at least three
    // quarters of a day. 200000 seconds (2.31 days) gives less than 3 days; 180000 (2.08 days)
    // drops back to 2 days.
    if ((days * 86400 - seconds) / 86400 >= 0.75) {
        days -= 1;
        key = "DATA_PLAN_ADD_EXPIRATION_BODY_MULTIPLE_DAYS";
    }
    if (days == 1)
        return localizedString("DATA_PLAN_ADD_EXPIRATION_BODY_ONE_DAY");
    return FNFormat(localizedString(key), formattedDecimal(days));
}

void HTDataPlanExpirationAlertItem::configureRequirePasscodeForActions(bool locked, bool requirePasscode)
{
    HTDataPlanAccountAlertItem::configureRequirePasscodeForActions(locked, requirePasscode);
    setTexts(localizedString("DATA_PLAN_ADD_TITLE"), messageForTimeLeft(expirationDate_.timeIntervalSinceDate(FNDate::now())));
}
