/*
 * Checks how icon lists keep their model and their icon views in step, on a phone page, in tablet
 * and large-phone docks, and through a rotation. A change to a list alters the model first; the
 * views follow at once or in a later layout pass, depending on the flags, on a layout delegate and
 * on purging. Tests reach views through the icon view map, where null means that the icon has no
 * view. The page tests run on a virtual clock, so animations end only when a test advances it. A
 * rotation has to go through prepare, the change of orientation and frame, perform, and cleanup,
 * in that order.
 */
#include "homescreen/HTIconListTestSupport.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationPlaceholder.h"
#include "iconmodel/HTApplicationIcon.h"
#include "support/HTPlaceholderSupport.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "homescreen/HTDockIconListView.h"
#include "foundation/FNAssert.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconRotationContainer.h"
#include "homescreen/HTRootIconListView.h"
#include "iconmodel/HTApplicationIcon.h"
#include "iconmodel/HTDownloadingIcon.h"
#include "iconmodel/HTFolderIcon.h"

#include <gtest/gtest.h>
#include "toolkit/PWApplication.h"

namespace {

// Stands in for an owner that has taken over the views. It records every icon in call order,
// repeats included, and holds the icons strongly, so they can be compared after they have left the
// list.
class HTRecordingLayoutDelegate : public HTIconListLayoutDelegate {
public:
    void iconListViewWouldHaveMovedIcon(HTIconListView&, const std::shared_ptr<HTIcon>& icon) override
    {
        moved.push_back(icon);
    }
    void iconListViewLayoutInvalidated(HTIconListView&) override { ++invalidations; }
    std::vector<std::shared_ptr<HTIcon>> moved;
    int invalidations = 0;
};

// A demo-phone page of 8 slots holding 4 icons, all shown, on the virtual clock. Slot origins
// are x 27, 114, 201, 288 and y 8, 103 (a 375 x 571 page).
class HTIconListLayoutTest : public HTIconListDeviceTestCase {
protected:
    HTIconListLayoutTest()
    {
        // The page is sized before its icons are shown, so the first views already get origins for
        // the 375 x 571 frame.
        list_ = std::make_shared<HTRootIconListView>(page(8, 4), 1, map_);
        list_->setFrame(FNRect::make(0, 0, 375, 571));
        list_->showAllIcons();
    }
    ~HTIconListLayoutTest() override
    {
        // The grabbed icon sits on a shared controller and the run loop serves all tests, so both
        // are cleared for the next one.
        HTIconController::sharedInstance()->setGrabbedIcon(nullptr);
        FNRunLoopTesting::resetForTesting();
    }
    // The index names an icon, not a slot: after a move view(2) is still the view of icons_[2],
    // wherever it sits. The origin and animation helpers dereference the result, so they may only
    // be used for icons that have a view; tests expecting none ask the map directly.
    std::shared_ptr<HTIconView> view(std::size_t i) const { return map_->mappedIconViewForIcon(icons_[i]); }
    FNPoint origin(std::size_t i) const { return view(i)->frame().origin; }
    bool animating(std::size_t i) const { return !view(i)->animationKeys().empty(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }

    // Declared before the list, so it is destroyed after it and the virtual clock is still in
    // force while the list goes away.
    FNVirtualClockScope clock_;
    std::shared_ptr<HTRootIconListView> list_;
};

TEST_F(HTIconListLayoutTest, ShownIconsSitInTheirSlots)
{
    // The page has 8 slots but 4 icons, and the free slots get no views.
    EXPECT_EQ(map_->mappedViewCount(), 4u);
    EXPECT_EQ(origin(0), (FNPoint{27, 8}));
    EXPECT_EQ(origin(3), (FNPoint{288, 8}));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(view(i)->superview().get(), list_.get());
        EXPECT_EQ(view(i)->location(), 1);
    }
    EXPECT_FALSE(list_->iconsNeedLayout());
}

TEST_F(HTIconListLayoutTest, InsertingPushesLaterIconsOn)
{
    auto added = icon("new");
    // Null means that nothing was pushed off, as there was room. Icon 1 goes from slot 1 to slot
    // 2, x 114 to 201, and icon 3 from slot 3 to slot 4, which wraps to the start of the second
    // row at (27, 103).
    EXPECT_EQ(list_->insertIconAtIndexMoveNow(added, 1, true), nullptr);
    EXPECT_EQ(map_->mappedIconViewForIcon(added)->frame().origin, (FNPoint{114, 8}));
    EXPECT_EQ(origin(1), (FNPoint{201, 8}));
    EXPECT_EQ(origin(3), (FNPoint{27, 103}));
    EXPECT_EQ(list_->indexOfIcon(icons_[3]), 4u);
}

TEST_F(HTIconListLayoutTest, IconPushedOffAFullPageLosesItsView)
{
    // Each insertion at slot 4 pushes the earlier ones on, so the page fills up as more3, more2,
    // more1, more0 and the last slot holds more0.
    for (int i = 0; i < 4; ++i)
        list_->insertIconAtIndexMoveNow(icon("more" + std::to_string(i)), 4, false);
    list_->showAllIcons();
    auto last = list_->model()->iconAtIndex(7);
    ASSERT_TRUE(map_->mappedIconViewForIcon(last));
    auto pushedOff = list_->insertIconAtIndexMoveNow(icon("front"), 0, true);
    EXPECT_EQ(pushedOff, last);
    EXPECT_FALSE(list_->containsIcon(last));
    EXPECT_EQ(map_->mappedIconViewForIcon(last), nullptr);
    // An icon pushed off does not wait among the removed icons as one taken out by removeIcon
    // does; its view is already gone from the map.
    EXPECT_TRUE(list_->removedIcons().empty());
}

TEST_F(HTIconListLayoutTest, RemovedIconKeepsItsViewUntilTheNextPass)
{
    // Held here because the map lets go of the view during the pass, and its superview is still to
    // be checked after that.
    auto removedView = view(1);
    list_->removeIcon(icons_[1]);
    EXPECT_FALSE(list_->containsIcon(icons_[1]));
    ASSERT_EQ(list_->removedIcons().size(), 1u);
    EXPECT_EQ(removedView->superview().get(), list_.get());
    EXPECT_TRUE(list_->iconsNeedLayout());
    list_->layoutIconsNow();
    EXPECT_EQ(removedView->superview(), nullptr);
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[1]), nullptr);
    EXPECT_TRUE(list_->removedIcons().empty());
    // The hole stays until the page is compacted.
    EXPECT_EQ(origin(2), (FNPoint{201, 8}));
}

