#include "toolkit/PWNavigationController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWView.h"

#include <algorithm>

std::shared_ptr<PWNavigationController> PWNavigationController::initWithRootViewController(const std::shared_ptr<PWViewController>& root)
{
    FN_PARAMETER_ASSERT(root != nullptr);
    auto controller = std::make_shared<PWNavigationController>();
    controller->stack_.push_back(root);
    controller->addChildViewController(root);
    return controller;
}

void PWNavigationController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    bar_ = std::make_shared<PWNavigationBar>(FNRect{});
    bar_->setTranslucent(false);
    bar_->setDelegate(std::static_pointer_cast<PWNavigationController>(shared_from_this()));
    std::vector<std::shared_ptr<PWNavigationItem>> items;
    for (const auto& page : stack_)
        items.push_back(page->navigationItem());
    bar_->setItemsAnimated(std::move(items), false);
    view()->addSubview(topViewController()->view());
    view()->addSubview(bar_);
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    for (const auto& page : stack_)
        page->didMoveToParentViewController(self);
}

FNRect PWNavigationController::pageFrame()
{
    const FNRect bounds = view()->bounds();
    const double barHeight = std::min(PWNavigationBar::kDefaultHeight, bounds.size.height);
    return FNRect::make(bounds.origin.x, bounds.origin.y + barHeight, bounds.size.width, bounds.size.height - barHeight);
}

void PWNavigationController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    const double barHeight = std::min(PWNavigationBar::kDefaultHeight, bounds.size.height);
    bar_->setFrame(FNRect::make(bounds.origin.x, bounds.origin.y, bounds.size.width, barHeight));
    topViewController()->view()->setFrame(pageFrame());
    PWViewController::viewDidLayoutSubviews();
}

void PWNavigationController::showPageAnimated(const std::shared_ptr<PWViewController>& shown,
                                              const std::shared_ptr<PWViewController>& hidden, bool forward, bool animated)
{
    const FNRect frame = pageFrame();
    auto shownView = shown->view();
    auto hiddenView = hidden->viewIfLoaded();
    shownView->setFrame(frame);
    if (forward || !hiddenView)
        view()->insertSubviewBelowSubview(shownView, bar_);
    else
        view()->insertSubviewBelowSubview(shownView, hiddenView);
    if (!animated || !hiddenView) {
        if (hiddenView)
            hiddenView->removeFromSuperview();
        return;
    }
    // The new page comes from the trailing edge; a popped one leaves toward it.
    const double width = frame.size.width;
    if (forward)
        shownView->setFrame(FNRect::make(frame.origin.x + width, frame.origin.y, width, frame.size.height));
    PWView::animateWithDurationAnimationsCompletion(
        kTransitionDuration,
        [shownView, hiddenView, frame, width, forward] {
            shownView->setFrame(frame);
            hiddenView->setFrame(forward ? FNRect::make(frame.origin.x - width / 3, frame.origin.y, width, frame.size.height)
                                         : FNRect::make(frame.origin.x + width, frame.origin.y, width, frame.size.height));
        },
        [hiddenView, weakHidden = std::weak_ptr<PWViewController>(hidden),
         weakSelf = std::weak_ptr<PWViewController>(std::static_pointer_cast<PWViewController>(shared_from_this()))](bool) {
            // Pushed back on meanwhile: its view stays.
            auto self = weakSelf.lock();
            auto page = weakHidden.lock();
            if (!self || !page || !self->isViewLoaded() || page->viewIfLoaded() != hiddenView)
                return;
            auto* navigation = static_cast<PWNavigationController*>(self.get());
            if (navigation->topViewController() != page)
                hiddenView->removeFromSuperview();
        });
}

void PWNavigationController::pushViewControllerAnimated(const std::shared_ptr<PWViewController>& controller, bool animated)
{
    FN_PARAMETER_ASSERT(controller != nullptr);
    if (std::find(stack_.begin(), stack_.end(), controller) != stack_.end() || controller->parentViewController()) {
        FNLog("Pushing a page that is already shown (%@) is not supported", controller->description());
        return;
    }
    auto covered = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    if (!isViewLoaded())
        return;
    bar_->pushNavigationItemAnimated(controller->navigationItem(), animated);
    showPageAnimated(controller, covered, true, animated);
    controller->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

std::shared_ptr<PWViewController> PWNavigationController::popViewControllerAnimated(bool animated)
{
    if (stack_.size() < 2)
        return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    popped->willMoveToParentViewController(nullptr);
    if (isViewLoaded()) {
        bar_->popNavigationItemAnimated(animated);
        showPageAnimated(topViewController(), popped, false, animated);
    }
    popped->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<PWViewController>> PWNavigationController::popToRootViewControllerAnimated(bool animated)
{
    std::vector<std::shared_ptr<PWViewController>> popped;
    // Only a single page slides out; more go at once.
    const bool slides = animated && stack_.size() == 2;
    while (stack_.size() > 1)
        popped.push_back(popViewControllerAnimated(slides));
    return popped;
}

bool PWNavigationController::navigationBarShouldPopItem(PWNavigationBar&, PWNavigationItem& item)
{
    if (stack_.size() < 2 || stack_.back()->navigationItem().get() != &item)
        return false;
    popViewControllerAnimated(true);
    return true;
}
