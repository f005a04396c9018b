#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "support/HTTestBannerSource.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh banner target on the virtual clock with one source; time is counted from its creation.
class HTBannerControllerTest : public testing::Test {
protected:
    HTBannerControllerTest()
    {
        banners_->registerSource(source_);
        runUntilIdle();
    }
    ~HTBannerControllerTest() override
    {
        // Let a banner's slide in flight finish: a completion dropped with the run loop keeps the
        // views it holds, and the views it, for good.
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::resetForTesting();
    }

    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    // Moves the clock to this many seconds after the start.
    void advanceTo(double seconds) { advance(seconds - (FNClock::current().uptime() - start_)); }
    std::shared_ptr<HTTestBannerItem> post(const std::string& name)
    {
        auto item = source_->add(name);
        item->showsWhileLocked_ = true;
        banners_->signalSource(source_);
        runUntilIdle();
        return item;
    }
    std::string shown() const
    {
        return banners_->isShowingBanner() ? HTTestBannerSource::nameOf(banners_->bannerViewController()->bannerContext())
                                           : "";
    }

    FNVirtualClockScope clock_;
    double start_ = FNClock::current().uptime();
    std::shared_ptr<HTBannerController> banners_ = HTBannerController::sharedInstance();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
};

} // namespace

// The first banner waits the second a new target gives itself; a second one replaces it only
// 2.375 s after it came in; a lone banner goes at 6.375 s; after a hide the next waits 2.375 s.
TEST_F(HTBannerControllerTest, TimesBannersOnTheClock)
{
    post("a");
    EXPECT_EQ(shown(), "");
    advanceTo(1.0);
    EXPECT_EQ(shown(), "a");
    advanceTo(1.375);
    EXPECT_EQ(source_->events_, std::vector<std::string>{"a appeared"});
    post("b");
    advanceTo(1.375 + 2.375 - 0.01);
    EXPECT_EQ(shown(), "a");
    advanceTo(1.375 + 2.375);
    EXPECT_EQ(shown(), "b");
    runUntilIdle();
    // "b" stands alone now: it goes 6.375 s after it took the place of "a".
    const double replaced = 1.375 + 2.375;
    advanceTo(replaced + 6.375 - 0.01);
    EXPECT_EQ(shown(), "b");
    // It slides away in 0.1875 s.
    advanceTo(replaced + 6.375 + 0.18);
    EXPECT_EQ(shown(), "b");
    advanceTo(replaced + 6.375 + 0.1875);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(source_->events_.back(), "b dismissed 2");
    const double hidden = replaced + 6.375 + 0.1875;
    post("c");
    advanceTo(hidden + 2.375 - 0.01);
    EXPECT_EQ(shown(), "");
    advanceTo(hidden + 2.375);
    EXPECT_EQ(shown(), "c");
}

// While the window is busy a time-out only falls due; the banner goes (reason 3) when the last
// reason clears.
TEST_F(HTBannerControllerTest, BusyWindowHoldsTheTimeOutOverdue)
{
    post("a");
    advanceTo(1.375);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, "test");
    advanceTo(1.375 + 7);
    EXPECT_EQ(shown(), "a");
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, "test");
    advance(0.375);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(source_->events_.back(), "a dismissed 2");
}

// A second request while one is overdue completes the first at once; a dismissal with nothing
// shown completes at once too (a caller waiting on it must not hang).
TEST_F(HTBannerControllerTest, DismissalCompletionsAlwaysRun)
{
    int nothingShown = 0;
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, false, [&] { ++nothingShown; });
    EXPECT_EQ(nothingShown, 1);
    post("a");
    advanceTo(1.375);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, "test");
    int first = 0;
    int second = 0;
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, false, [&] { ++first; });
    EXPECT_EQ(first, 0);
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, false, [&] { ++second; });
    EXPECT_EQ(first, 1);
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, "test");
    advance(0.375);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(source_->events_.back(), "a dismissed 1");
}

// A forced dismissal that lets an overdue one go (the window held only by a raise) is one
// dismissal with it: both waiters hear of it, the forced one too (the notification centre waits
// on it to go).
TEST_F(HTBannerControllerTest, AForcedDismissalThatLetsAnOverdueOneGoCompletesWithIt)
{
    post("a");
    advanceTo(1.375);
    ASSERT_EQ(shown(), "a");
    banners_->bannerViewControllerDidReceiveRaiseGesture(banners_->bannerViewController());
    int overdue = 0;
    int forced = 0;
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, false, [&] { ++overdue; });
    EXPECT_EQ(overdue, 0);
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 6, true, [&] { ++forced; });
    advance(0.375);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(overdue, 1);
    EXPECT_EQ(forced, 1);
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->isBusy());
}

namespace {

struct StickyCase {
    const char* name;
    int reason;
    bool returns;
};

class HTBannerStickyTest : public HTBannerControllerTest, public testing::WithParamInterface<StickyCase> {};

} // namespace

// A sticky banner stays past every time-out; taken away by a lock it comes back before anything
// new, taken away by the user or withdrawn it never does.
TEST_P(HTBannerStickyTest, StickyBannerReturnsOnlyAfterALock)
{
    post("sticky")->sticky_ = true;
    advanceTo(20);
    EXPECT_EQ(shown(), "sticky");
    banners_->dismissBannerWithAnimationReason(true, GetParam().reason);
    advance(0.375);
    EXPECT_EQ(shown(), "");
    post("next");
    advance(2.375 + 0.375);
    EXPECT_EQ(shown(), GetParam().returns ? "sticky" : "next");
}