TEST_F(HTIconListLayoutTest, RemovingAHoleOnlyMarksLayout)
{
    // The hole is made directly on the model, and the pass clears any pending layout. The flag
    // seen below must therefore come from the list's own removeIconAtIndex.
    list_->model()->removeIconAtIndex(0);
    list_->layoutIconsNow();
    const auto before = list_->model()->icons();
    list_->removeIconAtIndex(0);
    EXPECT_EQ(list_->model()->icons(), before);
    EXPECT_TRUE(list_->removedIcons().empty());
    EXPECT_TRUE(list_->iconsNeedLayout());
    // The not-found index is accepted and leaves the model alone, so the result of a failed search
    // can be passed on.
    list_->removeIconAtIndex(kHTIconListNotFound);
    EXPECT_EQ(list_->model()->icons(), before);
}

TEST_F(HTIconListLayoutTest, CompactingMovesLaterViewsAtOnce)
{
    // The result tells whether any icon moved; a page without holes answers false. With icon 1
    // gone, icons 2 and 3 move from slots 2 and 3 to slots 1 and 2.
    EXPECT_FALSE(list_->compactIcons(true));
    list_->removeIcon(icons_[1]);
    EXPECT_TRUE(list_->compactIcons(true));
    EXPECT_EQ(origin(2), (FNPoint{114, 8}));
    EXPECT_EQ(origin(3), (FNPoint{201, 8}));
    EXPECT_EQ(list_->icons().size(), 3u);
    // Without the animate flag the views wait for the next pass.
    list_->removeIcon(icons_[0]);
    EXPECT_TRUE(list_->compactIcons(false));
    // Icon 2 is in slot 0 of the model by now while its view is still at slot 1. A true result
    // from compactIcons does not mean that the views have moved.
    EXPECT_EQ(origin(2), (FNPoint{114, 8}));
    list_->layoutIconsNow();
    EXPECT_EQ(origin(2), (FNPoint{27, 8}));
}

