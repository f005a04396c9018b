#include "toolkit/PWScrollView.h"

#include "PWTouchTestSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNRunLoopTesting.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using Action = PWTouchInjector::Action;
using Step = PWTouchInjector::Step;

// Writes down the callbacks with the offset at each (scrolls are only counted), and may move
// the resting place of a drag.
struct ScrollRecorder : PWScrollViewDelegate {
    std::vector<std::string> calls;
    int scrolls = 0;
    std::optional<FNPoint> retarget;
    FNPoint lastTarget;
    bool sawDecelerating = false;

    std::string at(const std::shared_ptr<PWScrollView>& view)
    {
        return FNFormat(" %g", view->contentOffset().x);
    }
    void scrollViewDidScroll(const std::shared_ptr<PWScrollView>&) override { ++scrolls; }
    void scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back("will begin dragging" + at(v));
    }
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& v, FNPoint,
                                                                  FNPoint* target) override
    {
        calls.push_back("will end dragging" + at(v) + FNFormat(" to %g", target->x));
        if (retarget)
            *target = *retarget;
        lastTarget = *target;
    }
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& v, bool decelerate) override
    {
        sawDecelerating = v->isDecelerating();
        calls.push_back(std::string("did end dragging") + (decelerate ? " decelerating" : "") + at(v));
    }
    void scrollViewWillBeginDecelerating(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back("will begin decelerating" + at(v));
    }
    void scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back("did end decelerating" + at(v));
    }
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back("did end scrolling animation" + at(v));
    }
    bool refusesScrollToTop = false;
    bool scrollViewShouldScrollToTop(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back("should scroll to top" + at(v));
        return !refusesScrollToTop;
    }
    void scrollViewDidScrollToTop(const std::shared_ptr<PWScrollView>& v) override
    {
        calls.push_back(FNFormat("did scroll to top %g", v->contentOffset().y));
    }
};

// A paged scroll view of three 320-point pages across a shown window, with a recording content
// view on its first page.
class PWScrollViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(scrollView_);
        window_->setHidden(false);
        scrollView_->setContentSize({960, 200});
        scrollView_->setPagingEnabled(true);
        scrollView_->setDelegate(recorder_);
        scrollView_->addSubview(content_);
    }

    FNVirtualClockScope clock_;
    std::vector<std::string> touches_;
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWScrollView> scrollView_ = std::make_shared<PWScrollView>(FNRect::make(0, 100, 320, 200));
    std::shared_ptr<PWRecordingTouchView> content_ =
        std::make_shared<PWRecordingTouchView>(FNRect::make(0, 0, 320, 200), "content", touches_);
    std::shared_ptr<ScrollRecorder> recorder_ = std::make_shared<ScrollRecorder>();
    PWTouchInjector panel_;
};

} // namespace

// Where a drag comes to rest: the page it is nearest to on a slow lift, the next page in the
// direction of a fling (one page at most), never past the content.
TEST_F(PWScrollViewTest, PagedDragsComeToRestOnAPage)
{
    struct Case {
        const char* what;
        double startPage;
        std::vector<Step> steps;
        double rest;
    };
    // A drag from x 300 to the left by d, quick (ending with speed) or resting before the lift.
    const auto quick = [](double d) {
        return std::vector<Step>{{0, Action::Down, {300, 200}}, {0.05, Action::Move, {300 - d / 2, 200}},
                                 {0.1, Action::Move, {300 - d, 200}}, {0.1, Action::Up, {300 - d, 200}}};
    };
    const auto slow = [](double d) {
        return std::vector<Step>{{0, Action::Down, {300, 200}}, {0.05, Action::Move, {300 - d / 2, 200}},
                                 {0.1, Action::Move, {300 - d, 200}}, {0.5, Action::Up, {300 - d, 200}}};
    };
    const std::vector<Case> cases = {
        {"short fling", 0, quick(60), 320},       {"short slow drag", 0, slow(100), 0},
        {"long slow drag", 0, slow(200), 320},    {"fling back", 1, quick(-60), 0},
        {"fling past the end", 2, quick(100), 640}, {"fling before the start", 0, quick(-100), 0},
        {"long fling", 0, quick(290), 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scrollView_->setContentOffset({c.startPage * 320, 0});
        panel_.perform(c.steps);
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{c.rest, 0}));
        EXPECT_FALSE(scrollView_->isDragging() || scrollView_->isDecelerating() || scrollView_->isTracking());
    }
}

