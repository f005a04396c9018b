/*
 * Turns a vertical drag into a search progress by reading the offset of a hidden scroll view whose
 * pan recogniser is lent to the target view. scrollViewDidScroll() reports the progress to
 * observers and to the window insets; the drag, deceleration and animation callbacks lead to
 * _updateForScrollingEnded(), which snaps to an end and then reports whether search shows.
 * revealAnimated() and resetAnimated() move the same offset without a finger.
 * suppressObserverCallbacks_ silences reports while the scroll view is moved or resized.
 */
#include "homescreen/root/HTSearchGesture.h"

#include "applications/HTApplication.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWCommon.h"
#include "homescreen/HTIconController.h"
#include "homescreen/root/HTSearchViewController.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "workspace/HTMainDisplaySceneManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kSearchGestureHysteresis = 18.5;

double searchGestureHeader() { return kLMUISearchHeaderHeight; }

// Within the float epsilon of the value.
bool searchGestureOffsetIs(double offset, double value)
{
    return std::fabs(offset - value) <= double(std::numeric_limits<float>::epsilon());
}

} // namespace

namespace {

FNProcessWide<HTSearchGesture> searchGestureInstance;

} // namespace

std::shared_ptr<HTSearchGesture> HTSearchGesture::sharedInstance()
{
    // Set-up waits until the object is owned by a shared_ptr, because self() relies on
    // shared_from_this(), which cannot work in a constructor.
    auto gesture = searchGestureInstance.get();
    gesture->_setUpIfNeeded();
    return gesture;
}

std::shared_ptr<HTSearchGesture> HTSearchGesture::sharedInstanceIfExists()
{
    return searchGestureInstance.getIfMade();
}

HTSearchGesture::~HTSearchGesture()
{
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
}

std::shared_ptr<HTSearchGesture> HTSearchGesture::self()
{
    return std::static_pointer_cast<HTSearchGesture>(shared_from_this());
}

void HTSearchGesture::_setUpIfNeeded()
{
    // The scroll view doubles as the mark that set-up has run, so the observers below are added
    // once.
    if (scrollView_)
        return;
    scrollView_ = std::make_shared<HTSearchScrollView>(FNRect{});
    scrollView_->setBounces(false);
    scrollView_->setDelegate(self());
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setHidden(true);
    scrollView_->setScrollsToTop(false);
    scrollView_->setContentOffset({0, searchGestureHeader()});
    panGestureRecognizer_ = scrollView_->panGestureRecognizer();
    if (panGestureRecognizer_) {
        panGestureRecognizer_->setHysteresis(kSearchGestureHysteresis);
        panGestureRecognizer_->setDelegate(scrollView_);
    }
    // Weak, because observations_ belongs to this object: a strong capture could make a cycle that
    // keeps it alive.
    const std::weak_ptr<HTSearchGesture> weak = self();
    auto centre = FNNotificationCenter::defaultCenter();
    for (const char* name : {HTIconEditingStateChangedNotification, HTIconOpenFolderChangedNotification})
        observations_.push_back(centre->addObserverForName(name, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto gesture = weak.lock())
                gesture->_updateScrollingEnabled();
        }));
    observations_.push_back(centre->addObserverForName(
        HTDisplayDidLaunchNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>& notification) {
            if (auto gesture = weak.lock())
                gesture->_displayLaunched(notification->object());
        }));
}

bool HTSearchScrollView::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // An upward drag is someone else's: the pull-down only ever comes down.
    auto pan = std::dynamic_pointer_cast<PWPanGestureRecognizer>(recognizer);
    return !(pan && pan == panGestureRecognizer() && pan->translationInView(this).y < 0);
}

void HTSearchScrollView::didMoveToWindow()
{
    PWScrollView::didMoveToWindow();
    if (window())
        return;
    // Compared with the shared gesture's own view, so another scroll view of this type leaving its
    // window stops nothing; the lookup must not create a gesture either.
    if (auto gesture = HTSearchGesture::sharedInstanceIfExists(); gesture && gesture->scrollView_.get() == this)
        gesture->_targetLeftWindow();
}

const std::shared_ptr<HTSearchScrollView>& HTSearchGesture::scrollView()
{
    _setUpIfNeeded();
    return scrollView_;
}

const std::shared_ptr<PWPanGestureRecognizer>& HTSearchGesture::panGestureRecognizer()
{
    _setUpIfNeeded();
    return panGestureRecognizer_;
}

