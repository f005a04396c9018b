#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNTimer;
class PWEvent;
class PWGestureRecognizer;
class PWPanGestureRecognizer;
class PWScrollView;
class PWTouch;

// Posted by a scroll view (object) when an animated change of its content offset has ended.
inline constexpr const char* _PWScrollViewAnimationEndedNotification = "_PWScrollViewAnimationEndedNotification";

// What a scroll view tells its delegate as its content moves; every operation is optional.
class PWScrollViewDelegate {
public:
    virtual ~PWScrollViewDelegate() = default;
    // After every change of the content offset.
    virtual void scrollViewDidScroll(const std::shared_ptr<PWScrollView>&) {}
    virtual void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&) {}
    // The finger lifts: velocity in points per second, and where the content will come to rest,
    // which the delegate may change.
    virtual void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>&,
                                                                          FNPoint velocity, FNPoint* targetContentOffset)
    {
        (void)velocity, (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
    {
        (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(const std::shared_ptr<PWScrollView>&) {}
    virtual void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&) {}
    // An animated change of the offset (setContentOffsetAnimated) has ended.
    virtual void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>&) {}
    // A status-bar tap is about to scroll the view to its top; no keeps it where it is.
    virtual bool scrollViewShouldScrollToTop(const std::shared_ptr<PWScrollView>&) { return true; }
    // The scroll to the top a status-bar tap began has ended (heard instead of the end of an
    // animation).
    virtual void scrollViewDidScrollToTop(const std::shared_ptr<PWScrollView>&) {}
    // During a drag: the content offset to use instead of the one proposed for the finger's
    // translation (start point: the offset when the drag began; location: the finger in the
    // view's content). The velocity slots hold the drag's speed (points per second, in content
    // direction); what the delegate leaves there is the speed the lift uses.
    virtual FNPoint _scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
        const std::shared_ptr<PWScrollView>&, FNPoint offset, FNPoint translation, FNPoint startPoint, FNPoint locationInView,
        double* horizontalVelocity, double* verticalVelocity)
    {
        (void)translation, (void)startPoint, (void)locationInView, (void)horizontalVelocity, (void)verticalVelocity;
        return offset;
    }
};

// A view whose bounds origin (the content offset) moves over content larger than itself. A
// finger dragged on it (its pan recognizer) moves the content along the axes that scroll
// (those where the content is larger, or that always bounce), beyond the edges at half the pace
// when it bounces; on lifting, the content glides to where it comes to rest (the nearest page
// in the direction of the fling when paging, pages being the view's size) on the main run loop,
// frame by frame at 60 frames a second. A finger going down on a glide catches it (the glide
// ends there); lifted without dragging, the content settles where it may rest. A finger on
// content that starts dragging cancels the content's touches. Main thread only.
class PWScrollView : public PWView {
public:
    static constexpr double kFrameInterval = 1.0 / 60;
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kPageDecelerationDuration = 0.35;

    // A scroll view shows only what lies within its bounds: content paged or scrolled away is
    // out of sight, not drawn over its neighbours.
    PWScrollView() { setClipsToBounds(true); }
    explicit PWScrollView(const FNRect& frame) : PWView(frame) { setClipsToBounds(true); }
    ~PWScrollView() override;