TEST_F(HTIconListLayoutTest, DelegateOwnsTheViewsWhileSet)
{
    auto delegate = std::make_shared<HTRecordingLayoutDelegate>();
    list_->setLayoutDelegate(delegate);
    list_->removeIcon(icons_[0]);
    list_->compactIcons(true);
    // Removing icon 0 moves the other three down one slot. They are reported in slot order, and
    // the view of icon 1 stays at x 114 although its slot is now at 27.
    EXPECT_EQ(delegate->moved, (std::vector<std::shared_ptr<HTIcon>>{icons_[1], icons_[2], icons_[3]}));
    EXPECT_EQ(origin(1), (FNPoint{114, 8}));
    // With a delegate set, a pass only reports the invalidation and leaves the layout pending.
    // That pending mark is what lets the list catch up once the delegate is gone.
    list_->layoutIconsNow();
    EXPECT_EQ(delegate->invalidations, 1);
    EXPECT_TRUE(list_->iconsNeedLayout());
    EXPECT_EQ(origin(1), (FNPoint{114, 8}));
    auto placed = icon("placed");
    // After compacting, icons 1 to 3 fill slots 0 to 2, so slot 3 is the first free one. The
    // delegate hears of the new icon, but no view is made for it.
    list_->placeIconAtIndexMoveNowPop(placed, 3, true, false);
    EXPECT_EQ(delegate->moved.back(), placed);
    EXPECT_EQ(map_->mappedIconViewForIcon(placed), nullptr);
    // Letting go lays everything out.
    list_->setLayoutDelegate(nullptr);
    EXPECT_EQ(origin(1), (FNPoint{27, 8}));
    EXPECT_FALSE(list_->iconsNeedLayout());
}

// An icon placed on the page as a zoom holds its layout (an application let back by a profile
// as the home screen zooms in) has no view for the zoom to move; it gets one once the zoom ends.
TEST_F(HTIconListLayoutTest, IconPlacedWhileTheDelegateHeldTheLayoutGetsItsViewAfter)
{
    auto delegate = std::make_shared<HTRecordingLayoutDelegate>();
    list_->setLayoutDelegate(delegate);
    auto placed = icon("placed");
    list_->placeIconAtIndexMoveNowPop(placed, 4, true, false);
    // This icon comes and goes while the delegate is set. Views are made for what the page holds
    // when the delegate leaves, not for everything placed in the meantime.
    auto gone = icon("gone");
    list_->placeIconAtIndexMoveNowPop(gone, 5, true, false);
    list_->removeIcon(gone);
    EXPECT_EQ(map_->mappedIconViewForIcon(placed), nullptr);
    list_->setLayoutDelegate(nullptr);
    auto view = map_->mappedIconViewForIcon(placed);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview().get(), list_.get());
    EXPECT_EQ(view->frame().origin, (FNPoint{27, 103}));
    // One removed before the zoom ended gets none.
    EXPECT_EQ(map_->mappedIconViewForIcon(gone), nullptr);
    EXPECT_FALSE(list_->iconsNeedLayout());
}

TEST_F(HTIconListLayoutTest, FinishedDownloadKeepsItsView)
{
    auto application = std::make_shared<HTApplication>("com.example.game", "");
    auto placeholder = placeholderFor("com.example.game", "Game");
    auto downloading = HTDownloadingIcon::withApplicationPlaceholder(placeholder);
    // Placing takes over the slot and returns the icon that was there, where inserting pushes the
    // later icons on. The game therefore stays in slot 2, at (201, 8), all through the test.
    list_->placeIconAtIndexMoveNowPop(downloading, 2, true, false);
    auto downloadingView = map_->mappedIconViewForIcon(downloading);
    ASSERT_TRUE(downloadingView);
    auto installed = HTApplicationIcon::withApplication(application);
    // Both icons stand for the same application identifier, so the installed icon takes over the
    // download's view, and the view's icon is changed with it.
    EXPECT_EQ(list_->placeIconAtIndexMoveNowPop(installed, 2, true, false), downloading);
    EXPECT_EQ(map_->mappedIconViewForIcon(installed), downloadingView);
    EXPECT_EQ(downloadingView->icon(), installed);
    list_->layoutIconsNow();
    EXPECT_EQ(downloadingView->superview().get(), list_.get());
    EXPECT_EQ(downloadingView->frame().origin, (FNPoint{201, 8}));

    // Another application's icon gets a view of its own.
    auto other = HTApplicationIcon::withApplication(std::make_shared<HTApplication>("com.example.other", ""));
    auto otherDownload = HTDownloadingIcon::withApplicationPlaceholder(placeholder);
    list_->placeIconAtIndexMoveNowPop(otherDownload, 3, true, false);
    auto otherDownloadView = map_->mappedIconViewForIcon(otherDownload);
    list_->placeIconAtIndexMoveNowPop(other, 3, true, false);
    EXPECT_NE(map_->mappedIconViewForIcon(other), otherDownloadView);
    list_->layoutIconsNow();
    EXPECT_EQ(otherDownloadView->superview(), nullptr);
}