// A first page offset moves where the first page rests, before the origin too; the later pages
// keep their whole-page rests, and a drag between the first two pages chooses by the distance
// between their rests.
TEST_F(PWScrollViewTest, TheFirstPageRestsAtItsOffset)
{
    struct Case {
        const char* what;
        double first;
        double start;
        double drag;
        bool quick;
        double rest;
    };
    const Case cases[] = {
        {"fling back onto a first page shifted right", 40, 320, -60, true, 40},
        {"fling back onto a first page left of the origin", -40, 320, -60, true, -40},
        {"fling on from a shifted first page", -40, -40, 60, true, 320},
        {"short slow drag stays on a shifted first page", -40, -40, 100, false, -40},
        {"long slow drag leaves a shifted first page", -40, -40, 200, false, 320},
        {"later pages keep their rests", -40, 320, 60, true, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scrollView_->_setFirstPageOffset({c.first, 0});
        scrollView_->setContentOffset({c.start, 0});
        const double end = c.quick ? 0.1 : 0.5;
        panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {300 - c.drag / 2, 200}},
                        {0.1, Action::Move, {300 - c.drag, 200}}, {end, Action::Up, {300 - c.drag, 200}}});
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{c.rest, 0}));
    }
}

// The callbacks of a drag with a glide, in order; the glide runs frame by frame on the clock and
// is under way (decelerating, with its target) when the drag's end is told.
TEST_F(PWScrollViewTest, DragThenGlideTellsTheDelegateInOrder)
{
    panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {280, 200}}, {0.1, Action::Move, {240, 200}},
                    {0.1, Action::Up, {240, 200}}});
    EXPECT_TRUE(scrollView_->isDecelerating());
    EXPECT_TRUE(recorder_->sawDecelerating);
    EXPECT_EQ(scrollView_->_pageDecelerationTarget(), (FNPoint{320, 0}));
    const int scrollsAtLift = recorder_->scrolls;
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_GT(recorder_->scrolls, scrollsAtLift + 5);
    EXPECT_GT(scrollView_->contentOffset().x, 50);
    EXPECT_LT(scrollView_->contentOffset().x, 320);
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_EQ(recorder_->calls,
              (std::vector<std::string>{"will begin dragging 0", "will end dragging 60 to 320",
                                        "did end dragging decelerating 60", "will begin decelerating 60",
                                        "did end decelerating 320"}));
}

// The delegate's resting place is where the glide goes; resting where it is means no glide.
TEST_F(PWScrollViewTest, DelegateSetsTheDecelerationTarget)
{
    recorder_->retarget = FNPoint{640, 0};
    panel_.perform({{0, Action::Down, {300, 200}}, {0.1, Action::Move, {200, 200}}, {0.1, Action::Up, {200, 200}}});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{640, 0}));

    scrollView_->setContentOffset({0, 0});
    recorder_->calls.clear();
    recorder_->retarget = FNPoint{50, 0};
    panel_.perform({{0, Action::Down, {300, 200}}, {0.1, Action::Move, {250, 200}}, {0.1, Action::Up, {250, 200}}});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(recorder_->calls.back(), "did end dragging 50");
}

// An animated offset change runs 0.3 s on the clock, then tells the delegate and posts the
// notification; a plain change meanwhile stops it, and it is heard as ended there.
TEST_F(PWScrollViewTest, AnimatedOffsetChangesRunOnTheClock)
{
    int posted = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        _PWScrollViewAnimationEndedNotification, scrollView_, nullptr, [&](const auto&) { ++posted; });
    scrollView_->setContentOffsetAnimated({640, 0}, true);
    EXPECT_TRUE(scrollView_->isScrollAnimating());
    FNRunLoopTesting::advanceTimeForTesting(0.15);
    EXPECT_NEAR(scrollView_->contentOffset().x, 320, 20);
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{640, 0}));
    EXPECT_FALSE(scrollView_->isScrollAnimating());
    EXPECT_EQ(recorder_->calls, std::vector<std::string>{"did end scrolling animation 640"});
    EXPECT_EQ(posted, 1);

    scrollView_->setContentOffsetAnimated({0, 0}, true);
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    scrollView_->setContentOffset({320, 0});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{320, 0}));
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"did end scrolling animation 640", "did end scrolling animation 320"}));
    EXPECT_EQ(posted, 2);
}

