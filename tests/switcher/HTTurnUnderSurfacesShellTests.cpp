#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTReduceMotion.h"

#include "applications/HTDisplayItem.h"
#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCButtonSectionController.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSystemServiceClient.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr const char* kTurnNotes = "com.varnel.notes";
constexpr const char* kTurnMaps = "com.varnel.Maps";
constexpr const char* kTurnClock = "com.varnel.clockapp";

} // namespace

// The demo tablet turned while a system surface that keeps the orientation still is in front of
// an application: when the surface goes, the application follows the device.
class HTTurnUnderSurfacesShellTest : public HTSwitcherShellTestCase {
protected:
    HTTurnUnderSurfacesShellTest() : HTSwitcherShellTestCase("demo-tablet") {}
    void TearDown() override
    {
        HTSetReduceMotion(false);
        HTSwitcherShellTestCase::TearDown();
    }
    static void turnDevice(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
    }
    void settle()
    {
        runTransitions();
        advance(1);
        runTransitions();
    }
    void tapCardOf(const std::string& identifier)
    {
        auto card = deck()->itemContainerForDisplayItem(
            HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, identifier));
        ASSERT_TRUE(card && card->window());
        const FNRect frame = card->convertRectToView(card->bounds(), nullptr);
        const FNRect window = card->window()->frame();
        // The leading quarter: the card ahead covers the rest of it.
        HTTapAndWaitAtPoint({window.minX() + frame.minX() + frame.width() / 4, window.minY() + frame.midY()});
        settle();
    }
    static int layoutOrientation()
    {
        auto state = HTMainDisplaySceneManager::sharedInstance()->layoutController()->layoutState();
        return state ? state->interfaceOrientation() : 0;
    }
    static int sceneOrientation(const std::string& identifier)
    {
        auto scene = app(identifier)->mainScene();
        return scene ? scene->settings()->interfaceOrientation() : 0;
    }

    // A finger down at the start and moved by the offset over the frames, one a frame; it stays down.
    int dragFrameByFrame(PWTouchInjector& fingers, FNPoint start, FNPoint offset, int frames)
    {
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= frames; ++step) {
            advance(1.0 / 60);
            runUntilIdle();
            fingers.moveTouchToPoint(finger, {start.x + offset.x * step / frames, start.y + offset.y * step / frames});
        }
        return finger;
    }

    // A finger across the lock screen, a frame at a time, as the lock screen asks to be opened.
    void slideAcrossTheLockScreen()
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        const FNPoint start{0.1 * screen.width(), 0.5 * screen.height()};
        PWTouchInjector fingers;
        const int finger = dragFrameByFrame(fingers, start, {0.6 * screen.width(), 0}, 16);
        advance(1.0 / 60);
        runUntilIdle();
        fingers.liftTouch(finger);
        runUntilIdle();
    }

    PWKeyboardInjector keys;
};

// Each surface is brought up over Maps (Notes launched before it), the device is turned to
// landscape, and the surface is put away as its user does: the application in front then stands in
// landscape, as it would have with nothing in front of it.
TEST_F(HTTurnUnderSurfacesShellTest, TheApplicationFollowsATurnMadeWhileASurfaceWasUp)
{
    struct Case {
        const char* name;
        std::function<void()> bringUp;
        std::function<void()> putAway;
        const char* front;
    };
    const Case cases[] = {
        {"switcher, left by the home button", [&] { doublePressHome(); }, [&] { pressHome(); }, kTurnMaps},
        {"switcher, left by a card", [&] { doublePressHome(); }, [&] { tapCardOf(kTurnNotes); }, kTurnNotes},
        {"reduce-motion deck, left by a card",
         [&] {
             HTSetReduceMotion(true);
             doublePressHome();
         },
         [&] { tapCardOf(kTurnNotes); }, kTurnNotes},
        {"control centre, left by the home button", [&] { swipeUpControlCenter(); }, [&] { pressHome(); }, kTurnMaps},
        {"keyboard switcher, left by letting Command go",
         [&] {
             keys.pressModifier(PWKeyModifierCommand);
             keys.typeKey("\t");
             runUntilIdle();
             advance(0.5);
             runUntilIdle();
         },
         [&] {
             keys.releaseModifier(PWKeyModifierCommand);
             runUntilIdle();
             settle();
         },
         kTurnNotes},
        {"lock screen, left by a slide across it",
         [&] {
             HTPressLockButton();
             HTClickHomeButton();
             settle();
         },
         [&] {
             slideAcrossTheLockScreen();
             settle();
         },
         kTurnMaps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HTSetReduceMotion(false);
        turnDevice(1);
        settle();
        launch(kTurnNotes);
        launch(kTurnMaps);
        ASSERT_EQ(layoutOrientation(), 1);
        c.bringUp();
        const bool up = switcher()->isVisible() || HTControlCenterController::sharedInstance()->isVisible() ||
                        HTCommandTabController::sharedInstance()->isVisible() || HTLockScreenManager::sharedInstance()->isUILocked();
        ASSERT_TRUE(up);
        turnDevice(3);
        settle();
        c.putAway();
        ASSERT_FALSE(switcher()->isVisible());
        ASSERT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
        ASSERT_FALSE(HTCommandTabController::sharedInstance()->isVisible());
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(c.front));
        EXPECT_EQ(layoutOrientation(), 3);
        EXPECT_EQ(sceneOrientation(c.front), 3);
        EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    }
}