TEST_F(HTIconListLayoutTest, PoppedIconGrowsPastItsSizeAndBack)
{
    auto added = icon("popped");
    list_->placeIconAtIndexMoveNowPop(added, 4, true, true);
    // The centre is compared because the frame of a scaled view is enlarged by its transform. Slot
    // 4 starts at (27, 103), and half of a 60-point image gives (57, 133).
    auto popped = map_->mappedIconViewForIcon(added);
    // An icon view pivots on its image's centre, so its centre is the image's.
    EXPECT_EQ(popped->center(), (FNPoint{27 + 30, 103 + 30}));
    EXPECT_DOUBLE_EQ(popped->transform().a, 1.2);
    // The growth has ended by 0.16 s, and the run loop must then be drained so that its completion
    // can start the way back. The transform reads as identity as soon as that is set, while the
    // animation itself needs the further 0.1 s.
    advance(0.16);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(popped->transform().isIdentity());
    advance(0.1);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(popped->animationKeys().empty());
}

// Views up to the first that moves, and the one after it, start at once; from there each starts
// 0.045 s after the one before it. The view standing still in front delays nobody.
TEST_F(HTIconListLayoutTest, DominoPassStaggersTheMovers)
{
    // Icons 1, 2 and 3 move on by one slot and icon 0 stays. Views 1 and 2 start at once and view
    // 3 starts 0.045 s later, so it alone is still animating after 0.301 s and has finished by
    // 0.346 s.
    list_->insertIconAtIndexMoveNow(icon("unshown"), 1, false);
    list_->layoutIconsIfNeededDomino(0.3, true);
    // The frame holds its final value as soon as the pass has run, so only the animation keys show
    // that a view is still on its way.
    EXPECT_EQ(origin(1), (FNPoint{201, 8}));
    // The extra millisecond steps past the end of the animation, so the check does not hang on an
    // exact boundary.
    advance(0.3 + 0.001);
    EXPECT_FALSE(animating(0));
    EXPECT_FALSE(animating(1));
    EXPECT_FALSE(animating(2));
    EXPECT_TRUE(animating(3));
    advance(HTIconListView::kDominoStep);
    EXPECT_FALSE(animating(3));
}

TEST_F(HTIconListLayoutTest, PassWithoutDominoMovesEveryViewTogether)
{
    // Inserting at slot 0 moves all four shown icons, so each of them would still be animating if
    // its start had been staggered.
    list_->insertIconAtIndexMoveNow(icon("unshown"), 0, false);
    list_->layoutIconsIfNeededDomino(0.3, false);
    advance(0.3 + 0.001);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(animating(i)) << i;
    // No pass runs unless one is pending.
    list_->layoutIconsIfNeededDomino(0.3, true);
    EXPECT_FALSE(animating(0));
}

TEST_F(HTIconListLayoutTest, PurgedListSkipsPassesUntilBack)
{
    list_->setPurged(true);
    list_->removeIcon(icons_[0]);
    list_->compactIcons(false);
    // A purged list skips the pass but keeps the layout pending. If the skipped pass cleared the
    // mark, layoutIconsIfNeededDomino below would find nothing to do and icon 1 would stay at slot
    // 1.
    list_->layoutIconsNow();
    EXPECT_EQ(origin(1), (FNPoint{114, 8}));
    EXPECT_TRUE(list_->iconsNeedLayout());
    list_->setPurged(false);
    list_->layoutIconsIfNeededDomino(0, false);
    EXPECT_EQ(origin(1), (FNPoint{27, 8}));
}

TEST_F(HTIconListLayoutTest, ColumnsOutOfSightGiveTheirViewsBack)
{
    for (int i = 0; i < 4; ++i)
        list_->insertIconAtIndexMoveNow(icon("row2-" + std::to_string(i)), 4 + std::size_t(i), false);
    // The columns count from 0 and both ends are included: with four columns, positions 1, 2, 5
    // and 6 keep their views. Animations are not allowed, so those views are paused until
    // showAllIcons starts them again.
    list_->showIconImagesFromColumnToColumnTotalColumnsAllowAnimations(1, 2, 4, false);
    const auto all = list_->model()->icons();
    for (std::size_t position = 0; position < all.size(); ++position) {
        SCOPED_TRACE(position);
        auto shown = map_->mappedIconViewForIcon(all[position]);
        const bool inSight = position % 4 == 1 || position % 4 == 2;
        ASSERT_EQ(shown != nullptr, inSight);
        if (shown) {
            EXPECT_TRUE(shown->isPaused());
            EXPECT_EQ(shown->superview().get(), list_.get());
        }
    }
    // Position 6 is column 2 of the second row. Icons in sight keep their own slots and are not
    // moved up to fill the hidden columns.
    EXPECT_EQ(map_->mappedIconViewForIcon(all[6])->frame().origin, (FNPoint{201, 103}));
    list_->showAllIcons();
    EXPECT_EQ(map_->mappedViewCount(), 8u);
    EXPECT_FALSE(map_->mappedIconViewForIcon(all[1])->isPaused());
}