// An offset set from outside that stops an animation tells the delegate once that the animation
// ended, after the offset is in place, whether the offset moved or not; with nothing animating, or
// a glide stopped, no animation is heard of.
TEST_F(PWScrollViewTest, AnOffsetThatStopsAnAnimationEndsIt)
{
    struct Case {
        const char* name;
        bool animate;
        bool glide;
        double framesBeforeTheStop;
        // Where the offset is set, plainly or animated, from the offset at the stop.
        double moveBy;
        bool animated;
        bool heard;
    };
    const Case cases[] = {
        {"a different offset midway", true, false, 6, 10, false, true},
        {"the offset it has, before the first frame", true, false, 0, 0, false, true},
        {"the offset it has, midway", true, false, 6, 0, false, true},
        {"the offset it has, animated", true, false, 6, 0, true, true},
        {"nothing animating, the offset it has", false, false, 0, 0, false, false},
        {"nothing animating, a different offset", false, false, 0, 10, false, false},
        {"a glide stopped", false, true, 3, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scrollView_->setContentOffset({0, 0});
        if (c.glide)
            panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {270, 200}},
                            {0.1, Action::Move, {240, 200}}, {0.1, Action::Up, {240, 200}}});
        if (c.animate)
            scrollView_->setContentOffsetAnimated({640, 0}, true);
        ASSERT_EQ(scrollView_->isScrollAnimating(), c.animate);
        ASSERT_EQ(scrollView_->isDecelerating(), c.glide);
        FNRunLoopTesting::advanceTimeForTesting(c.framesBeforeTheStop * PWScrollView::kFrameInterval);
        recorder_->calls.clear();
        int posted = 0;
        auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            _PWScrollViewAnimationEndedNotification, scrollView_, nullptr, [&](const auto&) { ++posted; });
        const FNPoint stop{scrollView_->contentOffset().x + c.moveBy, 0};
        scrollView_->setContentOffsetAnimated(stop, c.animated);
        EXPECT_FALSE(scrollView_->isScrollAnimating() || scrollView_->isDecelerating());
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(scrollView_->contentOffset(), stop);
        EXPECT_EQ(recorder_->calls, c.heard ? std::vector<std::string>{"did end scrolling animation" + recorder_->at(scrollView_)}
                                            : std::vector<std::string>{});
        EXPECT_EQ(posted, c.heard ? 1 : 0);
    }
}

