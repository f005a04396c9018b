/*
 * Takes a suggestion from a banner at the bottom of the view to a full page. New suggestions and
 * the show flag both end in _updateBottomBanner(), which swaps banners; a tap or an upward drag
 * then inserts a page and raises both together. That movement is driven by progressPresented_, 0
 * at rest and 1 at the top, which viewWillLayoutSubviews() turns into frames, so gestures and
 * animations just set the number and force a layout. The suggestion queue is suspended during a
 * slide, and each begin must be matched by an end or later suggestions would stay waiting.
 */
#include "switcher/HTSwitcherAppSuggestionViewController.h"

#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "foundation/FNQueue.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTSwitcherAppSuggestionSlideUpView.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "toolkit/PWViewDefaultTiming.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <cmath>

namespace {

// t is not clamped, so values outside 0 to 1 carry on past the ends: from 0 to 10 at 1.2 gives 12.
FNRect HTSuggestionLerpRect(const FNRect& from, const FNRect& to, double t)
{
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    return FNRect::make(lerp(from.minX(), to.minX()), lerp(from.minY(), to.minY()), lerp(from.width(), to.width()),
                        lerp(from.height(), to.height()));
}

// Touches outside the banner and the page reach the cards beneath.
class HTSwitcherAppSuggestionContentView : public PWView {
public:
    HTSwitcherAppSuggestionContentView() : PWView(FNRect()) {}
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override
    {
        // The frames and the point are both in this view's coordinates, so they compare directly.
        // The loop is only a gate; the base class still chooses the view that gets the touch.
        for (const auto& subview : subviews())
            if (subview->frame().containsPoint(point))
                return PWView::hitTestWithEvent(point, event);
        return nullptr;
    }
};

} // namespace

HTSwitcherAppSuggestionViewController::HTSwitcherAppSuggestionViewController()
    : setSuggestionQueue_(FNQueue::serial("setBestAppSuggestionQueue"))
{
}

HTSwitcherAppSuggestionViewController::~HTSwitcherAppSuggestionViewController()
{
    // What waits on the queue runs as it goes, and finds the controller gone.
    _setSuggestionQueueSuspended(false);
    // The animation's callbacks hold the controller weakly, so by now they could do nothing.
    if (slideAnimation_)
        slideAnimation_->stop();
    // A page that reached the top is never removed by _removeContainerForSlideUp(), which runs
    // only when a drag falls back, so it is taken down here.
    if (slideUpPageView_) {
        slideUpPageView_->removeFromSuperview();
        slideUpPageView_->invalidate();
    }
}

void HTSwitcherAppSuggestionViewController::loadView()
{
    setView(std::make_shared<HTSwitcherAppSuggestionContentView>());
}

void HTSwitcherAppSuggestionViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    // One pair of recognizers serves the controller for life and moves from banner to banner.
    // Their actions capture the controller weakly, because it owns them and a strong capture would
    // form a cycle.
    tapGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    tapGestureRecognizer_->addTargetAction(shared_from_this(), [weak](const auto&) {
        if (auto self = weak.lock())
            self->_handleBannerTap();
    });
    panGestureRecognizer_ = std::make_shared<PWPanGestureRecognizer>();
    panGestureRecognizer_->addTargetAction(shared_from_this(), [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto self = weak.lock())
            self->_handleBannerPan(static_cast<PWPanGestureRecognizer&>(*recognizer));
    });
}

void HTSwitcherAppSuggestionViewController::_attachRecognizers(const std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView>& banner)
{
    banner->addGestureRecognizer(tapGestureRecognizer_);
    banner->addGestureRecognizer(panGestureRecognizer_);
}

void HTSwitcherAppSuggestionViewController::_detachRecognizers(const std::shared_ptr<HTSwitcherAppSuggestionBottomBannerView>& banner)
{
    banner->removeGestureRecognizer(tapGestureRecognizer_);
    banner->removeGestureRecognizer(panGestureRecognizer_);
}

