/*
 * Handles the lock screen view's sliding and its gestures: the bounce, the scroll view's pan and
 * the live wallpaper's recognizer. The view stands in the middle of a chain. Towards its own
 * delegate it registers as one coordinated presenter that reports all these gestures; towards the
 * bounce animator it acts as the presenting delegate and passes questions on to the real one.
 * Bounce and transition both move the content through _scrollBy and return it to 0 at the end.
 * Most steps allow for the animator not existing yet.
 */
#include "lockscreen/HTLockScreenView.h"

#include "animations/PWView+HTAnimations.h"
#include "lockscreen/HTLockScreenBounceAnimator.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWPanGestureRecognizer.h"

// The distance is measured from the resting place and not added to the last one: 10 followed by 15
// leaves the foreground at 15.
void HTLockScreenView::slideForegroundVerticallyBy(double distance)
{
    foregroundTranslationY_ = distance;
    foregroundView_->setTransform(FNAffineTransform::translation(0, distance));
}

void HTLockScreenView::abortAnimatedForegroundSlide()
{
    // Read before the animation is removed: this is where the foreground is on screen at that
    // moment. Setting it as the real transform keeps the view there instead of letting it jump to
    // the animation's end.
    const FNAffineTransform shown = foregroundView_->presentationTransform();
    ht_removeAnimationsForKeysUpdate(foregroundView_, {"transform"}, [this, shown](const std::vector<std::string>&) {
        foregroundView_->setTransform(shown);
    });
}

// MARK: - Bounce

void HTLockScreenView::_addBounceAnimator()
{
    bounceAnimator_ = HTLockScreenBounceAnimator::withView(foregroundLockView_);
    bounceAnimator_->setSettings(
        HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->horizontalBounceSettings());
    auto self = std::static_pointer_cast<HTLockScreenView>(shared_from_this());
    bounceAnimator_->setPresentingDelegate(self);
    if (auto delegate = delegate_.lock()) {
        // Removed before it is added, so that a view already registered is not registered twice.
        // By now gestures() includes the animator's recognizers.
        delegate->removeCoordinatedPresentingController(self);
        delegate->addCoordinatedPresentingController(self);
    }
    // The view holds the animator and the animator holds these blocks, so a strong capture would
    // keep both alive for good.
    std::weak_ptr<HTLockScreenView> weak = self;
    bounceAnimator_->setShouldBeginBlock([weak](const std::shared_ptr<PWGestureRecognizer>& gesture) {
        auto view = weak.lock();
        return view && view->presentingControllerGestureRecognizerShouldBegin(nullptr, gesture);
    });
    // The sign follows the reading direction: a translation of 10 scrolls by -10 left to right and
    // by 10 right to left.
    bounceAnimator_->setTranslateBlock([weak](float translation) {
        if (auto view = weak.lock())
            view->_scrollBy(isRightToLeft() ? translation : -translation);
    });
    // Completion and cancellation end alike: the content returns to 0 and the presenting delegate
    // hears that the presentation is over, so it is not left waiting after a cancelled bounce.
    const auto settle = [weak] {
        if (auto view = weak.lock()) {
            view->_scrollBy(0);
            view->presentingControllerDidFinishPresentation(nullptr);
        }
    };
    bounceAnimator_->setCompletedBlock(settle);
    bounceAnimator_->setCanceledBlock(settle);
}

void HTLockScreenView::setDelegate(const std::shared_ptr<HTLockScreenViewDelegate>& delegate)
{
    delegate_ = delegate;
    // Without an animator there is no registration yet; _addBounceAnimator does it later with the
    // delegate stored here.
    if (delegate && bounceAnimator_) {
        auto self = std::static_pointer_cast<HTLockScreenView>(shared_from_this());
        delegate->removeCoordinatedPresentingController(self);
        delegate->addCoordinatedPresentingController(self);
    }
}

void HTLockScreenView::_addFlickerZoneToBounceAnimator()
{
    if (!bounceAnimator_)
        return;
    // Only the band of this layout: a band left from an earlier size or rotation would swallow
    // taps where the page now has none.
    const FNRect zone = _flickerGestureZone();
    if (flickerZone_ && !(*flickerZone_ == zone))
        bounceAnimator_->removeTapExcludedZone(*flickerZone_);
    // Kept so that the next layout can remove exactly this rectangle if the band has moved.
    flickerZone_ = zone;
    bounceAnimator_->addTapExcludedZone(zone);
}

void HTLockScreenView::_updateBounceForModalAlert()
{
    // Bounce is on only while no modal alert is held, so call this after the alert has been set or
    // cleared.
    if (bounceAnimator_)
        bounceAnimator_->setBounceEnabled(modalAlertView_ == nullptr);
}

void HTLockScreenView::_updateBounceExclusionForMediaControls()
{
    if (!bounceAnimator_ || !mediaControlsView_)
        return;
    // The controls keep their taps to themselves only while nobody asks for them to be hidden.
    // With two requesters, one leaving changes nothing; the exclusion returns when the set is
    // empty.
    if (mediaControlsHiddenRequesters_.empty())
        bounceAnimator_->addTapExcludedView(mediaControlsView_);
    else
        bounceAnimator_->removeTapExcludedView(mediaControlsView_);
}

// MARK: - Live wallpaper

