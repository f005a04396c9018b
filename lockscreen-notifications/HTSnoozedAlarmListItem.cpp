/*
 * Takes the clock application's icon once, at construction, and reads the fire date from the
 * notification on each call.
 */
#include "lockscreen-notifications/HTSnoozedAlarmListItem.h"

#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconModel.h"
#include "localnotifications/UESNotificationScheduler.h"

HTSnoozedAlarmListItem::HTSnoozedAlarmListItem()
{
    // Without an icon model or an icon for this application, the image stays null.
    if (const auto& model = HTIconController::sharedInstance()->model())
        if (auto icon = model->applicationIconForBundleIdentifier("com.varnel.clockapp"))
            iconImage_ = icon->getIconImage(5);
}

std::optional<FNDate> HTSnoozedAlarmListItem::fireDate() const
{
    return localNotification_ ? localNotification_->fireDate() : std::nullopt;
}
