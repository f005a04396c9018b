/*
 * Clears the leftovers of a reused notifications cell before the inherited fill runs; other views
 * go straight to that fill.
 */
#include "notificationcenter/HTNotificationBulletinInfo.h"

#include "notificationcenter/HTNotificationsBulletinCell.h"

void HTNotificationBulletinInfo::populateReusableView(const std::shared_ptr<PWView>& view)
{
    if (auto cell = std::dynamic_pointer_cast<HTNotificationsBulletinCell>(view)) {
        cell->setMissed(false);
        cell->setIcon(nullptr);
    }
    HTPOBulletinInfo::populateReusableView(view);
}
