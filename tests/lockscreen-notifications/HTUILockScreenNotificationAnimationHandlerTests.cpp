#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "gestures/HTChevronView.h"
#include "lockscreen-notifications/HTUILockScreenNotificationAnimationHandler.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "lockscreen-notifications/HTLockScreenListTestCase.h"
#include "lockscreen/HTLockScreenDateViewController.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWScreen.h"
#include "toolkit/_PWGlintyStringView.h"

#include <gtest/gtest.h>

namespace {

using Handler = HTUILockScreenNotificationAnimationHandler;

// The booted phone locked, its lock screen listing two notifications under the top grabber.
class HTUILockScreenNotificationAnimationHandlerTest : public HTLockScreenListTestCase {
protected:
    void SetUp() override
    {
        lock();
        publish(bulletin("1"));
        publish(bulletin("2", "bo@example.com"));
        layOut();
        controller_ = HTTestLockScreen();
        ASSERT_NE(controller_, nullptr);
        view_ = controller_->lockScreenView();
        ASSERT_NE(view_, nullptr);
        list_ = listView();
        ASSERT_TRUE(controller_->hasNotifications());
        ASSERT_GT(visibleInWindow().size.height, 0);
    }
    // Where the list's rows are on screen.
    FNRect visibleInWindow() const { return list_->convertRectToView(list_->visibleRegionUsingPresentationLayer(false), nullptr); }
    bool relinquishing() const
    {
        return view_->isRelinquishingNotificationListViewGeometry() && view_->isRelinquishingDateViewGeometry() &&
               view_->isRelinquishingBatteryViewGeometry() && view_->isRelinquishingTopGrabberGeometry() &&
               view_->isRelinquishingMediaControlsGeometry();
    }
    bool relinquishingAny() const
    {
        return view_->isRelinquishingNotificationListViewGeometry() || view_->isRelinquishingDateViewGeometry() ||
               view_->isRelinquishingBatteryViewGeometry() || view_->isRelinquishingTopGrabberGeometry() ||
               view_->isRelinquishingMediaControlsGeometry();
    }
    // Runs the handler with an additional animation that lasts the given time; answers when the
    // completion came (seconds from the start) and whether it was finished.
    std::pair<double, bool> run(double additionalDuration, double* additionalDelay)
    {
        auto handler = std::make_shared<Handler>(controller_);
        std::optional<bool> finished;
        handler->performAnimationWithAdditionalAnimationsCompletion(
            [&](double delay, std::function<void(bool)> done) {
                *additionalDelay = delay;
                FNQueue::main()->asyncAfter(delay + additionalDuration, [done] { done(true); });
            },
            [&](bool flag) { finished = flag; });
        double elapsed = 0;
        while (!finished && elapsed < 30) {
            midRun(elapsed);
            advance(0.01);
            elapsed += 0.01;
        }
        return {elapsed, finished.value_or(false)};
    }
    std::function<void(double)> midRun = [](double) {};

    std::shared_ptr<HTLockScreenViewController> controller_;
    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<HTLockScreenNotificationListView> list_;
};

} // namespace

// Without a lock screen the completion comes at once, unfinished.
TEST(HTUILockScreenNotificationAnimationHandler, WithoutALockScreenCompletesAtOnce)
{
    std::optional<bool> finished;
    std::make_shared<Handler>(nullptr)->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool flag) { finished = flag; });
    EXPECT_EQ(finished, false);
}

// The list slides off, the grabber follows, the rest fades and the clock comes back: the
// completion waits for all, the clock's 1.04 s at least; the geometries stay taken over until then.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, CompletesAfterEveryPart)
{
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    double delay = -1;
    bool sawClockHidden = false, sawClockBack = false, heldMidway = true;
    midRun = [&](double elapsed) {
        if (elapsed > 0 && elapsed < 0.7)
            sawClockHidden = sawClockHidden || !statusBar->isTimeEnabled();
        if (elapsed > 0.85)
            sawClockBack = sawClockBack || statusBar->isTimeEnabled();
        if (elapsed > 0)
            heldMidway = heldMidway && relinquishing();
    };
    const auto [elapsed, finished] = run(0.1, &delay);
    EXPECT_TRUE(finished);
    EXPECT_GE(elapsed, 1.04);
    EXPECT_DOUBLE_EQ(delay, 0.125);
    EXPECT_TRUE(sawClockHidden);
    EXPECT_TRUE(sawClockBack);
    EXPECT_TRUE(heldMidway) << "the geometries are given back only at the end";
    EXPECT_FALSE(relinquishingAny());
    // The rows end 77 points above the top of the screen; the grabber moved up by 77.
    EXPECT_NEAR(visibleInWindow().maxY(), -77, 0.5);
    EXPECT_LE(view_->topGrabberView()->frame().maxY(), 0);
    // The lock screen faded as a whole while the list slid.
    EXPECT_DOUBLE_EQ(controller_->view()->alpha(), 0);
    EXPECT_DOUBLE_EQ(list_->alpha(), 1);
}

