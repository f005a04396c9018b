#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"

#include "device/HTEventRoutingHelpers.h"
#include "homescreen/root/HTSearchViewController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The search over the home screen brought up from a hardware keyboard: its search key or
// Command-Space.
class HTSearchKeyTest : public HTHomeScreenAtRestTestCase {
protected:
    void searchKey()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectKeyEvent(0x0C, 0x221, true, 1, "");
        runUntilIdle();
        input.injectKeyEvent(0x0C, 0x221, false, 1, "");
        settle();
    }
    void commandSpace()
    {
        PWKeyboardInjector keys;
        keys.pressModifier(PWKeyModifierCommand);
        keys.typeKey(" ");
        keys.releaseModifier(PWKeyModifierCommand);
        settle();
    }
};

// The key shows search over the home screen and, pressed again, puts it away.
TEST_F(HTSearchKeyTest, KeyRevealsAndDismisses)
{
    searchKey();
    ASSERT_TRUE(HTSearchViewController::isVisible());
    HTRenderScreenToTestImage("search-key-revealed", PWScreen::mainScreen()->scale());
    searchKey();
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

// Command-Space from the keyboard does the same.
TEST_F(HTSearchKeyTest, CommandSpaceRevealsAndDismisses)
{
    commandSpace();
    EXPECT_TRUE(HTSearchViewController::isVisible());
    commandSpace();
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

// Search put away, by either key or the home button, comes back at the next key or Command-Space:
// nothing left over from the first showing refuses the second.
TEST_F(HTSearchKeyTest, RevealsAgainAfterEachWayOfPuttingItAway)
{
    enum class Step { SearchKey, CommandSpace, HomeButton };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<bool> visibleAfter;
    };
    using enum Step;
    const Case cases[] = {
        {"key, key, command-space", {SearchKey, SearchKey, CommandSpace}, {true, false, true}},
        {"key, key, key", {SearchKey, SearchKey, SearchKey}, {true, false, true}},
        {"command-space thrice", {CommandSpace, CommandSpace, CommandSpace}, {true, false, true}},
        {"command-space, command-space, key", {CommandSpace, CommandSpace, SearchKey}, {true, false, true}},
        {"key, home, command-space", {SearchKey, HomeButton, CommandSpace}, {true, false, true}},
        {"key, home, key", {SearchKey, HomeButton, SearchKey}, {true, false, true}},
        {"command-space, home, command-space", {CommandSpace, HomeButton, CommandSpace}, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            switch (c.steps[i]) {
            case SearchKey:
                searchKey();
                break;
            case CommandSpace:
                commandSpace();
                break;
            case HomeButton:
                HTClickHomeButton();
                settle();
                break;
            }
            ASSERT_EQ(HTSearchViewController::isVisible(), c.visibleAfter[i]) << "after step " << i;
        }
        // Leave the home screen at rest for the next sequence.
        if (HTSearchViewController::isVisible())
            searchKey();
        ASSERT_FALSE(HTSearchViewController::isVisible());
    }
}

// From inside an application the key returns to the home screen first, then shows search there.
TEST_F(HTSearchKeyTest, FromAnApplicationGoesHomeFirst)
{
    launch("com.varnel.notes");
    ASSERT_FALSE(HTWorkspaceIsShowingHomeScreen());
    searchKey();
    settle();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_TRUE(HTSearchViewController::isVisible());
    HTRenderScreenToTestImage("search-key-from-application", PWScreen::mainScreen()->scale());
}

// Locked, the key does nothing.
TEST_F(HTSearchKeyTest, NothingWhileLocked)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    settle();
    // Lit, so the key is dispatched rather than swallowed to wake the screen.
    HTSetBacklightFactorImmediately(1, 1);
    runUntilIdle();
    log_.clear();
    searchKey();
    EXPECT_TRUE(std::ranges::count(log_.lines(), "usagePage: 0xc usage: 0x221 downEvent: 1") == 1);
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

} // namespace
