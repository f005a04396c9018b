/*
 * Supplies the two button titles of the call permission alert from the localized strings.
 */
#include "telephony/HTCallPermissionAlertItem.h"

std::string HTCallPermissionAlertItem::cancelButtonTitle() const
{
    return localizedString("CALL_PERMISSION_ALERT_CANCEL");
}

std::string HTCallPermissionAlertItem::callButtonTitle() const
{
    return localizedString("CALL_PERMISSION_ALERT_CALL");
}
