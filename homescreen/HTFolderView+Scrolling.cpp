/*
 * Turns scroll view callbacks into a scrolling flag, a current page and the ranges of pages that
 * show and animate icons. The callbacks go through setScrolling, which acts only on a change and
 * tells the wallpaper, the delegate and observers. Movement also runs
 * updateIconListIndexAndVisibility, which shows or hides page columns and sets the current page.
 * Two counters steer this: one holds page updates back while touch tracking is being cancelled,
 * the other keeps an offset set from here from ending the scroll. During a performance test, the
 * end of a scroll also drives the next step.
 */
#include "homescreen/HTFolderView.h"

#include "compositing/LYLayer.h"
#include "core/Hearth.h"
#include "core/HTIconLogger.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNString.h"
#include "foundation/FNValue.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWScrollView.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The largest 32-bit value, passed as both ends of a column range so that no real column lies
// inside it and the page shows none.
constexpr std::int32_t kFolderNoColumn = 2147483647;
// Added to the offset so that rounding just below a page edge counts as the edge: with pages 320
// wide, 319.99999999 becomes slightly more than 320 and falls on page 1, not page 0.
constexpr double kFolderColumnOffsetEpsilon = 1.1920929e-7;

bool folderOneColumnAtATime()
{
    return HTPrototypeController::sharedInstance()->rootSettings()->folderSettings()->oneColumnAtATime();
}

} // namespace

bool HTFolderView::_scrollViewThinksItsScrolling()
{
    const auto& scroll = scrollView();
    return scroll->isDragging() || scroll->isDecelerating() || scroll->isScrollAnimating();
}

// Not a plain getter: if the flag is set but the scroll view has come to rest, this ends the
// scroll, with all the calls and notifications of setScrolling(false). It never starts one.
bool HTFolderView::isScrolling()
{
    if (scrolling_)
        setScrolling(_scrollViewThinksItsScrolling());
    return scrolling_;
}

void HTFolderView::setScrolling(bool scrolling)
{
    // Several callbacks may report the same state. Returning here keeps the wallpaper's suspend
    // and resume calls paired and the delegate from hearing twice.
    if (scrolling == scrolling_)
        return;
    // Stored before anything is told, because updateIconListIndexAndVisibility below calls
    // isScrolling, which would come back here again if the flag were still set.
    scrolling_ = scrolling;
    auto logger = HTIconLogger::sharedInstance();
    logger->logOperation("setScrolling", "%@", FNYesNo(scrolling));
    auto me = self();
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    if (scrolling) {
        noteUserIsInteractingWithIcons();
        if (wallpaper)
            wallpaper->suspendColorSamplingForReason(HTFolderScrollingColorSamplingReason);
        if (auto delegate = delegate_.lock())
            delegate->folderViewWillBeginScrolling(me);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTFolderViewWillBeginScrollingNotification, me);
        return;
    }
    if (logger->isEnabled()) {
        // The lines gathered by scrollViewDidScroll are written out in one go, then dropped so
        // that the next scroll starts empty.
        scrollFrameCount_ = 0;
        logger->logOperation("setScrolling", "Scroll frames: %@",
                             FNValue(FNValue::Array(scrollFrames_.begin(), scrollFrames_.end())));
        scrollFrames_.clear();
    }
    // Forced, since the page may not have changed although the ranges for a view at rest differ
    // from those of a scroll. The page control is then brought to the current page, as its update
    // may have been deferred during the drag.
    updateIconListIndexAndVisibility(true);
    _updatePageControlToIndex(currentPageIndex_);
    if (wallpaper)
        wallpaper->resumeColorSamplingForReason(HTFolderScrollingColorSamplingReason);
    if (auto delegate = delegate_.lock())
        delegate->folderViewDidEndScrolling(me);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTFolderViewDidEndScrollingNotification, me);
    if (auto shell = Hearth::sharedApplicationIfExists(); shell && shell->isRunningTest()) {
        _endLumenScrollingTest();
        _endScrollingTest();
    }
}

// The test ends only when the scroll came to rest on index -1, the place before the first page. It
// relies on setScrolling having refreshed currentPageIndex_ beforehand. The teardown returns to
// page 0 without animation.
void HTFolderView::_endLumenScrollingTest()
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell || !shell->isRunningTest("LumenSwipeLeft") || currentPageIndex_ != -1)
        return;
    shell->finishedTestWaitForCommitExtraResultsWithTeardownBlock("LumenSwipeLeft", true, FNValue(), [] {
        if (auto icons = HTIconController::sharedInstance())
            icons->scrollToIconListAtIndexAnimate(0, false);
    });
}

