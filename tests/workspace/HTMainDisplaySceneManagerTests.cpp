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
        HTLayoutTestApplication::mosaicCapableIdentifiers() = {"com.b"};
        HTLayoutTestApplication::installGenerator();
    }
    static void quitInSwitcher(const std::string& bundleIdentifier)
    {
        FNNotificationCenter::defaultCenter()->postNotificationName(
            "HTAppSwitcherQuitAppNotification", nullptr,
            FNValue::dictionary({{"HTAppSwitcherQuitAppBundleIdentifierKey", bundleIdentifier}}));
    }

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
        HTMainDisplaySceneManager manager(defaults_.workspaceDefaults());
        auto side = sideState("com.b", test.style);
        manager.setSideAppState(side);
        quitInSwitcher(test.quit);
        EXPECT_EQ(manager.sideAppState()->isEqual(HTSideAppState::initialState().get()), test.forgotten);
        EXPECT_EQ(defaults_.workspaceDefaults()->sideAppState() == HTSideAppState::initialState()->serializedState(),
                  test.forgotten);
    }
}

// An assertion let go while still valid says so in the log and never calls its handler.
TEST(HTSceneBackgroundedStatusAssertionTest, ReleasingAValidAssertionIsLogged)
{
    FNLogCapture log;
    int calls = 0;
    {
        HTSceneBackgroundedStatusAssertion assertion({}, [&](const auto&) { ++calls; });
    }
    EXPECT_TRUE(log.contains("must invalidate before releasing"));
    EXPECT_EQ(calls, 0);
}
