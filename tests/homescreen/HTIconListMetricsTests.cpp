#include "homescreen/HTIconListTestSupport.h"

#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootIconListView.h"
#include "testsupport/TSParamName.h"

#include <gtest/gtest.h>

namespace {

void expectInsets(const HTIconListInsets& actual, const HTIconListInsets& expected)
{
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
    EXPECT_DOUBLE_EQ(actual.side, expected.side);
}

const double kFolderThird = double(80.0f / 3.0f);

// Every device profile the metrics distinguish, in portrait and in a landscape, with a full dock.
TEST(HTIconListMetricsTest, GridMetricsPerDeviceProfile)
{
    struct Case {
        const char* name;
        HTIconListDeviceFacts facts;
        long orientation;
        std::int32_t rows, columns;
        HTIconListInsets root;
        std::int32_t dockRows, dockColumns;
        HTIconListInsets dock;
        double dockHeight;
        std::int32_t folderGrid;
        HTIconListInsets folder;
    } cases[] = {
        {"phone 480", phoneFacts(480), 1, 4, 4, {7, 3, 16}, 1, 4, {14, 3, 16}, 96, 3, {26, 8, 26}},
        {"phone 480", phoneFacts(480), 3, 4, 4, {7, 3, 16}, 1, 4, {14, 3, 16}, 96, 3, {26, 8, 26}},
        {"phone 568", phoneFacts(568), 1, 5, 4, {7, 3, 16}, 1, 4, {14, 3, 16}, 96, 3, {26, 8, 26}},
        {"phone 568", phoneFacts(568), 4, 4, 5, {7, 3, 16}, 1, 4, {14, 3, 16}, 96, 3, {26, 8, 26}},
        {"phone 667", phoneFacts(667), 1, 6, 4, {8, 13, 27}, 1, 4, {14, 13, 27}, 96, 3, {26, 8, 26}},
        {"phone 667", phoneFacts(667), 3, 4, 6, {8, 13, 27}, 1, 4, {14, 13, 27}, 96, 3, {26, 8, 26}},
        {"phone 736", phoneFacts(736, 3), 2, 6, 4, {18, 12, 35}, 1, 4, {16, 12, 35}, 96, 3, {kFolderThird, 10, kFolderThird}},
        {"phone 736", phoneFacts(736, 3), 3, 4, 6, {18, 12, 35}, 4, 1, {35, 21, 16}, 96, 3, {kFolderThird, 10, kFolderThird}},
        {"tablet 1024", tabletFacts(1024), 1, 5, 4, {68, 58, 82}, 1, 6, {20, 58, 46}, 124, 4, {38, 15.5, 38}},
        {"tablet 1024", tabletFacts(1024), 4, 4, 5, {40, 51, 82}, 1, 6, {20, 51, 82}, 124, 4, {38, 15.5, 38}},
        {"tablet 1366", tabletFacts(1366), 1, 5, 4, {70, 122, 102}, 1, 6, {24, 122, 66}, 149, 4, {58.5, 36, 58.5}},
        {"tablet 1366", tabletFacts(1366), 3, 4, 5, {44, 98.5, 129}, 1, 6, {24, 98.5, 151}, 149, 4, {58.5, 36, 58.5}},
        // Neither a phone nor a tablet: the smallest grid.
        {"other", HTIconListDeviceFacts{5, 1366, 2, 0, false}, 1, 4, 4, {7, 3, 16}, 1, 4, {14, 3, 16}, 96, 3, {26, 8, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " orientation " + std::to_string(c.orientation));
        EXPECT_EQ(HTIconListView::pageRowsForInterfaceOrientation(c.orientation, c.facts), c.rows);
        EXPECT_EQ(HTIconListView::pageColumnsForInterfaceOrientation(c.orientation, c.facts), c.columns);
        expectInsets(HTRootIconListView::insetsForInterfaceOrientation(c.orientation, c.facts), c.root);
        EXPECT_EQ(HTDockIconListView::rowsForInterfaceOrientation(c.orientation, c.facts), c.dockRows);
        EXPECT_EQ(HTDockIconListView::columnsForInterfaceOrientation(c.orientation, c.facts), c.dockColumns);
        const std::size_t fullDock = std::size_t(HTDockIconListView::iconColumnsOrRows(c.facts));
        expectInsets(HTDockIconListView::insetsForInterfaceOrientation(c.orientation, c.facts, fullDock), c.dock);
        EXPECT_DOUBLE_EQ(HTDockIconListView::defaultHeight(c.facts), c.dockHeight);
        EXPECT_EQ(HTFolderIconListView::columnsForDevice(c.facts), c.folderGrid);
        EXPECT_EQ(HTFolderIconListView::visibleRowsForDevice(c.facts), c.folderGrid);
        expectInsets(HTFolderIconListView::insetsForDevice(c.facts), c.folder);
    }
}

TEST(HTIconListMetricsTest, DoubleHeightStatusBarMovesPhoneGrids)
{
    struct Case {
        double height;
        HTIconListInsets insets;
    } cases[] = {{480, {10, 0, 16}}, {568, {10, 0, 16}}, {667, {18, 3, 27}}, {736, {21, 9, 35}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        HTIconListDeviceFacts facts = phoneFacts(c.height);
        facts.doubleHeightStatusBar = true;
        expectInsets(HTRootIconListView::insetsForInterfaceOrientation(1, facts), c.insets);
        expectInsets(HTRootIconListView::insetsForInterfaceOrientation(3, facts), c.insets);
    }
    // Tablets keep their insets under any status bar.
    HTIconListDeviceFacts tablet = tabletFacts(1024);
    tablet.doubleHeightStatusBar = true;
    expectInsets(HTRootIconListView::insetsForInterfaceOrientation(1, tablet), {68, 58, 82});
}

// An orientation outside 1 to 4 takes the landscape rows but the portrait columns.
TEST(HTIconListMetricsTest, UnknownOrientationMixesRowsAndColumns)
{
    for (long orientation : {0L, 5L}) {
        EXPECT_EQ(HTIconListView::pageRowsForInterfaceOrientation(orientation, phoneFacts(667)), 4);
        EXPECT_EQ(HTIconListView::pageColumnsForInterfaceOrientation(orientation, phoneFacts(667)), 4);
        EXPECT_EQ(HTIconListView::pageRowsForInterfaceOrientation(orientation, tabletFacts(1024)), 4);
        EXPECT_EQ(HTIconListView::pageColumnsForInterfaceOrientation(orientation, tabletFacts(1024)), 4);
        // ...and the landscape insets.
        expectInsets(HTRootIconListView::insetsForInterfaceOrientation(orientation, tabletFacts(1024)), {40, 51, 82});
    }
}

// A tablet dock spreads its icons as if it held at least a home-page row, and on six icons in
// portrait moves closer to the edges.
TEST(HTIconListMetricsTest, TabletDockSpacingFollowsItsIconCount)
{
    struct Case {
        long orientation;
        std::size_t visible;
        std::int32_t inRow, inColumn;
        double side;
    } cases[] = {
        {1, 6, 6, 6, 46}, {1, 5, 5, 5, 82}, {1, 3, 4, 5, 82}, {3, 3, 5, 4, 82}, {3, 6, 6, 6, 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + " with " + std::to_string(c.visible));
        EXPECT_EQ(HTDockIconListView::iconsInRowForSpacing(c.orientation, tabletFacts(1024), c.visible), c.inRow);
        EXPECT_EQ(HTDockIconListView::iconsInColumnForSpacing(c.orientation, tabletFacts(1024), c.visible), c.inColumn);
        EXPECT_DOUBLE_EQ(HTDockIconListView::insetsForInterfaceOrientation(c.orientation, tabletFacts(1024), c.visible).side,
                         c.side);
    }
    // A phone dock always spaces for its slots; a large phone's is one icon across in landscape
    // and one down in portrait.
    EXPECT_EQ(HTDockIconListView::iconsInRowForSpacing(1, phoneFacts(667), 2), 4);
    EXPECT_EQ(HTDockIconListView::iconsInRowForSpacing(3, phoneFacts(736), 2), 1);
    EXPECT_EQ(HTDockIconListView::iconsInColumnForSpacing(3, phoneFacts(736), 2), 4);
    EXPECT_EQ(HTDockIconListView::iconsInColumnForSpacing(1, phoneFacts(736), 2), 1);
}

// The two demo devices, read from their device files, in every orientation: the lists built
// there answer the metrics of their profile.
struct HTDemoGridCase {
    const char* device;
    long orientation;
    std::int32_t rows, columns;
    HTIconListInsets root;
    std::int32_t dockColumns;
    HTIconListInsets dock;
    FNSize dockSize;
    std::int32_t folderGrid;
    HTIconListInsets folder;
};

class HTDemoDeviceGridTest : public HTIconListDeviceTestCase, public testing::WithParamInterface<HTDemoGridCase> {
protected:
    HTDemoDeviceGridTest() : HTIconListDeviceTestCase(GetParam().device) {}
};

TEST_P(HTDemoDeviceGridTest, ListsAnswerTheirDeviceMetrics)
{
    const HTDemoGridCase& c = GetParam();
    HTRootIconListView root(page(c.rows * c.columns, 0), c.orientation, map_);
    EXPECT_EQ(root.iconRowsForCurrentOrientation(), c.rows);
    EXPECT_EQ(root.iconColumnsForCurrentOrientation(), c.columns);
    expectInsets({root.topIconInset(), root.bottomIconInset(), root.sideIconInset()}, c.root);
    EXPECT_EQ(root.iconLocation(), 1);

    auto dockModel = page(std::size_t(c.dockColumns), std::size_t(c.dockColumns), "D");
    HTDockIconListView dock(dockModel, c.orientation, map_);
    EXPECT_EQ(dock.iconRowsForCurrentOrientation(), 1);
    EXPECT_EQ(dock.iconColumnsForCurrentOrientation(), c.dockColumns);
    expectInsets({dock.topIconInset(), dock.bottomIconInset(), dock.sideIconInset()}, c.dock);
    EXPECT_EQ(dock.frame().size, c.dockSize);
    EXPECT_EQ(dock.iconLocation(), 3);
    EXPECT_TRUE(dock.isDock());
    EXPECT_EQ(dock.maxIconCount(), std::size_t(c.dockColumns));

    HTFolderIconListView folder(page(16, 0), c.orientation, map_);
    EXPECT_EQ(folder.iconRowsForCurrentOrientation(), c.folderGrid);
    EXPECT_EQ(folder.iconColumnsForCurrentOrientation(), c.folderGrid);
    expectInsets({folder.topIconInset(), folder.bottomIconInset(), folder.sideIconInset()}, c.folder);
    EXPECT_EQ(folder.iconLocation(), 7);
    EXPECT_EQ(HTFolderIconListView::maxIcons(), std::size_t(c.folderGrid * c.folderGrid));

    // The icon model's capacities come from the same classes.
    auto controller = HTIconController::sharedInstance();
    EXPECT_EQ(controller->maxIconCountForDock(), std::uint32_t(c.dockColumns));
    EXPECT_EQ(controller->maxIconCountForListInFolderClass(false), std::uint32_t(c.folderGrid * c.folderGrid));
    EXPECT_EQ(controller->maxRowCountForListInRootFolderWithInterfaceOrientation(c.orientation), std::uint32_t(c.rows));
    EXPECT_EQ(controller->maxColCountForListInRootFolderWithInterfaceOrientation(c.orientation), std::uint32_t(c.columns));
}

const HTIconListInsets kPhoneRoot{8, 13, 27};
const HTIconListInsets kPhoneDock{14, 13, 27};
const HTIconListInsets kPhoneFolder{26, 8, 26};
const HTIconListInsets kTabletFolder{58.5, 36, 58.5};

INSTANTIATE_TEST_SUITE_P(
    BothDemoDevices, HTDemoDeviceGridTest,
    testing::Values(HTDemoGridCase{"demo-phone", 1, 6, 4, kPhoneRoot, 4, kPhoneDock, {375, 96}, 3, kPhoneFolder},
                    HTDemoGridCase{"demo-phone", 2, 6, 4, kPhoneRoot, 4, kPhoneDock, {375, 96}, 3, kPhoneFolder},
                    HTDemoGridCase{"demo-phone", 3, 4, 6, kPhoneRoot, 4, kPhoneDock, {667, 96}, 3, kPhoneFolder},
                    HTDemoGridCase{"demo-phone", 4, 4, 6, kPhoneRoot, 4, kPhoneDock, {667, 96}, 3, kPhoneFolder},
                    HTDemoGridCase{"demo-tablet", 1, 5, 4, {70, 122, 102}, 6, {24, 122, 66}, {1024, 149}, 4, kTabletFolder},
                    HTDemoGridCase{"demo-tablet", 2, 5, 4, {70, 122, 102}, 6, {24, 122, 66}, {1024, 149}, 4, kTabletFolder},
                    HTDemoGridCase{"demo-tablet", 3, 4, 5, {44, 98.5, 129}, 6, {24, 98.5, 151}, {1366, 149}, 4, kTabletFolder},
                    HTDemoGridCase{"demo-tablet", 4, 4, 5, {44, 98.5, 129}, 6, {24, 98.5, 151}, {1366, 149}, 4, kTabletFolder}), TSParamName());

// The device file's screen decides the profile: a phone of a larger model gets the large grid.
class HTResizedPhoneGridTest : public HTIconListDeviceTestCase {};

TEST_F(HTResizedPhoneGridTest, ScreenHeightPicksTheProfile)
{
    struct Case {
        int width, height;
        std::int32_t rows, columns;
        double side;
    } cases[] = {{320, 480, 4, 4, 16}, {320, 568, 5, 4, 16}, {375, 667, 6, 4, 27}, {414, 736, 6, 4, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        resizeMainScreen(c.width, c.height);
        HTRootIconListView root(page(24, 0), 1, map_);
        EXPECT_EQ(root.iconRowsForCurrentOrientation(), c.rows);
        EXPECT_EQ(root.iconColumnsForCurrentOrientation(), c.columns);
        EXPECT_DOUBLE_EQ(root.sideIconInset(), c.side);
    }
}

// The facts are kept between calls, yet follow a device class changed while the shell runs and a
// screen of another size.
TEST_F(HTResizedPhoneGridTest, FactsFollowAnswersChangedMidRun)
{
    resizeMainScreen(375, 667);
    HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    EXPECT_EQ(facts.deviceClass, 1);
    EXPECT_EQ(facts.rotationStyle, 0);
    EXPECT_EQ(HTIconListDeviceFacts::current().deviceClass, 1);

    DQSetAnswerForTesting("DeviceClass", "tablet");
    facts = HTIconListDeviceFacts::current();
    EXPECT_EQ(facts.deviceClass, 2);
    EXPECT_EQ(facts.rotationStyle, 1);

    DQSetAnswerForTesting("DeviceClass", "watch");
    facts = HTIconListDeviceFacts::current();
    EXPECT_EQ(facts.deviceClass, -1);
    EXPECT_EQ(facts.rotationStyle, 0);

    DQSetAnswerForTesting("DeviceClass", "phone");
    resizeMainScreen(414, 736);
    facts = HTIconListDeviceFacts::current();
    EXPECT_EQ(facts.deviceClass, 1);
    EXPECT_DOUBLE_EQ(facts.referenceHeight, 736);
    EXPECT_EQ(facts.rotationStyle, 2);
}

} // namespace
