#include "homescreen/HTRootFolderView.h"

#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWCommon.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "homescreen/root/HTMinusPageStepper.h"
#include "homescreen/root/HTSearchBlurEffectView.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kRootFolderShowingMinusPageSearchReason = "HTRootFolderShowingMinusPageSearchReason";

bool rootSearchIsRightToLeft() { return PWApplication::userInterfaceLayoutDirection() == 1; }

bool rootSearchStatusBarIsDoubleHeight()
{
    const auto app = PWApplication::sharedApplication();
    return app && PWStatusBarStyleIsDoubleHeight(app->statusBarStyle());
}

bool rootSearchScrollViewIsMoving(const PWScrollView& scroll)
{
    return scroll.isDragging() || scroll.isDecelerating() || scroll.isScrollAnimating();
}

// |distance / length| kept to 1, and 0 where the quotient is 0 or not a number.
double rootSearchFraction(double distance, double length)
{
    const double q = std::fabs(distance / length);
    if (std::isnan(q) || q == 0)
        return 0;
    return std::min(q, 1.0);
}

} // namespace

long HTRootFolderView::_minusPageCount() const { return minusPageCount_; }

double HTRootFolderView::_dockListLength() { return HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current()); }

double HTRootFolderView::_offsetForSearchPage()
{
    if (rootSearchIsRightToLeft())
        return HTFolderView::_scrollOffsetForPageAtIndex(0) + _pageWidth();
    if (dockEdge_ == 2)
        return _dockListLength();
    if (dockEdge_ == 8)
        return -_dockListLength();
    return 0;
}

double HTRootFolderView::_scrollOffsetForPageAtIndex(long index)
{
    if (index == -1 && _minusPageCount() > 0)
        return _offsetForSearchPage();
    return HTFolderView::_scrollOffsetForPageAtIndex(index);
}

std::shared_ptr<PWView> HTRootFolderView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    std::shared_ptr<PWView> hit = HTFolderView::hitTestWithEvent(point, event);
    const auto& scroll = scrollView();
    if (scrollToSearchProgress_ <= 0 || !searchPageView_ || (hit && (hit == scroll || hit->isDescendantOfView(scroll.get()))))
        return hit;
    std::shared_ptr<PWView> onSearchPage = searchPageView_->hitTestWithEvent(searchPageView_->convertPointFromView(point, this), event);
    return onSearchPage ? onSearchPage : hit;
}

void HTRootFolderView::_addIconListView(const std::shared_ptr<HTIconListView>& listView)
{
    HTFolderView::_addIconListView(listView);
    // Before its first page the view counts the search page as current; it starts on the first.
    if (placedOnFirstPage_ || _minusPageCount() == 0)
        return;
    placedOnFirstPage_ = true;
    if (currentPageIndex() >= 0 && currentPageIndex() != kNoPage)
        return;
    const auto& scroll = scrollView();
    scroll->setContentSize(_scrollViewContentSize());
    _setCurrentPageIndex(0);
    scroll->setContentOffset({_scrollOffsetForPageAtIndex(0), scroll->contentOffset().y});
}

void HTRootFolderView::_setUpSearchPage()
{
    if (_minusPageCount() == 0 || searchPageView_)
        return;
    searchPageView_ = std::make_shared<PWView>(FNRect{});
    scrollView()->addSubview(searchPageView_);
    minusPageAnimationStepper_ = std::make_shared<_HTMinusPageStepper>();
}

void HTRootFolderView::_layoutSubviewsForPulldownSearch()
{
    if (!searchPulldownView_ || !searchViewController_)
        return;
    const auto& view = searchViewController_->view();
    if (view->superview() != searchPulldownView_)
        searchPulldownView_->addSubview(view);
    searchPulldownView_->setHidden(false);
    // Search shows over the pages it was pulled down from.
    bringSubviewToFront(searchPulldownView_);
    searchViewController_->setPresentsFromEdge(1);
    searchPulldownView_->setFrame(bounds());
}

void HTRootFolderView::_layoutSubviewsForMinusPageSearch()
{
    if (!searchPageView_ || !searchViewController_)
        return;
    const auto& view = searchViewController_->view();
    if (needsSearchLayout_) {
        needsSearchLayout_ = false;
        view->setNeedsLayout();
        view->layoutIfNeeded();
        hasLaidForDoubleHeightStatusBar_ = rootSearchStatusBarIsDoubleHeight();
    }
    if (view->superview() != searchPageView_)
        searchPageView_->addSubview(view);
    if (searchPulldownView_)
        searchPulldownView_->setHidden(true);
    searchViewController_->setPresentsFromEdge(rootSearchIsRightToLeft() ? 2 : 8);
    FNRect frame = convertRectToView(bounds(), scrollView().get());
    frame.origin.x = _offsetForSearchPage();
    if (layingOutForReachability_)
        frame.origin.y += reachabilityYOffset_;
    searchPageView_->setFrame(frame);
}

