#pragma once

#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"
#include "usermanagement/UZUserSwitchBlockingTask.h"

#include <memory>
#include <string>
#include <vector>

// On internal installs, the table over the left half of the logout progress alert that lists the
// tasks still holding the switch of users back: a section per application, a row per task with its
// name and reason. Main thread.
class HTLogoutDebugBlockingViewController : public PWViewController, public PWTableViewDataSource {
public:
    const UZBlockingTasksByBundleID& debugBlockingTasks() const { return debugBlockingTasks_; }
    // Sorts the applications again and reloads the table when it shows.
    void setDebugBlockingTasks(const UZBlockingTasksByBundleID& tasks);
    const std::vector<std::string>& applicationKeys() const { return applicationKeys_; }
    std::shared_ptr<PWTableView> tableView();

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;

    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return applicationKeys_.size(); }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    std::shared_ptr<PWTableViewHeaderFooterView> tableViewViewForHeaderInSection(PWTableView& table, std::size_t section) override;
    double tableViewHeightForHeaderInSection(PWTableView&, std::size_t) override { return 32; }
    bool tableViewShouldHighlightRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return false; }

private:
    const std::vector<std::shared_ptr<UZUserSwitchBlockingTask>>* tasksInSection(std::size_t section) const;

    UZBlockingTasksByBundleID debugBlockingTasks_;
    std::vector<std::string> applicationKeys_;
};
