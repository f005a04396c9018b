#include "HTFolderViewTestSupport.h"

#include "core/HTIconLogger.h"
#include "core/HTNotifications.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"

#include <algorithm>

namespace {

// Counts the scroll notifications a folder view posts.
struct HTScrollNotificationCounter {
    explicit HTScrollNotificationCounter(const std::shared_ptr<HTFolderView>& view)
    {
        auto center = FNNotificationCenter::defaultCenter();
        began_ = center->addObserverForName(HTFolderViewWillBeginScrollingNotification, view, nullptr,
                                            [this](const auto&) { names.push_back("will begin"); });
        ended_ = center->addObserverForName(HTFolderViewDidEndScrollingNotification, view, nullptr,
                                            [this](const auto&) { names.push_back("did end"); });
    }
    std::vector<std::string> names;
    std::shared_ptr<FNNotificationObservation> began_, ended_;
};

class HTFolderViewScrollingTest : public HTFolderViewTestCase {
protected:
    void TearDown() override
    {
        HTPrototypeController::sharedInstance()->rootSettings()->folderSettings()->setOneColumnAtATime(false);
        HTFolderViewTestCase::TearDown();
    }
    void restOn(long page)
    {
        view_->setCurrentPageIndexAnimated(page, false);
        FNRunLoopTesting::advanceTimeForTesting(1);
    }
    std::vector<std::size_t> viewsPerPage()
    {
        std::vector<std::size_t> counts;
        for (long page = 0; page < long(view_->iconListViewCount()); ++page)
            counts.push_back(iconViewsOnPage(page));
        return counts;
    }
    bool pagePaused(long page)
    {
        bool paused = true;
        view_->iconListViewAtIndex(page)->enumerateIconViewsUsingBlock(
            [&](const std::shared_ptr<HTIconView>& view, std::size_t, bool&) { paused = paused && view && view->isPaused(); });
        return paused;
    }
};

// A finger paging from the first page to the second: scrolling starts and ends once, with the
// delegate told and both notifications posted, and the page that came to rest is current.
TEST_F(HTFolderViewScrollingTest, DragScrollsOnePageAndPostsThePair)
{
    auto view = show(3);
    HTScrollNotificationCounter counter(view);
    drag(200);
    EXPECT_TRUE(view->isScrolling());
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(view->scrollView()->contentOffset(), (FNPoint{320, 0}));
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(view->pageChanges, (std::vector<long>{1}));
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
    EXPECT_EQ(counter.names, (std::vector<std::string>{"will begin", "did end"}));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"will begin", "did end"}));
}

// With the icon log switched on in the shell's defaults, a drag logs when scrolling starts and
// ends, and at the end one timing record of each scroll step; reconciling the pages logs the
// views it makes and the leftovers it removes.
TEST_F(HTFolderViewScrollingTest, IconLogRecordsScrollingAndReconciling)
{
    auto defaults = FNUserDefaults::withDomain("com.varnel.hearth");
    defaults->setBoolForKey(true, "HTIconLogging");
    defaults->synchronize();
    HTIconLogger::sharedInstance()->reloadFromDefaults();
    auto view = show(3);
    FNLogCapture log;
    drag(200);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(log.countContaining("HTIcon setScrolling: YES"), 1u);
    EXPECT_EQ(log.countContaining("HTIcon setScrolling: NO"), 1u);
    const auto lines = log.lines();
    const auto frames = std::find_if(lines.begin(), lines.end(),
                                     [](const std::string& line) { return line.find("setScrolling: Scroll frames: ") != std::string::npos; });
    ASSERT_NE(frames, lines.end());
    EXPECT_NE(frames->find("scroll view did scroll time: frame=1, offset: "), std::string::npos) << *frames;
    EXPECT_NE(frames->find("frame=2, "), std::string::npos) << *frames;

    // A second drag starts its records afresh.
    log.clear();
    drag(200);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(log.countContaining("frame=1, "), 1u);

    auto folder = view->folder();
    const auto leftover = view->iconListViewAtIndex(2);
    folder->_removeLists({folder->listAtIndex(2)});
    folder->addEmptyList();
    log.clear();
    view->updateIconListViews();
    EXPECT_EQ(log.countContaining("HTIcon updateIconListViews: adding new view for "), 1u);
    EXPECT_EQ(log.countContaining("HTIcon updateIconListViews: removing leftover views: "), 1u);
    EXPECT_TRUE(leftover->purged());

    // Off, nothing is written.
    HTIconLogger::sharedInstance()->_setEnabled(false);
    log.clear();
    drag(-200);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(log.contains("HTIcon "));
}