void HTRootFolderView::layoutViewsForSearch()
{
    if (!searchViewController_)
        return;
    const double a = searchGestureProgress_;
    const double header = kLMUISearchHeaderHeight;
    const double h = std::min(a, 1.0) * header;
    const auto& view = searchViewController_->view();
    FNRect searchFrame = bounds();
    if (a > 0) {
        _layoutSubviewsForPulldownSearch();
        searchFrame.origin.y -= std::max(header - h, 0.0);
        if (a < 1)
            searchFrame.size.height += header;
    } else if (scrollToSearchProgress_ > 0) {
        _layoutSubviewsForMinusPageSearch();
    } else {
        if (searchPulldownView_ && view->superview() == searchPulldownView_)
            _layoutSubviewsForPulldownSearch();
        else
            _layoutSubviewsForMinusPageSearch();
        if (searchPulldownView_)
            searchPulldownView_->setHidden(true);
    }
    view->setFrame(searchFrame);
    FNRect scrollFrame = _scrollViewFrameForDockEdge(dockEdge_);
    scrollFrame.origin.y += h;
    if (scrollView()->frame() != scrollFrame) {
        scrollViewFrame_ = scrollFrame;
        scrollView()->setFrame(scrollFrame);
    }
    if (searchBlurEffectView_) {
        searchBlurEffectView_->setFrame(bounds());
        sendSubviewToBack(searchBlurEffectView_);
    }
    // A side dock shifts the search page; a finger's paging rests it there too.
    if (!rootSearchIsRightToLeft())
        scrollView()->_setFirstPageOffset({_offsetForSearchPage(), 0});
    _placePageControl();
}

void HTRootFolderView::_updateSearchPresentation(double progress, bool animated)
{
    if (searchViewPresentationManager_)
        searchViewPresentationManager_->updateStateWithProgressFromBreadcrumbAnimated(
            float(progress), isLumenTransitioningFromBreadcrumb_, animated);
}

void HTRootFolderView::searchGestureChangedPercentComplete(const std::shared_ptr<HTSearchGesture>& gesture, float percent)
{
    searchGestureProgress_ = percent;
    pageControl()->setAlpha(1 - 2 * double(percent));
    layoutViewsForSearch();
    _updateSearchPresentation(percent, gesture && gesture->isAnimatingResetOrReveal());
}

void HTRootFolderView::searchGestureCompletedShowing(const std::shared_ptr<HTSearchGesture>& gesture, bool shown)
{
    searchGestureProgress_ = shown ? 1 : 0;
    layoutViewsForSearch();
    _updateIconListFrames();
    _updateSearchPresentation(searchGestureProgress_, gesture && gesture->isAnimatingResetOrReveal());
}

void HTRootFolderView::searchGestureResetAnimated(const std::shared_ptr<HTSearchGesture>&, bool animated)
{
    if (scrollToSearchProgress_ > 0)
        setCurrentPageIndexAnimated(0, animated);
}

void HTRootFolderView::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView)
{
    offsetAtScrollBegin_ = this->scrollView()->contentOffset().x;
    indexAtScrollBegin_ = currentPageIndex();
    HTFolderView::scrollViewWillBeginDragging(scrollView);
}

void HTRootFolderView::updateIconListIndexAndVisibility(bool force)
{
    HTFolderView::updateIconListIndexAndVisibility(force);
    if (!searchPageView_)
        return;
    const auto& scroll = scrollView();
    const double x = scroll->contentOffset().x;
    const long page = rootSearchScrollViewIsMoving(*scroll) ? _pageIndexForOffset(x) : currentPageIndex();
    const bool sideDock = (dockEdge_ & 2) != 0 || (dockEdge_ & 8) != 0;
    if (page < 0) {
        const double w = _pageWidth();
        const double d = rootSearchIsRightToLeft() ? x - _scrollOffsetForFirstListView() : w - x;
        dockOffscreenProgress_ = sideDock ? rootSearchFraction(d, _dockListLength()) : 0;
        scrollToSearchProgress_ = rootSearchFraction(d, w);
        if (!didLayOutForScrollToSearch_ && scrollToSearchProgress_ > 0 &&
            !GWFloatEqualToFloat(scrollToSearchProgress_, 1) && !wasSearchViewDismissedByExternalCall_) {
            didLayOutForScrollToSearch_ = true;
            HTSearchGesture::sharedInstance()->setDisabledForReason(true, std::string(kRootFolderShowingMinusPageSearchReason));
            if (!searchBlurEffectView_) {
                searchBlurEffectView_ = HTSearchBlurEffectView::make();
                addSubview(searchBlurEffectView_);
            }
            _handleDoubleHeightStatusBarChange();
            layoutViewsForSearch();
        }
    } else {
        bool changed = false;
        if (scrollToSearchProgress_ > 0 && indexAtScrollBegin_.value_or(0) >= 0) {
            scrollToSearchProgress_ = 0;
            changed = true;
        }
        // Whatever ended a scroll short of the search page gives the pull-down back.
        if (!isScrolling())
            HTSearchGesture::sharedInstance()->setDisabledForReason(false, std::string(kRootFolderShowingMinusPageSearchReason));
        if (dockOffscreenProgress_ != 0 && !isScrolling())
            dockOffscreenProgress_ = 0;
        else if (!changed)
            return;
    }
    _animateViewsForScrollingToSearch();
    if (!wasSearchViewDismissedByExternalCall_)
        _updateSearchPresentation(scrollToSearchProgress_, scroll->isScrollAnimating());
}

