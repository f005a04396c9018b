/*
 * Checks how a home-screen icon list places its icons, and which slot, icon and drop order it
 * reports for a point. One table test calls the bump function directly; the others share a fixture
 * that lays out a page of six icons in a 376 by 571 frame and probes it with precomputed
 * positions. Those positions depend on the frame, so changing its size means reworking the tables.
 * Some tests switch the application-wide layout direction to right to left, and it must be back at
 * 0 before the next left-to-right check.
 */
#include "homescreen/HTIconListTestSupport.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationPlaceholder.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTFolderIconListView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTRootIconListView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolderIcon.h"
#include "iconmodel/HTPlaceholderIcon.h"

#include <gtest/gtest.h>
#include "toolkit/PWApplication.h"

namespace {

// Stands for a missing index, while kNF stands for a missing row or column inside a coordinate; a
// coordinate with either part missing has no index.
constexpr std::size_t kNotFound = kHTIconListNotFound;
constexpr std::int32_t kNF = HTIconCoordinate::kNotFound;

// The bump spreads whole leftover points between columns from the middle outwards.
TEST(HTIconListBumpTest, LeftoverPointsGoIntoTheMiddleGaps)
{
    // Each bump is the total shift of its column, not the growth of one gap: {0, 1, 1, 2} widens
    // the first and third gaps by a point and leaves the middle one alone. Give one entry per
    // column, since the loop below takes its bound from this vector.
    struct Case {
        const char* name;
        std::int32_t columns;
        double leftover;
        HTIconListDeviceFacts facts;
        std::vector<double> bumps;
    } cases[] = {
        {"one point, four columns", 4, 1.5, phoneFacts(667), {0, 0, 1, 1}},
        {"two points, four columns", 4, 2, phoneFacts(667), {0, 1, 1, 2}},
        {"three points fill no gap", 4, 3, phoneFacts(667), {0, 0, 0, 0}},
        {"nothing left", 4, 0.2, phoneFacts(667), {0, 0, 0, 0}},
        {"two points, five columns", 5, 2, phoneFacts(667), {0, 0, 1, 2, 2}},
        {"three points, five columns lose one", 5, 3, phoneFacts(667), {0, 0, 1, 2, 2}},
        {"one point, five columns", 5, 1, phoneFacts(667), {0, 0, 0, 0, 0}},
        {"three points, six columns", 6, 3, phoneFacts(667), {0, 0, 1, 2, 3, 3}},
        {"scale 3 spreads thirds", 4, 2.7, phoneFacts(736, 3), {0, 2.0 / 3, 4.0 / 3, 2}},
        {"scale 3 with six columns uses gaps", 6, 2, phoneFacts(736, 3), {0, 0, 1, 1, 2, 2}},
        // A large phone with less than a point left gives each gap one pixel of three.
        {"large phone thirds", 4, 0.9, phoneFacts(736, 2), {0, 1.0 / 3, 2.0 / 3, 1}},
        {"other phone keeps none", 4, 0.9, phoneFacts(667, 2), {0, 0, 0, 0}},
        {"single column", 1, 5, phoneFacts(667), {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Columns count from 0 here, while those of an HTIconCoordinate count from 1.
        for (std::int32_t column = 0; column < std::int32_t(c.bumps.size()); ++column)
            EXPECT_DOUBLE_EQ(HTIconListHorizontalBump(column, c.columns, c.leftover, c.facts), c.bumps[std::size_t(column)])
                << "column " << column;
    }
}

// A home-screen page of the demo phone, one point wider than the screen so a leftover point
// shows: 4 columns 87 points apart, the point in the middle gap; 6 rows 95.2 points apart.
class HTIconListGeometryTest : public HTIconListDeviceTestCase {
protected:
    HTIconListGeometryTest()
    {
        // The list shares map_, so tests can look up its views there. page() records its icons in
        // order, so icons_[i] starts out as the list's icon i.
        list_ = std::make_shared<HTRootIconListView>(page(24, 6), 1, map_);
        list_->setFrame(FNRect::make(0, 0, 376, 571));
        list_->showAllIcons();
    }
    // The layout direction belongs to the application, not the list, so it is reset here for tests
    // that end while still right to left.
    ~HTIconListGeometryTest() override { PWApplication::setUserInterfaceLayoutDirection(0); }

    // Returns only the proposed drop order; the icon and the index go out through the optional
    // pointers, which may be null.
    HTIconOrder orderAt(FNPoint point, const std::shared_ptr<HTIcon>& grabbed, std::shared_ptr<HTIcon>* found = nullptr,
                        std::size_t* index = nullptr)
    {
        HTIconOrder order = HTIconOrderUnchanged;
        std::size_t slot = 0;
        auto icon = list_->iconAtPointIndexProposedOrderGrabbedIcon(point, &slot, &order, grabbed);
        if (found)
            *found = icon;
        if (index)
            *index = slot;
        return order;
    }

    std::shared_ptr<HTRootIconListView> list_;
};

TEST_F(HTIconListGeometryTest, CoordinatesAndIndexes)
{
    // Rows and columns count from 1, negative ones count from the end, and 0 is no position. On 6
    // rows of 4, {2, 3} gives 1 * 4 + 2 = 6, and {-1, -1} means row 6, column 4, so 5 * 4 + 3 =
    // 23. Row -6 is still the first row; -7 is off the grid.
    struct Case {
        HTIconCoordinate coordinate;
        std::size_t index;
    } cases[] = {
        {{1, 1}, 0}, {{-1, -1}, 23}, {{2, 3}, 6}, {{-6, 1}, 0}, {{1, -4}, 0}, {{0, 1}, kNotFound}, {{1, 0}, kNotFound},
        {{kNF, 1}, kNotFound}, {{1, kNF}, kNotFound}, {{7, 1}, kNotFound}, {{1, 5}, kNotFound}, {{-7, 1}, kNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coordinate.row) + "," + std::to_string(c.coordinate.col));
        EXPECT_EQ(list_->indexForCoordinateForOrientation(c.coordinate, 1), c.index);
    }
    EXPECT_EQ(list_->iconCoordinateForIndexForOrientation(0, 1), HTIconCoordinateMake(1, 1));
    EXPECT_EQ(list_->iconCoordinateForIndexForOrientation(6, 1), HTIconCoordinateMake(2, 3));
    EXPECT_EQ(list_->iconCoordinateForIndexForOrientation(6, 3), HTIconCoordinateMake(2, 1)); // 6 columns
    EXPECT_TRUE(HTIconCoordinateIsNotFound(list_->iconCoordinateForIndexForOrientation(kNotFound, 1)));
    EXPECT_EQ(list_->coordinateForIcon(icons_[5]), HTIconCoordinateMake(2, 2));
    // This row counts from 0, so it is one less than the row of the coordinate above.
    EXPECT_EQ(list_->rowForIcon(icons_[5]), 1u);
    EXPECT_TRUE(HTIconCoordinateIsNotFound(list_->coordinateForIcon(icon("stranger"))));
    // The landscape grid of the same page has 4 rows of 6.
    EXPECT_EQ(list_->indexForCoordinateForOrientation({-1, -1}, 3), 23u);
    // Row 5 exists in portrait but not among the 4 landscape rows.
    EXPECT_EQ(list_->indexForCoordinateForOrientation({5, 1}, 3), kNotFound);
}

// The coordinates of icons asked for together are each icon's own, whether they come in the
// list's order or not, and not found for an icon the list lacks.
TEST_F(HTIconListGeometryTest, CoordinatesOfIconsAskedForTogether)
{
    // icon() appends to icons_ without adding to the page, so the six icons keep their places in
    // the vector while this one stays outside the list.
    const auto stranger = icon("stranger");
    // Icon 3 comes after icon 5, which breaks the list's order, and the null in between must yield
    // a not-found entry rather than shift the later results.
    const std::vector<const HTIcon*> asked = {icons_[0].get(), icons_[5].get(), stranger.get(), icons_[3].get(), nullptr,
                                              icons_[4].get()};
    const std::vector<HTIconCoordinate> coordinates = list_->coordinatesForIconsInOrder(asked);
    ASSERT_EQ(coordinates.size(), asked.size());
    EXPECT_EQ(coordinates[0], HTIconCoordinateMake(1, 1));
    EXPECT_EQ(coordinates[1], HTIconCoordinateMake(2, 2));
    EXPECT_TRUE(HTIconCoordinateIsNotFound(coordinates[2]));
    EXPECT_EQ(coordinates[3], HTIconCoordinateMake(1, 4));
    EXPECT_TRUE(HTIconCoordinateIsNotFound(coordinates[4]));
    EXPECT_EQ(coordinates[5], HTIconCoordinateMake(2, 1));
}

TEST_F(HTIconListGeometryTest, OriginsSpreadTheLeftoverPoint)
{
    // Four 60-point icons leave 136 of the 376 points for five spaces: 27 each, with 1 left over
    // for the middle gap.
    EXPECT_DOUBLE_EQ(list_->horizontalIconPadding(), 27);
    EXPECT_NEAR(list_->verticalIconPadding(), 21.2, 1e-9);
    // The third column starts at 27 + 2 * 87 + 1 = 202. Rows are 95.2 apart but origins are whole
    // points, so 8 + 95.2 gives 103. A row or column that is 0 or not found gives 0 on its own
    // axis and leaves the other axis intact.
    struct Case {
        HTIconCoordinate coordinate;
        FNPoint origin;
    } cases[] = {
        {{1, 1}, {27, 8}}, {{1, 2}, {114, 8}}, {{1, 3}, {202, 8}}, {{1, 4}, {289, 8}}, {{2, 1}, {27, 103}},
        {{3, 1}, {27, 198}}, {{6, 1}, {27, 484}}, {{-1, -1}, {289, 484}}, {{0, 2}, {114, 0}}, {{2, 0}, {0, 103}},
        {{kNF, 3}, {202, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coordinate.row) + "," + std::to_string(c.coordinate.col));
        EXPECT_EQ(list_->originForIconAtCoordinate(c.coordinate), c.origin);
    }
    // The centre is that of the 60-point square at the top of the view: 202 + 30 and 8 + 30.
    EXPECT_EQ(list_->centerForIcon(icons_[2]), (FNPoint{232, 38}));
    EXPECT_EQ(list_->centerForIconCoordinate({1, 3}), (FNPoint{232, 38}));
    // Laid-out views sit at their slots.
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[5])->frame().origin, (FNPoint{114, 103}));

