#include "core/HTRecycledViewsContainer.h"
#include "core/HTWindow.h"
#include "core/HTWindowHidingManager.h"
#include "core/HTWindowLevelRange.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shell windows made on the main screen at chosen levels, tracked by a fresh hiding manager.
class HTWindowHidingTest : public testing::Test {
protected:
    void SetUp() override { HTWindowHidingManager::resetForTesting(); }
    void TearDown() override { HTWindowHidingManager::resetForTesting(); }

    std::shared_ptr<HTWindow> shown(float level, double alpha = 1)
    {
        auto window = std::make_shared<HTWindow>(nullptr, "test");
        window->setWindowLevel(level);
        window->setAlpha(alpha);
        window->setHidden(false);
        windows_.push_back(window);
        return window;
    }
    std::shared_ptr<HTWindowHidingManager> manager() { return HTWindowHidingManager::sharedInstance(); }
    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }

    FNVirtualClockScope clock_;
    std::vector<std::shared_ptr<HTWindow>> windows_;
    std::shared_ptr<FNObject> context_ = std::make_shared<FNObject>();
    std::shared_ptr<FNObject> otherContext_ = std::make_shared<FNObject>();
};

} // namespace

// Both ends of a range are outside it; an empty range holds nothing and adds nothing to a union.
TEST(HTWindowLevelRangeTest, ContainmentAndUnion)
{
    struct Case {
        HTWindowLevelRange range;
        float level;
        bool contained;
    } cases[] = {
        {{1000, 2000}, 1500, true}, {{1000, 2000}, 1000, false}, {{1000, 2000}, 2000, false},
        {{0, -1}, -0.5f, false},    {{5, 5}, 5, false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(HTWindowLevelRangeContainsLevel(test.range, test.level), test.contained)
            << HTStringFromWindowLevelRange(test.range) << " " << test.level;
    EXPECT_EQ(HTWindowLevelRangeUnion(HTWindowLevelRangeEmpty(), {3, 4}), (HTWindowLevelRange{3, 4}));
    EXPECT_EQ(HTWindowLevelRangeUnion({3, 4}, HTWindowLevelRangeEmpty()), (HTWindowLevelRange{3, 4}));
    EXPECT_EQ(HTWindowLevelRangeUnion({10, 20}, {30, 40}), (HTWindowLevelRange{10, 40}));
    EXPECT_EQ(HTStringFromWindowLevelRange({10, 40}), "(10, 40)");
}

// A request from 1000 to 2000 hides a window at 1500, not those at exactly 1000 or 2000.
TEST_F(HTWindowHidingTest, HidesOnlyWindowsStrictlyInsideTheRange)
{
    auto low = shown(1000), middle = shown(1500), high = shown(2000);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    EXPECT_EQ(low->alpha(), 1);
    EXPECT_EQ(middle->alpha(), 0);
    EXPECT_EQ(high->alpha(), 1);

    manager()->stopHidingWindowsForContext(context_);
    EXPECT_EQ(middle->alpha(), 1);
}

// Two contexts hide everything within the union of their ranges, gaps included.
TEST_F(HTWindowHidingTest, UnionOfRequestsCoversTheGap)
{
    auto gap = shown(25);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(10, 20, context_, "a");
    EXPECT_EQ(gap->alpha(), 1);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(30, 40, otherContext_, "b");
    EXPECT_EQ(gap->alpha(), 0);
    manager()->stopHidingWindowsForContext(otherContext_);
    EXPECT_EQ(gap->alpha(), 1);
}

// A covered window's alpha change is kept for later: it stays invisible, and comes back at the new alpha.
TEST_F(HTWindowHidingTest, AlphaChangeWhileCoveredIsDeferred)
{
    auto window = shown(1500);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    manager()->setAlphaForWindow(0.5, window);
    EXPECT_EQ(window->alpha(), 0);
    manager()->stopHidingWindowsForContext(context_);
    EXPECT_EQ(window->alpha(), 0.5);

    manager()->setAlphaForWindow(0.25, window);
    EXPECT_EQ(window->alpha(), 0.25);
}

// A window shown after the manager started is tracked, and hidden at the next adjustment.
TEST_F(HTWindowHidingTest, WindowsShownLaterAreTracked)
{
    manager();
    auto window = shown(1500, 0.75);
    runUntilIdle();
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    EXPECT_EQ(window->alpha(), 0);
    manager()->stopHidingWindowsForContext(context_);
    EXPECT_EQ(window->alpha(), 0.75);
}

// A hidden window that moves to another screen is released with its own alpha back.
TEST_F(HTWindowHidingTest, WindowMovedOffTheMainScreenGetsItsAlphaBack)
{
    auto window = shown(1500, 0.8);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    ASSERT_EQ(window->alpha(), 0);

    window->setScreen(std::make_shared<PWScreen>("car", FNRect{{0, 0}, {800, 480}}, 2));
    runUntilIdle();
    EXPECT_FLOAT_EQ(window->alpha(), 0.8f);
    manager()->stopHidingWindowsForContext(otherContext_);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, otherContext_, "again");
    EXPECT_FLOAT_EQ(window->alpha(), 0.8f);
}

// Toolkit windows that are not shell windows are never hidden.
TEST_F(HTWindowHidingTest, ToolkitWindowsStayVisible)
{
    auto window = std::make_shared<PWWindow>();
    window->setWindowLevel(1500);
    window->setHidden(false);
    runUntilIdle();
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    EXPECT_EQ(window->alpha(), 1);
    EXPECT_NE(manager()->dumpKnownWindows().find("NOT an HTWindow"), std::string::npos);
}

// An empty range is refused and the context's earlier request stays; a second start replaces it.
TEST_F(HTWindowHidingTest, InvalidRangeKeepsEarlierRequest)
{
    auto window = shown(1500);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(3000, 100, context_, "bad");
    EXPECT_EQ(window->alpha(), 0);
    EXPECT_EQ(manager()->hideRange(), (HTWindowLevelRange{1000, 2000}));

    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1600, 2000, context_, "moved");
    EXPECT_EQ(window->alpha(), 1);
    EXPECT_NE(manager()->dumpHidingState().find("(1600, 2000)"), std::string::npos);

    manager()->stopHidingWindowsForContext(context_);
    manager()->stopHidingWindowsForContext(context_);
    EXPECT_EQ(manager()->dumpHidingState().rfind("Active hide range is: OFF\n", 0), 0u);
}

