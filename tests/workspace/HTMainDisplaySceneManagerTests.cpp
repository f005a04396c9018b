/*
 * Checks how the remembered side application is kept in step with the workspace defaults, and what
 * a backgrounded-status assertion does when dropped. Test bodies build their own scene manager
 * over the fixture's defaults, so a state written there beforehand stands for one left by an
 * earlier run. Quitting reaches the manager only as a posted notification, and results are read
 * back from the manager, the defaults or the captured log.
 */
#include "layout/HTLayoutTestEntities.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "stagehand/SHScene.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneBackgroundedStatusAssertion.h"

#include <gtest/gtest.h>

namespace {

class HTMainDisplaySceneManagerTest : public testing::Test {
protected:
    HTMainDisplaySceneManagerTest()
    {
        // The list lives outside the fixture and outlasts a test, so it is assigned afresh here,
        // before a test body builds a manager.
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.b"};
        HTLayoutTestApplication::installGenerator();
    }
    static void quitInSwitcher(const std::string& bundleIdentifier)
    {
        // No manager is passed in: the one under test has to be alive when this posts, and it
        // picks the application out by the identifier in the dictionary.
        FNNotificationCenter::defaultCenter()->postNotificationName(
            "HTAppSwitcherQuitAppNotification", nullptr,
            FNValue::dictionary({{"HTAppSwitcherQuitAppBundleIdentifierKey", bundleIdentifier}}));
    }

    // Googletest builds a new fixture for each test, so saved state does not leak between tests,
    // though the cases looped over within one test do share it.
    HTLocalDefaults defaults_;
};

} // namespace

// Quitting the pinned side application in the switcher forgets it; an overlay one, or another
// application, is left alone.
TEST_F(HTMainDisplaySceneManagerTest, QuittingThePinnedSideAppForgetsIt)
{
    struct Case {
        const char* name;
        HTSideAppPresentationStyle style;
        const char* quit;
        bool forgotten;
    };
    for (const Case& test : {Case{"pinned", HTSideAppPresentationStylePinned, "com.b", true},
                             Case{"overlay", HTSideAppPresentationStyleOverlay, "com.b", false},
                             Case{"another app", HTSideAppPresentationStylePinned, "com.c", false}}) {
        SCOPED_TRACE(test.name);
        // A new manager for each case starts from what the previous case saved, so the state is
        // set explicitly before the quit.
        HTMainDisplaySceneManager manager(defaults_.workspaceDefaults());
        auto side = sideState("com.b", test.style);
        manager.setSideAppState(side);
        quitInSwitcher(test.quit);
        // Memory and defaults must agree: both go back to the initial state, or neither does.
        EXPECT_EQ(manager.sideAppState()->isEqual(HTSideAppState::initialState().get()), test.forgotten);
        EXPECT_EQ(defaults_.workspaceDefaults()->sideAppState() == HTSideAppState::initialState()->serializedState(),
                  test.forgotten);
    }
}

// A saved side state is read as it is written by others: absent keys as 0, whole reals as
// integers; only what is no dictionary at all is ignored.
TEST_F(HTMainDisplaySceneManagerTest, SavedSideStateIsReadLeniently)
{
    struct Case {
        const char* name;
        FNValue saved;
        HTSideAppPresentationStyle style;
        HTSideAppPresentationWidth width;
    };
    // In the last case both keys are absent and read as 0, giving overlay and narrow; in "reals"
    // 1.0 reads as 1, giving pinned and half screen.
    const Case cases[] = {
        {"no width", FNValue::dictionary({{kHTSideAppStateAppIdentifierKey, "com.b"}, {kHTSideAppStatePresentationStyleKey, 1}}),
         HTSideAppPresentationStylePinned, HTSideAppPresentationWidthNarrow},
        {"reals", FNValue::dictionary({{kHTSideAppStateAppIdentifierKey, "com.b"}, {kHTSideAppStatePresentationStyleKey, 1.0},
                                       {kHTSideAppStatePresentationWidthKey, 1.0}}),
         HTSideAppPresentationStylePinned, HTSideAppPresentationWidthHalfScreen},
        {"only the identifier", FNValue::dictionary({{kHTSideAppStateAppIdentifierKey, "com.b"}}),
         HTSideAppPresentationStyleOverlay, HTSideAppPresentationWidthNarrow},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Saved before the manager exists, so the state it reports can only come from the
        // defaults.
        defaults_.workspaceDefaults()->setSideAppState(test.saved);
        HTMainDisplaySceneManager manager(defaults_.workspaceDefaults());
        auto state = manager.sideAppState();
        EXPECT_EQ(state->sideAppIdentifier(), std::optional<std::string>("com.b"));
        EXPECT_EQ(state->presentationStyle(), test.style);
        EXPECT_EQ(state->presentationWidth(), test.width);
    }
    // Capture starts after the lenient cases, so the message found must come from the array.
    FNLogCapture log;
    defaults_.workspaceDefaults()->setSideAppState(FNValue::array({1}));
    HTMainDisplaySceneManager manager(defaults_.workspaceDefaults());
    EXPECT_TRUE(manager.sideAppState()->isEqual(HTSideAppState::initialState().get()));
    EXPECT_TRUE(log.contains("Ignoring the saved side app state"));
}

// Once the remembered side application is gone its saved state is removed, not read back on the
// next launch.
TEST_F(HTMainDisplaySceneManagerTest, SavedSideStateOfAGoneApplicationIsRemoved)
{
    defaults_.workspaceDefaults()->setSideAppState(sideState("com.gone", HTSideAppPresentationStylePinned)->serializedState());
    HTMainDisplaySceneManager manager(defaults_.workspaceDefaults());
    EXPECT_TRUE(manager.sideAppState()->isEqual(HTSideAppState::initialState().get()));
    // Expects no value at all, whereas the quitting test compares with the serialized initial
    // state.
    EXPECT_TRUE(defaults_.workspaceDefaults()->sideAppState().isNull());
}

// An assertion let go while still valid says so in the log and never calls its handler.
TEST(HTSceneBackgroundedStatusAssertionTest, ReleasingAValidAssertionIsLogged)
{
    FNLogCapture log;
    int calls = 0;
    {
        // The inner braces destroy the assertion, never invalidated, while the log capture and the
        // counter are still alive to be checked.
        HTSceneBackgroundedStatusAssertion assertion({}, [&](const auto&) { ++calls; });
    }
    EXPECT_TRUE(log.contains("must invalidate before releasing"));
    EXPECT_EQ(calls, 0);
}