void HTSwitcherAppSuggestionViewController::setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    // Compares pointers only. An equal suggestion in a new object goes on, and
    // _updateBottomBanner() then keeps the banner already shown.
    if (suggestion == bestAppSuggestion_)
        return;
    // The queue hands each suggestion on to the main queue in order; the main queue's turn takes
    // it (waiting there for the main thread would hold the queue's end while the main thread lets
    // the controller go).
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    setSuggestionQueue_->async([weak, suggestion] {
        FNQueue::main()->async([weak, suggestion] {
            auto self = weak.lock();
            // Once the page has opened the application, the banner and the page stay as they are.
            if (!self || self->fullyPresented_)
                return;
            self->bestAppSuggestion_ = suggestion;
            self->_updateBottomBanner();
        });
    });
}

void HTSwitcherAppSuggestionViewController::_setSuggestionQueueSuspended(bool suspended)
{
    // Makes repeated calls harmless and keeps suspend() and resume() strictly alternating, so one
    // resume always undoes the suspension.
    if (suspended == suggestionQueueSuspended_)
        return;
    suggestionQueueSuspended_ = suspended;
    if (suspended)
        setSuggestionQueue_->suspend();
    else
        setSuggestionQueue_->resume();
}

void HTSwitcherAppSuggestionViewController::setShowSuggestions(bool show)
{
    if (show == showSuggestions_)
        return;
    showSuggestions_ = show;
    _updateBottomBanner();
}

std::uint32_t HTSwitcherAppSuggestionViewController::_bottomBannerStyle() const
{
    if (HTDeviceIsTablet())
        return 1;
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    // Without a layout state the orientation counts as 1, which gives style 1. The style is read
    // when a banner is made and is constant in it, so a banner already shown keeps its style when
    // the display turns.
    const int orientation = state ? state->interfaceOrientation() : 1;
    return orientation == 3 || orientation == 4 ? 0 : 1;
}

FNRect HTSwitcherAppSuggestionViewController::_idleOnscreenRectForBottomBanner() const
{
    const FNRect bounds = viewBounds();
    const double h = _bannerHeight();
    // In a 375 by 667 view with a banner height of 100 this is x 7, y 567, width 361, height
    // 111.5, so the last 11.5 points lie below the view's edge.
    return FNRect::make(7, bounds.maxY() - h, bounds.width() - 14, h + HTSwitcherAppSuggestionBottomBannerView::extraBottomLayoutMargin());
}

FNRect HTSwitcherAppSuggestionViewController::_offscreenRectForBottomBanner() const
{
    FNRect rect = _idleOnscreenRectForBottomBanner();
    // Same size as at rest but with its top on the view's bottom edge, so the slide in and out is
    // purely vertical.
    return FNRect::make(rect.minX(), viewBounds().maxY(), rect.width(), rect.height());
}

FNRect HTSwitcherAppSuggestionViewController::_presentedRectForBottomBanner() const
{
    const FNRect bounds = viewBounds();
    const double h = _bannerHeight();
    // The seen part ends exactly at the view's top edge; with a height of 100 the frame runs from
    // -100 to 11.5, so only the extra margin reaches into the view.
    return FNRect::make(bounds.minX(), bounds.minY() - h, bounds.width(), h + HTSwitcherAppSuggestionBottomBannerView::extraBottomLayoutMargin());
}

FNRect HTSwitcherAppSuggestionViewController::_presentedRectForContentView() const
{
    return viewBounds();
}

FNRect HTSwitcherAppSuggestionViewController::_offscreenRectForContentView() const
{
    const FNRect bounds = viewBounds();
    return FNRect::make(bounds.minX(), bounds.maxY(), bounds.width(), bounds.height());
}

bool HTSwitcherAppSuggestionViewController::_shouldCommitForProgressVelocity(double progress, double velocity)
{
    // Velocity is in points per second, positive upwards. Moving down below 0.75 always falls
    // back: 0.5 at -10 returns false. Otherwise a speed above 50 or a progress of 0.1 is enough:
    // 0.05 at 60 commits, 0.05 at 20 does not, and 0.8 at -60 still commits.
    return !(progress < 0.75 && velocity < 0) && (std::abs(velocity) > 50 || progress >= 0.1);
}

void HTSwitcherAppSuggestionViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    // Tested first, so a slide begun while the banner is still animating in takes over its frame.
    if (inInteractivePresentationOrAnimation_) {
        const double p = progressPresented_;
        const FNRect r1 = HTSuggestionLerpRect(_idleOnscreenRectForBottomBanner(), _presentedRectForBottomBanner(), p);
        // The side margins close within the first tenth of the way. In a 375 wide view, progress
        // 0.05 is halfway: x 3.5 and width 368; from 0.1 on, the full width is used.
        const FNRect r2 = HTSuggestionLerpRect(_idleOnscreenRectForBottomBanner(), _presentedRectForBottomBanner(), std::clamp(p / 0.1, 0.0, 1.0));
        const FNRect r3 = HTSuggestionLerpRect(_offscreenRectForContentView(), _presentedRectForContentView(), p);
        // Vertically the banner and the page both travel the view's full height, so the page's top
        // stays one banner height below the banner's top. With heights 667 and 100, progress 0.5
        // puts them at 233.5 and 333.5.
        if (currentBottomBanner_)
            currentBottomBanner_->setFrame(FNRect::make(r2.minX(), r1.minY(), r2.width(), r1.height()));
        if (slideUpPageView_)
            slideUpPageView_->setFrame(FNRect::make(r2.minX(), r3.minY(), r2.width(), r3.height()));
    } else if (presentingOrDismissingBanner_) {
        // The running animation has already set the banner's final frame; setting another here
        // would disturb it.
        return;
    } else if (fullyPresented_) {
        if (currentBottomBanner_)
            currentBottomBanner_->setFrame(_presentedRectForBottomBanner());
        if (slideUpPageView_)
            slideUpPageView_->setFrame(_presentedRectForContentView());
    } else if (currentBottomBanner_) {
        currentBottomBanner_->setFrame(showSuggestions_ && bestAppSuggestion_ ? _idleOnscreenRectForBottomBanner() : _offscreenRectForBottomBanner());
    }
}

void HTSwitcherAppSuggestionViewController::_updateBottomBanner()
{
    // Loading the view runs viewDidLoad(), which creates the recognizers that a new banner needs.
    if (!isViewLoaded())
        view();
    if (!showSuggestions_) {
        if (currentBottomBanner_)
            _animateOutAndRemoveCurrentBottomBanner();
        return;
    }
    if (currentBottomBanner_) {
        const auto& shown = currentBottomBanner_->representedAppSuggestion();
        if (shown && bestAppSuggestion_ && shown->isEqual(bestAppSuggestion_.get()))
            return;
        // Clears currentBottomBanner_ at once, though the old banner is still sliding away, so the
        // insertion below meets its precondition. With no new suggestion the banner just leaves.
        _animateOutAndRemoveCurrentBottomBanner();
    }
    if (bestAppSuggestion_)
        _insertAndAnimateInBottomBannerForSuggestion(bestAppSuggestion_);
}

void HTSwitcherAppSuggestionViewController::_insertAndAnimateInBottomBannerForSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    FN_ASSERT(!currentBottomBanner_, "Can't insert app suggestion banner if we already have one");
    // Set before the banner joins the view, so a layout pass during the animation leaves its frame
    // alone.
    presentingOrDismissingBanner_ = true;
    auto banner = HTSwitcherAppSuggestionBottomBannerView::make(_offscreenRectForBottomBanner(), suggestion, _bottomBannerStyle());
    banner->setDelegate(std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this()));
    view()->addSubview(banner);
    _attachRecognizers(banner);
    // Settles the banner's own subviews before the animation, which then moves the banner as a
    // whole instead of animating their first layout.
    banner->layoutIfNeeded();
    currentBottomBanner_ = banner;
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    const FNRect rest = _idleOnscreenRectForBottomBanner();
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        0, [banner, rest] { banner->setFrame(rest); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->presentingOrDismissingBanner_ = false;
        });
}

void HTSwitcherAppSuggestionViewController::_animateOutAndRemoveCurrentBottomBanner()
{
    auto banner = std::exchange(currentBottomBanner_, nullptr);
    if (!banner)
        return;
    // Frees the recognizers for the next banner and stops the leaving one from starting a slide.
    _detachRecognizers(banner);
    presentingOrDismissingBanner_ = true;
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    const FNRect away = _offscreenRectForBottomBanner();
    // The banner's own layer keeps the animation and its completion: a strong banner there would
    // keep itself alive when the animation never ends.
    std::weak_ptr<HTSwitcherAppSuggestionBottomBannerView> leaving = banner;
    // Beginning from the current state lets a banner caught halfway in turn back from where it is
    // seen, without a jump.
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        PWViewAnimationOptionBeginFromCurrentState, [banner, away] { banner->setFrame(away); },
        [weak, leaving](bool) {
            if (auto gone = leaving.lock())
                gone->removeFromSuperview();
            if (auto self = weak.lock())
                self->presentingOrDismissingBanner_ = false;
        });
}