TEST_F(HTIconListLayoutTest, NewModelGivesEveryOldViewBack)
{
    auto oldView = view(0);
    // Leaves a view waiting for the next pass, so the change of model has to give back the waiting
    // view as well as the shown ones. The new page gets no views until its icons are shown.
    list_->removeIcon(icons_[3]);
    list_->setModel(page(8, 2, "N"));
    EXPECT_EQ(map_->mappedViewCount(), 0u);
    EXPECT_EQ(oldView->superview(), nullptr);
    EXPECT_TRUE(list_->removedIcons().empty());
    list_->showAllIcons();
    EXPECT_EQ(map_->mappedViewCount(), 2u);
}

TEST_F(HTIconListLayoutTest, EditingReachesShownAndNewViews)
{
    list_->setEditing(true);
    list_->updateEditingStateAnimated(false);
    EXPECT_TRUE(view(0)->isEditing());
    auto added = icon("added");
    // The new view takes the editing state from the list as it is made; no second
    // updateEditingStateAnimated is needed.
    list_->insertIconAtIndexMoveNow(added, 4, true);
    EXPECT_TRUE(map_->mappedIconViewForIcon(added)->isEditing());
}

TEST_F(HTIconListLayoutTest, WallpaperRelativeCentresFollowTheFrame)
{
    list_->setWallpaperRelativeFrame(FNRect::make(10, 20, 375, 571));
    const FNPoint center = view(0)->center();
    // The frame's origin is added to the view's centre, which is also the image's centre because
    // an icon view pivots there.
    EXPECT_EQ(view(0)->wallpaperRelativeImageCenter(), (FNPoint{center.x + 10, center.y + 20}));
}

TEST_F(HTIconListLayoutTest, SecondBouncedIconIsLogged)
{
    FNLogCapture log;
    list_->setBouncedIcon(icons_[0]);
    // Setting the same icon again is not logged. Setting a different one is logged and still takes
    // effect, as the check of bouncedIcon below shows.
    list_->setBouncedIcon(icons_[0]);
    EXPECT_FALSE(log.contains("already had a bounced icon"));
    list_->setBouncedIcon(icons_[1]);
    EXPECT_EQ(log.countContaining("Bounced an icon on a list that already had a bounced icon. Please report this"), 1u);
    EXPECT_EQ(list_->bouncedIcon(), icons_[1]);
    list_->setBouncedIcon(nullptr);
    EXPECT_EQ(list_->bouncedIcon(), nullptr);
}

TEST_F(HTIconListLayoutTest, FreeSlotsAndDescription)
{
    EXPECT_EQ(list_->firstFreeSlotIndex(), 4u);
    EXPECT_EQ(list_->firstFreeSlotOrLastSlotIndex(), 4u);
    for (int i = 0; i < 4; ++i)
        list_->insertIconAtIndexMoveNow(icon("fill" + std::to_string(i)), 4, false);
    EXPECT_TRUE(list_->isFull());
    // A full page answers the class's last slot.
    EXPECT_EQ(list_->firstFreeSlotOrLastSlotIndex(), 23u);
    // Searching backwards from position 0 can only match at the very start, so this checks a
    // prefix. The address after 0x varies and is left out.
    EXPECT_EQ(list_->description().rfind("<HTRootIconListView 0x", 0), 0u);
    EXPECT_NE(list_->description().find("; Model = "), std::string::npos);
}

// The dock of the demo tablet centres fewer icons than slots and takes drops only onto icons
// when full.
class HTTabletDockTest : public HTIconListDeviceTestCase {
protected:
    HTTabletDockTest() : HTIconListDeviceTestCase("demo-tablet") {}
    // The layout direction belongs to the whole application. Resetting it in the destructor also
    // covers a test that an assertion ends early.
    ~HTTabletDockTest() override { PWApplication::setUserInterfaceLayoutDirection(0); }
    // No frame is set: the dock takes its size from the screen and the orientation.
    std::shared_ptr<HTDockIconListView> dock(std::size_t count, long orientation = 1)
    {
        auto made = std::make_shared<HTDockIconListView>(page(6, count, "D"), orientation, map_);
        made->showAllIcons();
        return made;
    }
};

