#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTUIAnimationZoomUpAppFromHome.h"
#include "compositing/GXImage.h"
#include "core/Hearth.h"
#include "core/HTUIController.h"
#include "foundation/FNString.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTRootFolder.h"
#include "kernel/KNKernel.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// The demo phone at rest on its home screen, launched from as a user does: a finger on the second
// page's Games folder, then on the puzzle game inside it. The puzzle game has no launch storyboard;
// its bundle brings the launch image the demo script draws (a purple bar, a board of tiles).
class HTDemoLaunchImageShellTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
    }
    // A finger on the icon's picture.
    void tapIcon(const std::shared_ptr<HTIcon>& icon)
    {
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
        auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
        ASSERT_TRUE(view);
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect window = view->window()->frame();
        finger.tapAtPoint({window.minX() + inWindow.x, window.minY() + inWindow.y});
        runUntilIdle();
    }
    // Opens the Games folder on the second page, as the user's swipe and tap do.
    void openGames()
    {
        ASSERT_TRUE(icons->scrollToIconListAtIndexAnimate(1, false));
        std::shared_ptr<HTIcon> games;
        for (const auto& icon : icons->model()->rootFolder()->lists()[1]->icons())
            if (icon->isFolderIcon())
                games = icon;
        ASSERT_TRUE(games);
        tapIcon(games);
        for (int step = 0; step < 20; ++step) {
            advance(0.1);
            runUntilIdle();
        }
        ASSERT_TRUE(icons->hasOpenFolder());
    }
    void tapPuzzler() { tapIcon(icons->model()->applicationIconForBundleIdentifier(kPuzzler)); }

    std::shared_ptr<HTIconController> icons;
    PWTouchInjector finger;
};

// The tap zooms the puzzle game up from its bundle's launch image: part-way through, the picture
// growing out of the icon is that image (bar above, tiles in the middle, white between), in the
// jail of the phone it was built for.
TEST_F(HTDemoLaunchImageShellTest, APuzzlerTapZoomsUpFromItsDrawnLaunchImage)
{
    openGames();
    tapPuzzler();
    auto zoom = findInCurrentTransaction<HTUIAnimationZoomUpAppFromHome>();
    ASSERT_TRUE(zoom);
    advance(0.15);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("puzzler-tap-mid-zoom", 1));
    ASSERT_TRUE(zoom->viewToAnimate());
    auto picture = HTRenderViewToTestImage(zoom->viewToAnimate(), "puzzler-tap-zoom-launch-image", 1);
    ASSERT_TRUE(picture);
    const auto near = [](const GXColor& colour, int red, int green, int blue) {
        return std::abs(colour.red * 255 - red) < 8 && std::abs(colour.green * 255 - green) < 8 && std::abs(colour.blue * 255 - blue) < 8;
    };
    // Built for the 320 x 480 phone, it is scaled up to the screen's width, black above and below.
    const int width = picture->pixelWidth(), height = picture->pixelHeight();
    const double jail = width / 320.0, top = (height - 480 * jail) / 2;
    EXPECT_TRUE(near(picture->pixelAt(width / 2, int(top / 2)), 0, 0, 0)) << "above the jail";
    EXPECT_TRUE(near(picture->pixelAt(width / 2, int(top + 42 * jail)), 175, 82, 222)) << "the bar";
    EXPECT_TRUE(near(picture->pixelAt(width / 2, height / 2), 215, 168, 238)) << "the middle tile";
    EXPECT_TRUE(near(picture->pixelAt(width / 2, int(top + 100 * jail)), 255, 255, 255)) << "the page";
    runTransitions();
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}

// A launch the harness asks for is marked with the test's name; a tap with no test running marks
// nothing. Notes still runs from the tap, so the test looks at it every 2 s, kills it at the fifth
// retry and launches it at the next look.
TEST_F(HTDemoLaunchImageShellTest, ALaunchDuringAPerformanceTestRecordsItsTracePoint)
{
    const std::string test = "LaunchNotesFromHomeScreen";
    // The record is the process's: only the marks of this test's name count.
    const auto launchMarks = [&test] {
        std::vector<KNTracePoint> marks;
        for (const auto& point : KNRecentTracePointsForTesting())
            if (point.code == 0x24000005 && point.arguments[0] == FNStringHash(test))
                marks.push_back(point);
        return marks;
    };
    const std::size_t before = launchMarks().size();
    auto notes = icons->model()->applicationIconForBundleIdentifier(kNotes);
    tapIcon(notes);
    runTransitions();
    ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    EXPECT_EQ(launchMarks().size(), before) << "no test runs";

    HTUIController::sharedInstance()->clickedMenuButton();
    runTransitions();
    ASSERT_TRUE(app(kNotes)->isRunning());
    ASSERT_TRUE(hearth()->runTest(test, FNValue::dictionary({{"launch", "YES"}, {"displayIdentifier", kNotes}, {"testName", test}})));
    EXPECT_EQ(HTApplicationTestingManager::sharedInstance()->currentTestName(), test);
    waitFor([] { return HTWorkspaceCurrentApplication() == app(kNotes); });
    runTransitions();
    EXPECT_EQ(log_.countContaining("Killing com.varnel.notes so that the launch test may begin"), 1u);
    EXPECT_EQ(hearth()->performanceTestState().launchRetryCounter, 7);
    const auto marks = launchMarks();
    ASSERT_EQ(marks.size(), before + 1);
    const KNTracePoint& mark = marks.back();
    EXPECT_EQ(mark.arguments[1], test.size());
    // "Laun" and "chNo", little-endian.
    EXPECT_EQ(mark.arguments[2], 0x6e75614cu);
    EXPECT_EQ(mark.arguments[3], 0x6f4e6863u);
}

} // namespace