// A status-bar tap scrolls the topmost shown scroll view that allows it to its top, animated,
// unless its delegate refuses; its delegate hears the end as a scroll to the top.
TEST_F(PWScrollViewTest, AStatusBarTapScrollsTheTopmostListToItsTop)
{
    struct Case {
        const char* name;
        bool listScrollsToTop;
        bool listHidden;
        bool listRefuses;
        bool listMoves;
        bool backMoves;
    };
    const Case cases[] = {
        {"the list on top moves", true, false, false, true, false},
        {"a list that does not scroll to top leaves it to the one below", false, false, false, false, true},
        {"a hidden list leaves it to the one below", true, true, false, false, true},
        {"a list whose delegate refuses stays, and so does the one below", true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<PWScrollView>(FNRect::make(0, 0, 320, 300));
        auto listRecorder = std::make_shared<ScrollRecorder>();
        listRecorder->refusesScrollToTop = c.listRefuses;
        list->setDelegate(listRecorder);
        list->setContentSize({320, 2000});
        list->setContentInset({20, 0, 0, 0});
        list->setContentOffset({0, 900});
        list->setScrollsToTop(c.listScrollsToTop);
        list->setHidden(c.listHidden);
        window_->addSubview(list);
        scrollView_->setContentOffset({320, 0});
        recorder_->calls.clear();
        int posted = 0;
        auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
            _PWScrollViewAnimationEndedNotification, nullptr, nullptr, [&](const auto&) { ++posted; });

        auto moved = PWScrollView::_scrollToTopFromStatusBarTapInView(window_);
        EXPECT_EQ(moved, c.listMoves ? list : c.backMoves ? scrollView_ : nullptr);
        if (c.listMoves) {
            FNRunLoopTesting::advanceTimeForTesting(0.15);
            EXPECT_GT(list->contentOffset().y, -20);
            EXPECT_LT(list->contentOffset().y, 900);
        }
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(list->contentOffset(), (FNPoint{0, c.listMoves ? -20.0 : 900.0}));
        EXPECT_EQ(listRecorder->calls.size(), c.listMoves ? 2u : (c.listRefuses ? 1u : 0u));
        if (c.listMoves) {
            EXPECT_EQ(listRecorder->calls.back(), "did scroll to top -20");
        }
        // The paged view keeps its horizontal offset; already at its top it is told at once.
        EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{320, 0}));
        EXPECT_EQ(recorder_->calls, c.backMoves ? (std::vector<std::string>{"should scroll to top 320", "did scroll to top 0"})
                                                : std::vector<std::string>{});
        EXPECT_EQ(posted, 0);
        list->removeFromSuperview();
    }
    // A finger that moves the list during the scroll stops it; it is not heard as at the top.
    auto list = std::make_shared<PWScrollView>(FNRect::make(0, 0, 320, 300));
    auto listRecorder = std::make_shared<ScrollRecorder>();
    list->setDelegate(listRecorder);
    list->setContentSize({320, 2000});
    list->setContentOffset({0, 900});
    window_->addSubview(list);
    PWScrollView::_scrollToTopFromStatusBarTapInView(window_);
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    list->setContentOffset({0, 500});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(list->contentOffset(), (FNPoint{0, 500}));
    EXPECT_EQ(listRecorder->calls, std::vector<std::string>{"should scroll to top 0"});
}

// Content keeps its taps; a drag takes the finger from it.
TEST_F(PWScrollViewTest, DraggingCancelsTheContentsTouches)
{
    panel_.tapAtPoint({100, 200});
    panel_.perform({{0, Action::Down, {100, 200}}, {0.1, Action::Move, {80, 200}}, {0.2, Action::Up, {80, 200}}});
    EXPECT_EQ(touches_, (std::vector<std::string>{"content began 100,100", "content ended 100,100",
                                                  "content began 100,100", "content cancelled 80,100"}));
}

// Delayed, content hears a finger only once it rests (or lifts) without dragging, so a quick drag
// reaches it not at all; not cancellable, content that has the finger keeps the page still.
TEST_F(PWScrollViewTest, DelayedAndCancellableContentTouches)
{
    struct Case {
        const char* what;
        bool delays;
        bool cancellable;
        std::vector<Step> steps;
        std::vector<std::string> heard;
        double offset;
    };
    // Drags end resting, so the content stays where the finger left it.
    const std::vector<Step> quickTap = {{0, Action::Down, {100, 200}}, {0.05, Action::Up, {100, 200}}};
    const std::vector<Step> quickDrag = {{0, Action::Down, {100, 200}}, {0.05, Action::Move, {80, 200}},
                                         {0.1, Action::Move, {60, 200}}, {0.6, Action::Up, {60, 200}}};
    const std::vector<Step> restThenDrag = {{0, Action::Down, {100, 200}}, {0.2, Action::Move, {80, 200}},
                                            {0.25, Action::Move, {60, 200}}, {0.8, Action::Up, {60, 200}}};
    const std::vector<std::string> kept = {"content began 100,100", "content moved 80,100", "content moved 60,100",
                                           "content ended 60,100"};
    const std::vector<Case> cases = {
        {"quick tap, delayed", true, true, quickTap, {"content began 100,100", "content ended 100,100"}, 0},
        {"quick drag, delayed", true, true, quickDrag, {}, 40},
        {"rest then drag, delayed", true, true, restThenDrag, {"content began 100,100", "content cancelled 80,100"}, 40},
        {"drag, not cancellable", false, false, restThenDrag, kept, 0},
        {"quick drag, delayed, not cancellable", true, false, quickDrag, {}, 40},
        {"rest then drag, delayed, not cancellable", true, false, restThenDrag, kept, 0},
    };
    scrollView_->setPagingEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touches_.clear();
        scrollView_->setContentOffset({0, 0});
        scrollView_->setDelaysContentTouches(c.delays);
        scrollView_->setCanCancelContentTouches(c.cancellable);
        panel_.perform(c.steps);
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(touches_, c.heard);
        EXPECT_NEAR(scrollView_->contentOffset().x, c.offset, 1);
    }
}

