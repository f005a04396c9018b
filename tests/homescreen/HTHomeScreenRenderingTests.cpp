/*
 * Proves that parts of the home screen are really drawn by comparing two renders of the same
 * screen, one with the icon content view hidden and one with it shown. What differs between them
 * comes from the home screen, so no reference picture is needed. Each part's bounds are converted
 * to window points, and the largest colour change inside them must pass a threshold. Both renders
 * must use the same scale and wallpaper, and layout must finish before the second one. The test
 * runs once for each demo device.
 */
#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "homescreen/root/HTIconContentView.h"
#include "iconmodel/HTRootFolder.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"

#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sums the absolute differences of red, green and blue and ignores alpha. Going from (0.2, 0.5,
// 0.6) to (0.4, 0.5, 0.3) gives 0.2 + 0 + 0.3 = 0.5.
double colourDistance(const GXColor& a, const GXColor& b)
{
    return std::fabs(a.red - b.red) + std::fabs(a.green - b.green) + std::fabs(a.blue - b.blue);
}

// The largest change between two renders inside a rectangle of points, sampled every other point.
double largestChangeIn(const GXImage& before, const GXImage& after, const FNRect& rect, double scale)
{
    // Starting at 0 means an empty rectangle reports no change and so fails the callers' checks.
    // The loops step in points and scale only when reading a pixel: at scale 2, points 10 and 12
    // read pixels 20 and 24. Details narrower than two points can fall between samples.
    double largest = 0;
    for (double y = rect.origin.y; y < rect.origin.y + rect.size.height; y += 2)
        for (double x = rect.origin.x; x < rect.origin.x + rect.size.width; x += 2)
            largest = std::max(largest, colourDistance(before.pixelAt(int(x * scale), int(y * scale)),
                                                       after.pixelAt(int(x * scale), int(y * scale))));
    return largest;
}

class HTHomeScreenRenderingTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    // GetParam can be called this early because googletest sets the parameter before it constructs
    // the fixture. The base class needs the device name in its constructor.
    HTHomeScreenRenderingTest() : HTUnlockedShellTestCase(GetParam()) {}
};

} // namespace

// The demo device's home screen, its root folder's view pushed onto the icon content view, renders
// to a PNG beside the build: the first page's icons, the dots under the pages and the dock's
// background along the bottom all show over the wallpaper.
TEST_P(HTHomeScreenRenderingTest, HomeScreenRendersWithDockIconsAndPageDots)
{
    // Set and left to settle before either render, since a wallpaper change between the two would
    // count as something the home screen drew.
    HTWallpaperController::sharedInstance()->setVariant(1);
    runUntilIdle();
    const double scale = PWScreen::mainScreen()->scale();
    // The icon controller's root pages stand on the icon content view since boot.
    auto content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
    ASSERT_NE(content, nullptr);
    ASSERT_NE(content->window(), nullptr);
    auto controller = HTIconController::sharedInstance()->_rootFolderController();
    ASSERT_NE(controller, nullptr);
    auto root = std::dynamic_pointer_cast<HTRootFolderView>(controller->contentView());
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(content->_folderViews().empty());
    EXPECT_EQ(content->_folderViews().front(), root);
    // Hidden only for the baseline render, and shown again before layout and the second render.
    content->setHidden(true);
    auto wallpaperOnly = PWScreenRenderImage(scale);
    ASSERT_TRUE(wallpaperOnly);
    content->setHidden(false);
    // The window is laid out first, then the root view, then the icons of the pages and the dock,
    // so the rectangles measured later match what was drawn.
    HTUIController::sharedInstance()->window()->layoutIfNeeded();
    root->layoutIfNeeded();
    for (const auto& page : root->iconListViews())
        page->layoutIconsNow();
    root->dockListView()->layoutIconsNow();

    auto home = PWScreenRenderImage(scale);
    ASSERT_TRUE(home);
    // The device name in the file name keeps one device's picture from overwriting the other's.
    const std::string path = TSBinaryDirectory() + "/home-screen-" + GetParam() + ".png";
    std::string error;
    ASSERT_TRUE(home->writePNGToHostPath(path, &error)) << error;

    const PWView* window = HTUIController::sharedInstance()->window().get();
    auto firstPage = root->iconListViewAtIndex(0);
    ASSERT_NE(firstPage, nullptr);
    ASSERT_FALSE(firstPage->icons().empty());
    auto firstIcon = firstPage->viewMap()->mappedIconViewForIcon(firstPage->icons().front());
    ASSERT_NE(firstIcon, nullptr);
    // Bounds are in the icon view's own coordinates. Passing the window converts them to points
    // that largestChangeIn can turn into pixels of the screen render.
    const FNRect iconRect = firstIcon->convertRectToView(firstIcon->bounds(), window);
    // The largest change counts, not the average, so one sampled point above 0.3 is enough even if
    // the rest of the rectangle shows plain wallpaper.
    EXPECT_GT(largestChangeIn(*wallpaperOnly, *home, iconRect, scale), 0.3) << "no icon at " << FNStringFromRect(iconRect);

    const FNRect dots = root->pageControl()->convertRectToView(root->pageControl()->bounds(), window);
    EXPECT_GT(largestChangeIn(*wallpaperOnly, *home, dots, scale), 0.3) << "no page dots at " << FNStringFromRect(dots);

    const FNRect dock = root->dockView()->convertRectToView(root->dockView()->bounds(), window);
    EXPECT_NEAR(dock.origin.y + dock.size.height, PWScreen::mainScreen()->bounds().size.height, 1e-9);
    // Looks only at a strip near the dock's top edge: a dock starting at y = 500 is sampled at 502
    // and 504. The bound is fifteen times lower than for icons and dots, so a faint tint over the
    // wallpaper passes.
    EXPECT_GT(largestChangeIn(*wallpaperOnly, *home, FNRect::make(dock.origin.x, dock.origin.y + 2, dock.size.width, 4), scale),
              0.02)
        << "no dock background at " << FNStringFromRect(dock);
}

// Googletest allows no hyphens in test names, so the device names are mapped to plain words.
// Comparing through std::string compares the text, not the pointers. A third device would also be
// named Tablet and clash, so it needs a case of its own here.
INSTANTIATE_TEST_SUITE_P(DemoDevices, HTHomeScreenRenderingTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const auto& info) { return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet"; });
