#include "homescreen/HTHomeScreenNagAlert.h"

#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"

HTReorderInfoAlert::HTReorderInfoAlert()
    : HTHomeScreenNagAlert(localizedString("REORDER_INFO_TITLE"), localizedString("REORDER_INFO_BODY"))
{
}

void HTReorderInfoAlert::didDeactivateForReason(HTAlertItemDeactivationReason reason)
{
    HTHomeScreenNagAlert::didDeactivateForReason(reason);
    // Only the user's dismissal settles it; one the system made (the lock) lets it come back.
    if (HTAlertItemIsUserDeactivate(reason))
        HTDefaults::localDefaults()->iconDefaults()->setDidShowIconReorderAlert(true);
}