    std::shared_ptr<PWScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWScrollViewDelegate>& delegate) { delegate_ = delegate; }

    FNPoint contentOffset() const { return bounds().origin; }
    // Every change of the offset goes through here, by finger, glide or animation, and tells
    // the delegate it scrolled. Set from outside, it stops a glide or an animation first; an
    // animation so stopped is heard as ended, whether the offset changed or not.
    virtual void setContentOffset(FNPoint offset);
    // Animated, the offset moves there over 0.3 s; the delegate hears of the end, and the
    // animation-ended notification is posted.
    void setContentOffsetAnimated(FNPoint offset, bool animated);
    FNSize contentSize() const { return contentSize_; }
    void setContentSize(FNSize size) { contentSize_ = size; }
    // Room the content may scroll into around its edges (under a bar, or past a keyboard): the
    // offset runs from (-left, -top) to the content's far edge plus the bottom and right insets.
    // Setting it leaves the offset where it is.
    const FNEdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const FNEdgeInsets& insets) { contentInset_ = insets; }

    // The share of its speed a free glide keeps each millisecond, per axis (by default about 0.998,
    // half a point per point-per-second of speed at the lift): it comes to rest
    // speed × factor / (1 − factor) points per millisecond of speed away.
    static constexpr double kDefaultDecelerationFactor = 500.0 / 501.0;
    double horizontalDecelerationFactor() const { return horizontalDecelerationFactor_; }
    void setHorizontalDecelerationFactor(double factor);
    double verticalDecelerationFactor() const { return verticalDecelerationFactor_; }
    void setVerticalDecelerationFactor(double factor);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool flag) { pagingEnabled_ = flag; }
    // Added to the view's size to give the page size when paging.
    FNSize _interpageSpacing() const { return interpageSpacing_; }
    void _setInterpageSpacing(FNSize spacing) { interpageSpacing_ = spacing; }
    // When paging, where the first page rests instead of the origin (the later pages stay at
    // whole page sizes); a first page before the origin may be scrolled to.
    FNPoint _firstPageOffset() const { return firstPageOffset_; }
    void _setFirstPageOffset(FNPoint offset) { firstPageOffset_ = offset; }
    bool bounces() const { return bounces_; }
    void setBounces(bool flag) { bounces_ = flag; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool flag) { alwaysBounceHorizontal_ = flag; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool flag) { alwaysBounceVertical_ = flag; }
    // Off, fingers no longer move the content (a drag under way is cancelled).
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool flag);
    // Whether a tap on the status bar scrolls the content to its top.
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool flag) { scrollsToTop_ = flag; }
    // A tap on the status bar over the view tree: the topmost shown scroll view under root (the
    // last drawn) that scrolls to top and whose delegate agrees moves, animated, to the top of
    // its content, keeping its horizontal offset. Returns that view, or none when no view would.
    static std::shared_ptr<PWScrollView> _scrollToTopFromStatusBarTapInView(const std::shared_ptr<PWView>& root);
    // Nothing draws indicators here; the flags are kept for whoever asks.
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool flag) { showsHorizontalScrollIndicator_ = flag; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool flag) { showsVerticalScrollIndicator_ = flag; }

    // A finger is down on the view; it drags the content; the content glides after a drag; an
    // animated offset change runs.
    bool isTracking() const;
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isScrollAnimating() const { return animating_; }
    // Where the glide under way comes to rest; the content offset when none is.
    FNPoint _pageDecelerationTarget() const;

    // Lets go of the finger on the view: a drag under way ends there, without a glide.
    virtual void cancelTouchTracking();

    // Moves the content the least way that shows the rectangle (in content space), within the
    // content's bounds.
    void scrollRectToVisibleAnimated(const FNRect& rect, bool animated);
    // Whether a text field inside that starts editing is scrolled into view.
    virtual bool _scrollsToMakeFirstResponderVisible() const { return true; }

    std::shared_ptr<PWPanGestureRecognizer> panGestureRecognizer();

    // The harness's scroll test: reports the test started (unless the harness runs it already), then sweeps the content from its top
    // to its end and back, delta points a frame, iterations times, and reports it finished at
    // the top again. A test started while one runs replaces it.
    void performScrollTestIterationsDelta(const std::string& test, long iterations, long delta);
    void _performScrollTestIterationsDelta(const std::string& test, long iterations, long delta)
    {
        performScrollTestIterationsDelta(test, iterations, delta);
    }
    bool isRunningScrollTest() const { return scrollTest_ != nullptr; }

    // PWView
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;

