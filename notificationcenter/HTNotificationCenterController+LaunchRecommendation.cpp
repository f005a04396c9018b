/*
 * Logs which widgets are recommended and, while the centre is not visible, asks each widget column
 * of the sheet to update them.
 */
#include "notificationcenter/HTNotificationCenterController.h"

#include "foundation/FNFormat.h"
#include "hearthfoundation/HTFLog.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

void HTNotificationCenterController::_handleWidgetLaunchRecommendationCompletion(
    const std::vector<std::string>& widgetIdentifiers, std::function<void(const std::vector<std::string>&)> completion)
{
    // Two identifiers a and b are logged as (a, b), and an empty list as ().
    std::string listed;
    for (const std::string& identifier : widgetIdentifiers)
        listed += (listed.empty() ? "" : ", ") + identifier;
    HTFLog("Tandem is recommending launching the NC (widget bundle IDs: %@)", FNFormat("(%@)", listed));
    if (isVisible())
        return;
    auto sheet = viewController();
    if (!sheet)
        return;
    // Each column receives its own copy of the completion.
    for (const auto& column : sheet->widgetHandlingViewControllers())
        if (column)
            column->updateWidgetsWithIdentifiersLaunchStatsCompletion(widgetIdentifiers, launchStats_, completion);
}
