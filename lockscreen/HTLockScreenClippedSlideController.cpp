/*
 * Slides the lock screen vertically while revealing another view in the strip it leaves at the
 * bottom. A transition puts the view into the clipping view, sets up the status bar and its
 * assertions, then gives the caller's animator two functions: a stepper that places everything for
 * a position, and a completion that cleans up or marks cleanup as due. Both hold the controller
 * weakly, so the caller must keep it alive for the length of the slide. Cleanup also runs on
 * destruction.
 */
#include "lockscreen/HTLockScreenClippedSlideController.h"

#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "statusbar/HTStatusBarChangeAssertion.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWStatusBar.h"

namespace {

constexpr unsigned kStatusBarLevel = 6;

std::shared_ptr<PWStatusBar> applicationStatusBar()
{
    auto application = PWApplication::sharedApplication();
    return application ? application->statusBar() : nullptr;
}

// Without a status bar or a style request the normal height is used.
double applicationStatusBarHeight()
{
    auto bar = applicationStatusBar();
    return bar && bar->styleRequest() && bar->styleRequest()->isDoubleHeight() ? PWStatusBar::kDoubleHeight : PWStatusBar::kHeight;
}

} // namespace

HTLockScreenClippedSlideController::HTLockScreenClippedSlideController(std::shared_ptr<HTLockScreenViewController> lockscreenVC)
    : lockscreenVC_(std::move(lockscreenVC))
{
    const auto& view = lockscreenVC_->view();
    clippingView_ = std::make_shared<PWView>(view->bounds());
    clippingView_->setClipsToBounds(true);
    view->addSubview(clippingView_);
}

HTLockScreenClippedSlideController::~HTLockScreenClippedSlideController() { _cleanup(); }

void HTLockScreenClippedSlideController::setViewToClip(const std::shared_ptr<PWView>& view)
{
    if (view == viewToClip_)
        return;
    // The replaced view leaves the hierarchy at once, while the new one is inserted only when a
    // transition starts.
    if (viewToClip_)
        viewToClip_->removeFromSuperview();
    viewToClip_ = view;
}

void HTLockScreenClippedSlideController::performTransitionWithAnimator(int transition, const Animator& animator)
{
    if (!animator)
        return;
    if (viewToClip_)
        clippingView_->addSubview(viewToClip_);
    // Runs before the initial-hide check because it may take the hide assertion itself. The check
    // then finds it held, so a slide that wants both a fake bar and a hidden real one makes a
    // single assertion.
    _setupAndAddFakeStatusBarIfNecessary();
    if (hidesHearthStatusBarInitially_ && !hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(true, kStatusBarLevel, className());
    statusBarAssertion_ = HTStatusBarChangeAssertion::assertionWithReason<HTDisableAppStatusBarAlphaChangesAssertion>(className());
    animator(_stepperForTransition(transition), _completionForTransition(transition));
}

void HTLockScreenClippedSlideController::performTransitionDurationDelayCompletion(int transition, double duration,
                                                                                  double delay,
                                                                                  std::function<void()> completion)
{
    // The end position mirrors the stepper's start: on a height of 800, transition 0 runs from 0
    // to -800 and any other from -800 to 0.
    const double end = transition == 0 ? -lockscreenVC_->view()->bounds().size.height : 0;
    performTransitionWithAnimator(transition, [duration, delay, end, completion](const Stepper& stepper,
                                                                                  const std::function<void()>& done) {
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, delay, 0, [&stepper, end] { stepper(end); },
            [done, completion](bool) {
                // The controller's own completion goes first, so unless cleanup is manual the
                // views and assertions are gone when the caller's completion runs. If the
                // controller has died, done does nothing, but the caller is still told.
                if (done)
                    done();
                if (completion)
                    completion();
            });
    });
}

void HTLockScreenClippedSlideController::cleanupIfNecessary()
{
    // In manual mode this cleans up even if the slide hasn't finished. Calling it again is
    // harmless, as each step of _cleanup() checks what is still there.
    if (cleanupManually_ || needsCleanup_)
        _cleanup();
}

