/*
 * Slides two pictures side by side inside a container that it adds to the parent view. The owner
 * sets the pictures, direction and spacing first, because starting the animation lays them out and
 * then moves the content by one picture width plus the spacing. Unstepped, the factory's
 * completion ends the swap; stepped, only the stepper's forward or backward finish does. Both ways
 * meet in one method that reports once and cleans up unless the swap succeeded.
 */
#include "animations/HTDosidoAnimator.h"

#include "animations/HTAnimationStepper.h"
#include "animations/HTZOrderAnimatableView.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include <cmath>
#include <numbers>

std::string HTStringFromDosidoDirection(std::uint32_t direction)
{
    switch (direction) {
    case HTDosidoDirectionRight:
        return "right";
    case HTDosidoDirectionLeft:
        return "left";
    default:
        return "";
    }
}

HTDosidoAnimator::HTDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation)
    : parentView_(std::move(parentView)), fromOrientation_(fromOrientation)
{
    transformContainer_ = std::make_shared<PWView>(FNRect{});
    transformedContent_ = std::make_shared<HTZOrderAnimatableView>(FNRect{});
    transformContainer_->addSubview(transformedContent_);
    if (parentView_) {
        parentView_->addSubview(transformContainer_);
        transformContainer_->setFrame(parentView_->frame());
    }
}

HTDosidoAnimator::~HTDosidoAnimator()
{
    // During destruction this virtual call reaches this class's own version, not a subclass's
    // override, so a subclass must release what it added itself.
    _cleanupDosido();
}

void HTDosidoAnimator::animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion)
{
    FN_ASSERT(!cleanedUp_, "already cleaned up");
    completion_ = std::move(completion);
    // Stepping is set up before the slide starts below. It covers the parent view and, if there is
    // one, the wallpaper's window, and falls back to a 0.5 second duration when the factory brings
    // no settings.
    if (stepped_) {
        FN_ASSERT(!stepper_, "stepper must be nil");
        std::shared_ptr<const GWAnimationSettings> settings = factory ? factory->settings() : nullptr;
        if (!settings)
            settings = GWAnimationSettings::settingsWithDuration(defaultDuration());
        stepper_ = std::make_shared<HTAnimationStepper>(settings);
        stepper_->startSteppingAnimationsInView(parentView_);
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
            if (auto window = wallpaper->_window())
                stepper_->startSteppingAnimationsInView(window);
    }
    _prepareDosido();
    // Needs the animator to be owned by a shared_ptr. The weak reference means a running animation
    // does not keep it alive: once released, it reports nothing more.
    std::weak_ptr<HTDosidoAnimator> weakSelf = std::static_pointer_cast<HTDosidoAnimator>(shared_from_this());
    _animateDosidoWithFactoryCompletion(factory, [weakSelf](bool finished) {
        auto self = weakSelf.lock();
        // A stepped animator reports only from its stepping finish.
        if (self && !self->stepped_)
            self->_noteAnimationCompleted(finished);
    });
}

void HTDosidoAnimator::_noteAnimationCompleted(bool finished)
{
    if (animationCompleted_)
        return;
    animationCompleted_ = true;
    bool ranSuccessfully = false;
    // Emptying the member before the call keeps the callback from being run again. The callback
    // may cancel the animator, as a second cleanup does nothing. Without a callback nobody takes
    // over the views, so even a finished swap is cleaned up.
    if (auto completion = std::exchange(completion_, nullptr)) {
        completion(finished);
        ranSuccessfully = finished;
    }
    // A successful animator leaves its views in place for its owner, who cancels it later.
    if (!ranSuccessfully)
        _cleanupDosido();
}

float HTDosidoAnimator::stepPercentage() const
{
    return stepper_ ? stepper_->stepPercentage() : 0.0f;
}

void HTDosidoAnimator::setStepPercentage(float percentage)
{
    // Has no effect before a stepped start or after cleanup, as there is no stepper then.
    if (stepper_)
        stepper_->setStepPercentage(percentage);
}

