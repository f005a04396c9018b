#include "testrecipes/HTWidgetLaunchStatsTestRecipe.h"

#include "foundation/FNDistributedNotificationCenter.h"
#include "foundation/FNLog.h"
#include "notificationcenter/HTNotificationCenterController.h"

void HTWidgetLaunchStatsTestRecipe::handleVolumeIncrease()
{
    FNDistributedNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfoDeliverImmediately(
        kLaunchStatsUpdateNotification, {}, FNValue(), false);
}

void HTWidgetLaunchStatsTestRecipe::handleVolumeDecrease()
{
    HTNotificationCenterController::sharedInstance()->_handleWidgetLaunchRecommendationCompletion(
        {}, [](const std::vector<std::string>& widgets) {
            std::string listed;
            for (const std::string& widget : widgets)
                listed += (listed.empty() ? "" : ", ") + widget;
            FNLog("Updated widgets: %@", "(" + listed + ")");
        });
}