// While the finger is down the delegate hears of the new page at once, but the dots follow only
// once it lets go.
TEST_F(HTFolderViewScrollingTest, DotsFollowWhenTheFingerLetsGo)
{
    auto view = show(3);
    view->scrollView()->setContentOffset({10, 0});
    const int finger = down({318, 200});
    move(finger, {160, 200});
    move(finger, {3, 200});
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(view->pageChanges, (std::vector<long>{1}));
    EXPECT_EQ(view->pageControl()->currentPage(), 0);
    lift(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->pageControl()->currentPage(), 1);
}

// A programmatic animated move scrolls too and ends with its animation.
TEST_F(HTFolderViewScrollingTest, AnimatedMoveEndsScrollingAtItsEnd)
{
    auto view = show(3);
    HTScrollNotificationCounter counter(view);
    ASSERT_TRUE(view->setCurrentPageIndexAnimated(2, true));
    FNRunLoopTesting::advanceTimeForTesting(0.1);
    EXPECT_TRUE(view->isScrolling());
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(counter.names, (std::vector<std::string>{"will begin", "did end"}));
}

// At rest on page 2 of 5 only pages 1 to 3 hold icon views, and only page 2's animate.
TEST_F(HTFolderViewScrollingTest, OnlyNearbyPagesHoldIconViews)
{
    auto view = show(5);
    EXPECT_EQ(viewsPerPage(), (std::vector<std::size_t>{8, 8, 0, 0, 0}));
    restOn(2);
    EXPECT_EQ(view->minVisibleListViewIndex(), 1);
    EXPECT_EQ(view->maxVisibleListViewIndex(), 3);
    EXPECT_EQ(view->minAnimatingListViewIndex(), 2);
    EXPECT_EQ(view->maxAnimatingListViewIndex(), 2);
    EXPECT_EQ(viewsPerPage(), (std::vector<std::size_t>{0, 8, 8, 8, 0}));
    EXPECT_TRUE(pagePaused(1));
    EXPECT_FALSE(pagePaused(2));
    EXPECT_TRUE(pagePaused(3));
    EXPECT_EQ(map_->mappedViewCount(), 24u);
}

// Dragging from page 2 towards page 3 moves the window once page 3 is current; dragging back to
// page 2 keeps it until scrolling ends, which recomputes it.
TEST_F(HTFolderViewScrollingTest, WindowMovesOnlyWhenLeavingIt)
{
    auto view = show(5);
    restOn(2);
    view->scrollView()->setContentOffset({650, 0});
    const int finger = down({318, 200});
    move(finger, {160, 200});
    move(finger, {3, 200});
    EXPECT_EQ(view->currentPageIndex(), 3);
    EXPECT_EQ(view->minVisibleListViewIndex(), 2);
    EXPECT_EQ(view->maxVisibleListViewIndex(), 4);
    EXPECT_EQ(viewsPerPage(), (std::vector<std::size_t>{0, 0, 8, 8, 8}));
    // While scrolling every visible page may animate.
    EXPECT_FALSE(pagePaused(4));
    move(finger, {300, 200});
    EXPECT_EQ(view->currentPageIndex(), 2);
    EXPECT_EQ(view->minVisibleListViewIndex(), 2);
    EXPECT_EQ(view->maxVisibleListViewIndex(), 4);
    lift(finger);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(view->minVisibleListViewIndex(), 1);
    EXPECT_EQ(view->maxVisibleListViewIndex(), 3);
    EXPECT_EQ(viewsPerPage(), (std::vector<std::size_t>{0, 8, 8, 8, 0}));
}

