#include "HTFolderViewTestSupport.h"

#include "core/HTNotifications.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "foundation/FNUserDefaults.h"
#include "iconmodel/HTIconListModel.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <cmath>
#include "toolkit/PWApplication.h"

namespace {

using HTFolderViewTest = HTFolderViewTestCase;

// Where pages lie and which page an offset means, in both layout directions, with and without a
// page before the first (w = 320).
TEST_F(HTFolderViewTest, PageGeometryInBothLayoutDirections)
{
    struct Case {
        int direction;
        long minusPages;
        double firstOffset;
        std::vector<double> pageOffsets; // pages 0, 1, 2
        std::vector<std::pair<double, long>> pagesForOffsets;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, {0, 320, 640}, {{-10, 0}, {319.9995, 1}, {319.99, 0}, {700, 2}, {2000, 2}}},
        {0, 1, 320, {320, 640, 960}, {{-1, -1}, {0, -1}, {320, 0}, {959.9995, 2}, {5000, 2}}},
        {1, 0, 640, {640, 320, 0}, {{-5, 2}, {650, 0}, {640, 0}, {330, 0}, {320.0005, 1}, {319, 1}, {1, 1}}},
        {1, 1, 640, {640, 320, 0}, {{960, -1}, {2000, -1}, {-5, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " minus " << c.minusPages);
        PWApplication::setUserInterfaceLayoutDirection(c.direction);
        auto view = show(3, c.minusPages);
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(view->_scrollOffsetForFirstListView(), c.firstOffset);
        for (long i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(view->_scrollOffsetForPageAtIndex(i), c.pageOffsets[std::size_t(i)]);
        for (const auto& [offset, page] : c.pagesForOffsets)
            EXPECT_EQ(view->_pageIndexForOffset(offset), page) << "offset " << offset;
        EXPECT_EQ(view->_scrollViewContentSize().width, 320 * (3 + c.minusPages));
        EXPECT_EQ(view->scrollView()->contentSize().width, 320 * (3 + c.minusPages));
        for (long i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(view->iconListViewAtIndex(i)->frame().origin.x, c.pageOffsets[std::size_t(i)]);
        EXPECT_FALSE(view->_isValidPageIndex(-c.minusPages - 1));
        EXPECT_TRUE(view->_isValidPageIndex(-c.minusPages));
        EXPECT_FALSE(view->_isValidPageIndex(3));
    }
}

// A folder without lists still has a valid page 0, content only for the pages before it, and no
// current list view.
TEST_F(HTFolderViewTest, FolderWithoutListsKeepsPageZero)
{
    auto folder = HTFolder::create<HTFolder>(2, 8);
    folder->_removeLists({folder->listAtIndex(0)});
    ASSERT_TRUE(folder->lists().empty());
    auto view = std::make_shared<HTTestFolderView>(folder, map_, 1);
    view->setDelegate(view);
    view->resetIconListViews();
    EXPECT_TRUE(view->_isValidPageIndex(0));
    EXPECT_FALSE(view->_isValidPageIndex(1));
    EXPECT_EQ(view->_scrollViewContentSize().width, 320);
    EXPECT_EQ(view->_pageIndexForOffset(100), -1);
    EXPECT_EQ(view->currentIconListView(), nullptr);
}

// Setting a page: refused when invalid, answered no (but taken) when the offset is already there,
// and otherwise moving the pages; the delegate and the dots hear of the new page.
TEST_F(HTFolderViewTest, CurrentPageRules)
{
    auto view = show(3);
    EXPECT_EQ(view->currentPageIndex(), 0);
    EXPECT_FALSE(view->setCurrentPageIndexAnimated(3, false));
    EXPECT_FALSE(view->setCurrentPageIndexAnimated(-1, false));
    EXPECT_EQ(view->currentPageIndex(), 0);

    EXPECT_TRUE(view->setCurrentPageIndexAnimated(2, true));
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->scrollView()->contentOffset(), (FNPoint{640, 0}));
    EXPECT_EQ(view->currentPageIndex(), 2);
    EXPECT_EQ(view->pageChanges, (std::vector<long>{1, 2}));
    EXPECT_EQ(view->pageControl()->currentPage(), 2);
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);

    view->pageChanges.clear();
    // The page under the offset: nothing moves, but an index that drifted is put right.
    EXPECT_FALSE(view->setCurrentPageIndexAnimated(2, false));
    EXPECT_TRUE(view->pageChanges.empty());
}

// The page dots' taps turn one page towards their side.
TEST_F(HTFolderViewTest, PageDotTapsTurnOnePage)
{
    auto view = show(3);
    view->pageControlDidRecieveTouchInDirection(view->pageControl(), 1);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->currentPageIndex(), 1);
    view->pageControlDidRecieveTouchInDirection(view->pageControl(), 0);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->pageControlDidRecieveTouchInDirection(view->pageControl(), 0);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->currentPageIndex(), 0);
}

