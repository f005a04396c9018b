#include "gestures/HTButtonsTestCase.h"
#include "aggregation/AGClient.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"

#include "foundation/FNTimer.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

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
        // A plug-in that takes the presses offered to it.
        plugins_.installLockScreenPlugin("Counting", {{"handleMenuButtonTap", true},
                                                      {"handleMenuButtonDoubleTap", true},
                                                      {"wantsMenuButtonHeldEvent", true},
                                                      {"handleMenuButtonHeld", true}});
        HTTestLockScreen(lockScreen)->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock(
            "Counting", FNValue(), nullptr);
        runTransitions();
        ASSERT_TRUE(plugins_.made("Counting"));
        ASSERT_EQ(HTTestLockScreen(lockScreen)->activeLockScreenPluginController(), plugins_.made("Counting"));
        ASSERT_TRUE(HTTestLockScreen(lockScreen)->isLockScreenPluginViewVisible());
    }
    void click()
    {
        homeButtonDown();
        advance(0.05);
        homeButtonUp();
    }
    // How often the plug-in was offered the press.
    long offered(const std::string& press) const { return std::ranges::count(plugins_.events(), "Counting " + press); }
    void answer(const std::string& key, bool value) { plugins_.answer("Counting.lockbundle", key, value); }

    HTTestPlugins plugins_;
};

// A click goes to the plug-in once no second click can follow.
TEST_F(HTHomeButtonLockScreenTest, ClickGoesToThePlugin)
{
    click();
    advance(0.29);
    EXPECT_EQ(offered("tap"), 0);
    advance(0.02);
    EXPECT_EQ(offered("tap"), 1);
    EXPECT_EQ(offered("double tap"), 0);
}

// A double press goes to the plug-in and is counted when taken; declined, it becomes one click.
TEST_F(HTHomeButtonLockScreenTest, DoublePressGoesToThePlugin)
{
    click();
    advance(0.15);
    homeButtonDown();
    EXPECT_EQ(offered("double tap"), 1);
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(offered("tap"), 0);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.doubleTaps"), 1);

    advance(1);
    answer("handleMenuButtonDoubleTap", false);
    click();
    advance(0.15);
    homeButtonDown();
    EXPECT_EQ(offered("double tap"), 2);
    EXPECT_EQ(offered("tap"), 1);
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(offered("tap"), 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.doubleTaps"), 1);
}

// A plug-in that wants the hold gets it after two seconds; the hold is not counted as the
// assistant's, and the up makes no click. One that does not want it never sees it.
TEST_F(HTHomeButtonLockScreenTest, HoldGoesToAPluginThatWantsIt)
{
    homeButtonDown();
    EXPECT_DOUBLE_EQ(hearth()->menuButtonTimer()->fireDate() - FNClock::current().uptime(), 2.0);
    advance(1.99);
    EXPECT_EQ(offered("held"), 0);
    advance(0.02);
    EXPECT_EQ(offered("held"), 1);
    EXPECT_FALSE(hearth()->menuButtonTimer());
    homeButtonUp();
    advance(0.5);
    EXPECT_EQ(offered("tap"), 0);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.homebutton.holds"), 0);

    advance(1);
    answer("wantsMenuButtonHeldEvent", false);
    homeButtonDown();
    advance(2.01);
    EXPECT_EQ(offered("held"), 1);
    homeButtonUp();
}

} // namespace
