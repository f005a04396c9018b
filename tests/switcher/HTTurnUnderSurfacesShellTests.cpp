#include "switcher/HTSwitcherShellTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTReduceMotion.h"

#include "applications/HTDisplayItem.h"
#include "controlcenter/HTControlCenterController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr const char* kTurnNotes = "com.varnel.notes";
constexpr const char* kTurnMaps = "com.varnel.Maps";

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
                        HTCommandTabController::sharedInstance()->isVisible();
        ASSERT_TRUE(up);
        turnDevice(3);
        settle();
        c.putAway();
        ASSERT_FALSE(switcher()->isVisible());
        ASSERT_FALSE(HTControlCenterController::sharedInstance()->isVisible());
        ASSERT_FALSE(HTCommandTabController::sharedInstance()->isVisible());
        EXPECT_EQ(HTWorkspaceCurrentApplication(), app(c.front));
        EXPECT_EQ(layoutOrientation(), 3);
        EXPECT_EQ(sceneOrientation(c.front), 3);
        EXPECT_EQ(hearth()->activeInterfaceOrientation(), 3);
    }
}
