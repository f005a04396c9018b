/*
 * Acts as the root controller of an alert window, holding its alerts as children and choosing
 * which one is active. Adding an alert either lays it over the active one, which stays a child, or
 * takes the active one out, as the active alert itself decides. The child list, the view hierarchy
 * and the active alert are changed together, and appearance calls are sent by hand because
 * automatic forwarding is off. Rotation questions go to the active alert first, then to a weakly
 * held delegate, then to a fixed answer.
 */
#include "alerts/HTAlertWindowViewController.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertView.h"
#include "alerts/HTAlertWindow.h"
#include "foundation/FNAssert.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

HTAlertWindowViewController::HTAlertWindowViewController(std::shared_ptr<PWScreen> screen) : screen_(std::move(screen))
{
    if (!screen_)
        FNRaiseInternalInconsistency("screen must be valid");
}

// The view starts at the screen's bounds, which is why the constructor refuses a null screen.
void HTAlertWindowViewController::loadView()
{
    auto view = std::make_shared<PWView>();
    view->setFrame(screen_->bounds());
    setView(view);
}

bool HTAlertWindowViewController::isChild(const std::shared_ptr<HTAlert>& alert) const
{
    const auto& children = childViewControllers();
    return std::find(children.begin(), children.end(), alert) != children.end();
}

// Does nothing for an alert that is already a child, so a stacked alert made active again is not
// inserted twice. For a new one the order matters: child first, then its view sized and added, and
// only then the notice that the move is complete.
void HTAlertWindowViewController::adopt(const std::shared_ptr<HTAlert>& alert)
{
    if (isChild(alert))
        return;
    addChildViewController(alert);
    alert->view()->setFrame(view()->bounds());
    view()->addSubview(alert->view());
    alert->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
}

void HTAlertWindowViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // The block holds the controller weakly, so a pending turn does not keep it alive; if it is
    // gone by then, the block does nothing.
    std::weak_ptr<HTAlertWindowViewController> weak = std::static_pointer_cast<HTAlertWindowViewController>(shared_from_this());
    // Alongside the turn, once the window has its new orientation.
    coordinator->animateAlongsideTransitionCompletion(
        [weak, size](const std::shared_ptr<PWViewControllerTransitionCoordinator>&) {
            auto self = weak.lock();
            if (!self)
                return;
            auto window = self->isViewLoaded() ? self->viewIfLoaded()->window() : nullptr;
            // Without a loaded view or a window the layout falls back to orientation 1.
            const int orientation = window ? window->interfaceOrientation() : 1;
            const FNRect bounds{{}, size};
            for (const auto& alert : self->childAlerts_) {
                if (!alert->isViewLoaded())
                    continue;
                alert->viewIfLoaded()->setFrame(bounds);
                // The display can be the alert's own view, which was just sized, or a separate
                // one. A separate display is resized only when it sits directly in the alert's
                // view; the orientation layout runs in either case.
                if (const auto& display = alert->display()) {
                    if (display != alert->viewIfLoaded() && display->superview() == alert->viewIfLoaded())
                        display->setFrame(bounds);
                    display->layoutForInterfaceOrientation(orientation);
                }
            }
        },
        nullptr);
}

void HTAlertWindowViewController::addAlertController(const std::shared_ptr<HTAlert>& alert)
{
    if (!alert || alert == activeAlert_)
        return;
    // A copy, not a reference: it keeps the outgoing alert alive while it is taken out, and still
    // names it after the active alert changes.
    auto previous = activeAlert_;
    alert->_setTargetScreen(screen_);
    // Called for its effect alone: the view is loaded before any appearance call reaches the
    // alert.
    alert->view();
    // With no active alert there is nothing to replace, so the first alert takes the stacking path
    // and the replacing branch can rely on a previous alert.
    const bool stacking = !previous || previous->allowsStackingOfAlert(alert);
    if (previous)
        previous->beginAppearanceTransition(false, false);
    alert->beginAppearanceTransition(true, false);
    if (stacking) {
        adopt(alert);
        // The closing calls go through an overridable method, so a subclass can run them later.
        // The block therefore captures both alerts by value, and each begun transition is closed
        // only when it runs.
        performEndAppearanceToControllerWithTransitionBlock(alert, [previous, alert] {
            if (previous)
                previous->endAppearanceTransition();
            alert->endAppearanceTransition();
        });
    } else {
        // Replacing takes the old alert out completely before the new one is adopted, then ends
        // both transitions at once, without the overridable hook.
        previous->willMoveToParentViewController(nullptr);
        if (previous->isViewLoaded())
            previous->view()->removeFromSuperview();
        previous->removeFromParentViewController();
        adopt(alert);
        previous->endAppearanceTransition();
        alert->endAppearanceTransition();
        std::erase(childAlerts_, previous);
    }
    // An alert that was stacked before keeps its old place in the list, so the order is that of
    // first adding, not of latest activation.
    if (std::find(childAlerts_.begin(), childAlerts_.end(), alert) == childAlerts_.end())
        childAlerts_.push_back(alert);
    activeAlert_ = alert;
}

