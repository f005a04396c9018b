/*
 * Presents over the whole window and keeps the presenter's view visually still while the window
 * turns to another orientation. Adjusting the orientation turns the window, rotates the preserved
 * view the opposite way and stores that view with its angle and the bounds to give back. The end
 * of a presentation or dismissal, completed or not, undoes the turn from those three fields. At
 * most one view is held this way, so a new adjustment first undoes the last.
 */
#include "bulletins/HTBulletinWindowPresentationController.h"

#include "toolkit/PWApplication.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <cmath>

namespace {

// The turn of the window's root view in the orientation, so that the counter-turn undoes exactly
// what the window does.
double angleOfOrientation(int orientation)
{
    const FNAffineTransform turn = PWWindowTransformForInterfaceOrientation(orientation);
    return std::atan2(turn.b, turn.a);
}

} // namespace

HTBulletinWindowPresentationController::HTBulletinWindowPresentationController(const std::shared_ptr<PWViewController>& presented,
                                                                               const std::shared_ptr<PWViewController>& presenting)
    : PWPresentationController(presented, presenting)
{
    _setContainerIgnoresDirectTouchEvents(true);
}

FNRect HTBulletinWindowPresentationController::_frameForTransitionViewInPresentationSuperview(const std::shared_ptr<PWView>& superview)
{
    return superview ? superview->bounds() : FNRect{};
}

void HTBulletinWindowPresentationController::_adjustOrientationIfNecessaryInWindowForViewControllerPreservingViewController(
    const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWViewController>& controller,
    const std::shared_ptr<PWViewController>& preserved)
{
    if (!window)
        return;
    const int current = window->interfaceOrientation();
    // Zero stands for no wish, which is also what a controller other than the presented one gets;
    // the application's active orientation then decides. Without an application it stays zero and
    // the range check below ends the call.
    int wanted = controller && controller == presentedViewController() ? controller->preferredInterfaceOrientationForPresentation() : 0;
    if (wanted == 0)
        if (auto application = PWApplication::sharedApplication())
            wanted = application->activeInterfaceOrientation();
    if (wanted < 1 || wanted > 4 || wanted == current)
        return;
    _removeCounterRotationIfNecessary();
    auto view = preserved ? preserved->viewIfLoaded() : nullptr;
    const FNRect bounds = view ? view->bounds() : FNRect{};
    window->setRotatableViewOrientationUpdateStatusBarDurationForce(wanted, false, 0, true);
    if (!view)
        return;
    // Old angle minus new: going from 0 to a quarter turn gives minus a quarter turn, which
    // cancels the window's own turn for this view.
    counterRotatedAngle_ = angleOfOrientation(current) - angleOfOrientation(wanted);
    view->setTransform(PWIntegralTransform(FNAffineTransform::rotation(counterRotatedAngle_).concatenating(view->transform())));
    // Must be read before the old bounds go back in, since these are the bounds the view returns
    // to when the transition ends.
    counterRotatedRestoreBounds_ = view->bounds();
    view->setBounds(bounds);
    counterRotatedView_ = view;
}

void HTBulletinWindowPresentationController::_removeCounterRotationIfNecessary()
{
    if (!counterRotatedView_)
        return;
    // Emptying the field before the view changes makes a nested call return at once.
    const auto view = std::move(counterRotatedView_);
    counterRotatedView_ = nullptr;
    view->setTransform(PWIntegralTransform(FNAffineTransform::rotation(-counterRotatedAngle_).concatenating(view->transform())));
    view->setBounds(counterRotatedRestoreBounds_);
    // The stage was laid out in the turned-back view; it takes the new shape now.
    const auto& container = containerView();
    if (auto superview = container->superview()) {
        container->setFrame(_frameForTransitionViewInPresentationSuperview(superview));
        if (auto presented = presentedView(); presented && presented->superview() == container)
            presented->setFrame(frameOfPresentedViewInContainerView());
    }
}

void HTBulletinWindowPresentationController::presentationTransitionDidEnd(bool completed)
{
    _removeCounterRotationIfNecessary();
    PWPresentationController::presentationTransitionDidEnd(completed);
}

void HTBulletinWindowPresentationController::dismissalTransitionDidEnd(bool completed)
{
    _removeCounterRotationIfNecessary();
    PWPresentationController::dismissalTransitionDidEnd(completed);
}
