#include "gestures/HTButtonsTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTTestImages.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTUIController.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNTimer.h"
#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "settings/HTHomeButtonSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWGestureRecognizer.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "homescreen/HTIconController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The home button on the demo phone, pressed as its user presses it, on the virtual clock.
class HTHomeButtonTest : public HTButtonsTestCase {
protected:
    void down() { homeButtonDown(); }
    void up() { homeButtonUp(); }
    void click(double held = 0.05)
    {
        down();
        advance(held);
        up();
    }
    void SetUp() override
    {
        HTButtonsTestCase::SetUp();
        leaveFirstPage();
    }
    // The home screen shows its second page; a single press that reaches it scrolls back to the first.
    static void leaveFirstPage()
    {
        ASSERT_TRUE(HTIconController::sharedInstance()->scrollToIconListAtIndexAnimate(1, false));
    }
    static std::size_t singlePresses()
    {
        auto icons = HTIconController::sharedInstance();
        const bool scrollingBack = icons->_rootFolderController()->contentView()->scrollView()->isScrollAnimating();
        return icons->currentIconListIndex() == 0 || scrollingBack ? 1 : 0;
    }
    // A double press toggles the switcher, counted by whether it showed.
    static std::size_t doublePresses()
    {
        return static_cast<std::size_t>(
            AGClientValueForScalarKey("com.varnel.multitasking.switcher.doublemenutogglewhilehidden") +
            AGClientValueForScalarKey("com.varnel.multitasking.switcher.doublemenutogglewhileshowing"));
    }
    static std::shared_ptr<HTHomeButtonSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->homeButtonSettings();
    }
};

// One click: the single press waits out the double-click interval after the up.
TEST_F(HTHomeButtonTest, SinglePressRunsAfterTheInterval)
{
    click();
    advance(0.29);
    EXPECT_EQ(singlePresses(), 0u);
    advance(0.02);
    EXPECT_EQ(singlePresses(), 1u);
    EXPECT_EQ(doublePresses(), 0u);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.pushes"), 1);
}

// Two clicks 0.2 s apart: the double press acts on the second down, and nothing else follows.
TEST_F(HTHomeButtonTest, DoublePressOnTheSecondDown)
{
    click();
    advance(0.15);
    down();
    EXPECT_EQ(doublePresses(), 1u);
    advance(0.05);
    up();
    advance(1.0);
    EXPECT_EQ(doublePresses(), 1u);
    EXPECT_EQ(singlePresses(), 0u);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.doubleTaps"), 1);
}

// With the double press on the up, the second up acts.
TEST_F(HTHomeButtonTest, DoublePressOnTheSecondUpWhenAsked)
{
    settings()->setDoubleTapOnMenuDown(false);
    click();
    advance(0.1);
    down();
    EXPECT_EQ(doublePresses(), 0u);
    up();
    EXPECT_EQ(doublePresses(), 1u);
    advance(1.0);
    EXPECT_EQ(singlePresses(), 0u);
}

// Dynamic timing: the wait after a click follows how long it was held.
TEST_F(HTHomeButtonTest, DynamicTapTimingTable)
{
    settings()->setUseDynamicTapTiming(true);
    struct Case {
        double held;
        double wait;
    };
    const Case cases[] = {{0.08, 0.11}, {0.095, 0.12}, {0.115, 0.15}, {0.2, 0.3}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.held);
        leaveFirstPage();
        click(test.held);
        advance(test.wait - 0.005);
        EXPECT_EQ(singlePresses(), 0u);
        advance(0.01);
        EXPECT_EQ(singlePresses(), 1u);
        advance(1.0);
    }
}

// A click on a dark screen only wakes it.
TEST_F(HTHomeButtonTest, ClickOnADarkScreenOnlyWakes)
{
    HTSetBacklightFactorImmediately(0, 1);
    runUntilIdle();
    click();
    advance(1.0);
    EXPECT_TRUE(std::ranges::count(log_.lines(), "Ignoring menu button up event") == 1);
    EXPECT_EQ(singlePresses(), 0u);
}

// The takers in their order: an open notification centre takes the press before the home screen.
TEST_F(HTHomeButtonTest, TakersInOrder)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    // The sheet drops in and comes to rest first.
    advance(1.5);
    runUntilIdle();
    click();
    // The press is taken once no second press can follow, and the sheet goes up in one transition's time.
    advance(1.0);
    runTransitions();
    EXPECT_FALSE(centre->isVisible());
    EXPECT_EQ(singlePresses(), 0u);
    click();
    advance(0.35);
    EXPECT_EQ(singlePresses(), 1u);
}

// Hold thresholds: 2 s for a first press, 1 s for the press after a click.
TEST_F(HTHomeButtonTest, HoldTimes)
{
    down();
    EXPECT_DOUBLE_EQ(hearth()->menuButtonTimer()->fireDate() - FNClock::current().uptime(), 2.0);
    advance(2.01);
    EXPECT_FALSE(hearth()->menuButtonTimer());
    const auto held = AGClientDistributionForKey("com.varnel.homebutton.holdDuration");
    EXPECT_EQ(held.count, 1);
    EXPECT_NEAR(held.last, 2.0, 0.02) << "the hold is measured from the press";
    up();
    advance(1.0);
    EXPECT_EQ(singlePresses(), 0u);

    settings()->setDoubleTapOnMenuDown(false);
    click();
    advance(0.1);
    down();
    EXPECT_DOUBLE_EQ(hearth()->menuButtonTimer()->fireDate() - FNClock::current().uptime(), 1.0);
    up();
}

// While a system gesture of the main display runs, the button does nothing.
TEST_F(HTHomeButtonTest, NothingDuringASystemGesture)
{
    // The notification centre's reveal from the top edge is one of them.
    auto gesture = HTNotificationCenterController::sharedInstance()->showSystemGestureRecognizer();
    gesture->setState(PWGestureRecognizerState::Began);
    click();
    advance(1.0);
    EXPECT_EQ(singlePresses(), 0u);
    EXPECT_FALSE(hearth()->menuButtonTimer());
}

// The whole road: a click leaves an application 0.3 s after the up, a double click toggles the
// switcher.
TEST_F(HTHomeButtonTest, ClickLeavesAnApplicationAndDoubleClickTogglesTheSwitcher)
{
    auto notes = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.notes");
    ASSERT_TRUE(notes);
    ASSERT_TRUE(HTWorkspaceActivateApplication(notes));
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), notes);
    HTRenderScreenToTestImage("home-button-application", 1);
    click();
    advance(0.29);
    EXPECT_EQ(HTWorkspaceCurrentApplication(), notes);
    advance(0.02);
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_FALSE(HTWorkspaceCurrentApplication());
    HTRenderScreenToTestImage("home-button-after-click", 1);

    advance(1.0);
    click();
    advance(0.15);
    click();
    runUntilIdle();
    EXPECT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    advance(1.0);
    click();
    advance(0.15);
    click();
    EXPECT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
}

} // namespace