    // Right to left, columns mirror; rows do not.
    PWApplication::setUserInterfaceLayoutDirection(1);
    EXPECT_EQ(list_->originForIconAtCoordinate({1, 1}), (FNPoint{289, 8}));
    EXPECT_EQ(list_->originForIconAtCoordinate({2, 4}), (FNPoint{27, 103}));
}

TEST_F(HTIconListGeometryTest, OriginOfAStrangerIsZeroWithALogLine)
{
    // The capture has to exist before the call whose log line it checks.
    FNLogCapture log;
    EXPECT_EQ(list_->originForIcon(icon("stranger")), (FNPoint{0, 0}));
    EXPECT_TRUE(log.contains("Can't return an origin for icon not in this list:"));
}

TEST_F(HTIconListGeometryTest, ColumnsAndRowsUnderPoints)
{
    // A column reaches half the padding past its icons' right edge: 27 + 60 + 13.5 = 100.5. Points
    // beyond either side count as the nearest column, and right to left the result is 3 minus the
    // column.
    struct Case {
        double x;
        std::int32_t column, mirrored;
    } columns[] = {{-5, 0, 3}, {100.4, 0, 3}, {100.5, 1, 2}, {187.4, 1, 2}, {187.5, 2, 1},
                   {275.4, 2, 1}, {275.5, 3, 0}, {1000, 3, 0}};
    for (const Case& c : columns) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(list_->columnAtPoint({c.x, 50}), c.column);
        PWApplication::setUserInterfaceLayoutDirection(1);
        EXPECT_EQ(list_->columnAtPoint({c.x, 50}), c.mirrored);
        PWApplication::setUserInterfaceLayoutDirection(0);
    }
    // The first boundary is 8 + 74 + 10.6 = 92.6. The next lies 95.2 further, at 187.8, so it
    // follows the exact row spacing and not the rounded origin 103, which would put it at 187.6.
    struct Row {
        double y;
        std::int32_t row;
    } rows[] = {{-1, 0}, {92.5, 0}, {92.7, 1}, {187.7, 1}, {187.9, 2}, {600, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(list_->rowAtPoint({50, r.y}), r.row);
    }
}