template <typename Call> void HTSearchGesture::forEachObserver(Call call)
{
    if (suppressObserverCallbacks_)
        return;
    const auto me = self();
    observers_.forEach([&](const std::shared_ptr<HTSearchGestureObserver>& observer) { call(*observer, me); });
}

void HTSearchGesture::setDisabledForReason(bool disabled, const std::optional<std::string>& reason)
{
    if (!reason)
        return;
    // Reasons form a set, not a count: disabling twice for one reason is undone by enabling once
    // for it.
    if (disabled)
        disabledReasons_.insert(*reason);
    else
        disabledReasons_.erase(*reason);
    _updateScrollingEnabled();
}

void HTSearchGesture::requireGestureRecognizerToFail(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (panGestureRecognizer() && recognizer)
        panGestureRecognizer_->requireGestureRecognizerToFail(recognizer);
}

void HTSearchGesture::_updateScrollingEnabled()
{
    if (!scrollView_)
        return;
    auto icons = HTIconController::sharedInstance();
    scrollView_->setScrollEnabled(disabledReasons_.empty() && !(icons && icons->isEditing()));
}

void HTSearchGesture::setTargetView(const std::shared_ptr<PWView>& view)
{
    if (view == targetView_)
        return;
    _setUpIfNeeded();
    suppressObserverCallbacks_ = true;
    if (targetView_)
        targetView_->removeGestureRecognizer(panGestureRecognizer_);
    targetView_ = view;
    // The offset is carried across the move so that the pull-down keeps its place. Taking the
    // scroll view out of its window here can also reach _targetLeftWindow(), which returns because
    // callbacks are suppressed.
    const FNPoint offset = scrollView_->contentOffset();
    scrollView_->removeFromSuperview();
    if (view)
        view->addSubview(scrollView_);
    scrollView_->setContentOffset(offset);
    updateForRotation();
    if (view)
        view->addGestureRecognizer(panGestureRecognizer_);
    suppressObserverCallbacks_ = false;
}

void HTSearchGesture::updateForRotation()
{
    const auto superview = scrollView_ ? scrollView_->superview() : nullptr;
    if (!superview)
        return;
    suppressObserverCallbacks_ = true;
    const FNPoint offset = scrollView_->contentOffset();
    const FNRect bounds = superview->bounds();
    scrollView_->setFrame(bounds);
    // Content taller than the frame by just the header gives offsets from 0 to the header: with a
    // header of 100 on a view 800 high, the content is 900 and the last offset 100.
    scrollView_->setContentSize({bounds.size.width, bounds.size.height + searchGestureHeader()});
    scrollView_->setContentOffset(offset);
    suppressObserverCallbacks_ = false;
}

float HTSearchGesture::progress() const
{
    if (!scrollView_)
        return 0;
    const double y = std::max(0.0, scrollView_->contentOffset().y);
    // With a header of 100, an offset of 25 gives 0.75, and an offset below 0 counts as 1.
    return float((searchGestureHeader() - y) / searchGestureHeader());
}

void HTSearchGesture::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (scrollView->contentOffset().y < 0)
        scrollView->setContentOffsetAnimated({0, 0}, false);
    const double header = searchGestureHeader();
    const double y = std::max(0.0, scrollView_->contentOffset().y);
    // Pulling past the top keeps y at 0, so observers are not told the same progress again.
    if (GWFloatEqualToFloat(y, lastOffset_))
        return;
    const float percent = float((header - y) / header);
    forEachObserver([percent](HTSearchGestureObserver& observer, const std::shared_ptr<HTSearchGesture>& me) {
        observer.searchGestureChangedPercentComplete(me, percent);
    });
    // Windows over the home screen keep clear of the header.
    if (!suppressObserverCallbacks_)
        if (auto scenes = HTMainDisplaySceneManager::sharedInstance())
            scenes->applyWindowOverlayInsetsFromSourceDuration({std::min(header - y, header), 0, 0, 0},
                                                              HTWindowOverlayInsetsSourceSearch, 0);
    // Rounding noise at the hidden end does not count as a pull, nor does a scroll view without a
    // target.
    activated_ = percent > std::numeric_limits<float>::epsilon() && scrollView_->superview() != nullptr;
    lastOffset_ = y;
    // Bouncing is allowed once the offset has moved and goes off again in
    // _updateForFinalContentOffset().
    scrollView_->setBounces(true);
}