// A significant animation switches scrolling off until it ends; a grabbed icon does too, however
// often it is said; removing an absent reason changes nothing.
TEST_F(HTFolderViewScrollingTest, DisablingReasons)
{
    auto view = show(3);
    const auto& scroll = view->scrollView();
    HTNoteSignificantAnimationWillBegin();
    EXPECT_FALSE(scroll->isScrollEnabled());
    EXPECT_EQ(view->scrollingDisabledReasons(), (std::set<std::string>{HTFolderSignificantAnimationReason}));
    drag(200);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    HTNoteSignificantAnimationDidEnd();
    EXPECT_TRUE(scroll->isScrollEnabled());

    view->noteUserHasGrabbedIcon(true);
    view->noteUserHasGrabbedIcon(true);
    EXPECT_FALSE(scroll->isScrollEnabled());
    view->noteUserHasGrabbedIcon(false);
    EXPECT_TRUE(scroll->isScrollEnabled());
    view->noteUserHasGrabbedIcon(false);
    EXPECT_TRUE(scroll->isScrollEnabled());
    EXPECT_TRUE(view->scrollingDisabledReasons().empty());
}

// Cancelling the finger's tracking mid-drag snaps the pages back to the current page.
TEST_F(HTFolderViewScrollingTest, CancelledTrackingSnapsBack)
{
    auto view = show(3);
    panel_.perform({{0, PWTouchInjector::Action::Down, {300, 200}}, {0.05, PWTouchInjector::Action::Move, {250, 200}}});
    ASSERT_EQ(view->currentPageIndex(), 0);
    view->scrollView()->cancelTouchTracking();
    EXPECT_EQ(view->scrollView()->contentOffset(), (FNPoint{0, 0}));
    EXPECT_EQ(view->currentPageIndex(), 0);
    FNRunLoopTesting::advanceTimeForTesting(1);
    EXPECT_FALSE(view->isScrolling());
}

// One column at a time: aligned on page 0 all its four columns show and page 1 none; half a
// column further, five columns are on screen and page 1 shows its first column.
TEST_F(HTFolderViewScrollingTest, OneColumnAtATime)
{
    HTPrototypeController::sharedInstance()->rootSettings()->folderSettings()->setOneColumnAtATime(true);
    auto view = show(3);
    restOn(1);
    restOn(0);
    std::int32_t column = -1, onScreen = -1;
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen, 3, 4), 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(onScreen, 4);
    EXPECT_EQ(iconViewsOnPage(0), 8u);
    EXPECT_EQ(iconViewsOnPage(1), 0u);

    // Between the second and third columns' origins lies the second column; half of the second
    // column's origin lies in the first.
    const auto page = view->iconListViewAtIndex(0);
    const double second = page->originForIconAtCoordinate({1, 2}).x;
    const double third = page->originForIconAtCoordinate({1, 3}).x;
    view->scrollView()->setContentOffset({(second + third) / 2, 0});
    EXPECT_EQ(view->firstDisplayedColumnOnCurrentList(), 1);
    EXPECT_EQ(iconViewsOnPage(0), 6u);
    EXPECT_EQ(iconViewsOnPage(1), 4u);
    view->scrollView()->setContentOffset({second / 2, 0});
    EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen, 3, 4), 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(onScreen, 5);
    EXPECT_EQ(iconViewsOnPage(0), 8u);
    EXPECT_EQ(iconViewsOnPage(1), 2u);
    EXPECT_EQ(view->firstDisplayedColumnOnCurrentList(), 0);
}

// The lowest visible list for offsets before, inside and past the pages.
TEST_F(HTFolderViewScrollingTest, LowestVisibleListTable)
{
    auto view = show(2);
    struct Case {
        double offset;
        long lists;
        long list;
        std::int32_t column, onScreen;
    } cases[] = {{-10, 2, 0, 3, 5}, {0, 0, 0, 0, 5}, {640, 2, 1, 3, 5}, {320, 2, 1, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        view->scrollView()->setContentOffset({c.offset, 0});
        std::int32_t column = -1, onScreen = -1;
        EXPECT_EQ(view->lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&column, &onScreen,
                                                                                                   c.lists, 4),
                  c.list);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(onScreen, c.onScreen);
    }
}

} // namespace
