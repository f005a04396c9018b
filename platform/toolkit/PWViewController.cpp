/*
 * Loads a controller's view on first use, keeps the tree of child controllers and walks appearance
 * through its four states. Moving into or out of a window, or a direct begin and end pair, drives
 * those states, and the change is passed on to children whose views lie inside this one's. The
 * controller must be owned by a shared pointer before its view is set or its tree changes, since
 * those steps use shared_from_this.
 */
#include "toolkit/PWViewController.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWNavigationItem.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

PWViewController::~PWViewController() = default;

// loadView must call setView before it asks for view(), or it would call itself endlessly. By
// viewDidLoad the view is stored, so using view() there is fine.
std::shared_ptr<PWView> PWViewController::view()
{
    if (!view_) {
        loadView();
        FN_ASSERT(view_ != nullptr, "%@ did not make a view in loadView", this);
        viewDidLoad();
    }
    return view_;
}

void PWViewController::setView(const std::shared_ptr<PWView>& view)
{
    // Only a view that still points here is released; one already taken over by another controller
    // keeps its new delegate.
    if (view_ && view_->_viewDelegate().get() == this)
        view_->_setViewDelegate(nullptr);
    view_ = view;
    if (view_)
        view_->_setViewDelegate(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void PWViewController::setTitle(const std::string& title)
{
    title_ = title;
    // An item not made yet needs nothing, as it will start from title_.
    if (navigationItem_)
        navigationItem_->setTitle(title);
}

const std::shared_ptr<PWNavigationItem>& PWViewController::navigationItem()
{
    if (!navigationItem_)
        navigationItem_ = std::make_shared<PWNavigationItem>(title_);
    return navigationItem_;
}

void PWViewController::loadView()
{
    setView(std::make_shared<PWView>());
}

// Follows presented controllers first, then the chosen child, until neither leads further. A
// popover that does not capture the status bar is passed over, so its presenter's side decides.
std::shared_ptr<PWViewController> PWViewController::_effectiveStatusBarViewController()
{
    if (presented_ && (presented_->modalPresentationStyle() == PWModalPresentationFullScreen ||
                       presented_->modalPresentationCapturesStatusBarAppearance()))
        return presented_->_effectiveStatusBarViewController();
    // A controller naming itself would otherwise recurse without end.
    if (auto child = childViewControllerForStatusBarHidden(); child && child.get() != this)
        return child->_effectiveStatusBarViewController();
    return std::static_pointer_cast<PWViewController>(shared_from_this());
}

void PWViewController::setNeedsStatusBarAppearanceUpdate()
{
    PWWindow::_statusBarAppearanceMayHaveChanged();
}

// Repeating the current direction does nothing. Turning round midway is allowed: from Appearing, a
// call with false goes to Disappearing, and viewDidAppear is never sent for that showing.
void PWViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    const bool showing = appearanceState_ == PWAppearanceState::Appearing || appearanceState_ == PWAppearanceState::Appeared;
    if (isAppearing == showing)
        return;
    // Kept for endAppearanceTransition, which takes no flag of its own.
    appearanceAnimated_ = animated;
    if (isAppearing) {
        // Loads the view, so viewDidLoad comes before viewWillAppear.
        view();
        appearanceState_ = PWAppearanceState::Appearing;
        viewWillAppear(animated);
    } else {
        appearanceState_ = PWAppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    forwardAppearance(true, isAppearing, animated);
}

// Without a begun transition neither branch applies, so a stray end is harmless.
void PWViewController::endAppearanceTransition()
{
    if (appearanceState_ == PWAppearanceState::Appearing) {
        appearanceState_ = PWAppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
        forwardAppearance(false, true, appearanceAnimated_);
    } else if (appearanceState_ == PWAppearanceState::Disappearing) {
        appearanceState_ = PWAppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
        forwardAppearance(false, false, appearanceAnimated_);
    }
}

void PWViewController::forwardAppearance(bool begin, bool isAppearing, bool animated)
{
    if (!shouldAutomaticallyForwardAppearanceMethods() || !view_)
        return;
    // Walks a copy, since the callbacks may add or remove children.
    for (const auto& child : std::vector(children_)) {
        const auto& childView = child->viewIfLoaded();
        // A child whose view is not loaded or sits elsewhere is not on show here; viewIfLoaded
        // avoids loading it just to find out.
        if (!childView || !childView->isDescendantOfView(view_.get()))
            continue;
        if (begin)
            child->beginAppearanceTransition(isAppearing, animated);
        else
            child->endAppearanceTransition();
    }
}

void PWViewController::_viewDidMoveToWindow(const std::shared_ptr<PWWindow>& window)
{
    auto parent = parentViewController();
    // Such a parent sends the appearance calls itself; acting here as well would interfere with
    // its timing.
    if (parent && !parent->shouldAutomaticallyForwardAppearanceMethods())
        return;
    if (!window) {
        if (appearanceState_ == PWAppearanceState::Appearing || appearanceState_ == PWAppearanceState::Appeared) {
            beginAppearanceTransition(false, false);
            endAppearanceTransition();
        }
        return;
    }
    if (appearanceState_ != PWAppearanceState::Disappeared && appearanceState_ != PWAppearanceState::Disappearing)
        return;
    // A root takes its state from the window: in a hidden one it counts as Disappeared, so nothing
    // begins. Under a parent that is Appeared, both begin and end run now.
    const PWAppearanceState container =
        parent ? parent->appearanceState_
               : (window->isHidden() ? PWAppearanceState::Disappeared : PWAppearanceState::Appeared);
    if (container == PWAppearanceState::Appearing || container == PWAppearanceState::Appeared)
        beginAppearanceTransition(true, false);
    // While the parent is still appearing, its end ends this one too.
    if (container == PWAppearanceState::Appeared)
        endAppearanceTransition();
}

void PWViewController::addChildViewController(const std::shared_ptr<PWViewController>& child)
{
    FN_PARAMETER_ASSERT(child != nullptr);
    FN_ASSERT(child.get() != this, "a view controller cannot be its own child: %@", this);
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    if (child->parentViewController() == self)
        return;
    // A child has one parent at a time, so adding it elsewhere moves it.
    if (child->parentViewController())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(self);
    children_.push_back(child);
    child->parent_ = self;
}

void PWViewController::removeFromParentViewController()
{
    auto parent = parentViewController();
    if (!parent)
        return;
    // Holds the controller while the parent lets go of what may be the last other reference;
    // didMoveToParentViewController still has to run on it.
    auto self = std::static_pointer_cast<PWViewController>(shared_from_this());
    std::erase(parent->children_, self);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    // The size goes down unchanged, whatever part of the parent a child fills.
    for (const auto& child : std::vector(children_))
        child->viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}