// Removing the active alert leaves no active one, even when others remain stacked: none is
// promoted here, and rotation questions go to the delegate until another alert is added.
void HTAlertWindowViewController::removeAlertController(const std::shared_ptr<HTAlert>& alert)
{
    if (!alert)
        return;
    alert->beginAppearanceTransition(false, false);
    alert->willMoveToParentViewController(nullptr);
    if (alert->isViewLoaded())
        alert->view()->removeFromSuperview();
    alert->removeFromParentViewController();
    alert->endAppearanceTransition();
    std::erase(childAlerts_, alert);
    if (alert == activeAlert_)
        activeAlert_ = nullptr;
}

void HTAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(const std::shared_ptr<HTAlert>&,
                                                                                      const std::function<void()>& block)
{
    block();
}

void HTAlertWindowViewController::addViewToBeObscuredByAlert(const std::shared_ptr<PWView>& view, const std::shared_ptr<HTAlert>& alert)
{
    // Below the alert, above the alerts stacked under it.
    if (alert && alert->isViewLoaded() && alert->viewIfLoaded()->superview() == this->view())
        this->view()->insertSubviewBelowSubview(view, alert->viewIfLoaded());
    else
        this->view()->insertSubviewAtIndex(view, 0);
}

// The active alert is not counted. Three children with one active give 2; the same three with none
// active give 3.
std::size_t HTAlertWindowViewController::stackedAlertCount() const
{
    const std::size_t children = childViewControllers().size();
    return activeAlert_ && children > 0 ? children - 1 : children;
}

std::vector<std::shared_ptr<HTAlert>> HTAlertWindowViewController::stackedAlertsIncludingActiveAlert(bool includeActive) const
{
    std::vector<std::shared_ptr<HTAlert>> alerts;
    for (const auto& alert : childAlerts_)
        if (includeActive || alert != activeAlert_)
            alerts.push_back(alert);
    return alerts;
}

// Answers null for the active alert, since only a child lying under it counts as stacked.
std::shared_ptr<PWView> HTAlertWindowViewController::stackedViewForAlert(const std::shared_ptr<HTAlert>& alert) const
{
    if (!alert || alert == activeAlert_ || !isChild(alert))
        return nullptr;
    return alert->display();
}

bool HTAlertWindowViewController::alertWindowCanAnimateInAlert(const HTAlertWindow&, const HTAlert&) const
{
    return true;
}

void HTAlertWindowViewController::noteAlertWindowDidDisplayAlert(HTAlertWindow& window, const std::shared_ptr<HTAlert>&)
{
    window.makeKeyAndVisible();
}

// With neither an active alert nor a living delegate, the window does not rotate.
bool HTAlertWindowViewController::shouldAutorotate() const
{
    if (activeAlert_)
        return activeAlert_->shouldAutorotate();
    auto delegate = delegate_.lock();
    return delegate && delegate->defaultShouldAutorotateForAlertWindowViewController(*this);
}

PWInterfaceOrientationMask HTAlertWindowViewController::supportedInterfaceOrientations() const
{
    if (activeAlert_)
        return activeAlert_->supportedInterfaceOrientations();
    auto delegate = delegate_.lock();
    return delegate ? delegate->defaultSupportedInterfaceOrientationsForAlertWindowViewController(*this)
                    : PWInterfaceOrientationMaskPortrait;
}

int HTAlertWindowViewController::preferredInterfaceOrientationForPresentation() const
{
    if (activeAlert_)
        return activeAlert_->preferredInterfaceOrientationForPresentation();
    auto delegate = delegate_.lock();
    return delegate ? delegate->defaultInterfaceOrientationForPresentationOfAlertWindowViewController(*this) : 0;
}