// Moving the list away shifts it by the end of its rows on screen plus 77 points; the date goes
// into a clipping container whose bottom edge is the list's top, moved up as far; the media
// controls, hidden, stay where they are.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, MovingTheListAwayClipsWhatStandsBelow)
{
    const FNRect rows = visibleInWindow();
    const double shift = rows.maxY() + 77;
    const FNRect listFrame = list_->frame();
    auto date = controller_->dateViewController()->view();
    ASSERT_TRUE(date && date->superview());
    auto dateParent = date->superview();
    const FNRect dateOnScreen = date->superview()->convertRectToView(date->frame(), nullptr);
    const auto mediaParent = view_->mediaControlsView() ? view_->mediaControlsView()->superview() : nullptr;

    controller_->_translateNotificationListView();

    EXPECT_DOUBLE_EQ(list_->frame().origin.y, listFrame.origin.y - shift);
    EXPECT_DOUBLE_EQ(list_->frame().size.height, listFrame.size.height);
    auto container = date->superview();
    ASSERT_NE(container, dateParent);
    EXPECT_EQ(container->superview(), dateParent);
    EXPECT_TRUE(container->clipsToBounds());
    EXPECT_DOUBLE_EQ(container->frame().size.height, shift);
    EXPECT_DOUBLE_EQ(container->frame().size.width, dateParent->bounds().size.width);
    const FNRect rowsInParent = dateParent->convertRectFromView(list_->visibleRegionUsingPresentationLayer(false), list_.get());
    EXPECT_NEAR(container->frame().maxY(), rowsInParent.minY(), 0.5)
        << "the container's bottom is the list's top, moved up with it";
    const FNRect dateAfter = container->convertRectToView(date->frame(), nullptr);
    EXPECT_NEAR(dateAfter.origin.y, dateOnScreen.origin.y - shift, 0.5);
    EXPECT_NEAR(dateAfter.origin.x, dateOnScreen.origin.x, 0.5);
    if (mediaParent) {
        EXPECT_EQ(view_->mediaControlsView()->superview(), mediaParent);
    }
}

// A long additional animation holds the completion back; a second run of the same handler
// replaces the group and both complete.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, WaitsForTheAdditionalAnimations)
{
    double delay = -1;
    const auto [elapsed, finished] = run(3, &delay);
    EXPECT_TRUE(finished);
    EXPECT_GE(elapsed, 3.125);

    auto handler = std::make_shared<Handler>(controller_);
    int completions = 0;
    handler->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool) { ++completions; });
    auto first = handler->dispatchGroup();
    handler->performAnimationWithAdditionalAnimationsCompletion(nullptr, [&](bool) { ++completions; });
    EXPECT_NE(handler->dispatchGroup(), first);
    for (int step = 0; step < 3000 && completions < 2; ++step)
        advance(0.01);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(relinquishingAny());
}

// With reduced motion the lock screen only fades: no delay for the caller's animation, the clock
// left alone, no geometry taken over.
TEST_F(HTUILockScreenNotificationAnimationHandlerTest, ReducedMotionOnlyFades)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto statusBar = HTMainStatusBarStateProvider::sharedInstance();
    bool clockTouched = false, tookGeometry = false;
    const bool timeShown = statusBar->isTimeEnabled();
    midRun = [&](double) {
        clockTouched = clockTouched || statusBar->isTimeEnabled() != timeShown;
        tookGeometry = tookGeometry || relinquishingAny();
    };
    const FNRect listBefore = list_->frame();
    double delay = -1;
    const auto [elapsed, finished] = run(0.1, &delay);
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWAccessibilityReduceMotionKey);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(delay, 0);
    EXPECT_FALSE(clockTouched);
    EXPECT_FALSE(tookGeometry);
    EXPECT_DOUBLE_EQ(controller_->view()->alpha(), 0);
    EXPECT_EQ(list_->frame(), listBefore);
    EXPECT_LT(elapsed, 1.04);
}
