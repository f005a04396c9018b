#include "toolkit/PWScrollView.h"

#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTimer.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWDelayedTouches.h"
#include "toolkit/PWPanGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A lift faster than this (points per second) turns the page it heads for.
constexpr double kPagingFlingVelocity = 200;
// How far a free glide carries per point-per-second of speed at the lift.
double scrollGlideDistancePerSpeed(double factor)
{
    return factor / (1 - factor) / 1000;
}

double scrollClampedDecelerationFactor(double factor)
{
    return std::clamp(factor, 0.0, 0.9999);
}

double easeOut(double t)
{
    return 1 - (1 - t) * (1 - t);
}

double easeInOut(double t)
{
    return t * t * (3 - 2 * t);
}

} // namespace

class PWScrollView::Pan : public PWPanGestureRecognizer {
public:
    explicit Pan(const std::shared_ptr<PWScrollView>& view) : view_(view) {}

protected:
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        auto view = view_.lock();
        if (view && touches.size() == this->touches().size())
            view->fingerDown();
        PWPanGestureRecognizer::touchesBegan(touches, event);
        if (view && state() == State::Possible)
            view->holdContentTouches(touches, event);
    }
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        PWPanGestureRecognizer::touchesMoved(touches, event);
        // Left to another scroller: the content has its fingers after all.
        if (auto view = view_.lock(); view && state() == State::Failed)
            view->releaseHeldContentTouches();
    }
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        PWPanGestureRecognizer::touchesEnded(touches, event);
        auto view = view_.lock();
        if (!view)
            return;
        // A tap quicker than the delay still reaches the content, down then up.
        view->releaseHeldContentTouches();
        if (state() == State::Failed)
            view->fingerLiftedWithoutDragging();
    }
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override
    {
        PWPanGestureRecognizer::touchesCancelled(touches, event);
        if (auto view = view_.lock())
            view->releaseHeldContentTouches();
    }
    // A drag along an axis the view cannot scroll is left to what lies behind it (a page across a
    // list, a list along a page); so is one whose fingers the content keeps.
    bool _failsAtBeginning() const override
    {
        auto view = view_.lock();
        if (!view)
            return false;
        const FNPoint moved = translationInView(view.get());
        if (std::abs(moved.x) > std::abs(moved.y) ? !view->scrollsHorizontally() : !view->scrollsVertically())
            return true;
        return !view->contentLetsGoOfTouches(touches());
    }
    // A glide caught by a finger that another gesture took, or that ended as the pan was switched
    // off, still comes to rest on a page.
    void reset() override
    {
        PWPanGestureRecognizer::reset();
        if (auto view = view_.lock())
            view->fingerLiftedWithoutDragging();
    }

private:
    std::weak_ptr<PWScrollView> view_;
};

PWScrollView::~PWScrollView()
{
    if (frameTimer_)
        frameTimer_->invalidate();
    if (contentTouchTimer_)
        contentTouchTimer_->invalidate();
}

bool PWScrollView::touchesShouldCancelInContentView(const std::shared_ptr<PWView>& view)
{
    return !delaysContentTouches_ || !std::dynamic_pointer_cast<PWControl>(view);
}

void PWScrollView::holdContentTouches(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event)
{
    if (!delaysContentTouches_)
        return;
    for (const auto& touch : touches) {
        auto content = touch->view();
        if (!content || content.get() == this || !content->isDescendantOfView(this) || touch->_isCancelledForView())
            continue;
        PWTouchSetDelayedForView(touch, true);
        heldContentTouches_.push_back(touch);
    }
    if (heldContentTouches_.empty() || contentTouchTimer_)
        return;
    heldContentEvent_ = event;
    std::weak_ptr<PWScrollView> weak = self();
    contentTouchTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kContentTouchDelay, false, [weak](FNTimer&) {
        if (auto view = weak.lock())
            view->releaseHeldContentTouches();
    });
}

void PWScrollView::releaseHeldContentTouches()
{
    if (contentTouchTimer_)
        contentTouchTimer_->invalidate();
    contentTouchTimer_ = nullptr;
    const PWTouchSet held = std::exchange(heldContentTouches_, {});
    const auto event = std::exchange(heldContentEvent_, nullptr);
    for (const auto& touch : held) {
        // Taken unseen by a recognizer meanwhile.
        if (!PWTouchIsDelayedForView(touch))
            continue;
        PWTouchSetDelayedForView(touch, false);
        if (auto content = touch->view())
            content->touchesBegan({touch}, event);
    }
}