// With a page before the first the control shows its search dot, and the dots count it.
TEST_F(HTFolderViewTest, SearchDotForPagesBeforeTheFirst)
{
    auto view = show(2, 1);
    EXPECT_TRUE(view->pageControl()->shouldShowSearchIndicator());
    EXPECT_EQ(view->pageControl()->numberOfPages(), 3);
    EXPECT_FALSE(show(2, 0)->pageControl()->shouldShowSearchIndicator());
}

// Reconciling keeps the views of models still in the folder, in the folder's order, and purges
// only the views whose model left.
TEST_F(HTFolderViewTest, ReconcilingKeepsViewsAndPurgesLeftovers)
{
    auto view = show(3);
    const auto before = view->iconListViews();
    auto folder = view->folder();
    auto lists = folder->lists();
    folder->_setLists({lists[1], lists[0], lists[2]});
    view->updateIconListViews();
    EXPECT_EQ(view->iconListViews(), (std::vector{before[1], before[0], before[2]}));
    for (const auto& listView : before)
        EXPECT_FALSE(listView->purged());

    folder->_removeLists({folder->listAtIndex(2)});
    view->updateIconListViews();
    EXPECT_EQ(view->iconListViewCount(), 2u);
    EXPECT_TRUE(before[2]->purged());
    EXPECT_EQ(before[2]->superview(), nullptr);
}

// While the scaling view is lent out, a touch inside its place that would hit only the folder
// view passes through to what lies beneath.
TEST_F(HTFolderViewTest, BorrowedScalingViewLetsTouchesThrough)
{
    auto view = show(1);
    EXPECT_NE(view->hitTestWithEvent({10, 10}, nullptr), nullptr);
    auto scaling = view->borrowScalingView();
    scaling->removeFromSuperview();
    EXPECT_EQ(view->hitTestWithEvent({10, 10}, nullptr), nullptr);
    view->returnScalingView();
    EXPECT_EQ(scaling->superview(), view);
    EXPECT_NE(view->hitTestWithEvent({10, 10}, nullptr), nullptr);
}

// A rename keeps the name without white space at its ends (space separators and tabs, not line
// breaks); a name of white space only keeps the old name and shows it again.
TEST_F(HTFolderViewTest, RenamingTrimsWhiteSpace)
{
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"  Work\t", "Work"},
        {"\u3000Play\u00A0\u2003", "Play"},
        {"Two  Words", "Two  Words"},
        {"Lines\n", "Lines\n"},
        {" \t\u00A0 ", "Games"},
        {"", "Games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto view = show(1, 0, true);
        view->setEditingAnimated(true, false);
        const auto& title = view->titleTextField();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->becomeFirstResponder());
        title->setText(c.typed);
        title->insertText("\n");
        EXPECT_FALSE(title->isEditing());
        EXPECT_EQ(view->folder()->displayName(), c.name);
        EXPECT_EQ(title->text(), c.name);
    }
}

// The title edits only in editing mode, where it shows its edit look; leaving editing ends it.
TEST_F(HTFolderViewTest, TitleEditsOnlyInEditingMode)
{
    auto view = show(1, 0, true);
    const auto& title = view->titleTextField();
    EXPECT_EQ(title->text(), "Games");
    EXPECT_TRUE(title->allowsEditing());
    EXPECT_FALSE(title->becomeFirstResponder());
    view->setEditingAnimated(true, false);
    EXPECT_TRUE(title->showingEditUI());
    EXPECT_TRUE(view->iconListViewAtIndex(0)->isEditing());
    EXPECT_TRUE(title->becomeFirstResponder());
    title->setText("Music");
    view->setEditingAnimated(false, false);
    EXPECT_FALSE(title->isEditing());
    EXPECT_FALSE(title->showingEditUI());
    EXPECT_EQ(view->folder()->displayName(), "Music");
}