TEST_F(HTTabletDockTest, ThreeIconsCentreByHalfASlot)
{
    auto list = dock(3);
    // Four-icon spacing on a 1024-point dock: 193 points apart, half a slot is 126.
    EXPECT_EQ(list->iconsInRowForSpacingCalculation(), 4);
    EXPECT_DOUBLE_EQ(list->horizontalIconPadding(), 193);
    EXPECT_DOUBLE_EQ(list->_additionalHorizontalInsetToCenterIcons(), 126);
    EXPECT_DOUBLE_EQ(list->_additionalVerticalInsetToCenterIcons(), 0);
    // The side inset is 102, so the first icon sits at 102 + 126 = 228.
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[0])->frame().origin, (FNPoint{228, 24}));
    // A finger on an icon finds that icon's column.
    for (std::size_t i = 0; i < 3; ++i) {
        const FNPoint center = list->centerForIcon(icons_[i]);
        // A hit test has to take the centring shift back out of the point, or it would disagree
        // with the layout. The y of 1000 lies far below the dock and is still held to row 0.
        EXPECT_EQ(list->columnAtPoint(center), std::int32_t(i));
        EXPECT_EQ(list->rowAtPoint({center.x, 1000}), 0);
        std::size_t index = 0;
        EXPECT_EQ(list->iconAtPointIndex(center, &index), icons_[i]);
    }
    // Right to left the row mirrors and centres the other way.
    PWApplication::setUserInterfaceLayoutDirection(1);
    list->layoutIconsNow();
    // Mirrored, the 228-point margin is on the right: 1024 - 228 - 60 for the icon's width = 736.
    // Columns still count in the order of the icons, so icon 0 remains column 0.
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[0])->frame().origin.x, 736);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(list->columnAtPoint(list->centerForIcon(icons_[i])), std::int32_t(i));
}

TEST_F(HTTabletDockTest, SixIconsFillTheDock)
{
    auto list = dock(6);
    // More icons bring the outer ones nearer the edge: the side inset is 66 for six and 102 for
    // five. A full dock has no free slot to centre over, so the extra inset is 0.
    EXPECT_DOUBLE_EQ(list->sideIconInset(), 66);
    EXPECT_DOUBLE_EQ(list->_additionalHorizontalInsetToCenterIcons(), 0);
    EXPECT_EQ(list->iconsInRowForSpacingCalculation(), 6);
    auto five = dock(5);
    EXPECT_DOUBLE_EQ(five->sideIconInset(), 102);
    EXPECT_EQ(five->iconsInRowForSpacingCalculation(), 5);
}

TEST_F(HTTabletDockTest, FullDockOnlyTakesDropsOntoIcons)
{
    auto list = dock(6);
    const FNPoint center = list->centerForIcon(icons_[2]);
    // Both outputs start with values other than the expected ones, so the checks show that a
    // refusal writes them too.
    HTIconOrder order = HTIconOrderBefore;
    std::size_t index = 0;
    auto grabbed = icon("grabbed");
    EXPECT_EQ(list->iconAtPointIndexProposedOrderGrabbedIcon({center.x - 25, center.y}, &index, &order, grabbed), nullptr);
    EXPECT_EQ(index, kHTIconListNotFound);
    EXPECT_EQ(order, HTIconOrderUnchanged);
    // Dock icons receive no dropped application, so the centre proposes moving aside... and a
    // full dock refuses that too.
    EXPECT_EQ(list->iconAtPointIndexProposedOrderGrabbedIcon(center, &index, &order, grabbed), nullptr);
    EXPECT_EQ(order, HTIconOrderUnchanged);
    // With room left, the same finger proposes making room.
    auto roomy = dock(5);
    // The five icons sit elsewhere than the six did, so the same point need not meet the same
    // icon. The test only asks that the returned icon and index agree. The order was left
    // unchanged by the call before, so a different value must come from this one.
    auto found = roomy->iconAtPointIndexProposedOrderGrabbedIcon({center.x - 25, center.y}, &index, &order, grabbed);
    EXPECT_EQ(found, roomy->model()->iconAtIndex(index));
    EXPECT_TRUE(found);
    EXPECT_NE(order, HTIconOrderUnchanged);
}

// A large phone's landscape dock is one column of four at the side, centred down its height.
class HTLargePhoneDockTest : public HTIconListDeviceTestCase {};