void HTSwitcherAppSuggestionViewController::touchesBeganInBottomBannerView(HTSwitcherAppSuggestionBottomBannerView& banner)
{
    banner.setUsesFakeBlur(false);
}

void HTSwitcherAppSuggestionViewController::_beginInteractivePresentationOrAnimation()
{
    _setSuggestionQueueSuspended(true);
    inInteractivePresentationOrAnimation_ = true;
}

void HTSwitcherAppSuggestionViewController::_endInteractivePresentationOrAnimation()
{
    // Cleared before resuming, so that layouts use the resting frames again by the time a waiting
    // suggestion is applied. Such a suggestion still passes through the main queue, so it arrives
    // after the caller has finished.
    inInteractivePresentationOrAnimation_ = false;
    _setSuggestionQueueSuspended(false);
}

void HTSwitcherAppSuggestionViewController::_handleBannerTap()
{
    if (inInteractivePresentationOrAnimation_ || fullyPresented_ || !currentBottomBanner_)
        return;
    _beginInteractivePresentationOrAnimation();
    _insertContainerForSlideUp();
    // Places the new page and the banner at their starting frames now; otherwise the animation
    // would have no settled position to start from.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    // The completion reports the suggestion that was tapped, whatever bestAppSuggestion_ holds by
    // then.
    const auto suggestion = bestAppSuggestion_;
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        0,
        [weak] {
            if (auto self = weak.lock()) {
                self->progressPresented_ = 1;
                // The layout has to happen inside this block: the frames are set by the layout
                // pass, and one left for later would not be animated.
                self->view()->setNeedsLayout();
                self->view()->layoutIfNeeded();
            }
        },
        [weak, suggestion](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            // Activated even when the animation was cut short; the page is the one the switcher
            // leaves from, so it counts as presented before the activation starts.
            self->fullyPresented_ = true;
            if (auto delegate = self->delegate_.lock())
                delegate->suggestionViewControllerActivatedSuggestion(*self, suggestion);
            self->_endInteractivePresentationOrAnimation();
        });
}

void HTSwitcherAppSuggestionViewController::_handleBannerPan(PWPanGestureRecognizer& recognizer)
{
    const double height = viewBounds().height();
    if (height <= 0)
        return;
    // Upward translation is negative, hence the sign: 333.5 points up in a 667 point view is 0.5.
    // The value is not clamped, so dragging below the start gives a negative progress.
    const double progress = -recognizer.translationInView(view().get()).y / height;
    switch (recognizer.state()) {
    case PWGestureRecognizerState::Began:
        // A slide already under way (a tap's, or a drag's let go) runs to its end.
        if (fullyPresented_ || inInteractivePresentationOrAnimation_)
            return;
        // Marks this drag as the one that owns the slide. A drag that began during another slide
        // never sets it, so its later changes and its end are ignored.
        draggingBanner_ = true;
        _beginInteractivePresentationOrAnimation();
        _insertContainerForSlideUp();
        break;
    case PWGestureRecognizerState::Changed:
        if (!draggingBanner_)
            return;
        progressPresented_ = static_cast<float>(progress);
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
        break;
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled:
        if (!std::exchange(draggingBanner_, false))
            return;
        // A cancelled drag counts as moving down at 100, so it falls back below 0.75 and still
        // commits from there on.
        _finishPresentationOrDismissalForProgressVelocity(
            progress, recognizer.state() == PWGestureRecognizerState::Ended ? -recognizer.velocityInView(view().get()).y : -100);
        break;
    default:
        break;
    }
}