// With delayed touches a control that had the finger through the delay keeps it, unless the
// scroll view's answer says a drag may take it.
TEST_F(PWScrollViewTest, ARestingFingerKeepsItsControlUnlessTheScrollViewSaysSo)
{
    struct TakingScrollView : PWScrollView {
        using PWScrollView::PWScrollView;
        bool touchesShouldCancelInContentView(const std::shared_ptr<PWView>&) override { return true; }
    };
    for (const bool taking : {false, true}) {
        SCOPED_TRACE(taking ? "taking" : "base");
        auto window = std::make_shared<PWWindow>();
        window->setFrame(FNRect::make(0, 0, 320, 568));
        auto scroller = taking ? std::make_shared<TakingScrollView>(FNRect::make(0, 100, 320, 200))
                               : std::make_shared<PWScrollView>(FNRect::make(0, 100, 320, 200));
        scroller->setContentSize({960, 200});
        scroller->setPagingEnabled(true);
        scroller->setDelaysContentTouches(true);
        auto control = std::make_shared<PWControl>(FNRect::make(50, 50, 100, 100));
        std::vector<std::string> events;
        control->addTargetActionForControlEvents(control, [&events](const auto&) { events.push_back("down"); },
                                                 PWControlEventTouchDown);
        control->addTargetActionForControlEvents(control, [&events](const auto&) { events.push_back("cancel"); },
                                                 PWControlEventTouchCancel);
        scroller->addSubview(control);
        window->addSubview(scroller);
        window->setHidden(false);
        panel_.perform({{0, Action::Down, {100, 200}}, {0.2, Action::Move, {80, 200}}, {0.25, Action::Move, {40, 200}},
                        {0.3, Action::Up, {40, 200}}});
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(events, taking ? (std::vector<std::string>{"down", "cancel"}) : std::vector<std::string>{"down"});
        EXPECT_EQ(scroller->contentOffset().x, taking ? 320 : 0);
    }
}

// Past the edges the content follows at half the pace when bouncing, not at all otherwise, and
// springs back when let go.
TEST_F(PWScrollViewTest, EdgesBounceOrHold)
{
    const int finger = panel_.touchDownAtPoint({100, 200});
    panel_.moveTouchToPoint(finger, {110, 200});
    panel_.moveTouchToPoint(finger, {170, 200});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{-35, 0}));
    panel_.liftTouch(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0}));

    scrollView_->setBounces(false);
    const int again = panel_.touchDownAtPoint({100, 200});
    panel_.moveTouchToPoint(again, {110, 200});
    panel_.moveTouchToPoint(again, {170, 200});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0}));
    panel_.liftTouch(again);
}

// Cancelling touch tracking ends a drag where it is, without a glide; with scrolling off a
// finger moves nothing.
TEST_F(PWScrollViewTest, CancelledTrackingAndDisabledScrolling)
{
    const int finger = panel_.touchDownAtPoint({300, 200});
    panel_.moveTouchToPoint(finger, {270, 200});
    panel_.moveTouchToPoint(finger, {250, 200});
    ASSERT_TRUE(scrollView_->isDragging());
    scrollView_->cancelTouchTracking();
    EXPECT_FALSE(scrollView_->isDragging());
    // A drag taken away still comes to rest on the nearest page, as a lift without speed would.
    const std::vector<std::string> ended(recorder_->calls.end() - 2, recorder_->calls.end());
    EXPECT_EQ(ended, (std::vector<std::string>{"did end dragging decelerating 50", "will begin decelerating 50"}));
    panel_.moveTouchToPoint(finger, {200, 200});
    panel_.liftTouch(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0}));
    const int past = panel_.touchDownAtPoint({300, 200});
    panel_.moveTouchToPoint(past, {200, 200});
    panel_.moveTouchToPoint(past, {100, 200});
    scrollView_->cancelTouchTracking();
    panel_.liftTouch(past);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{320, 0})) << "past half a page";
    scrollView_->setContentOffset({50, 0});

    scrollView_->setScrollEnabled(false);
    panel_.perform({{0, Action::Down, {300, 200}}, {0.1, Action::Move, {100, 200}}, {0.2, Action::Up, {100, 200}}});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{50, 0}));
}