void HTFolderView::_endScrollingTest()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto testing = HTApplicationTestingManager::sharedInstance();
    const std::string test = testing->currentTestName().value_or("");
    if (!shell || (test != "scrollIconList" && test != "ScrollFolder") || !shell->isRunningTest(test))
        return;
    // Closes the subtest of the page turn that just ended. On the first call none is active, so
    // nothing is closed.
    if (auto active = testing->scrollTestActiveSubtest()) {
        shell->finishedSubTestForTest("scrollPageAggregate", test);
        shell->finishedSubTestForTest(*active, test);
        testing->setScrollTestActiveSubtest(std::nullopt);
    }
    // The walk goes to the last page and back. With a last page of 2 and a step of 1 it visits 0,
    // 1, 2, then the step turns to -1 and it visits 1 and 0, where it is done.
    auto& walk = shell->performanceTestState();
    const bool done = walk.iconListStep < 0 && walk.iconListCurrentPage == 0;
    if (test == "scrollIconList" && !done) {
        if (walk.iconListStep >= 1 && walk.iconListCurrentPage == walk.iconListLastPage)
            walk.iconListStep = -walk.iconListStep;
        const long from = walk.iconListCurrentPage;
        walk.iconListCurrentPage += walk.iconListStep;
        const long to = walk.iconListCurrentPage;
        // The page numbers are captured by value, as the shared walk state may move on before the
        // block runs. The block checks again that the test is still running, because it may have
        // ended during the delay.
        FNQueue::main()->asyncAfter(walk.iconListScrollDelay, [test, from, to] {
            auto shell = Hearth::sharedApplicationIfExists();
            auto icons = HTIconController::sharedInstance();
            if (!shell || !icons || !shell->isRunningTest(test))
                return;
            const std::string page = "scrollPage" + std::to_string(from) + "to" + std::to_string(to);
            HTApplicationTestingManager::sharedInstance()->setScrollTestActiveSubtest(page);
            icons->scrollToIconListAtIndexAnimate(to, true);
            // The subtests start in a later turn of the main queue, after the call that begins the
            // scroll has returned.
            FNQueue::main()->async([test, page] {
                if (auto shell = Hearth::sharedApplicationIfExists()) {
                    shell->startedSubTestForTest("scrollPageAggregate", test);
                    shell->startedSubTestForTest(page, test);
                }
            });
        });
        return;
    }
    // Reached by ScrollFolder at the end of its first scroll, and by scrollIconList once its walk
    // is done.
    shell->finishedTestExtraResultsWaitForNotificationWithTeardownBlock(test, FNValue(), _PWScrollViewAnimationEndedNotification, [] {
        FNQueue::main()->asyncAfter(2.0, [] {
            if (auto icons = HTIconController::sharedInstance())
                icons->scrollToIconListAtIndexAnimate(0, false);
        });
    });
}

void HTFolderView::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(true);
    scrollFrameCount_ = 0;
}

void HTFolderView::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    const bool logging = HTIconLogger::sharedInstance()->isEnabled();
    const double start = logging ? FNClock::current().uptime() : 0;
    if (logging)
        ++scrollFrameCount_;
    // The flag is settled before the pages are updated, because the update chooses its ranges by
    // it. This is also how an animated scroll without a drag gets to set the flag.
    setScrolling(_scrollViewThinksItsScrolling());
    updateIconListIndexAndVisibility(false);
    // The wallpaper shows through the current page and the one coming in.
    if (!rotating_ && currentPageIndex_ >= 0)
        for (long page : {currentPageIndex_, currentPageIndex_ + 1})
            if (auto listView = iconListViewAtIndex(page))
                listView->setWallpaperRelativeFrame(convertRectFromView(listView->frame(), scrollView_.get()));
    if (logging)
        scrollFrames_.push_back(FNFormat("scroll view did scroll time: frame=%u, offset: %@, time: %f ms", scrollFrameCount_,
                                         FNStringFromPoint(scrollView->contentOffset()),
                                         (FNClock::current().uptime() - start) * 1000.0));
}

void HTFolderView::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>&, bool decelerate)
{
    // With deceleration to come the scroll is not over; scrollViewDidEndDecelerating ends it
    // instead.
    if (decelerate)
        return;
    setScrolling(false);
    _cleanUpAfterScrolling();
}

void HTFolderView::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&)
{
    setScrolling(false);
    _cleanUpAfterScrolling();
}

void HTFolderView::scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>&)
{
    // An end reported while _setScrollViewContentOffsetAnimated is still on the stack does not end
    // the scroll, but the clean-up below runs in either case.
    if (ignoreScrollingDidEndNotificationsCount_ == 0)
        setScrolling(false);
    _cleanUpAfterScrolling();
}

// From here until the matching DidCancel call, updateIconListIndexAndVisibility returns at once,
// so offset changes made by the cancelling cannot alter the current page.
void HTFolderView::iconScrollViewWillCancelTouchTracking(const std::shared_ptr<HTIconScrollView>&)
{
    ++disableUpdatingCurrentIconListCount_;
}

