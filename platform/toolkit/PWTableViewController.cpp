/*
 * Makes a table the controller's view with the controller as its data source, and reloads it at
 * the first appearance after setTableView.
 */
#include "toolkit/PWTableViewController.h"

#include "toolkit/PWView.h"

std::shared_ptr<PWTableView> PWTableViewController::tableView()
{
    return std::dynamic_pointer_cast<PWTableView>(view());
}

void PWTableViewController::setTableView(const std::shared_ptr<PWTableView>& table)
{
    if (table)
        table->setDataSource(std::dynamic_pointer_cast<PWTableViewDataSource>(shared_from_this()));
    // A replacement table has loaded nothing from this controller, so the next appearance must
    // reload it.
    loadedRows_ = false;
    setView(table);
}

void PWTableViewController::loadView()
{
    setTableView(std::make_shared<PWTableView>());
}

void PWTableViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    if (loadedRows_)
        return;
    loadedRows_ = true;
    if (auto table = tableView())
        table->reloadData();
}