// A finger going down on a glide catches it where it is; lifted without dragging, the content
// settles on the nearest page; dragging from the catch goes on as any drag.
TEST_F(PWScrollViewTest, AFingerCatchesAGlide)
{
    panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {280, 200}}, {0.1, Action::Move, {240, 200}},
                    {0.1, Action::Up, {240, 200}}});
    FNRunLoopTesting::advanceTimeForTesting(0.03);
    const double caught = scrollView_->contentOffset().x;
    ASSERT_GT(caught, 60);
    ASSERT_LT(caught, 160);
    const int finger = panel_.touchDownAtPoint({100, 200});
    EXPECT_FALSE(scrollView_->isDecelerating());
    FNRunLoopTesting::advanceTimeForTesting(0.5);
    EXPECT_EQ(scrollView_->contentOffset().x, caught);
    panel_.liftTouch(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0}));
    EXPECT_EQ(std::vector<std::string>(recorder_->calls.end() - 3, recorder_->calls.end()),
              (std::vector<std::string>{FNFormat("did end decelerating %g", caught),
                                        FNFormat("will begin decelerating %g", caught), "did end decelerating 0"}));
    // Touching content at rest changes nothing.
    recorder_->calls.clear();
    panel_.tapAtPoint({100, 200});
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_TRUE(recorder_->calls.empty());
}

// A glide caught by a finger that then does not drag still settles on the nearest page when the
// finger is taken from the pan: by a long press on the content, or by scrolling switched off
// while it is down (as an icon picked up does).
TEST_F(PWScrollViewTest, ACaughtGlideSettlesWhenTheFingerIsTakenFromThePan)
{
    for (const bool longPress : {true, false}) {
        SCOPED_TRACE(longPress ? "a long press takes the finger" : "scrolling is switched off");
        scrollView_->setScrollEnabled(true);
        scrollView_->setContentOffset({0, 0});
        auto press = std::make_shared<PWLongPressGestureRecognizer>();
        press->addTargetAction(press, [](const std::shared_ptr<PWGestureRecognizer>&) {});
        if (longPress)
            content_->addGestureRecognizer(press);
        panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {280, 200}}, {0.1, Action::Move, {240, 200}},
                        {0.1, Action::Up, {240, 200}}});
        FNRunLoopTesting::advanceTimeForTesting(0.03);
        ASSERT_GT(scrollView_->contentOffset().x, 60);
        const int finger = panel_.touchDownAtPoint({100, 200});
        if (!longPress)
            scrollView_->setScrollEnabled(false);
        FNRunLoopTesting::advanceTimeForTesting(1);
        panel_.liftTouch(finger);
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0}));
        EXPECT_FALSE(scrollView_->isDecelerating());
        content_->removeGestureRecognizer(press);
    }
}

namespace {

// Moves every proposed drag offset by a fixed amount and sets the lift's speed.
struct ScrollOffsetAdjuster : ScrollRecorder {
    double shift = 0;
    std::optional<double> horizontalSpeed;
    std::vector<FNPoint> startPoints;
    std::vector<FNPoint> proposedVelocities;
    FNPoint liftVelocity;
    FNPoint _scrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInViewHorizontalVelocityVerticalVelocity(
        const std::shared_ptr<PWScrollView>&, FNPoint offset, FNPoint, FNPoint startPoint, FNPoint, double* horizontal,
        double* vertical) override
    {
        startPoints.push_back(startPoint);
        proposedVelocities.push_back({*horizontal, *vertical});
        if (horizontalSpeed)
            *horizontal = *horizontalSpeed;
        return {offset.x + shift, offset.y};
    }
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& v, FNPoint velocity,
                                                                  FNPoint* target) override
    {
        liftVelocity = velocity;
        ScrollRecorder::scrollViewWillEndDraggingWithVelocityTargetContentOffset(v, velocity, target);
    }
};

} // namespace