// Editing the title ends when the user turns to the icons.
TEST_F(HTFolderViewTest, InteractingWithIconsEndsTitleEditing)
{
    auto view = show(1, 0, true);
    view->setEditingAnimated(true, false);
    ASSERT_TRUE(view->titleTextField()->becomeFirstResponder());
    view->noteUserIsInteractingWithIcons();
    EXPECT_FALSE(view->titleTextField()->isEditing());
}

// A rotation keeps only the current page shown and holds back page updates until it ends, then
// shows every page again on the page it started from.
TEST_F(HTFolderViewTest, RotationHoldsTheCurrentPage)
{
    auto view = show(3);
    view->setCurrentPageIndexAnimated(1, false);
    view->willRotateToInterfaceOrientation(3);
    EXPECT_TRUE(view->isRotating());
    EXPECT_TRUE(view->iconListViewAtIndex(0)->isHidden());
    EXPECT_FALSE(view->iconListViewAtIndex(1)->isHidden());
    EXPECT_TRUE(view->iconListViewAtIndex(1)->isRotating());
    view->scrollView()->setContentOffset({0, 0});
    EXPECT_EQ(view->currentPageIndex(), 1);
    view->willAnimateRotationToInterfaceOrientationDuration(3, 0.3);
    EXPECT_FALSE(view->isRotating());
    EXPECT_EQ(view->orientation(), 3);
    view->didRotateFromInterfaceOrientation(1);
    EXPECT_FALSE(view->iconListViewAtIndex(0)->isHidden());
    EXPECT_FALSE(view->iconListViewAtIndex(1)->isRotating());
    EXPECT_EQ(view->scrollView()->contentOffset(), (FNPoint{320, 0}));
    EXPECT_EQ(view->iconListViewAtIndex(2)->orientation(), 3);
}

// Legibility settings reach the dots and the title; with increased contrast, light settings
// give the title black text.
TEST_F(HTFolderViewTest, LegibilityReachesDotsAndTitle)
{
    auto view = show(2, 0, true);
    auto light = _PWLegibilitySettings::sharedInstanceForStyle(2);
    view->setLegibilitySettings(light);
    EXPECT_EQ(view->titleTextField()->legibilitySettings(), light);
    EXPECT_TRUE(view->pageControl()->hasSetLegibility());

    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityEnhanceBackgroundContrastKey);
    FNNotificationCenter::defaultCenter()->postNotificationName(
        PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    const auto& contrasted = view->titleTextField()->legibilitySettings();
    EXPECT_EQ(contrasted->style(), 2);
    EXPECT_TRUE(contrasted->primaryColor()->isEqual(PWColor::colorWithWhiteAlpha(0, 1).get()));
    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityEnhanceBackgroundContrastKey);
}

// Laying the pages out as a domino wave staggers the moving views 0.045 s apart; without it
// they all move together.
TEST_F(HTFolderViewTest, DominoLayoutStaggersThePages)
{
    for (bool domino : {false, true}) {
        SCOPED_TRACE(domino);
        auto view = show(2);
        auto page = view->iconListViewAtIndex(0);
        const auto last = page->icons()[6];
        page->insertIconAtIndexMoveNow(icon("new"), 0, false);
        view->layoutIconListsDominoForceRelayout(0.3, domino, false);
        const auto lastView = map_->mappedIconViewForIcon(last);
        ASSERT_NE(lastView, nullptr);
        FNRunLoopTesting::advanceTimeForTesting(0.3 + 0.001);
        EXPECT_EQ(lastView->animationKeys().empty(), !domino);
        FNRunLoopTesting::advanceTimeForTesting(6 * HTIconListView::kDominoStep);
        EXPECT_TRUE(lastView->animationKeys().empty());
    }
}

} // namespace