bool PWScrollView::contentLetsGoOfTouches(const PWTouchSet& touches)
{
    for (const auto& touch : touches) {
        auto content = touch->view();
        if (!content || content.get() == this || PWTouchIsDelayedForView(touch) || touch->_isCancelledForView())
            continue;
        if (!canCancelContentTouches_ || !touchesShouldCancelInContentView(content))
            return false;
    }
    return true;
}

std::shared_ptr<PWScrollView> PWScrollView::self()
{
    return std::static_pointer_cast<PWScrollView>(shared_from_this());
}

void PWScrollView::setContentOffset(FNPoint offset)
{
    if (moving_ || motion_ == Motion::None) {
        applyOffset(offset);
        return;
    }
    // An animation stopped short has ended all the same, moved or not: whoever waits on its end
    // hears of it once the offset is in place.
    const bool stopsAnimation = runsOffsetAnimation();
    stopMotion();
    applyOffset(offset);
    if (stopsAnimation)
        animationEnded();
}

void PWScrollView::applyOffset(FNPoint offset)
{
    if (offset == contentOffset())
        return;
    setBounds({offset, bounds().size});
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidScroll(self());
}

void PWScrollView::setContentOffsetAnimated(FNPoint offset, bool animated)
{
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    const bool stopsAnimation = runsOffsetAnimation();
    stopMotion();
    if (offset != contentOffset())
        startMotion(Motion::Animation, offset, kScrollAnimationDuration);
    else if (stopsAnimation)
        animationEnded();
}

void PWScrollView::setHorizontalDecelerationFactor(double factor)
{
    horizontalDecelerationFactor_ = scrollClampedDecelerationFactor(factor);
}

void PWScrollView::setVerticalDecelerationFactor(double factor)
{
    verticalDecelerationFactor_ = scrollClampedDecelerationFactor(factor);
}

void PWScrollView::setScrollEnabled(bool flag)
{
    scrollEnabled_ = flag;
    if (pan_)
        pan_->setEnabled(flag);
}

bool PWScrollView::isTracking() const
{
    return pan_ && pan_->numberOfTouches() > 0;
}

FNPoint PWScrollView::_pageDecelerationTarget() const
{
    return motion_ == Motion::Deceleration ? motionTo_ : contentOffset();
}

void PWScrollView::cancelTouchTracking()
{
    if (!pan_ || (!isTracking() && !dragging_))
        return;
    // Switching the recognizer off ends its gesture; it takes fingers again at once.
    pan_->setEnabled(false);
    pan_->setEnabled(scrollEnabled_);
}

void PWScrollView::scrollRectToVisibleAnimated(const FNRect& rect, bool animated)
{
    const FNPoint offset = contentOffset();
    const FNSize size = bounds().size;
    const auto axis = [](double at, double length, double from, double extent) {
        if (from < at)
            return from;
        if (from + extent > at + length)
            return std::min(from, from + extent - length);
        return at;
    };
    const FNPoint target = clampedOffset({axis(offset.x, size.width, rect.origin.x, rect.size.width),
                                          axis(offset.y, size.height, rect.origin.y, rect.size.height)});
    setContentOffsetAnimated(target, animated);
}

std::shared_ptr<PWPanGestureRecognizer> PWScrollView::panGestureRecognizer()
{
    installPanIfNeeded();
    return pan_;
}

std::shared_ptr<PWView> PWScrollView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    // The recognizer needs the view shared, which it is by the time fingers look for it.
    installPanIfNeeded();
    return PWView::hitTestWithEvent(point, event);
}

void PWScrollView::installPanIfNeeded()
{
    auto me = std::static_pointer_cast<PWScrollView>(weak_from_this().lock());
    // A pan moved onto another view (to read drags there) stays where it was put.
    if (!me || (pan_ && pan_->view()))
        return;
    if (!pan_)
        pan_ = std::make_shared<Pan>(me);
    std::weak_ptr<PWScrollView> weak = me;
    pan_->addTargetAction(me, [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto view = weak.lock())
            view->handlePan(*recognizer);
    });
    pan_->setEnabled(scrollEnabled_);
    addGestureRecognizer(pan_);
}

void PWScrollView::handlePan(PWGestureRecognizer& recognizer)
{
    switch (recognizer.state()) {
    case PWGestureRecognizerState::Began:
        beginDragging();
        dragTo(pan_->translationInView(this));
        break;
    case PWGestureRecognizerState::Changed:
        dragTo(pan_->translationInView(this));
        break;
    case PWGestureRecognizerState::Ended:
        endDragging();
        break;
    case PWGestureRecognizerState::Cancelled:
        if (dragging_)
            endCancelledDragging();
        break;
    default:
        break;
    }
}

