#pragma once

#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"

#include <memory>

// A controller whose view is a table it feeds: it is the table's data source (subclasses answer
// the table's questions; the base shows one empty section, and another data source may be set on
// the table), the table fills its view, and the table loads its rows the first time it appears
// (later appearances keep what it shows; reloading is the subclass's call).
class PWTableViewController : public PWViewController, public PWTableViewDataSource {
public:
    PWTableViewController() = default;

    // The view, loaded on first ask.
    std::shared_ptr<PWTableView> tableView();
    // A table of the subclass's own; it becomes the view, fed by this controller.
    void setTableView(const std::shared_ptr<PWTableView>& table);

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;

    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t) override { return 0; }
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return nullptr; }

private:
    bool loadedRows_ = false;
};