// The keyboard's scene is hosted into a hidden view while its level is covered, and let go after.
TEST_F(HTWindowHidingTest, KeyboardSceneIsHostedAwayWhileCovered)
{
    auto settings = std::make_shared<SHSceneSettings>();
    settings->setLevel(1500);
    auto sceneManager = SHSceneManager::sharedInstance();
    auto keyboard = sceneManager->createSceneWithIdentifier("com.varnel.paneworks.keyboard-arbiter", settings);
    ASSERT_NE(keyboard, nullptr);
    manager()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(1000, 2000, context_, "test");
    EXPECT_TRUE(keyboard->contextHostManager()->isHostingForRequester("HTWindowHidingManager"));
    auto hostView = keyboard->contextHostManager()->hostViewForRequester("HTWindowHidingManager");
    ASSERT_NE(hostView, nullptr);
    EXPECT_TRUE(hostView->isHidden());

    manager()->stopHidingWindowsForContext(context_);
    EXPECT_FALSE(keyboard->contextHostManager()->hostingRequester().has_value());
    sceneManager->destroyScene(keyboard);
}

namespace {

class HTRotatingWindow : public HTWindow {
public:
    HTRotatingWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<PWViewController> controller)
        : HTWindow(HTWindowClass::of<HTRotatingWindow>(), std::move(screen), nullptr, "rotating", std::move(controller),
                   nullptr)
    {
    }
    static bool ht_autorotates() { return true; }
    static bool ht_disableStatusBarHeightChanges() { return false; }
};

} // namespace

// A class that does not autorotate stays so whatever it is asked, and one that does stays rotating.
TEST(HTWindowTest, AutorotationFollowsClassAndScreen)
{
    auto fixed = std::make_shared<HTWindow>(nullptr, "fixed");
    fixed->setAutorotatesForceUpdateInterfaceOrientation(true, false);
    EXPECT_FALSE(fixed->autorotates());

    auto rotating = HTWindow::make<HTRotatingWindow>(nullptr, nullptr);
    rotating->setAutorotatesForceUpdateInterfaceOrientation(false, false);
    EXPECT_TRUE(rotating->autorotates());
}

// Made from a bare frame is a programming error; the recycled-views container is hidden and inert.
TEST(HTWindowTest, FrameInitialiserAndRecycledViews)
{
    EXPECT_THROW(HTWindow::withFrame(FNRect{}), FNInternalInconsistencyException);
    auto window = std::make_shared<HTWindow>(nullptr, "recycling");
    auto container = window->recycledViewsContainer();
    EXPECT_EQ(container, window->recycledViewsContainer());
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_FALSE(container->isUserInteractionEnabled());
    EXPECT_EQ(container->superview(), window);
    EXPECT_NE(window->description().find("recycling"), std::string::npos);
}

// A root view controller is installed by make, the window staying hidden as it was.
TEST(HTWindowTest, MakeInstallsRootViewControllerKeepingHiddenState)
{
    auto controller = std::make_shared<PWViewController>();
    auto window = HTWindow::make<HTWindow>(nullptr, "root", controller);
    EXPECT_EQ(window->rootViewController(), controller);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->frame(), PWScreen::mainScreen()->_referenceBounds());
}

// A self-hosted scene shown in a landscape window is turned back and starts at the origin.
TEST(HTWindowTest, SelfHostWrapperTurnsIntoTargetOrientation)
{
    FNVirtualClockScope clock;
    auto sceneManager = SHSceneManager::sharedInstance();
    auto scene = sceneManager->createSceneWithIdentifier("self-host-test", std::make_shared<SHSceneSettings>());
    ASSERT_NE(scene, nullptr);
    auto window = std::make_shared<HTWindow>(nullptr, nullptr, "hosted", scene);
    auto target = std::make_shared<HTWindow>(nullptr, "target");
    target->_setWindowInterfaceOrientation(3);

    auto wrapper = PWWindow_ht_hostWrapperForUseInWindowHostRequester(window, target, "animation");
    ASSERT_NE(wrapper->contextHostView(), nullptr);
    EXPECT_TRUE(scene->contextHostManager()->isHostingForRequester("animation"));
    auto host = wrapper->contextHostView();
    host->setBounds(FNRect{{0, 0}, {320, 568}});
    EXPECT_NEAR(host->transform().b, -1, 1e-9);

    wrapper->stopHosting();
    EXPECT_FALSE(scene->contextHostManager()->isHostingForRequester("animation"));
    sceneManager->destroyScene(scene);
}