void HTDosidoAnimator::finishSteppingForwardToEnd()
{
    if (!stepper_)
        return;
    std::weak_ptr<HTDosidoAnimator> weakSelf = std::static_pointer_cast<HTDosidoAnimator>(shared_from_this());
    stepper_->finishSteppingForwardToEndWithCompletion([weakSelf](bool finished) {
        // An interrupted finish is ignored, which leaves the swap open for another finish or a
        // cancel.
        if (auto self = weakSelf.lock(); self && finished)
            self->_noteAnimationCompleted(true);
    });
}

void HTDosidoAnimator::finishSteppingBackwardToStart()
{
    if (!stepper_)
        return;
    std::weak_ptr<HTDosidoAnimator> weakSelf = std::static_pointer_cast<HTDosidoAnimator>(shared_from_this());
    stepper_->finishSteppingBackwardToStartWithCompletion([weakSelf](bool finished) {
        // Wound back: the swap did not happen.
        if (auto self = weakSelf.lock(); self && finished)
            self->_noteAnimationCompleted(false);
    });
}

void HTDosidoAnimator::_cleanupDosido()
{
    if (cleanedUp_)
        return;
    cleanedUp_ = true;
    // Cancelling is silent: the completion is dropped, not called. If the slide's own completion
    // arrives later it finds no callback, and its cleanup returns at the check above.
    completion_ = nullptr;
    if (stepper_) {
        stepper_->invalidate();
        stepper_ = nullptr;
    }
    transformContainer_->removeFromSuperview();
}

void HTDosidoAnimator::_prepareDosido()
{
    const auto& content = transformedContent_;
    for (const auto& view : {fromView_, toView_})
        if (view) {
            view->setHidden(false);
            content->addSubview(view);
        }
    // The constructor gave the container the parent's frame; here it keeps that size but moves to
    // the parent's origin.
    const FNRect frame = transformContainer_->frame();
    transformContainer_->setBounds(FNRect::make(0, 0, frame.size.width, frame.size.height));
    transformContainer_->setFrame(FNRect::make(0, 0, frame.size.width, frame.size.height));
    FNRect contentFrame = content->frame();
    const double w = toView_ ? toView_->frame().size.width : 0;
    const double h = w + spacingBetweenViews_;
    auto place = [](const std::shared_ptr<PWView>& view, double x) {
        if (!view)
            return;
        FNRect moved = view->frame();
        moved.origin = FNPoint{x, 0};
        view->setFrame(moved);
    };
    // Either way the outgoing picture starts in view. With pictures 320 wide and a spacing of 20,
    // moving right puts the incoming one at 0 and the outgoing one at 340, and shifts the content
    // to -340. Moving left puts them at 340 and 0 with the content unshifted.
    if (direction_ == HTDosidoDirectionRight) {
        place(fromView_, h);
        place(toView_, 0);
        contentFrame.origin.x -= h;
    } else if (direction_ == HTDosidoDirectionLeft) {
        place(fromView_, 0);
        place(toView_, h);
    }
    contentFrame.size.width = spacingBetweenViews_ + w + (fromView_ ? fromView_->frame().size.width : 0);
    content->setFrame(contentFrame);
}

void HTDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion)
{
    const double w = toView_ ? toView_->frame().size.width : 0;
    // Must match the offset used in _prepareDosido(): in the same example the content travels 340
    // to the right or -340 to the left, which brings the incoming picture to 0.
    const double d = direction_ == HTDosidoDirectionLeft ? -(w + spacingBetweenViews_) : (w + spacingBetweenViews_);
    auto content = transformedContent_;
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory, [content, d] { content->setTransform(FNAffineTransform::translation(d, 0)); }, std::move(completion));
}

void HTDosidoAnimator::_rotateViewForOrientation(const std::shared_ptr<PWView>& view, int orientation, bool inverted)
{
    if (!view)
        return;
    // Orientations other than 2, 3 and 4 keep angle 0. Inverting swaps the quarter turns of 3 and
    // 4 but leaves 2 alone, since a half turn looks the same both ways. The result replaces any
    // transform the view had.
    double angle = 0;
    if (orientation == 2)
        angle = std::numbers::pi;
    else if (orientation == 3)
        angle = inverted ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    else if (orientation == 4)
        angle = inverted ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    view->setTransform(FNAffineTransform::rotation(angle));
}
