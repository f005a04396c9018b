#include "HTHomeScreenInHandTestCase.h"

#include "support/HTTestImages.h"

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "testsupport/TSParamName.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

class HTLongPressTest : public HTHomeScreenInHandTest, public testing::WithParamInterface<double> {};

} // namespace

// A finger held on an icon past the long press and lifted starts editing on every view, launches
// nothing and lets the icon go; a later touch highlights again and a relayout runs at once.
TEST_P(HTLongPressTest, HoldAndLiftEditsAndLaunchesNothing)
{
    const auto page = applicationViews(root()->currentIconListView());
    ASSERT_GE(page.size(), 2u);
    const auto view = page[0];
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(screenPointOf(view));
    runUntilIdle();
    advance(GetParam());
    runUntilIdle();
    EXPECT_TRUE(icons->isEditing());
    EXPECT_TRUE(view->isEditing());
    EXPECT_EQ(icons->grabbedIcon(), view->icon());
    EXPECT_TRUE(view->isGrabbed());
    // The lifted icon holds still; the others jiggle, in the dock too.
    EXPECT_FALSE(view->isJittering());
    EXPECT_TRUE(page[1]->isJittering());
    for (const auto& docked : applicationViews(dock()))
        EXPECT_TRUE(docked->isJittering());

    panel.liftTouch(finger);
    runUntilIdle();
    EXPECT_FALSE(workspace->currentTransaction());
    EXPECT_EQ(pendingLaunches(), 0u);
    EXPECT_FALSE(view->icon()->application()->isRunning());
    EXPECT_FALSE(icons->grabbedIcon());
    settle();
    EXPECT_FALSE(view->isGrabbed());
    EXPECT_TRUE(view->isEditing());
    EXPECT_TRUE(view->isJittering());
    EXPECT_EQ(view->superview(), root()->currentIconListView());

    const auto other = page[1];
    const int second = panel.touchDownAtPoint(screenPointOf(other));
    runUntilIdle();
    EXPECT_TRUE(other->isHighlighted());
    panel.liftTouch(second);
    runUntilIdle();
    EXPECT_TRUE(icons->relayout());
    EXPECT_FALSE(icons->needsRelayout());
}

INSTANTIATE_TEST_SUITE_P(Holds, HTLongPressTest, testing::Values(0.76, 0.8, 1.5), TSParamName());

namespace {

// The ways the icon model lays out again under a running shell.
struct HTRelayoutCase {
    const char* name;
    std::function<void(HTIconController&)> relayout;
};

class HTRelayoutTest : public HTHomeScreenInHandTest, public testing::WithParamInterface<HTRelayoutCase> {};

// The pixels of the dock's band of the screen.
double dockDifference(const std::shared_ptr<GXImage>& a, const std::shared_ptr<GXImage>& b, const FNRect& band)
{
    double total = 0;
    int counted = 0;
    for (int y = int(band.minY()); y < int(band.maxY()); y += 2)
        for (int x = int(band.minX()); x < int(band.maxX()); x += 2) {
            const GXColor p = a->pixelAt(x, y), q = b->pixelAt(x, y);
            total += std::fabs(p.red - q.red) + std::fabs(p.green - q.green) + std::fabs(p.blue - q.blue);
            ++counted;
        }
    return counted ? total / counted : 0;
}

} // namespace

// However the model lays out again, the dock keeps its icons on the screen.
TEST_P(HTRelayoutTest, TheDockKeepsItsIcons)
{
    const std::string name = std::string("relayout-dock-") + GetParam().name;
    const std::size_t docked = dockIconsOnScreen();
    ASSERT_GT(docked, 0u);
    const FNRect band = dock()->convertRectToView(dock()->bounds(), nullptr);
    auto before = HTRenderScreenToTestImage(name + "-before", 1);
    GetParam().relayout(*icons);
    settle();
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    EXPECT_EQ(dockIconsOnScreen(), docked);
    auto after = HTRenderScreenToTestImage(name + "-after", 1);
    ASSERT_TRUE(before && after);
    EXPECT_LT(dockDifference(before, after, band), 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HTRelayoutTest,
    testing::Values(HTRelayoutCase{"plain", [](HTIconController& icons) { EXPECT_TRUE(icons.relayout()); }},
                    HTRelayoutCase{"restriction",
                                   [](HTIconController& icons) {
                                       icons.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {"com.varnel.notes"});
                                       FNRunLoopTesting::runUntilIdleForTesting();
                                       icons.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {});
                                   }},
                    HTRelayoutCase{"import",
                                   [](HTIconController& icons) {
                                       EXPECT_TRUE(icons.importIconState(icons.model()->exportState(true)));
                                   }}),
    [](const testing::TestParamInfo<HTRelayoutCase>& info) { return std::string(info.param.name); });

namespace {

// The "Games" folder first on the demo phone's second page, opened by a finger.
class HTFolderOpenHomeTest : public HTHomeScreenInHandTest, public testing::WithParamInterface<double> {
protected:
    std::shared_ptr<HTIconView> gamesView()
    {
        for (const auto& icon : root()->iconListViewAtIndex(1)->icons())
            if (icon->isFolderIcon())
                return icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        return nullptr;
    }
    // What the user sees of the root pages: the page shown with its icons, the dock, in the window.
    void expectHomeScreenShows(const std::string& when)
    {
        const auto view = root()->contentView();
        EXPECT_TRUE(view->window()) << when;
        EXPECT_FALSE(view->isHidden()) << when;
        EXPECT_EQ(dockIconsOnScreen(), applicationViews(dock()).size()) << when;
        EXPECT_GT(dockIconsOnScreen(), 0u) << when;
    }
};

} // namespace

