/*
 * Lets the alert veto a button's dismissal; with the alert gone, the base class dismisses the
 * sheet regardless.
 */
#include "alerts/HTUserNotificationAlertSheet.h"

#include "alerts/HTUserNotificationAlert.h"

void HTUserNotificationAlertSheet::dismissWithClickedButtonIndexAnimated(long index, bool animated)
{
    auto alert = alert_.lock();
    if (alert && !alert->_needsDismissalWithClickedButtonIndex(index))
        return;
    PWAlertView::dismissWithClickedButtonIndexAnimated(index, animated);
}