// The tablet turned upside down just after a slide across the lock screen, the unlock that brings
// Maps back still to come: once it is done, Maps stands as the device lies.
TEST_F(HTTurnUnderSurfacesShellTest, ATurnAsTheUnlockBringsTheApplicationBackIsKept)
{
    launch(kTurnMaps);
    ASSERT_EQ(layoutOrientation(), 1);
    HTPressLockButton();
    settle();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    // The home button lights the screen; the dark panel takes no finger.
    HTClickHomeButton();
    settle();
    slideAcrossTheLockScreen();
    for (int frame = 0; frame < 18; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    turnDevice(2);
    settle();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kTurnMaps));
    EXPECT_EQ(layoutOrientation(), 2);
    EXPECT_EQ(sceneOrientation(kTurnMaps), 2);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 2);
}

// Maps behind the lock screen, the tablet turned to landscape under it, the control centre pulled
// in from the turned bottom edge and its timer tapped: the clock comes in over the lock screen as
// the device lies, not as Maps stood when the lock came.
TEST_F(HTTurnUnderSurfacesShellTest, AnApplicationOpenedFromTheCentreOverTheTurnedLockStandsAsTheDevice)
{
    launch(kTurnMaps);
    ASSERT_EQ(layoutOrientation(), 1);
    HTPressLockButton();
    settle();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    // Turned on the dark screen, then woken by home.
    turnDevice(4);
    settle();
    HTClickHomeButton();
    settle();
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 4);
    // Landscape: the interface's bottom edge is the screen's right-hand side.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    PWTouchInjector fingers;
    const int finger = dragFrameByFrame(fingers, {screen.maxX() - 1, 0.5 * screen.height()}, {-0.1 * screen.width(), 0}, 18);
    advance(0.5);
    runUntilIdle();
    fingers.liftTouch(finger);
    settle();
    auto controls = HTControlCenterController::sharedInstance();
    ASSERT_TRUE(controls->isVisible());
    auto row = std::dynamic_pointer_cast<HTCCButtonSectionController>(controls->viewController()->contentView()->quickLaunchSection());
    ASSERT_TRUE(row);
    std::shared_ptr<HTControlCenterButton> timer;
    for (const auto& view : row->layoutView()->buttons())
        if (auto button = std::dynamic_pointer_cast<HTControlCenterButton>(view); button && button->identifier() == kTurnClock)
            timer = button;
    ASSERT_TRUE(timer && timer->window());
    const FNRect frame = timer->convertRectToView(timer->bounds(), nullptr);
    const FNRect window = timer->window()->frame();
    HTTapAndWaitAtPoint({window.minX() + frame.midX(), window.minY() + frame.midY()});
    settle();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kTurnClock));
    EXPECT_EQ(layoutOrientation(), 4);
    EXPECT_EQ(sceneOrientation(kTurnClock), 4);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 4);
}

// In the turned tablet Maps opens Puzzler, which stands only upright; the notification centre is
// pulled in over the swap and the switcher over the centre, so one hold or another keeps the
// orientation from Maps in landscape, through the interface standing upright with Puzzler, to Maps
// picked in the switcher and back upright as the layout last stood. When the last hold goes, Maps
// turns as the device lies.
TEST_F(HTTurnUnderSurfacesShellTest, AnApplicationPickedAfterAnUprightOneUnderHeldSurfacesTurns)
{
    turnDevice(3);
    settle();
    launch(kTurnMaps);
    ASSERT_EQ(sceneOrientation(kTurnMaps), 3);
    SHSystemServiceClient(process(kTurnMaps)).openApplication(kPuzzler, FNValue::dictionary(), [](int) {});
    runUntilIdle();
    // Landscape right: the interface's top edge is the screen's right-hand side.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    PWTouchInjector fingers;
    const int finger = dragFrameByFrame(fingers, {screen.maxX() - 1, 0.5 * screen.height()}, {-0.4 * screen.width(), 0}, 12);
    runUntilIdle();
    fingers.liftTouch(finger);
    HTDoublePressHomeButton();
    settle();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_EQ(hearth()->activeInterfaceOrientation(), 1);
    tapCardOf(kTurnMaps);
    settle();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kTurnMaps));
    EXPECT_EQ(layoutOrientation(), 3);
    EXPECT_EQ(sceneOrientation(kTurnMaps), 3);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
}