HTLockScreenClippedSlideController::Stepper HTLockScreenClippedSlideController::_stepperForTransition(int transition)
{
    const FNRect bounds = lockscreenVC_->view()->bounds();
    const double start = transition != 0 ? -bounds.size.height : 0;
    std::weak_ptr<HTLockScreenClippedSlideController> weak =
        std::static_pointer_cast<HTLockScreenClippedSlideController>(shared_from_this());
    return [weak, bounds, start](double position) {
        auto self = weak.lock();
        if (!self)
            return;
        // The start position is set without animation first, so an animation around the stepper
        // runs from there and not from wherever the views happened to be.
        PWView::performWithoutAnimation([&] { self->placeAt(start, bounds); });
        self->placeAt(position, bounds);
    };
}

void HTLockScreenClippedSlideController::placeAt(double position, const FNRect& bounds)
{
    if (shouldSlideLockScreenView_)
        if (auto lockScreen = lockscreenVC_->lockScreenView())
            lockScreen->slideForegroundVerticallyBy(position);
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    // The two frames cancel out. With a height of 800, an origin of 0 and a position of -200, the
    // clipping view sits at y = 600 and is 200 high; the view inside it is at 200 - 800 = -600,
    // which puts its top at 0 on screen. At position 0 the strip has no height.
    clippingView_->setFrame(FNRect::make(bounds.origin.x, bounds.origin.y + h + position, w, -position));
    if (viewToClip_)
        viewToClip_->setFrame(FNRect::make(bounds.origin.x, -position - h, w, h));
}

std::function<void()> HTLockScreenClippedSlideController::_completionForTransition(int)
{
    std::weak_ptr<HTLockScreenClippedSlideController> weak =
        std::static_pointer_cast<HTLockScreenClippedSlideController>(shared_from_this());
    return [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // In manual mode the views and assertions stay in place after the slide until
        // cleanupIfNecessary() is called or the controller is destroyed.
        if (self->cleanupManually_)
            self->needsCleanup_ = true;
        else
            self->_cleanup();
    };
}

void HTLockScreenClippedSlideController::_setupAndAddFakeStatusBarIfNecessary()
{
    if (!wantsFakeStatusBar_)
        return;
    auto lockScreen = lockscreenVC_->lockScreenView();
    const FNRect frame = FNRect::make(0, 0, lockscreenVC_->view()->bounds().size.width, applicationStatusBarHeight());
    // The bar and its container are built once and reused; the style request is copied from the
    // real bar only at that time.
    if (!fakeStatusBar_) {
        fakeStatusBar_ = std::make_shared<HTFakeStatusBarView>(frame);
        if (auto bar = applicationStatusBar())
            fakeStatusBar_->setStyleRequest(bar->styleRequest());
        fakeStatusBar_->layer()->setEdgeAntialiasingMask(0);
        statusBarContainer_ = std::make_shared<PWView>(frame);
        statusBarContainer_->setAlpha(1);
        statusBarContainer_->addSubview(fakeStatusBar_);
    }
    if (!hideStatusBarAssertion_)
        hideStatusBarAssertion_ = std::make_shared<HTAppStatusBarSettingsAssertion>(
            true, kStatusBarLevel, FNFormat("%@: showing fake status bar", className()));
    // Placed in the foreground view so that it moves with the sliding content, and in front so
    // that nothing there covers it.
    if (lockScreen) {
        lockScreen->foregroundView()->addSubview(statusBarContainer_);
        lockScreen->foregroundView()->bringSubviewToFront(statusBarContainer_);
    }
}

// Invalidates both status bar assertions and takes the views out of the hierarchy. Released
// assertions are set to null, which lets this run again from cleanupIfNecessary() or the
// destructor without invalidating them twice.
void HTLockScreenClippedSlideController::_cleanup()
{
    needsCleanup_ = false;
    if (statusBarAssertion_) {
        statusBarAssertion_->invalidate();
        statusBarAssertion_ = nullptr;
    }
    if (statusBarContainer_ && statusBarContainer_->superview())
        statusBarContainer_->removeFromSuperview();
    if (hideStatusBarAssertion_) {
        hideStatusBarAssertion_->invalidate();
        hideStatusBarAssertion_ = nullptr;
    }
    if (clippingView_ && clippingView_->superview())
        clippingView_->removeFromSuperview();
    if (viewToClip_ && viewToClip_->superview())
        viewToClip_->removeFromSuperview();
}
