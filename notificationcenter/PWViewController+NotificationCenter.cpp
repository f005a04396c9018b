/*
 * Answers from the application-wide layout direction alone; the controller passed in is ignored.
 */
#include "notificationcenter/PWViewController+NotificationCenter.h"

#include "toolkit/PWApplication.h"

bool nc_shouldReverseLayoutDirection(const PWViewController&)
{
    return PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
}
