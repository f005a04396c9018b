#pragma once

#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <vector>

// A stack of pages under a navigation bar: the top page's view fills the space under the bar, and
// the bar shows the page's navigation item (title and bar buttons), with a back button to the page beneath.
// Pushing makes the page a child and slides it in from the trailing edge when animated; popping
// slides it out and lets it go. The root page stays. Main thread.
class PWNavigationController : public PWViewController, public PWNavigationBarDelegate {
public:
    static constexpr double kTransitionDuration = 0.35;

    static std::shared_ptr<PWNavigationController> initWithRootViewController(const std::shared_ptr<PWViewController>& root);

    const std::shared_ptr<PWViewController>& rootViewController() const { return stack_.front(); }
    const std::vector<std::shared_ptr<PWViewController>>& viewControllers() const { return stack_; }
    const std::shared_ptr<PWViewController>& topViewController() const { return stack_.back(); }
    const std::shared_ptr<PWNavigationBar>& navigationBar() const { return bar_; }

    // The page goes on top, the bar showing its navigation item; refused with a log line when it is
    // already on the stack or has another parent.
    void pushViewControllerAnimated(const std::shared_ptr<PWViewController>& controller, bool animated);
    // The top page taken off, or none when only the root is left.
    std::shared_ptr<PWViewController> popViewControllerAnimated(bool animated);
    // Every page above the root taken off, top first.
    std::vector<std::shared_ptr<PWViewController>> popToRootViewControllerAnimated(bool animated);

    // PWViewController
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // PWNavigationBarDelegate: the back button pops the top page.
    bool navigationBarShouldPopItem(PWNavigationBar& bar, PWNavigationItem& item) override;

private:
    FNRect pageFrame();
    // Puts the page's view in place of the one it covers or uncovers, sliding when animated.
    void showPageAnimated(const std::shared_ptr<PWViewController>& shown, const std::shared_ptr<PWViewController>& hidden,
                          bool forward, bool animated);

    std::vector<std::shared_ptr<PWViewController>> stack_;
    std::shared_ptr<PWNavigationBar> bar_;
};