void HTFolderView::iconScrollViewDidCancelTouchTracking(const std::shared_ptr<HTIconScrollView>&)
{
    // The counter is lowered first, so that updates work again when the view is put back on the
    // page that was current before the cancelling.
    --disableUpdatingCurrentIconListCount_;
    setCurrentPageIndexAnimated(currentPageIndex_, false);
}

// The counter covers only callbacks made during the call itself. The end of an animation that runs
// on afterwards finds it lowered again and ends the scroll as usual.
void HTFolderView::_setScrollViewContentOffsetAnimated(FNPoint offset, bool animated)
{
    ++ignoreScrollingDidEndNotificationsCount_;
    scrollView()->setContentOffsetAnimated(offset, animated);
    FN_ASSERT(ignoreScrollingDidEndNotificationsCount_ > 0, "_ignoreScrollingDidEndNotifications mismatch");
    --ignoreScrollingDidEndNotificationsCount_;
}

// Scrolling comes back only when the last reason is gone: with two reasons held, releasing one
// changes nothing. Giving a reason twice counts once, and releasing one that is not held is
// ignored.
void HTFolderView::_setScrollingDisabledForReason(bool disabled, const std::string& reason)
{
    if (disabled) {
        scrollingDisabledReasons_.insert(reason);
        if (scrollView_)
            scrollView_->setScrollEnabled(false);
        return;
    }
    if (scrollingDisabledReasons_.erase(reason) == 0)
        return;
    if (scrollingDisabledReasons_.empty() && scrollView_)
        scrollView_->setScrollEnabled(true);
}

void HTFolderView::noteUserHasGrabbedIcon(bool grabbed) { _setScrollingDisabledForReason(grabbed, HTFolderIconGrabbedReason); }

// Pages without a list view are skipped, so callers may pass indexes left over from an earlier,
// longer range. The layer flag is set to true afterwards whatever it was before.
void HTFolderView::_showPageColumns(long page, std::int32_t from, std::int32_t to, std::int32_t total, bool animate)
{
    auto listView = iconListViewAtIndex(page);
    if (!listView)
        return;
    // Changing a page's icon views must not cost an extra layout pass of its layer.
    const auto& layer = listView->layer();
    if (layer)
        layer->setNeedsLayoutOnGeometryChange(false);
    listView->showIconImagesFromColumnToColumnTotalColumnsAllowAnimations(from, to, total, animate);
    if (layer)
        layer->setNeedsLayoutOnGeometryChange(true);
}

bool HTFolderView::_isAnimatingPage(long page) const
{
    return page >= minAnimatingListViewIndex_ && page <= maxAnimatingListViewIndex_;
}