private:
    enum class Motion { None, Deceleration, Animation };
    // The pan that also tells the view of fingers going down and lifting.
    class Pan;
    void fingerDown();
    void fingerLiftedWithoutDragging();

    void installPanIfNeeded();
    void handlePan(PWGestureRecognizer& recognizer);
    void beginDragging();
    void dragTo(FNPoint translation);
    void endDragging();
    void endCancelledDragging();
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    FNPoint minimumOffset() const;
    FNPoint maximumOffset() const;
    FNPoint clampedOffset(FNPoint offset) const;
    FNPoint restingOffsetForVelocity(FNPoint velocity) const;
    void startMotion(Motion motion, FNPoint target, double duration);
    void stepMotion();
    void stopMotion();
    // An animated offset change runs (a status-bar tap's scroll to the top is heard apart).
    bool runsOffsetAnimation() const { return motion_ == Motion::Animation && !scrollingToTop_; }
    // Tells the delegate and posts the notification that an animated offset change has ended.
    void animationEnded();
    void applyOffset(FNPoint offset);
    std::shared_ptr<PWScrollView> self();
    struct ScrollTestRun;
    void stepScrollTest();

    std::shared_ptr<ScrollTestRun> scrollTest_;
    std::weak_ptr<PWScrollViewDelegate> delegate_;
    FNSize contentSize_;
    FNEdgeInsets contentInset_;
    double horizontalDecelerationFactor_ = kDefaultDecelerationFactor;
    double verticalDecelerationFactor_ = kDefaultDecelerationFactor;
    // The speed the delegate chose for the lift during the last step of the drag, if it changed it.
    std::optional<FNPoint> adjustedDragVelocity_;
    bool pagingEnabled_ = false;
    FNSize interpageSpacing_{0, 0};
    FNPoint firstPageOffset_{0, 0};
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    bool scrollEnabled_ = true;
    bool scrollsToTop_ = true;
    // The animation under way is a status-bar tap's scroll to the top.
    bool scrollingToTop_ = false;
    bool showsHorizontalScrollIndicator_ = true;
    bool showsVerticalScrollIndicator_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animating_ = false;
    bool moving_ = false;
    bool caughtGlide_ = false;
    FNPoint dragStartOffset_;
    Motion motion_ = Motion::None;
    FNPoint motionFrom_;
    FNPoint motionTo_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    std::shared_ptr<FNTimer> frameTimer_;
    std::shared_ptr<PWPanGestureRecognizer> pan_;

public:
    // Content touches. Delayed, a finger going down on the content reaches it only once it has
    // rested there kContentTouchDelay without dragging, or lifts, or leaves the scrolling to
    // others, so a quick drag presses nothing on its way; off at first (the content hears
    // fingers at once). Cancellable, a drag that begins takes the finger from content that
    // already has it when touchesShouldCancelInContentView agrees; otherwise that content keeps
    // the finger and the content does not move.
    static constexpr double kContentTouchDelay = 0.15;
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool flag) { delaysContentTouches_ = flag; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool flag) { canCancelContentTouches_ = flag; }
    // Yes, except that with delayed touches a control keeps a finger that rested on it through
    // the delay (the finger meant to press it).
    virtual bool touchesShouldCancelInContentView(const std::shared_ptr<PWView>& view);

private:
    void holdContentTouches(const std::vector<std::shared_ptr<PWTouch>>& touches, const std::shared_ptr<PWEvent>& event);
    // Hands the held fingers to their views, as going down now.
    void releaseHeldContentTouches();
    // Whether a drag may start from these fingers, given what the content already has.
    bool contentLetsGoOfTouches(const std::vector<std::shared_ptr<PWTouch>>& touches);

    bool delaysContentTouches_ = false;
    bool canCancelContentTouches_ = true;
    std::vector<std::shared_ptr<PWTouch>> heldContentTouches_;
    std::shared_ptr<PWEvent> heldContentEvent_;
    std::shared_ptr<FNTimer> contentTouchTimer_;
};