void HTRootFolderView::_animateViewsForScrollingToSearch()
{
    if (!searchPageView_)
        return;
    const double s = scrollToSearchProgress_;
    minusPageAnimationStepper_->setPercentComplete(float(s));
    const double blur = minusPageAnimationStepper_->backgroundBlurAlpha();
    const double dots = minusPageAnimationStepper_->pageControlAlpha();
    const bool onSearchPage = GWFloatGreaterThanOrEqualToFloat(s, 1);
    dockView_->setHidden(onSearchPage);
    if (searchViewController_)
        searchViewController_->setNeedsStatusBarLayoutLayer(onSearchPage);
    const bool bottom = laysOutAsBottom(dockEdge_);
    if (dockListView_) {
        FNRect frame = dockListView_->frame();
        if (bottom)
            frame.origin.x = (rootSearchIsRightToLeft() ? -1 : 1) * s * _pageWidth();
        else if (dockEdge_ == 2 || dockEdge_ == 8)
            frame.origin.x = 0;
        dockListView_->setFrame(frame);
    }
    dockView_->setBackgroundAlpha(bottom ? 1 - blur : 1);
    pageControl()->setAlpha(dots);
    setDockOffscreenFraction(dockOffscreenProgress_);
    HTAppStatusBarManager::sharedInstance()->setStatusBarEdgeInsetsForLayoutLayer(
        _statusBarInsetsForDockEdgeDockOffscreenPercentage(dockEdge_, dockOffscreenProgress_),
        HTAppStatusBarLayoutLayerHomeScreen);
    _placePageControl();
    if (searchBlurEffectView_)
        searchBlurEffectView_->setAlpha(blur);
}

void HTRootFolderView::_currentPageIndexDidChange()
{
    HTFolderView::_currentPageIndexDidChange();
    if (!searchViewController_)
        return;
    const bool onSearchPage = currentPageIndex() < 0;
    scrollToSearchProgress_ = onSearchPage ? 1 : 0;
    if (searchGestureProgress_ > 0)
        HTSearchGesture::sharedInstance()->resetAnimated(scrollView()->isScrollAnimating());
    _animateViewsForScrollingToSearch();
    layoutViewsForSearch();
    HTSearchGesture::sharedInstance()->setDisabledForReason(onSearchPage, std::string(kRootFolderShowingMinusPageSearchReason));
    _updateSearchPresentation(scrollToSearchProgress_, true);
}

void HTRootFolderView::_cleanUpAfterScrolling()
{
    if (!searchViewController_ || rootSearchScrollViewIsMoving(*scrollView()))
        return;
    wasSearchViewDismissedByExternalCall_ = false;
    const long q = _pageIndexForOffset(scrollView()->contentOffset().x);
    const long c = currentPageIndex();
    const bool draggedAway = offsetAtScrollBegin_.has_value() && indexAtScrollBegin_.has_value() && q != *indexAtScrollBegin_;
    const bool laidOutWithoutDrag = !indexAtScrollBegin_.has_value() && didLayOutForScrollToSearch_;
    if (c >= 0 && (draggedAway || laidOutWithoutDrag)) {
        scrollToSearchProgress_ = 0;
        dockOffscreenProgress_ = 0;
        HTSearchGesture::sharedInstance()->setDisabledForReason(false, std::string(kRootFolderShowingMinusPageSearchReason));
    }
    if (c >= 0 && searchViewPresentationManager_)
        searchViewPresentationManager_->updateStateWithProgressFromBreadcrumbAnimated(0, false, false);
    offsetAtScrollBegin_.reset();
    indexAtScrollBegin_.reset();
    didLayOutForScrollToSearch_ = false;
}

void HTRootFolderView::_handleDoubleHeightStatusBarChange()
{
    if (rootSearchStatusBarIsDoubleHeight() != hasLaidForDoubleHeightStatusBar_)
        needsSearchLayout_ = true;
}

void HTRootFolderView::notifySearchViewControllerWillPresentFromBreadcrumb(bool presented, bool fromBreadcrumb)
{
    if (searchViewPresentationManager_)
        searchViewPresentationManager_->updateStateWithProgressFromBreadcrumbAnimated(presented ? 1 : 0, fromBreadcrumb, false);
    didLayOutForScrollToSearch_ = false;
    wasSearchViewDismissedByExternalCall_ = !presented && !doesPageContainIconListView(currentPageIndex());
    needsSearchLayout_ = true;
}

void HTRootFolderView::notifySearchViewControllerWillBeginDismissingAnimated(bool animated)
{
    if (searchViewPresentationManager_)
        searchViewPresentationManager_->updateToStateAnimated(HTSearchViewPresentationManager::Dismissing, animated);
}