void HTFolderView::updateIconListIndexAndVisibility(bool force)
{
    if (disableUpdatingCurrentIconListCount_ > 0)
        return;
    const auto& scroll = scrollView();
    const bool oneColumn = folderOneColumnAtATime();
    const bool tracking = scroll->isTracking() || scroll->isDragging();
    // Gliding to the page that is already current changes nothing.
    if (!force && !tracking && !oneColumn && scroll->isDecelerating() &&
        _pageIndexForOffset(scroll->_pageDecelerationTarget().x) == currentPageIndex_)
        return;
    const long n = long(iconListViews_.size());
    const long h = _pageIndexForOffset(scroll->contentOffset().x);
    const long oldMin = minVisibleListViewIndex_;
    const long oldMax = maxVisibleListViewIndex_;
    const bool scrolling = isScrolling();
    // During a scroll the range is kept while both h and h + 1 lie in it, hence the strict test
    // against oldMax. With pages 0 to 2 shown and k = 1, h = 1 keeps them, while h = 2 moves the
    // range to 1 to 3 if there are that many pages.
    const bool recompute = force || !(scrolling && oldMin <= h && h < oldMax);
    if (recompute) {
        const long k = _countOfAdditionalPagesToKeepVisibleInOneDirection();
        minVisibleListViewIndex_ = std::max(h - k, 0L);
        maxVisibleListViewIndex_ = std::min(h + k, n - 1);
    }
    const long oldAnimatingMin = minAnimatingListViewIndex_;
    const long oldAnimatingMax = maxAnimatingListViewIndex_;
    const long ka = _countOfAdditionalPagesToKeepAnimatingInOneDirection();
    // During a scroll every visible page may animate. At rest only those within ka pages of h do:
    // h = 2 and ka = 0 leave just page 2.
    if (scrolling) {
        minAnimatingListViewIndex_ = std::max(minVisibleListViewIndex_, 0L);
        maxAnimatingListViewIndex_ = maxVisibleListViewIndex_;
    } else {
        minAnimatingListViewIndex_ = std::max(h - ka, 0L);
        maxAnimatingListViewIndex_ = h + ka;
    }
    // A range kept from before may reach past the end if there are fewer pages now.
    if (maxVisibleListViewIndex_ >= n)
        maxVisibleListViewIndex_ = n - 1;
    const bool animatingChanged =
        oldAnimatingMin != minAnimatingListViewIndex_ || oldAnimatingMax != maxAnimatingListViewIndex_;
    const bool work = oldMin != minVisibleListViewIndex_ || oldMax != maxVisibleListViewIndex_ ||
                      h != currentPageIndex_ || force || (scroll->isScrollAnimating() && animatingChanged);
    // The first page's column count stands for all pages.
    const std::int32_t total = iconListViews_.empty() ? 0 : iconListViews_.front()->iconColumnsForInterfaceOrientation(orientation_);
    if (work) {
        // Only pages that left the range are cleared: going from 0 to 2 to 1 to 3 clears page 0
        // here, and the loop for the other side finds nothing.
        for (long page = oldMin; page < minVisibleListViewIndex_; ++page)
            _showPageColumns(page, kFolderNoColumn, kFolderNoColumn, total, false);
        for (long page = maxVisibleListViewIndex_ + 1; page <= oldMax; ++page)
            _showPageColumns(page, kFolderNoColumn, kFolderNoColumn, total, false);
        if (!oneColumn)
            for (long page = minVisibleListViewIndex_; page <= maxVisibleListViewIndex_; ++page)
                _showPageColumns(page, 0, total - 1, total, _isAnimatingPage(page));
    }
    if (oneColumn) {
        std::int32_t first = 0;
        std::int32_t onScreen = 0;
        lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(&first, &onScreen, n, total);
        // Compared before the new column is stored, otherwise a change of column within the same
        // page would go unnoticed.
        const bool unchanged = h == currentPageIndex_ && first == firstDisplayedColumnOnCurrentList_;
        firstDisplayedColumnOnCurrentList_ = first;
        if (!unchanged) {
            if (h >= 0 && h < n)
                _showPageColumns(h, first, total - 1, total, _isAnimatingPage(h));
            if (h >= -1 && h + 1 < n) {
                // What page h does not fill belongs to the next page. With 4 columns, first = 1
                // and 5 on screen, page h shows columns 1 to 3 and last is 1 + 5 - 4 - 1 = 1, so
                // the next page shows 0 and 1. Resting on a page edge gives 0 + 4 - 4 - 1 = -1,
                // and the next page shows none.
                const std::int32_t last = first + onScreen - total - 1;
                if (last >= 0)
                    _showPageColumns(h + 1, 0, last, total, _isAnimatingPage(h + 1));
                else
                    _showPageColumns(h + 1, kFolderNoColumn, kFolderNoColumn, total, _isAnimatingPage(h + 1));
            }
        }
    }
    // The dots follow only when the finger lets go; the delegate hears of every change at once.
    _setCurrentPageIndexDeferringPageControlUpdate(h, scroll->isTracking() || scroll->isDragging());
}

// Finds the leftmost page and column on screen and how many columns are at least partly visible.
// Either out pointer may be null.
long HTFolderView::lowestVisibleIconListIndexAndColumnColumnsOnScreenTotalListsColumnsPerList(
    std::int32_t* column, std::int32_t* columnsOnScreen, long totalLists, std::int32_t columnsPerList)
{
    const auto& scroll = scrollView();
    const double w = scroll->frame().size.width;
    const double x = scroll->contentOffset().x + kFolderColumnOffsetEpsilon;
    std::int32_t count = columnsPerList + 1;
    std::int32_t found = 0;
    long list = 0;
    if (totalLists == 0 || x < 0 || w <= 0) {
        // Pulled to before the first page, the answer is the last column, as if a page stood
        // there. With 4 columns the caller's sum is then 3 + 5 - 4 - 1 = 3, so page 0 shows all
        // its columns.
        found = totalLists != 0 ? columnsPerList - 1 : 0;
    } else {
        const long r = long(x / w);
        if (r >= totalLists) {
            list = totalLists - 1;
            found = columnsPerList - 1;
        } else {
            list = r;
            const double within = std::fmod(x, w);
            auto listView = iconListViewAtIndex(r);
            found = listView ? std::clamp(listView->columnAtPoint({within, 0}), 0, std::max(columnsPerList - 1, 0)) : 0;
            // Within half a point of a page's start exactly one page of columns fits. Further on,
            // a column may be cut at both sides, so one more is counted: 5 for a page of 4.
            count = within < 0.5 ? columnsPerList : columnsPerList + 1;
        }
    }
    if (column)
        *column = found;
    if (columnsOnScreen)
        *columnsOnScreen = count;
    return list;
}
