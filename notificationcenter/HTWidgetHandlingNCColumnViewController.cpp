#include "notificationcenter/HTWidgetHandlingNCColumnViewController.h"

#include "notificationcenter/HTWidgetViewController.h"
#include "toolkit/PWTableView.h"

void HTWidgetHandlingNCColumnViewController::setDelegate(const std::shared_ptr<HTWidgetHandlingNCColumnViewControllerDelegate>& delegate)
{
    if (delegate_.lock() == delegate)
        return;
    delegate_ = delegate;
    reloadSortOrder();
}

void HTWidgetHandlingNCColumnViewController::reloadSortOrder()
{
    auto asked = delegate();
    topLevelInterfaceItemIdentifierOrder_ =
        asked ? asked->orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(*this) : std::vector<std::string>{};
}

std::shared_ptr<HTWidgetViewController> HTWidgetHandlingNCColumnViewController::widgetWithIdentifier(const std::string&) const
{
    // No widget rows are filed in the column yet.
    return nullptr;
}

void HTWidgetHandlingNCColumnViewController::invalidateDataAndRepopulateWithBlock(
    const std::function<void(const std::shared_ptr<HTWidgetHandlingNCColumnViewController>&)>& block)
{
    if (!block)
        return;
    const bool handling = isRequestHandlingEnabled();
    setRequestHandlingEnabled(false);
    topLevelInterfaceItemIdentifierOrder_.clear();
    reloadSortOrder();
    if (auto table = ncTableViewController(); table && table->isViewLoaded())
        table->tableView()->reloadData();
    block(std::static_pointer_cast<HTWidgetHandlingNCColumnViewController>(shared_from_this()));
    setRequestHandlingEnabled(handling);
}
