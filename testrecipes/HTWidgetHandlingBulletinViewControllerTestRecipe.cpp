#include "testrecipes/HTWidgetHandlingBulletinViewControllerTestRecipe.h"

#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

void HTWidgetHandlingBulletinViewControllerTestRecipe::handleVolumeIncrease()
{
    _reloadTodayViewData(1);
}

void HTWidgetHandlingBulletinViewControllerTestRecipe::handleVolumeDecrease()
{
    _reloadTodayViewData(2);
}

void HTWidgetHandlingBulletinViewControllerTestRecipe::_reloadTodayViewData(unsigned count)
{
    if (count == 0)
        return;
    auto controller = HTNotificationCenterController::sharedInstanceIfExists();
    auto viewController = controller ? controller->viewController() : nullptr;
    if (!viewController)
        return;
    auto columns = viewController->widgetHandlingViewControllers();
    auto table = columns.empty() || !columns.front() ? nullptr : columns.front()->ncTableViewController();
    if (!table)
        return;
    for (unsigned pass = 0; pass < count; ++pass) {
        table->setTableViewNeedsReload();
        table->reloadTableViewDataIfNecessary();
    }
}