TEST_F(HTLargePhoneDockTest, LandscapeDockIsACentredColumn)
{
    // The screen is resized before the dock is made, as its insets and slot distances follow from
    // the screen.
    resizeMainScreen(414, 736);
    auto list = std::make_shared<HTDockIconListView>(page(4, 2, "D"), 3, map_);
    list->setFrame(FNRect::make(0, 0, 96, 414));
    list->showAllIcons();
    EXPECT_EQ(list->iconRowsForCurrentOrientation(), 4);
    EXPECT_EQ(list->iconColumnsForCurrentOrientation(), 1);
    EXPECT_DOUBLE_EQ(list->topIconInset(), 35);
    EXPECT_DOUBLE_EQ(list->bottomIconInset(), 21);
    EXPECT_DOUBLE_EQ(list->sideIconInset(), 16);
    // Coordinates are row first and count from 1, so icon 1 is row 2, column 1. The indexes from
    // rowAtPoint further down count from 0.
    EXPECT_EQ(list->coordinateForIcon(icons_[1]), HTIconCoordinateMake(2, 1));
    // Two of four slots: a whole slot of 94 points above and below.
    EXPECT_DOUBLE_EQ(list->_additionalVerticalInsetToCenterIcons(), 94);
    // The top inset of 35 plus the centring inset of 94 gives y = 129, and one slot step of 94.5
    // gives 223.5 for the next icon.
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[0])->frame().origin, (FNPoint{16, 129}));
    EXPECT_EQ(map_->mappedIconViewForIcon(icons_[1])->frame().origin, (FNPoint{16, 223.5}));
    // A finger on an icon finds its row, in either layout direction.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(list->rowAtPoint(list->centerForIcon(icons_[i])), std::int32_t(i));
    // Points at the very top and bottom fall outside the two icons and are held to the first and
    // last of the four rows, although those slots are empty.
    EXPECT_EQ(list->rowAtPoint({40, 0}), 0);
    EXPECT_EQ(list->rowAtPoint({40, 414}), 3);
    PWApplication::setUserInterfaceLayoutDirection(1);
    // Right to left turns the column upside down, so icon 0 is the lower one, yet rowAtPoint still
    // answers the icon's place in the list.
    EXPECT_GT(list->centerForIcon(icons_[0]).y, list->centerForIcon(icons_[1]).y);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(list->rowAtPoint(list->centerForIcon(icons_[i])), std::int32_t(i));
    // This fixture has no destructor to reset the direction, so it is set back here, before the
    // portrait dock is measured.
    PWApplication::setUserInterfaceLayoutDirection(0);
    // In portrait the same dock is a row of four.
    auto portrait = std::make_shared<HTDockIconListView>(page(4, 2, "P"), 1, map_);
    EXPECT_EQ(portrait->iconRowsForCurrentOrientation(), 1);
    EXPECT_EQ(portrait->iconColumnsForCurrentOrientation(), 4);
    EXPECT_DOUBLE_EQ(portrait->topIconInset(), 16);
    EXPECT_EQ(portrait->frame().size, (FNSize{414, 96}));
}

} // namespace

namespace {

// A demo-phone page of seven icons turning from portrait (4 across) to landscape (6 across).
class HTIconListRotationTest : public HTIconListDeviceTestCase {
protected:
    HTIconListRotationTest()
    {
        list_ = std::make_shared<HTRootIconListView>(page(24, 7), 1, map_);
        list_->setFrame(FNRect::make(0, 0, 375, 571));
        list_->showAllIcons();
    }
    // Searches the containers the list holds now and answers null for a cell without one. Cleanup
    // empties that list, so a test that needs a container afterwards must keep its own pointer.
    std::shared_ptr<HTIconRotationContainer> containerAt(HTIconCoordinate coordinate) const
    {
        for (const auto& container : list_->rotationContainers())
            if (container->coordinate() == coordinate)
                return container;
        return nullptr;
    }
    // The change of geometry that belongs between prepare and perform. It marks the layout as
    // pending but leaves the crossfade to perform.
    void turn()
    {
        list_->setOrientation(3);
        list_->setFrame(FNRect::make(0, 0, 667, 279));
    }

