#pragma once

#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <memory>

class HTBulletinWindowController;

// The bulletin window's root view: it passes touches on itself through, keeping only those on
// the content its clients put in it.
class HTBulletinRootView : public PWView {
public:
    using PWView::PWView;

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
};

// The bulletin window's root view controller; clients add theirs as children or present from it.
class HTBulletinRootViewController : public PWViewController {
public:
    explicit HTBulletinRootViewController(const std::shared_ptr<HTBulletinWindowController>& windowController);

    bool wantsFullScreenLayout() const override { return true; }
    std::shared_ptr<HTBulletinWindowController> windowController() const { return windowController_.lock(); }

    // PWViewController
    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }

private:
    std::weak_ptr<HTBulletinWindowController> windowController_;
};