// The home button pressed at any time while a folder opens leaves a home screen that shows and
// takes touches: the folder ends open, and the next press closes it back to the root pages.
TEST_P(HTFolderOpenHomeTest, HomeDuringTheOpenLeavesTheHomeScreenShowing)
{
    ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    const auto folderView = gamesView();
    ASSERT_TRUE(folderView && folderView->window());
    const bool picture = GetParam() == 0.5;
    PWTouchInjector panel;
    panel.tapAtPoint(screenPointOf(folderView));
    runUntilIdle();
    advance(GetParam());
    runUntilIdle();
    pressHome();
    settle();
    if (picture)
        HTRenderScreenToTestImage("folder-open-home-pressed", 1);
    // The press came while the folder still opened: it is dropped, and the folder shows open.
    if (icons->hasOpenFolder()) {
        EXPECT_FALSE(icons->_openFolderController()->contentView()->isHidden());
        EXPECT_NEAR(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.2, 1e-6);
        pressHome();
        settle();
    }
    EXPECT_FALSE(icons->hasOpenFolder());
    EXPECT_FALSE(icons->hasAnimatingFolder());
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    expectHomeScreenShows("after the close");
    EXPECT_NEAR(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.0, 1e-6);
    if (picture)
        HTRenderScreenToTestImage("folder-open-home-closed", 1);
    // The root pages take touches again.
    const auto page = applicationViews(root()->currentIconListView());
    ASSERT_FALSE(page.empty());
    const int finger = panel.touchDownAtPoint(screenPointOf(page.front()));
    runUntilIdle();
    EXPECT_TRUE(page.front()->isHighlighted());
    panel.cancelTouch(finger);
}

INSTANTIATE_TEST_SUITE_P(PressedAfter, HTFolderOpenHomeTest, testing::Values(0.0, 0.1, 0.5, 1.0, 2.0, 2.9, 3.5), TSParamName());

namespace {

class HTFolderRelayoutTest : public HTFolderOpenHomeTest {
protected:
    void openGamesWithAFinger()
    {
        ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        const auto folderView = gamesView();
        ASSERT_TRUE(folderView && folderView->window());
        PWTouchInjector().tapAtPoint(screenPointOf(folderView));
        runUntilIdle();
    }
    // The open folder as the user sees it: its view on screen over the zoomed wallpaper.
    void expectFolderShowsOpen(const std::string& name)
    {
        ASSERT_TRUE(icons->hasOpenFolder());
        EXPECT_EQ(icons->openFolder()->displayName(), name);
        const auto view = icons->_openFolderController()->contentView();
        EXPECT_TRUE(view->window());
        EXPECT_FALSE(view->isHidden());
        EXPECT_NEAR(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.2, 1e-6);
    }
};

} // namespace

// A relayout with a folder open comes back to that folder, on screen and as the controller
// reports it; the home button then closes it onto the root pages as before.
TEST_F(HTFolderRelayoutTest, RelayoutWithAFolderOpenReturnsToIt)
{
    openGamesWithAFinger();
    settle();
    ASSERT_TRUE(icons->hasOpenFolder());
    const std::string name = icons->openFolder()->displayName();
    EXPECT_TRUE(icons->relayout());
    settle();
    expectFolderShowsOpen(name);
    EXPECT_EQ(icons->currentIconListIndex(), 1);
    pressHome();
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    expectHomeScreenShows("after the close");
    EXPECT_NEAR(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.0, 1e-6);
}

// A folder that opens holds a relayout back: the shell counts the animation as significant and
// samples no wallpaper colours, and the relayout runs once the folder is open, keeping it open.
TEST_F(HTFolderRelayoutTest, RelayoutDuringTheOpenWaitsForIt)
{
    openGamesWithAFinger();
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(icons->hasAnimatingFolder());
    EXPECT_TRUE(icons->isAnimatingSignificantly());
    EXPECT_TRUE(HTWallpaperController::sharedInstance()->isColorSamplingSuspended());
    EXPECT_TRUE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    const auto before = root();
    EXPECT_FALSE(icons->relayout());
    EXPECT_TRUE(icons->needsRelayout());
    EXPECT_TRUE(log_.contains("HTIconModel: delaying relayout because folder is animating or icon is dropping"));
    EXPECT_EQ(root(), before);
    settle();
    EXPECT_FALSE(icons->hasAnimatingFolder());
    EXPECT_FALSE(icons->isAnimatingSignificantly());
    EXPECT_FALSE(HTWallpaperController::sharedInstance()->isColorSamplingSuspended());
    EXPECT_FALSE(SHWorkspaceEventQueue::sharedInstance()->isLocked());
    EXPECT_TRUE(log_.contains("HTIconController: requesting delayed relayout because folder finished animating."));
    EXPECT_FALSE(icons->needsRelayout());
    EXPECT_NE(root(), before);
    expectFolderShowsOpen("Games");
    pressHome();
    settle();
    EXPECT_FALSE(icons->hasOpenFolder());
    expectHomeScreenShows("after the close");
    EXPECT_NEAR(HTWallpaperController::sharedInstance()->homescreenWallpaperScale(), 1.0, 1e-6);
}