// A free glide comes to rest speed × f / (1 − f) points per millisecond of speed away, f the
// deceleration factor of its axis.
TEST_F(PWScrollViewTest, DecelerationFactorSetsHowFarAGlideCarries)
{
    scrollView_->setPagingEnabled(false);
    scrollView_->setContentSize({100000, 200});
    for (const double factor : {0.998, 0.996, 0.99}) {
        SCOPED_TRACE(factor);
        scrollView_->setHorizontalDecelerationFactor(factor);
        scrollView_->setContentOffset({0, 0});
        recorder_->calls.clear();
        panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {250, 200}}, {0.1, Action::Move, {200, 200}},
                        {0.1, Action::Up, {200, 200}}});
        const double lifted = scrollView_->contentOffset().x;
        const double speedPerMillisecond = (recorder_->lastTarget.x - lifted) / (factor / (1 - factor));
        // The lift's speed is the finger's, whatever the factor: about a point per millisecond.
        EXPECT_NEAR(speedPerMillisecond, 1.0, 0.15);
        FNRunLoopTesting::advanceTimeForTesting(3);
    }
    EXPECT_EQ(scrollView_->horizontalDecelerationFactor(), 0.99);
    EXPECT_EQ(scrollView_->verticalDecelerationFactor(), PWScrollView::kDefaultDecelerationFactor);
}

// The delegate's hook replaces every offset a drag proposes and may give the lift its speed;
// left alone, the speed is the finger's.
TEST_F(PWScrollViewTest, DragOffsetHookReplacesOffsetsAndSpeed)
{
    auto adjuster = std::make_shared<ScrollOffsetAdjuster>();
    scrollView_->setDelegate(adjuster);
    scrollView_->setPagingEnabled(false);
    scrollView_->setContentOffset({100, 0});
    adjuster->shift = 7;
    panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {280, 200}}, {0.1, Action::Move, {250, 200}},
                    {0.1, Action::Up, {250, 200}}});
    ASSERT_FALSE(adjuster->startPoints.empty());
    EXPECT_EQ(adjuster->startPoints.back(), (FNPoint{100, 0}));
    // The finger moved 50 points; the hook added 7 to where that put the content.
    ASSERT_FALSE(adjuster->calls.empty());
    EXPECT_EQ(adjuster->calls[1].rfind("will end dragging 157 ", 0), 0u) << adjuster->calls[1];
    EXPECT_GT(adjuster->proposedVelocities.back().x, 0);
    EXPECT_NEAR(adjuster->liftVelocity.x, adjuster->proposedVelocities.back().x, 1e-9);
    FNRunLoopTesting::advanceTimeForTesting(3);

    scrollView_->setContentOffset({100, 0});
    adjuster->shift = 0;
    adjuster->horizontalSpeed = 1234;
    panel_.perform({{0, Action::Down, {300, 200}}, {0.05, Action::Move, {280, 200}}, {0.1, Action::Move, {250, 200}},
                    {0, Action::Up, {250, 200}}});
    EXPECT_EQ(adjuster->liftVelocity.x, 1234);
    FNRunLoopTesting::advanceTimeForTesting(3);
}

