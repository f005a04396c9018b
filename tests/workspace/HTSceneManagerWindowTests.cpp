#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTDemoDevice.h"
#include "layout/HTSceneLayoutWindow.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "foundation/FNAssert.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {


// The main display's scene manager and the window of its layout on the unlocked demo phone.
using HTSceneManagerWindowTest = HTUnlockedShellTestCase;

// The layout window shows while the layout shows an application, and hides on the home screen.
TEST_F(HTSceneManagerWindowTest, WindowFollowsTheVisibleElements)
{
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(SHDisplayManager::mainDisplay());
    ASSERT_TRUE(manager);
    launch(kNotes);
    auto window = manager->window();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->rootViewController(), manager->layoutController());
    EXPECT_EQ(window->debugName(), "HTSceneLayoutWindow-Main");
    EXPECT_EQ(window->layoutStrategy(), HTWindow::defaultLayoutStrategy());
    EXPECT_EQ(manager->window(), window);
    HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
    runTransitions();
    EXPECT_TRUE(window->isHidden());
}

// Once the screen is gone the window goes with it, and asking for one is a programming error;
// the layout controller stays.
TEST_F(HTSceneManagerWindowTest, ScreenDisconnectDropsTheWindowForGood)
{
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(SHDisplayManager::mainDisplay());
    launch(kNotes);
    auto window = manager->window();
    manager->_screenDidDisconnect();
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->rootViewController(), nullptr);
    EXPECT_THROW(manager->window(), FNInternalInconsistencyException);
    EXPECT_TRUE(manager->layoutController());
}

// A display without a screen of its own has no window to ask for; destroying its scenes when it
// has none does nothing.
TEST_F(HTSceneManagerWindowTest, DisplayWithoutAScreen)
{
    // A display the display server has no screen for.
    auto manager = std::make_shared<HTSceneManager>(std::make_shared<SHSDisplay>(SHSDisplayTypeExternal, 4242));
    manager->_start();
    EXPECT_EQ(manager->screen(), nullptr);
    EXPECT_THROW(manager->window(), FNInternalInconsistencyException);
    manager->destroyAllScenes();
    EXPECT_TRUE(manager->allScenes().empty());
}

} // namespace