INSTANTIATE_TEST_SUITE_P(Reasons, HTBannerStickyTest,
                         testing::Values(StickyCase{"Explicit", 1, false}, StickyCase{"Lock", 2, true},
                                         StickyCase{"TimeOut", 3, true}, StickyCase{"Withdrawn", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Withdrawing a sticky banner on screen puts the next one in its place at once.
TEST_F(HTBannerControllerTest, WithdrawnStickyBannerIsReplaced)
{
    post("sticky")->sticky_ = true;
    advanceTo(5);
    post("next");
    EXPECT_EQ(shown(), "sticky");
    banners_->dismissCurrentBannerContextForSource(source_);
    runUntilIdle();
    EXPECT_EQ(shown(), "next");
}

// Hiding a banner before it is on screen drops its reveal, and the transition still ends: the
// window is free and another banner can come.
TEST_F(HTBannerControllerTest, HideBeforeTheRevealEndsTheTransition)
{
    advanceTo(1.0);
    source_->add("early")->showsWhileLocked_ = true;
    banners_->signalSource(source_);
    ASSERT_TRUE(banners_->isShowingBanner());
    int completed = 0;
    banners_->dismissBannerWithAnimationReasonForceEvenIfBusyCompletion(true, 1, true, [&] { ++completed; });
    runUntilIdle();
    advance(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(banners_->isShowingBanner());
    EXPECT_FALSE(banners_->isTransitioningBanner());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->isBusy());
    EXPECT_EQ(HTBulletinWindowController::sharedInstance()->window(), nullptr);
    EXPECT_EQ(source_->events_, std::vector<std::string>{"early dismissed 1"});
}

// A banner's sound holds the time-out and the next banner; its end lets them go.
TEST_F(HTBannerControllerTest, SoundHoldsTheBanner)
{
    auto item = post("loud");
    item->hasSound_ = true;
    advanceTo(1.375);
    post("next");
    advanceTo(10);
    EXPECT_EQ(shown(), "loud");
    item->endSound();
    runUntilIdle();
    EXPECT_EQ(shown(), "next");
}

namespace {

struct TouchCase {
    double y;
    bool taken;
};

class HTBannerDismissTouchTest : public HTBannerControllerTest, public testing::WithParamInterface<TouchCase> {};

} // namespace

// The dismiss gesture takes a touch only within one banner height just below the banner.
TEST_P(HTBannerDismissTouchTest, TakesTouchesJustBelowTheBanner)
{
    EXPECT_FALSE(banners_->_dismissGestureTakesTouchAtLocation({10, GetParam().y}));
    post("a");
    advanceTo(1.375);
    const double height = banners_->bannerHeight();
    ASSERT_EQ(height, 64);
    EXPECT_EQ(banners_->_dismissGestureTakesTouchAtLocation({10, GetParam().y}), GetParam().taken) << GetParam().y;
}

INSTANTIATE_TEST_SUITE_P(Heights, HTBannerDismissTouchTest,
                         testing::Values(TouchCase{32, false}, TouchCase{64, false}, TouchCase{65, true},
                                         TouchCase{96, true}, TouchCase{128, true}, TouchCase{129, false}), TSParamName());

// The pan on a banner starts only when mostly vertical and while the window is free.
TEST_F(HTBannerControllerTest, PanStartsOnlyMostlyVerticalWithTheWindowFree)
{
    EXPECT_TRUE(banners_->_bannerPanMayBeginWithVelocity({10, -200}));
    EXPECT_FALSE(banners_->_bannerPanMayBeginWithVelocity({200, -10}));
    EXPECT_FALSE(banners_->_bannerPanMayBeginWithVelocity({100, 100}));
    HTBulletinWindowController::sharedInstance()->setBusyForReason(true, "test");
    EXPECT_FALSE(banners_->_bannerPanMayBeginWithVelocity({10, -200}));
    HTBulletinWindowController::sharedInstance()->setBusyForReason(false, "test");
}

// A banner with nothing to pull down: a drag up lifts it whole, a drag down stretches it from its
// resting height, by a seventh past its limit, and the pull fraction follows the frame.
TEST_F(HTBannerControllerTest, PullDisplacementLiftsOrRubberBandsTheBanner)
{
    post("a");
    advanceTo(1.375);
    auto controller = banners_->bannerViewController();
    ASSERT_NE(controller, nullptr);
    const double rest = controller->bannerHeight();
    const double limit = controller->maximumBannerHeight();
    ASSERT_GE(limit, rest);
    struct Case {
        double displacement;
        double y;
        double height;
    };
    for (const Case& c : {Case{-30, -30, rest}, Case{0, 0, rest}, Case{100, 0, limit + (rest + 100 - limit) / 7.0}}) {
        SCOPED_TRACE(c.displacement);
        controller->setBannerPullDisplacement(c.displacement);
        const FNRect frame = controller->bannerContextView()->frame();
        EXPECT_EQ(frame.origin.y, c.y);
        EXPECT_NEAR(frame.size.height, c.height, 1e-9);
        EXPECT_NEAR(controller->bannerPullPercentage(), (c.height - std::fabs(c.y)) / limit, 1e-9);
        EXPECT_NEAR(banners_->currentBannerHeight(), c.height, 1e-9);
    }
}
