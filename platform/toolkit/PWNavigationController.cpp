#include "toolkit/PWNavigationController.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWView.h"

#include <algorithm>

std::shared_ptr<PWNavigationController> PWNavigationController::initWithRootViewController(
    const std::shared_ptr<PWViewController>& root, const std::string& title)
{
    FN_PARAMETER_ASSERT(root != nullptr);
    auto controller = std::make_shared<PWNavigationController>();
    controller->root_ = root;
    controller->item_ = std::make_shared<PWNavigationItem>(title);
    controller->addChildViewController(root);
    return controller;
}

void PWNavigationController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    bar_ = std::make_shared<PWNavigationBar>(FNRect{});
    bar_->setTranslucent(false);
    bar_->pushNavigationItem(item_);
    view()->addSubview(root_->view());
    view()->addSubview(bar_);
    root_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void PWNavigationController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    const double barHeight = std::min(PWNavigationBar::kDefaultHeight, bounds.size.height);
    bar_->setFrame(FNRect::make(bounds.origin.x, bounds.origin.y, bounds.size.width, barHeight));
    root_->view()->setFrame(
        FNRect::make(bounds.origin.x, bounds.origin.y + barHeight, bounds.size.width, bounds.size.height - barHeight));
    PWViewController::viewDidLayoutSubviews();
}