void HTSearchGesture::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                               FNPoint, FNPoint* target)
{
    // Judged by where the scroll would come to rest, not by where the finger lifts, so a flick can
    // carry it: with a header of 100, a target of 49 goes to 0 and 50 goes to 100.
    if (target)
        target->y = target->y / searchGestureHeader() < 0.5 ? 0 : searchGestureHeader();
}

void HTSearchGesture::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    // Without deceleration no later callback would settle the offset, so it is done here.
    if (!decelerate)
        _updateForScrollingEnded();
}

void HTSearchGesture::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView)
{
    // A finger that caught the scroll again will end it later, and a running reveal or reset ends
    // through scrollViewDidEndScrollingAnimation().
    if (!scrollView->isTracking() && !animatingResetOrReveal_)
        _updateForScrollingEnded();
}

void HTSearchGesture::scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>&)
{
    _updateForScrollingEnded();
}

void HTSearchGesture::_updateForScrollingEnded()
{
    const double header = searchGestureHeader();
    const double y = scrollView_->contentOffset().y;
    if (!GWFloatEqualToFloat(y, 0) && !GWFloatEqualToFloat(y, header)) {
        // The end of this animation comes back here through scrollViewDidEndScrollingAnimation(),
        // by then with the offset at an end, and falls through to the final report.
        scrollView_->setContentOffsetAnimated({0, y / header < 0.5 ? 0 : header}, true);
        return;
    }
    _updateForFinalContentOffset();
}

void HTSearchGesture::_updateForFinalContentOffset()
{
    animatingResetOrReveal_ = false;
    scrollView_->setBounces(false);
    const bool showing = !dismissing_ && searchGestureOffsetIs(scrollView_->contentOffset().y, 0);
    forEachObserver([showing](HTSearchGestureObserver& observer, const std::shared_ptr<HTSearchGesture>& me) {
        observer.searchGestureCompletedShowing(me, showing);
    });
    if (showing && !suppressObserverCallbacks_)
        if (auto icons = HTIconController::sharedInstance())
            icons->_disableReachabilityImmediately(false);
}

void HTSearchGesture::revealAnimated(bool animated)
{
    _setUpIfNeeded();
    // An animated call is dropped while another animation runs, whichever way that one goes; an
    // unanimated call still cuts in.
    if (animated && animatingResetOrReveal_)
        return;
    if (scrollView_->contentOffset() == FNPoint{0, 0})
        return;
    animatingResetOrReveal_ = animated;
    scrollView_->setContentOffsetAnimated({0, 0}, animated);
    // A jump has no animation whose end would report the result.
    if (!animated)
        _updateForFinalContentOffset();
}

void HTSearchGesture::resetAnimated(bool animated)
{
    _setUpIfNeeded();
    // Makes an unanimated reset report that search is not showing, whatever the offset; it covers
    // this call and not a later animation end, where the offset decides.
    dismissing_ = true;
    forEachObserver([animated](HTSearchGestureObserver& observer, const std::shared_ptr<HTSearchGesture>& me) {
        observer.searchGestureResetAnimated(me, animated);
    });
    const FNPoint hidden{0, searchGestureHeader()};
    if ((!animated || !animatingResetOrReveal_) && scrollView_->contentOffset() != hidden) {
        animatingResetOrReveal_ = animated;
        scrollView_->setContentOffsetAnimated(hidden, animated);
        if (!animated)
            _updateForScrollingEnded();
    }
    dismissing_ = false;
}

void HTSearchGesture::_targetLeftWindow()
{
    // Moving between targets is no stop; nor is a pull-down at rest and hidden.
    if (suppressObserverCallbacks_ || !panGestureRecognizer_)
        return;
    const auto state = panGestureRecognizer_->state();
    const bool pulling = state == PWGestureRecognizerState::Began || state == PWGestureRecognizerState::Changed;
    if (!pulling && !activated_)
        return;
    // A finger still pulling would bring search down where nobody sees it, typing behind what
    // came in front: the pull ends with the pages, and search goes back up.
    if (pulling) {
        // Switching a recogniser off cancels the touch it is following; on again, it is ready for
        // the next drag.
        panGestureRecognizer_->setEnabled(false);
        panGestureRecognizer_->setEnabled(true);
    }
    resetAnimated(false);
}

void HTSearchGesture::_displayLaunched(const std::shared_ptr<FNObject>& object)
{
    // An application resets search just while it is activating; an object of another kind, or
    // none, resets it too.
    auto application = std::dynamic_pointer_cast<HTApplication>(object);
    if (!application || application->isActivating())
        resetAnimated(false);
}
