#pragma once

#include "toolkit/PWViewController.h"

#include <memory>
#include <string>

class PWNavigationBar;
class PWNavigationItem;

// Hosts one page: its root controller's view under a navigation bar that shows the page's item
// (title and bar buttons). The item's buttons are drawn when the view loads. Main thread.
class PWNavigationController : public PWViewController {
public:
    static std::shared_ptr<PWNavigationController> initWithRootViewController(const std::shared_ptr<PWViewController>& root,
                                                                             const std::string& title = {});

    const std::shared_ptr<PWViewController>& rootViewController() const { return root_; }
    // What the bar shows over the root.
    const std::shared_ptr<PWNavigationItem>& navigationItem() const { return item_; }
    const std::shared_ptr<PWNavigationBar>& navigationBar() const { return bar_; }

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<PWViewController> root_;
    std::shared_ptr<PWNavigationItem> item_;
    std::shared_ptr<PWNavigationBar> bar_;
};