void HTLockScreenView::setFlickerGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer == flickerGestureRecognizer_)
        return;
    if (flickerGestureRecognizer_)
        scrollView_->removeGestureRecognizer(flickerGestureRecognizer_);
    flickerGestureRecognizer_ = recognizer;
    if (recognizer)
        scrollView_->addGestureRecognizer(recognizer);
    // Comes after the swap, so that a delegate asking for gestures() now gets the new recognizer
    // and not the old one.
    if (auto delegate = delegate_.lock())
        delegate->resetCoordinatedPresentingController(std::static_pointer_cast<HTLockScreenView>(shared_from_this()));
}

// MARK: - HTCoordinatedPresenting

double HTLockScreenView::hintDisplacement() const
{
    const double displacement = isTablet() ? 30 : 24;
    return isRightToLeft() ? -displacement : displacement;
}

void HTLockScreenView::beginPresentationWithTouchLocation(FNPoint, PresentationBegunHandler handler)
{
    // Paging would pull the content to a page boundary while the finger is still moving it.
    // endTransitionWithVelocityWasCancelledCompletion turns it back on, so each begin needs its
    // end.
    scrollView_->setPagingEnabled(false);
    if (handler)
        handler();
}

void HTLockScreenView::updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint)
{
    // The offset runs against the finger: a location of x = 40 scrolls by -40. Only x is used.
    _scrollBy(-location.x);
}

// Each end goes back to 0, whatever the velocity or the cancelled flag. The completion runs before
// this returns and is given true for a cancelled transition too.
void HTLockScreenView::endTransitionWithVelocityWasCancelledCompletion(FNPoint, bool,
                                                                       HTCoordinatedPresenting::Completion completion)
{
    _scrollBy(0);
    scrollView_->setPagingEnabled(true);
    if (completion)
        completion(true);
}

void HTLockScreenView::abortAnimatedTransition()
{
    // The same approach as for the foreground slide, applied to the scroll view's bounds: take
    // what is shown, remove the animation, then make the shown value the real one.
    const FNRect shown = scrollView_->presentationBounds();
    ht_removeAnimationsForKeysUpdate(scrollView_, {"bounds"}, [this, shown](const std::vector<std::string>&) {
        scrollView_->setBounds(shown);
    });
}

void HTLockScreenView::setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate)
{
    presentingDelegate_ = delegate;
    // The animator is given this view and not the new delegate, so its questions still pass
    // through the forwarding methods below.
    if (bounceAnimator_)
        bounceAnimator_->setPresentingDelegate(std::static_pointer_cast<HTLockScreenView>(shared_from_this()));
}

HTGestureSet HTLockScreenView::gestures() const
{
    // Built anew on each call, so it follows a replaced recognizer or a late animator. Recognizers
    // that don't exist are left out, and no null enters the set.
    HTGestureSet set = bounceAnimator_ ? bounceAnimator_->gestures() : HTGestureSet{};
    if (auto pan = scrollView_->panGestureRecognizer())
        set.insert(pan);
    if (flickerGestureRecognizer_)
        set.insert(flickerGestureRecognizer_);
    return set;
}

void HTLockScreenView::cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    // The scroll view's own pan is cancelled by disabling it, and it stays off until
    // reenableGestureRecognizer. Any other gesture goes to the animator, if there is one.
    if (gesture && gesture == scrollView_->panGestureRecognizer())
        gesture->setEnabled(false);
    else if (bounceAnimator_)
        bounceAnimator_->cancelGestureRecognizer(gesture);
}

void HTLockScreenView::reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    // The pan is switched on whichever gesture is passed, and the gesture is then handed to the
    // animator as well.
    if (auto pan = scrollView_->panGestureRecognizer())
        pan->setEnabled(true);
    if (bounceAnimator_)
        bounceAnimator_->reenableGestureRecognizer(gesture);
}

HTViewSet HTLockScreenView::tapExcludedViews() const
{
    return bounceAnimator_ ? bounceAnimator_->tapExcludedViews() : HTViewSet{};
}

// MARK: - HTPresentingDelegate

bool HTLockScreenView::presentingControllerGestureRecognizerShouldReceiveTouch(
    HTCoordinatedPresenting*, const std::shared_ptr<PWGestureRecognizer>& gesture, const std::shared_ptr<PWTouch>& touch)
{
    // Without a presenting delegate the answer is no, so no touch is accepted on its behalf.
    auto delegate = presentingDelegate_.lock();
    return delegate && delegate->presentingControllerGestureRecognizerShouldReceiveTouch(this, gesture, touch);
}

bool HTLockScreenView::presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting*,
                                                                        const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    auto delegate = presentingDelegate_.lock();
    // The caller's first argument is ignored and this view is passed in its place. That is why the
    // bounce blocks can call with a null controller and the delegate still sees this view as the
    // presenter.
    return delegate && delegate->presentingControllerGestureRecognizerShouldBegin(this, gesture);
}

void HTLockScreenView::presentingControllerWillHandleGesture(HTCoordinatedPresenting*,
                                                             const std::shared_ptr<PWGestureRecognizer>& gesture)
{
    if (auto delegate = presentingDelegate_.lock())
        delegate->presentingControllerWillHandleGesture(this, gesture);
}

void HTLockScreenView::presentingControllerDidFinishPresentation(HTCoordinatedPresenting*)
{
    if (auto delegate = presentingDelegate_.lock())
        delegate->presentingControllerDidFinishPresentation(this);
}