bool PWScrollView::scrollsHorizontally() const
{
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool PWScrollView::scrollsVertically() const
{
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

FNPoint PWScrollView::minimumOffset() const
{
    FNPoint least{-contentInset_.left, -contentInset_.top};
    if (pagingEnabled_) {
        least.x = std::min(least.x, firstPageOffset_.x);
        least.y = std::min(least.y, firstPageOffset_.y);
    }
    return least;
}

FNPoint PWScrollView::maximumOffset() const
{
    const FNPoint least = minimumOffset();
    return {std::max(least.x, contentSize_.width + contentInset_.right - bounds().size.width),
            std::max(least.y, contentSize_.height + contentInset_.bottom - bounds().size.height)};
}

FNPoint PWScrollView::clampedOffset(FNPoint offset) const
{
    const FNPoint least = minimumOffset();
    const FNPoint most = maximumOffset();
    return {std::clamp(offset.x, least.x, most.x), std::clamp(offset.y, least.y, most.y)};
}

void PWScrollView::fingerDown()
{
    caughtGlide_ = false;
    if (motion_ != Motion::Deceleration)
        return;
    // The glide ends under the finger.
    caughtGlide_ = true;
    stopMotion();
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidEndDecelerating(self());
}

void PWScrollView::fingerLiftedWithoutDragging()
{
    if (!std::exchange(caughtGlide_, false))
        return;
    const FNPoint target = restingOffsetForVelocity({0, 0});
    if (target == contentOffset())
        return;
    startMotion(Motion::Deceleration, target, kPageDecelerationDuration);
    if (auto delegate = delegate_.lock())
        delegate->scrollViewWillBeginDecelerating(self());
}

void PWScrollView::beginDragging()
{
    caughtGlide_ = false;
    // A finger catches a glide or an animation where it is.
    stopMotion();
    dragStartOffset_ = contentOffset();
    adjustedDragVelocity_.reset();
    dragging_ = true;
    if (auto delegate = delegate_.lock())
        delegate->scrollViewWillBeginDragging(self());
}

void PWScrollView::dragTo(FNPoint translation)
{
    const FNPoint least = minimumOffset();
    const FNPoint most = maximumOffset();
    const auto follow = [this](double start, double moved, double first, double limit) {
        const double wanted = start - moved;
        if (wanted >= first && wanted <= limit)
            return wanted;
        const double edge = wanted < first ? first : limit;
        // Past an edge the content follows at half the pace, or not at all.
        return bounces_ ? edge + (wanted - edge) / 2 : edge;
    };
    FNPoint offset = dragStartOffset_;
    if (scrollsHorizontally())
        offset.x = follow(dragStartOffset_.x, translation.x, least.x, most.x);
    if (scrollsVertically())
        offset.y = follow(dragStartOffset_.y, translation.y, least.y, most.y);
    adjustedDragVelocity_.reset();
    if (auto delegate = delegate_.lock()) {
        const FNPoint fingers = pan_->velocityInView(this);
        double horizontal = scrollsHorizontally() ? -fingers.x : 0;
        double vertical = scrollsVertically() ? -fingers.y : 0;
        const FNPoint proposed{horizontal, vertical};
        const FNPoint location = pan_->locationInView(this);
        offset = delegate->_scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
            self(), offset, translation, dragStartOffset_, location, &horizontal, &vertical);
        if (FNPoint{horizontal, vertical} != proposed)
            adjustedDragVelocity_ = FNPoint{horizontal, vertical};
    }
    moving_ = true;
    setContentOffset(offset);
    moving_ = false;
}

FNPoint PWScrollView::restingOffsetForVelocity(FNPoint velocity) const
{
    const FNPoint offset = contentOffset();
    if (!pagingEnabled_)
        return clampedOffset({offset.x + velocity.x * scrollGlideDistancePerSpeed(horizontalDecelerationFactor_),
                              offset.y + velocity.y * scrollGlideDistancePerSpeed(verticalDecelerationFactor_)});
    // Page k rests at k sizes, the first at its own offset; between the first two pages the
    // position runs over the distance between them.
    const auto page = [](double at, double start, double size, double first, double speed) {
        if (size <= 0)
            return at;
        const double firstGap = size - first;
        const auto positionOf = [&](double offset) {
            return offset < size && firstGap > 0 ? (offset - first) / firstGap : offset / size;
        };
        const double position = positionOf(at);
        double target = std::round(position);
        if (speed > kPagingFlingVelocity)
            target = std::ceil(position);
        else if (speed < -kPagingFlingVelocity)
            target = std::floor(position);
        // One page at most from where the drag began.
        const double from = std::round(positionOf(start));
        target = std::clamp(target, from - 1, from + 1);
        return target == 0 ? first : target * size;
    };
    return clampedOffset({page(offset.x, dragStartOffset_.x, bounds().size.width + interpageSpacing_.width, firstPageOffset_.x, velocity.x),
                          page(offset.y, dragStartOffset_.y, bounds().size.height + interpageSpacing_.height, firstPageOffset_.y,
                               velocity.y)});
}

void PWScrollView::endDragging()
{
    const FNPoint fingers = pan_->velocityInView(this);
    const FNPoint velocity = adjustedDragVelocity_.value_or(
        FNPoint{scrollsHorizontally() ? -fingers.x : 0, scrollsVertically() ? -fingers.y : 0});
    adjustedDragVelocity_.reset();
    FNPoint target = restingOffsetForVelocity(velocity);
    auto delegate = delegate_.lock();
    auto me = self();
    if (delegate)
        delegate->scrollViewWillEndDraggingWithVelocityTargetContentOffset(me, velocity, &target);
    target = clampedOffset(target);
    dragging_ = false;
    const FNPoint offset = contentOffset();
    const bool decelerate = target != offset;
    if (decelerate) {
        double duration = kPageDecelerationDuration;
        if (!pagingEnabled_) {
            // Starting at the speed of the lift and slowing evenly to rest.
            const double speed = std::hypot(velocity.x, velocity.y);
            const double distance = std::hypot(target.x - offset.x, target.y - offset.y);
            duration = std::clamp(speed > 0 ? 2 * distance / speed : kScrollAnimationDuration, 0.2, 2.0);
        }
        startMotion(Motion::Deceleration, target, duration);
    }
    if (delegate) {
        delegate->scrollViewDidEndDraggingWillDecelerate(me, decelerate);
        if (decelerate)
            delegate->scrollViewWillBeginDecelerating(me);
    }
}

void PWScrollView::endCancelledDragging()
{
    // A drag taken away (the window gave its touches to another, the pan was switched off) still
    // comes to rest on a page and within the content, as a lift without speed would.
    dragging_ = false;
    const FNPoint target = clampedOffset(restingOffsetForVelocity({0, 0}));
    const bool decelerate = target != contentOffset();
    if (decelerate)
        startMotion(Motion::Deceleration, target, kPageDecelerationDuration);
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    auto me = self();
    delegate->scrollViewDidEndDraggingWillDecelerate(me, decelerate);
    if (decelerate)
        delegate->scrollViewWillBeginDecelerating(me);
}

void PWScrollView::startMotion(Motion motion, FNPoint target, double duration)
{
    stopMotion();
    motion_ = motion;
    motionFrom_ = contentOffset();
    motionTo_ = target;
    motionStart_ = FNClock::current().uptime();
    motionDuration_ = duration;
    decelerating_ = motion == Motion::Deceleration;
    animating_ = motion == Motion::Animation;
    std::weak_ptr<PWScrollView> weak = self();
    frameTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kFrameInterval, true, [weak](FNTimer&) {
        if (auto view = weak.lock())
            view->stepMotion();
    });
}