void HTSwitcherAppSuggestionViewController::_finishPresentationOrDismissalForProgressVelocity(double progress, double velocity)
{
    const double height = viewBounds().height();
    const bool commit = _shouldCommitForProgressVelocity(progress, velocity);
    const double target = commit ? 1 : 0;
    // The animation runs in units of progress, so point measures are divided by the height: 333.5
    // points per second in a 667 point view becomes 0.5 per second.
    auto animation = std::make_shared<_PWDynamicValueAnimation>(progress, velocity / height,
                                                                PWDynamicAnimationUnitSizeTranslation / height);
    std::vector<_PWDynamicAnimationActiveValue> values;
    // Going up the page is caught at the top; falling back it slows into the banner's rest.
    if (target > progress)
        values.push_back({target, _PWDynamicAnimationActiveValue::UpperBoundary, 0});
    // The pull is added in both directions. A drag already past the top, say at 1.1, commits with
    // a target of 1 and gets only the pull, since the boundary is for approaching from below.
    values.push_back({target, _PWDynamicAnimationActiveValue::Pull, 0.3});
    animation->setActiveValues(std::move(values));
    animation->setFriction(0);
    animation->setDecelerationFactor(0.97);
    // Kept so that the destructor can stop a slide in progress; the completion clears it.
    slideAnimation_ = animation;
    const auto suggestion = bestAppSuggestion_;
    std::weak_ptr<HTSwitcherAppSuggestionViewController> weak =
        std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this());
    animation->runWithApplierCompletion(
        [weak](double value, double) {
            if (auto self = weak.lock()) {
                self->progressPresented_ = static_cast<float>(value);
                self->view()->setNeedsLayout();
                self->view()->layoutIfNeeded();
            }
        },
        [weak, commit, suggestion] {
            auto self = weak.lock();
            if (!self)
                return;
            self->slideAnimation_ = nullptr;
            // On a commit fullyPresented_ is set before the delegate is called, so suggestions
            // arriving from then on are ignored. On a fall back the progress is set to exactly 0,
            // wherever the animation stopped, ready for the next slide.
            if (commit) {
                self->fullyPresented_ = true;
                if (auto delegate = self->delegate_.lock())
                    delegate->suggestionViewControllerActivatedSuggestion(*self, suggestion);
            } else {
                self->progressPresented_ = 0;
                self->_removeContainerForSlideUp();
            }
            self->_endInteractivePresentationOrAnimation();
            // Asked for after the slide has ended, so the layout takes the presented or the
            // resting branch and puts the frames at their exact final places.
            self->view()->setNeedsLayout();
        });
}

void HTSwitcherAppSuggestionViewController::_insertContainerForSlideUp()
{
    const FNRect offscreen = _offscreenRectForContentView();
    slideUpPageView_ = HTDeckSwitcherPageView::withFrame(offscreen);
    slideUpPageView_->setDelegate(std::static_pointer_cast<HTSwitcherAppSuggestionViewController>(shared_from_this()));
    slideUpPageView_->setShadowStyle(0);
    slideUpPageView_->setView(HTSwitcherAppSuggestionSlideUpView::make(offscreen, bestAppSuggestion_));
    // The orientation is handed over after the content view is set and before the page is made
    // visible; without a delegate none is given.
    if (auto delegate = delegate_.lock())
        slideUpPageView_->setOrientation(delegate->orientationForSuggestionViewController(*this));
    slideUpPageView_->prepareToBecomeVisibleIfNecessary();
    view()->addSubview(slideUpPageView_);
    if (currentBottomBanner_) {
        // The page will pass behind the banner's lower edge, which a copy of the wallpaper could
        // not show, so the live blur is used during the slide.
        currentBottomBanner_->setUsesFakeBlur(false);
        // The page was added last and would otherwise cover the banner's extra bottom margin,
        // which overlaps the page's top.
        view()->bringSubviewToFront(currentBottomBanner_);
    }
}

void HTSwitcherAppSuggestionViewController::_removeContainerForSlideUp()
{
    if (currentBottomBanner_)
        currentBottomBanner_->setUsesFakeBlur(true);
    // The member is emptied first, so a layout triggered by the removal no longer finds the page.
    // The page is told it is invisible before it leaves the view, and invalidated last.
    if (auto page = std::exchange(slideUpPageView_, nullptr)) {
        page->respondToBecomingInvisibleIfNecessary();
        page->removeFromSuperview();
        page->invalidate();
    }
}