    std::shared_ptr<HTRootIconListView> list_;
};

TEST_F(HTIconListRotationTest, CellsCrossfadeBetweenTheirIcons)
{
    // Icons 0 to 3 keep their cells. Cells {1, 5} and {1, 6} gain icons 4 and 5, cell {2, 1}
    // changes from icon 4 to icon 6, and {2, 2} and {2, 3} lose icons 5 and 6.
    list_->prepareToRotateToInterfaceOrientation(3);
    EXPECT_TRUE(list_->isRotating());
    // The first row's six cells and the three cells of the second portrait row hold an icon.
    EXPECT_EQ(list_->rotationContainers().size(), 9u);
    // The mapped views leave the list but stay in the map, which is why the lookup can be
    // dereferenced. The containers show views of their own meanwhile.
    for (const auto& icon : icons_)
        EXPECT_EQ(map_->mappedIconViewForIcon(icon)->superview(), nullptr);

    // The same icon before and after: one view, shown throughout.
    auto kept = containerAt({1, 1});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->startView(), kept->endView());
    EXPECT_EQ(kept->endIcon(), icons_[0]);
    EXPECT_EQ(kept->endView()->alpha(), 1);
    EXPECT_EQ(kept->frame().origin, (FNPoint{27, 8}));
    // A cell that only gets an icon, and one that only loses one.
    auto gained = containerAt({1, 5});
    ASSERT_TRUE(gained);
    EXPECT_EQ(gained->startView(), nullptr);
    EXPECT_EQ(gained->endIcon(), icons_[4]);
    EXPECT_EQ(gained->endView()->alpha(), 0);
    auto lost = containerAt({2, 2});
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->endView(), nullptr);
    EXPECT_EQ(lost->startView()->icon(), icons_[5]);
    // The extra views are not the mapped ones.
    EXPECT_NE(gained->endView(), map_->mappedIconViewForIcon(icons_[4]));

    turn();
    EXPECT_TRUE(list_->iconsNeedLayout());
    list_->performRotationWithDuration(0.4);
    // An alpha reads as its final value once the animation has been set up, so no time has to pass
    // before these checks.
    EXPECT_EQ(gained->endView()->alpha(), 1);
    // A cell whose icon changes: icon 4 fades out as icon 6 fades in.
    EXPECT_EQ(containerAt({2, 1})->startView()->icon(), icons_[4]);
    EXPECT_EQ(containerAt({2, 1})->startView()->alpha(), 0);
    EXPECT_EQ(containerAt({2, 1})->endView()->alpha(), 1);
    EXPECT_EQ(kept->endView()->alpha(), 1);
    // Performing also moves each container to where its cell lies in the new orientation.
    EXPECT_EQ(gained->frame().origin, list_->originForIconAtCoordinate({1, 5}));

    list_->cleanupAfterRotation();
    EXPECT_FALSE(list_->isRotating());
    EXPECT_TRUE(list_->rotationContainers().empty());
    EXPECT_EQ(map_->mappedViewCount(), 7u);
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        SCOPED_TRACE(i);
        auto view = map_->mappedIconViewForIcon(icons_[i]);
        EXPECT_EQ(view->superview().get(), list_.get());
        EXPECT_EQ(view->frame().origin, list_->originForIconAtIndex(i));
    }
    // Exactly the seven icon views are left, so no container or extra view stays behind in the
    // list.
    EXPECT_EQ(list_->subviews().size(), 7u);
    // The test still holds this container, but cleanup has emptied it, so a kept container does
    // not keep an extra view in use.
    EXPECT_EQ(gained->endView(), nullptr);
}

// A folder's image may change with the rotation, so even a folder that stays put crossfades.
TEST_F(HTIconListRotationTest, FolderInPlaceStillCrossfades)
{
    auto folderIcon = HTFolderIcon::withFolder(HTFolder::create<HTFolder>(1, 9));
    list_->placeIconAtIndexMoveNowPop(folderIcon, 0, true, false);
    list_->prepareToRotateToInterfaceOrientation(3);
    auto cell = containerAt({1, 1});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->startView());
    // An ordinary icon that stays in this cell would have a single view at alpha 1. The folder has
    // two, and the second starts at 0.
    EXPECT_NE(cell->startView(), cell->endView());
    EXPECT_EQ(cell->startView()->icon(), folderIcon);
    EXPECT_EQ(cell->endView()->alpha(), 0);
    turn();
    list_->performRotationWithDuration(0.3);
    EXPECT_EQ(cell->startView()->alpha(), 0);
    list_->cleanupAfterRotation();
}

TEST_F(HTIconListRotationTest, SecondPrepareIsAProgrammingError)
{
    list_->prepareToRotateToInterfaceOrientation(3);
    // The error leaves the first rotation in place. The first cleanup below ends it; the second
    // cleanup and the perform then find no rotation and return.
    EXPECT_THROW(list_->prepareToRotateToInterfaceOrientation(3), FNInternalInconsistencyException);
    // Performing or cleaning up outside a rotation does nothing.
    list_->cleanupAfterRotation();
    list_->cleanupAfterRotation();
    list_->performRotationWithDuration(0.3);
    EXPECT_FALSE(list_->isRotating());
}

TEST_F(HTIconListRotationTest, ContainerCentreIsInTheListSpace)
{
    auto container = HTIconRotationContainer::withFrame(FNRect::make(100, 200, 60, 74), icons_[0], icons_[0], map_, {1, 1}, 1);
    // The centre is set in the container's own space, so the container's origin is added: 100 + 30
    // and 200 + 35.
    container->endView()->setCenter({30, 35});
    EXPECT_EQ(container->iconImageCenter(), (FNPoint{130, 235}));
}

} // namespace