void PWScrollView::stepMotion()
{
    const double elapsed = FNClock::current().uptime() - motionStart_;
    const double t = motionDuration_ > 0 ? std::clamp(elapsed / motionDuration_, 0.0, 1.0) : 1.0;
    const double f = motion_ == Motion::Deceleration ? easeOut(t) : easeInOut(t);
    const FNPoint offset = t >= 1 ? motionTo_
                                  : FNPoint{motionFrom_.x + (motionTo_.x - motionFrom_.x) * f,
                                            motionFrom_.y + (motionTo_.y - motionFrom_.y) * f};
    auto keep = self();
    moving_ = true;
    setContentOffset(offset);
    moving_ = false;
    if (t < 1 || motion_ == Motion::None)
        return;
    const Motion ended = motion_;
    const bool toTop = scrollingToTop_;
    stopMotion();
    auto delegate = delegate_.lock();
    if (ended == Motion::Deceleration) {
        if (delegate)
            delegate->scrollViewDidEndDecelerating(keep);
        return;
    }
    if (toTop) {
        if (delegate)
            delegate->scrollViewDidScrollToTop(keep);
        return;
    }
    animationEnded();
}

void PWScrollView::animationEnded()
{
    auto me = std::static_pointer_cast<PWScrollView>(weak_from_this().lock());
    if (!me)
        return;
    if (auto delegate = delegate_.lock())
        delegate->scrollViewDidEndScrollingAnimation(me);
    FNNotificationCenter::defaultCenter()->postNotificationName(_PWScrollViewAnimationEndedNotification, me);
}