// The first icon sits at (27, 8); its 35-point target square spans x 12 to 47 and y 19 to 54 of
// the view.
TEST_F(HTIconListGeometryTest, DropOrdersAroundAnIcon)
{
    auto grabbed = icon("grabbed");
    // Points are relative to the icon's view, so the same ones serve both directions. Before and
    // after swap when mirrored, but the point under the square is not a plain swap: it gives
    // unchanged one way and before the other.
    struct Case {
        const char* name;
        FNPoint inView;
        HTIconOrder leftToRight, rightToLeft;
    } cases[] = {
        {"centre", {30, 37}, HTIconOrderOverlapping, HTIconOrderOverlapping},
        {"left of the square", {5, 37}, HTIconOrderBefore, HTIconOrderAfter},
        {"right of the square", {55, 37}, HTIconOrderAfter, HTIconOrderBefore},
        {"under the square", {30, 70}, HTIconOrderUnchanged, HTIconOrderBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<HTIcon> found;
        EXPECT_EQ(orderAt({27 + c.inView.x, 8 + c.inView.y}, grabbed, &found), c.leftToRight);
        EXPECT_EQ(found, icons_[0]);
        PWApplication::setUserInterfaceLayoutDirection(1);
        // The views have to move to their mirrored slots before the icon is probed at its new x.
        list_->layoutIconsNow();
        // The first icon now sits in the last column, at x 289.
        EXPECT_EQ(orderAt({289 + c.inView.x, 8 + c.inView.y}, grabbed, &found), c.rightToLeft);
        EXPECT_EQ(found, icons_[0]);
        PWApplication::setUserInterfaceLayoutDirection(0);
        list_->layoutIconsNow();
    }
    HTIconOrder order = HTIconOrderOverlapping;
    std::size_t index = 0;
    EXPECT_EQ(list_->iconAtPointIndex({114 + 30, 8 + 37}, &index), icons_[1]);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(list_->iconAtPointIndexProposedOrderGrabbedIcon({114 + 30, 8 + 37}, &index, &order, grabbed), icons_[1]);
    EXPECT_EQ(order, HTIconOrderOverlapping);
}

TEST_F(HTIconListGeometryTest, FoldersTakeAWiderTargetAndNeverGetDropped)
{
    // A 50-point square in a 60-point icon starts 5 points in, so x 8 falls inside it, while an
    // application's square starts only at 12.
    auto inner = HTFolder::create<HTFolder>(1, 9);
    auto folderIcon = HTFolderIcon::withFolder(inner);
    list_->placeIconAtIndexMoveNowPop(folderIcon, 0, true, false);
    // 8 points in is outside an application's square but inside a folder's 50-point one.
    EXPECT_EQ(orderAt({27 + 8, 8 + 37}, icon("grabbed")), HTIconOrderOverlapping);
    EXPECT_EQ(orderAt({114 + 8, 8 + 37}, icon("grabbed")), HTIconOrderBefore);
    // A dragged folder cannot go into another icon: it moves the icon out of the way.
    auto draggedFolder = HTFolderIcon::withFolder(HTFolder::create<HTFolder>(1, 9));
    // The same point at the centre of an icon would give overlapping for a grabbed application
    // icon.
    EXPECT_EQ(orderAt({114 + 30, 8 + 37}, draggedFolder), HTIconOrderMoveOutOfTheWay);
}

TEST_F(HTIconListGeometryTest, PastTheLastIcon)
{
    const FNPoint empty{202 + 30, 198 + 37}; // slot 10, past the six icons
    std::shared_ptr<HTIcon> found;
    std::size_t index = 0;
    // With no icon under the point, the last icon is returned, yet the index stays that of the
    // slot pointed at: 2 * 4 + 2 = 10.
    EXPECT_EQ(orderAt(empty, icon("grabbed"), &found, &index), HTIconOrderMoveOutOfTheWay);
    EXPECT_EQ(found, icons_[5]);
    EXPECT_EQ(index, 10u);

    // The placeholder lands at index 6, right after the six icons, and so becomes the last icon
    // that the empty slot resolves to.
    list_->model()->addIcon(HTPlaceholderIcon::grabbedIconPlaceholder());
    EXPECT_EQ(orderAt(empty, icon("grabbed"), &found), HTIconOrderUnchanged);
    EXPECT_TRUE(found->isGrabbedIconPlaceholder());
    // On the grabbed icon's own placeholder nothing changes either.
    EXPECT_EQ(orderAt({202 + 30, 103 + 37}, icon("grabbed")), HTIconOrderUnchanged);

    // Once the grabbed placeholder is removed, the same point finds an empty placeholder, which
    // the drop is to fill.
    list_->model()->removeIconAtIndex(6);
    EXPECT_EQ(orderAt(empty, icon("grabbed"), &found), HTIconOrderFillPlaceholder);
    EXPECT_TRUE(found->isEmptyPlaceholder());
}

TEST_F(HTIconListGeometryTest, ReversedListMapsSlotsFromTheEnd)
{
    // With six icons, slot s holds icon 5 - s, so icon 0 moves to slot 5, in the second row and
    // second column.
    list_->setLayoutReversed(true);
    // The last icon is laid out in the first slot.
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[5])->frame().origin, (FNPoint{27, 8}));
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[0])->frame().origin, (FNPoint{114, 103}));
    std::size_t index = 0;
    EXPECT_EQ(list_->iconAtPointIndex({27 + 30, 8 + 37}, &index), icons_[5]);
    EXPECT_EQ(index, 5u);
    // The slot just past the icons counts as the front; slots further on hold nothing.
    list_->iconAtPointIndex({202 + 30, 103 + 37}, &index);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(list_->iconAtPointIndex({289 + 30, 198 + 37}, &index), nullptr);
    EXPECT_EQ(index, kNotFound);
    // A grabbed icon from elsewhere takes a slot of its own.
    HTIconOrder order;
    // The grabbed icon makes seven places, so slot 6 maps to 6 - 6 = 0. Slot 7, probed next, would
    // go below zero and is held at 0.
    list_->iconAtPointIndexProposedOrderGrabbedIcon({202 + 30, 103 + 37}, &index, &order, icon("grabbed"));
    EXPECT_EQ(index, 0u);
    list_->iconAtPointIndexProposedOrderGrabbedIcon({289 + 30, 103 + 37}, &index, &order, icon("grabbed"));
    EXPECT_EQ(index, 0u);
}

} // namespace
