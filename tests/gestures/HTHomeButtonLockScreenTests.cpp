#include "gestures/HTButtonsTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"

#include "foundation/FNTimer.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

#include <gtest/gtest.h>

namespace {

// A lock-screen plug-in that counts the home-button presses offered to it and takes those it is
// told to.
class HTHomeButtonCountingPlugin : public HTAwayViewPluginController {
public:
    bool handleMenuButtonTap() override
    {
        ++taps;
        return takesTap;
    }
    bool handleMenuButtonDoubleTap() override
    {
        ++doubleTaps;
        return takesDoubleTap;
    }
    bool wantsMenuButtonHeldEvent() override { return wantsHeld; }
    bool handleMenuButtonHeld() override
    {
        ++holds;
        return true;
    }
    int taps = 0, doubleTaps = 0, holds = 0;
    bool takesTap = true, takesDoubleTap = true, wantsHeld = true;
};

// The home button pressed on the locked demo phone while a lock-screen plug-in shows.
class HTHomeButtonLockScreenTest : public HTButtonsTestCase {
protected:
    void SetUp() override
    {
        input().injectUserEvent();
        bootLocked();
        runTransitions();
        auto lockScreen = HTLockScreenManager::sharedInstance();
        ASSERT_TRUE(lockScreen->isUILocked());
        plugin = std::make_shared<HTHomeButtonCountingPlugin>();
        HTInstallCompiledInLockScreenPlugin("Counting", plugin);
        HTTestLockScreen(lockScreen)->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
            "Counting", FNValue(), nullptr);
        runTransitions();
        ASSERT_EQ(HTTestLockScreen(lockScreen)->activeLockScreenPluginController(), plugin);
        ASSERT_TRUE(HTTestLockScreen(lockScreen)->isLockScreenPluginViewVisible());
    }
    void click()
    {
        homeButtonDown();
        advance(0.05);
        homeButtonUp();
    }
    std::shared_ptr<HTHomeButtonCountingPlugin> plugin;
};

// A click goes to the plug-in once no second click can follow.
TEST_F(HTHomeButtonLockScreenTest, ClickGoesToThePlugin)
{
    click();
    advance(0.29);
    EXPECT_EQ(plugin->taps, 0);
    advance(0.02);
    EXPECT_EQ(plugin->taps, 1);
    EXPECT_EQ(plugin->doubleTaps, 0);
}

// A double press goes to the plug-in and is counted when taken; declined, it becomes one click.
TEST_F(HTHomeButtonLockScreenTest, DoublePressGoesToThePlugin)
{
    click();
    advance(0.15);
    homeButtonDown();
    EXPECT_EQ(plugin->doubleTaps, 1);
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(plugin->taps, 0);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.doubleTaps"), 1);

    advance(1);
    plugin->takesDoubleTap = false;
    click();
    advance(0.15);
    homeButtonDown();
    EXPECT_EQ(plugin->doubleTaps, 2);
    EXPECT_EQ(plugin->taps, 1);
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(plugin->taps, 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.doubleTaps"), 1);
}

// A plug-in that wants the hold gets it after two seconds; the hold is not counted as the
// assistant's, and the up makes no click. One that does not want it never sees it.
TEST_F(HTHomeButtonLockScreenTest, HoldGoesToAPluginThatWantsIt)
{
    homeButtonDown();
    EXPECT_DOUBLE_EQ(hearth()->menuButtonTimer()->fireDate() - FNClock::current().uptime(), 2.0);
    advance(1.99);
    EXPECT_EQ(plugin->holds, 0);
    advance(0.02);
    EXPECT_EQ(plugin->holds, 1);
    EXPECT_FALSE(hearth()->menuButtonTimer());
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(plugin->taps, 0);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.holds"), 0);

    advance(1);
    plugin->wantsHeld = false;
    homeButtonDown();
    advance(2.01);
    EXPECT_EQ(plugin->holds, 1);
    homeButtonUp();
}

} // namespace