void PWScrollView::stopMotion()
{
    scrollingToTop_ = false;
    if (frameTimer_)
        frameTimer_->invalidate();
    frameTimer_ = nullptr;
    motion_ = Motion::None;
    decelerating_ = false;
    animating_ = false;
}

namespace {

// The last drawn shown scroll view under view (view included) that takes a status-bar tap.
std::shared_ptr<PWScrollView> topmostScrollToTopView(const std::shared_ptr<PWView>& view)
{
    if (!view || view->isHidden() || view->alpha() <= 0)
        return nullptr;
    const auto& subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto found = topmostScrollToTopView(*it))
            return found;
    auto scrollView = std::dynamic_pointer_cast<PWScrollView>(view);
    return scrollView && scrollView->scrollsToTop() ? scrollView : nullptr;
}

} // namespace

std::shared_ptr<PWScrollView> PWScrollView::_scrollToTopFromStatusBarTapInView(const std::shared_ptr<PWView>& root)
{
    auto scrollView = topmostScrollToTopView(root);
    if (!scrollView)
        return nullptr;
    if (auto delegate = scrollView->delegate(); delegate && !delegate->scrollViewShouldScrollToTop(scrollView))
        return nullptr;
    const FNPoint top{scrollView->contentOffset().x, -scrollView->contentInset().top};
    scrollView->cancelTouchTracking();
    scrollView->stopMotion();
    if (top == scrollView->contentOffset()) {
        if (auto delegate = scrollView->delegate())
            delegate->scrollViewDidScrollToTop(scrollView);
        return scrollView;
    }
    scrollView->startMotion(Motion::Animation, top, kScrollAnimationDuration);
    scrollView->scrollingToTop_ = true;
    return scrollView;
}

// One harness scroll test: the sweeps still to go and the way the content moves now.
struct PWScrollView::ScrollTestRun {
    std::string test;
    long iterations = 0;
    double delta = 0;
    long completed = 0;
    bool towardsEnd = true;
    std::shared_ptr<FNTimer> timer;
};

namespace {

// A test asked to move by nothing would never end: it moves this much a frame instead.
constexpr double kScrollTestDefaultDelta = 20;

} // namespace

void PWScrollView::performScrollTestIterationsDelta(const std::string& test, long iterations, long delta)
{
    if (scrollTest_ && scrollTest_->timer)
        scrollTest_->timer->invalidate();
    scrollTest_ = nullptr;
    stopMotion();
    auto application = PWApplication::sharedApplication();
    if (application && !application->isRunningTest(test))
        application->startedTest(test);
    auto run = std::make_shared<ScrollTestRun>();
    run->test = test;
    run->iterations = iterations;
    run->delta = delta == 0 ? kScrollTestDefaultDelta : std::abs(double(delta));
    scrollTest_ = run;
    applyOffset({contentOffset().x, 0});
    if (iterations <= 0) {
        stepScrollTest();
        return;
    }
    std::weak_ptr<PWScrollView> weak = self();
    run->timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kFrameInterval, true, [weak](FNTimer&) {
        if (auto view = weak.lock())
            view->stepScrollTest();
    });
}

void PWScrollView::stepScrollTest()
{
    auto run = scrollTest_;
    if (!run)
        return;
    const double end = std::max(0.0, contentSize_.height - bounds().size.height);
    if (run->completed < run->iterations) {
        const double y = contentOffset().y;
        const double next = run->towardsEnd ? std::min(end, y + run->delta) : std::max(0.0, y - run->delta);
        applyOffset({contentOffset().x, next});
        if (run->towardsEnd && next >= end)
            run->towardsEnd = false;
        else if (!run->towardsEnd && next <= 0) {
            run->towardsEnd = true;
            ++run->completed;
        }
        if (run->completed < run->iterations)
            return;
    }
    if (run->timer)
        run->timer->invalidate();
    scrollTest_ = nullptr;
    if (auto application = PWApplication::sharedApplication())
        application->finishedTest(run->test);
}