namespace {

// A 200-point-tall list of 500 points of content, the harness recording what the scroll test
// reports.
class PWScrollViewScrollTestTest : public testing::Test {
protected:
    void SetUp() override
    {
        PWApplication::setSharedApplication(application_);
        list_->setContentSize({320, 500});
        list_->setDelegate(recorder_);
    }
    void TearDown() override { PWApplication::setSharedApplication(nullptr); }
    std::vector<std::string> reports() const
    {
        std::vector<std::string> lines;
        for (const PWTestReport& report : application_->testReports())
            lines.push_back(report.kind + " " + report.test);
        return lines;
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<PWApplication> application_ = std::make_shared<PWApplication>();
    std::shared_ptr<PWScrollView> list_ = std::make_shared<PWScrollView>(FNRect::make(0, 0, 320, 200));
    std::shared_ptr<ScrollRecorder> recorder_ = std::make_shared<ScrollRecorder>();
};

} // namespace

// Each sweep goes from the top to the end of the content and back, a delta a frame; the test is
// reported started at once and finished back at the top after the last sweep, never beyond the
// content on the way.
TEST_F(PWScrollViewScrollTestTest, SweepsTheContentAndReportsBothEnds)
{
    list_->setContentOffset({0, 120});
    list_->_performScrollTestIterationsDelta("ScrollList", 2, 50);
    EXPECT_EQ(list_->contentOffset().y, 0) << "it starts at the top";
    EXPECT_EQ(reports(), (std::vector<std::string>{"started ScrollList"}));
    double deepest = 0;
    int frames = 0;
    while (list_->isRunningScrollTest() && frames < 1000) {
        FNRunLoopTesting::advanceTimeForTesting(PWScrollView::kFrameInterval);
        deepest = std::max(deepest, list_->contentOffset().y);
        ++frames;
    }
    EXPECT_EQ(deepest, 300) << "to the end of the content, no further";
    // 300 points down and back at 50 a frame, twice.
    EXPECT_NEAR(frames, 24, 1);
    EXPECT_EQ(list_->contentOffset().y, 0);
    EXPECT_EQ(reports(), (std::vector<std::string>{"started ScrollList", "finished ScrollList"}));
    EXPECT_GE(recorder_->scrolls, 24);
}

// Arguments that could not end a sweep still end in bounded time: no delta moves by a default
// step, no iterations ends at once, content shorter than the list counts each sweep at the top;
// a test the harness already runs is not reported started again, and a new test replaces one
// under way.
TEST_F(PWScrollViewScrollTestTest, OddArgumentsStillEnd)
{
    struct Case {
        const char* name;
        double contentHeight;
        long iterations;
        long delta;
    } cases[] = {
        {"no delta", 500, 1, 0},
        {"negative delta", 500, 1, -40},
        {"no iterations", 500, 0, 10},
        {"nothing to scroll", 100, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list_->setContentSize({320, c.contentHeight});
        list_->_performScrollTestIterationsDelta(c.name, c.iterations, c.delta);
        FNRunLoopTesting::advanceTimeForTesting(5);
        EXPECT_FALSE(list_->isRunningScrollTest());
        EXPECT_EQ(reports().back(), std::string("finished ") + c.name);
        EXPECT_EQ(list_->contentOffset().y, 0);
    }

    list_->setContentSize({320, 500});
    application_->startedTest("Measured");
    list_->_performScrollTestIterationsDelta("Measured", 1, 10);
    list_->_performScrollTestIterationsDelta("Replacing", 1, 10);
    FNRunLoopTesting::advanceTimeForTesting(5);
    const auto lines = reports();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "started Measured"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "finished Measured"), 0) << "replaced before it ended";
    EXPECT_EQ(lines.back(), "finished Replacing");
}

// Content insets widen the scrolling range: a finger pulls the content down to the top inset and
// up to the bottom inset past its end, no further, and a glide comes to rest inside them.
TEST_F(PWScrollViewTest, ContentInsetsWidenTheRange)
{
    scrollView_->setPagingEnabled(false);
    scrollView_->setBounces(false);
    scrollView_->setContentSize({320, 300});
    scrollView_->setContentInset({40, 0, 60, 0});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 0})) << "setting insets leaves the offset";
    const int down = panel_.touchDownAtPoint({100, 120});
    panel_.moveTouchToPoint(down, {100, 130});
    panel_.moveTouchToPoint(down, {100, 290});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, -40}));
    panel_.liftTouch(down);
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, -40}));

    const int up = panel_.touchDownAtPoint({100, 290});
    panel_.moveTouchToPoint(up, {100, 280});
    panel_.moveTouchToPoint(up, {100, 10});
    panel_.moveTouchToPoint(up, {100, 5});
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 160})) << "300 of content and 60 below, 200 shown";
    panel_.liftTouch(up);
    FNRunLoopTesting::advanceTimeForTesting(2);
    EXPECT_EQ(scrollView_->contentOffset(), (FNPoint{0, 160}));
}
