/*
 * Lays out the side switcher's pages as a vertical scrolling list and carries one page between
 * filling the view and its place in that list. Most of the geometry is a function of a progress, 0
 * for the filling page and 1 for the settled list, so layout, scrolling and transitions share
 * their formulas. A transition runs from startTransitionWithDisplayItemPresenting through
 * setTransitionProgress and prepareToEndTransitionAnimated to endTransitionWithSuccess, taking the
 * state from idle through running and finishing back to idle. Page views come from the delegate
 * and are kept by item key. The animation controller at the end drives such a dismissal through
 * HTSideSwitcherViewController.
 */
#include "layout/HTSideSwitcherScrollingItemViewController.h"

#include "applications/HTDisplayItem.h"
#include "groundwork/GWAnimationSettings.h"
#include "gestures/HTChevronView.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElementAdornmentView.h"
#include "layout/HTDismissSideSwitcherAnimationController.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTSideSwitcherViewController.h"
#include "switcher/HTAppSwitcherScrollView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWStatusBar.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPageCornerRadius = 14;
constexpr double kPageContentAlpha = 0.3;
// Pages are created this far before they scroll into the visible region and purged this far after
// they leave it.
constexpr double kVisibilityMargin = 20;

// Turns a centre into an origin: centre (100, 200) with size 60 by 80 gives an origin of (70,
// 160).
FNRect rectCentredOn(FNPoint centre, FNSize size)
{
    return FNRect::make(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

FNRect unionOf(const FNRect& a, const FNRect& b)
{
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return FNRect::make(x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y);
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect.
bool intersects(const FNRect& a, const FNRect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

} // namespace

// Refuses two changes, idle to finishing and running to idle, so a transition has to pass through
// running and then finishing. Other changes, including to the same state, pass.
void HTSideSwitcherCheckTransitionStateChange(unsigned from, unsigned to)
{
    FN_ASSERT(!(from == HTSideSwitcherTransitionStateIdle && to == HTSideSwitcherTransitionStateFinishing),
              "Illegal transition state change (idle -> finishing). Must enter `running` state first");
    FN_ASSERT(!(from == HTSideSwitcherTransitionStateRunning && to == HTSideSwitcherTransitionStateIdle),
              "Illegal transition state change (running -> idle). Must enter `finishing` state first");
}

HTSideSwitcherScrollingItemViewController::~HTSideSwitcherScrollingItemViewController()
{
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
}

// Set-up.

void HTSideSwitcherScrollingItemViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    scrollView_ = std::make_shared<HTAppSwitcherScrollView>(view()->bounds());
    scrollView_->setVerticalDecelerationFactor(0.996);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAlwaysBounceVertical(true);
    scrollView_->setAlwaysBounceHorizontal(false);
    scrollView_->setBackgroundColor(PWColor::clearColor());
    // shared_from_this needs an owner, so the controller must already be held by a shared pointer
    // when its view loads.
    scrollView_->setDelegate(std::static_pointer_cast<HTSideSwitcherScrollingItemViewController>(shared_from_this()));
    view()->addSubview(scrollView_);
    grabberView_ = HTLayoutElementAdornmentView::makeSideSwitcherGrabberView();
    grabberView_->setColor(
        HTSideSwitcherViewController::grabberColorForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
    grabberView_->setDrawsAsBackdropOverlayWithBlendMode(
        HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
    // The grabber is an indicator without touch handling of its own. It stays hidden until
    // _layoutGrabber finds a transition under way.
    grabberView_->setUserInteractionEnabled(false);
    grabberView_->setHidden(true);
    scrollView_->addSubview(grabberView_);
}

void HTSideSwitcherScrollingItemViewController::_layoutGrabber()
{
    if (!grabberView_)
        return;
    // Outside a transition, and for style 2 at any time, the grabber is hidden and its blend mode
    // goes back to 0.
    if (!HTSideSwitcherIsTransitioning(transitionState_) || sideSwitcherGrabberStyle_ == 2) {
        grabberView_->setHidden(true);
        grabberView_->setDrawsAsBackdropOverlayWithBlendMode(0);
        return;
    }
    const float p = transitionProgress_;
    grabberView_->setHidden(p > 0.25f);
    // Fades out over the first quarter of the way: progress 0.1 gives 0.6 and 0.25 gives 0, the
    // point after which the view is hidden. The clamp matters because progress can pass 1, where
    // the formula turns negative.
    grabberView_->setAlpha(std::clamp(1.0 - 4.0 * p, 0.0, 1.0));
    grabberView_->setColor(
        HTSideSwitcherViewController::grabberColorForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
    grabberView_->setDrawsAsBackdropOverlayWithBlendMode(
        HTSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(sideSwitcherGrabberStyle_, sideSwitcherGrabberPressed_));
    // Falls back to the first item when the transitioning item is not in the list, so the grabber
    // still gets a frame.
    const std::size_t j = indexOfItem(transitioningDisplayItem_).value_or(0);
    const FNSize size = grabberView_->bounds().size;
    // Centred in the status-bar strip over the page filling the element, then just above its final frame.
    const double strip = PWStatusBar::heightForStyleOrientation(0, 1);
    FNRect start = FNRect::make(std::round((viewSize().width - size.width) / 2), std::round((strip - size.height) / 2), size.width,
                                size.height);
    // The grabber is a subview of the scroll view, so its place in the strip has to be shifted by
    // the page's position within the content.
    start.origin.y += _frameForItemProgressPresented(j, 0).origin.y;
    // The end keeps the start's x, so the grabber moves straight up or down. Its final y puts its
    // bottom edge on the top edge of the settled page.
    FNRect end = start;
    end.origin.y = _frameForItemProgressPresented(j, 1).origin.y - start.size.height;
    const FNRect frame = FNRect::make(HTFloatRoundForMainScreenScale(start.origin.x + (end.origin.x - start.origin.x) * p),
                                      HTFloatRoundForMainScreenScale(start.origin.y + (end.origin.y - start.origin.y) * p),
                                      size.width, size.height);
    grabberView_->setFrame(frame);
}

void HTSideSwitcherScrollingItemViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // Written directly because setTransitionProgress asserts that a transition is under way, which
    // need not be so here. The flag below makes the next layout with a real height place the list
    // at its resting offset.
    transitionProgress_ = 1;
    shouldResetContentOffset_ = true;
}

void HTSideSwitcherScrollingItemViewController::viewDidAppear(bool animated)
{
    PWViewController::viewDidAppear(animated);
    _startUpdatingScrollViewForPresentationOrDismissal();
}

void HTSideSwitcherScrollingItemViewController::setDisplayItems(const std::vector<std::shared_ptr<HTDisplayItem>>& items)
{
    // The form with four iterators also compares the lengths. When the lists are equal the old
    // item objects stay in place, though a layout is still requested.
    const bool same = std::equal(items.begin(), items.end(), displayItems_.begin(), displayItems_.end(),
                                 [](const auto& a, const auto& b) { return a->isEqual(b.get()); });
    if (!same)
        displayItems_ = items;
    if (isViewLoaded())
        view()->setNeedsLayout();
    // With an empty list the update creates nothing and purges the pages that remain, at once
    // instead of at the next layout.
    if (items.empty())
        _updateVisiblePageViews();
}

bool HTSideSwitcherScrollingItemViewController::isScrollEnabled() const
{
    return !scrollView_ || scrollView_->isScrollEnabled();
}

void HTSideSwitcherScrollingItemViewController::setScrollEnabled(bool enabled)
{
    // Asking for the view loads it if needed, and viewDidLoad creates the scroll view that the
    // next line uses without a check.
    view();
    scrollView_->setScrollEnabled(enabled);
}

// A linear search by isEqual that returns the first match, so with duplicates the lowest index
// wins. A null item gives no index.
std::optional<std::size_t> HTSideSwitcherScrollingItemViewController::indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    if (!item)
        return std::nullopt;
    for (std::size_t i = 0; i < displayItems_.size(); ++i)
        if (displayItems_[i]->isEqual(item.get()))
            return i;
    return std::nullopt;
}

std::shared_ptr<HTSideSwitcherPageView>
HTSideSwitcherScrollingItemViewController::visiblePageViewForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    auto found = item ? visiblePageViews_.find(item->uniqueStringRepresentation()) : visiblePageViews_.end();
    return found == visiblePageViews_.end() ? nullptr : found->second;
}

double HTSideSwitcherScrollingItemViewController::contentOffsetSpeedInScrollingDirection() const
{
    return scrollView_ ? std::fabs(scrollView_->contentOffsetVelocity().y) : 0;
}

// Geometry.

FNSize HTSideSwitcherScrollingItemViewController::viewSize() const
{
    // Reads the view without causing it to load; before that the size is zero.
    return viewIfLoaded() ? viewIfLoaded()->bounds().size : FNSize{};
}

float HTSideSwitcherScrollingItemViewController::_distanceBetweenItems() const
{
    // The delegate is held weakly and may be gone, in which case the gap is 0. The const_cast is
    // there because the delegate's methods take a non-const controller.
    auto delegate = delegate_.lock();
    return delegate ? delegate->sideSwitcherScrollerDistanceBetweenItems(const_cast<HTSideSwitcherScrollingItemViewController&>(*this))
                    : 0;
}

FNSize HTSideSwitcherScrollingItemViewController::_itemSizeForProgress(float progress) const
{
    auto delegate = delegate_.lock();
    const FNSize final =
        delegate ? delegate->sideSwitcherScrollerItemSize(const_cast<HTSideSwitcherScrollingItemViewController&>(*this)) : FNSize{};
    // Over-pulled pages keep shrinking.
    if (progress > 1)
        return {final.width / progress, final.height / progress};
    const FNSize whole = viewSize();
    return {whole.width + (final.width - whole.width) * progress, whole.height + (final.height - whole.height) * progress};
}

FNSize HTSideSwitcherScrollingItemViewController::_itemSize() const
{
    return _itemSizeForProgress(HTSideSwitcherIsTransitioning(transitionState_) ? transitionProgress_ : 1);
}

std::size_t HTSideSwitcherScrollingItemViewController::_itemsPerScreen() const
{
    const double height = scrollView_ ? scrollView_->bounds().size.height : viewSize().height;
    // Counts whole pages at their final size, so the answer does not change during a transition. A
    // 600 tall view with 400 tall pages and a gap of 20 gives 600 / 420, rounded down to 1.
    return static_cast<std::size_t>(std::max(0.0, std::floor(height / (_itemSizeForProgress(1).height + _distanceBetweenItems()))));
}

FNPoint HTSideSwitcherScrollingItemViewController::_centerOfIndexForProgress(std::size_t index, float progress) const
{
    const double c = _distanceBetweenItems();
    const double h = _itemSizeForProgress(progress).height;
    const double n = static_cast<double>(displayItems_.size());
    const double width = scrollView_ ? scrollView_->bounds().size.width : viewSize().width;
    auto delegate = delegate_.lock();
    double x = width / 2;
    // A pinned switcher moves its pages left by 5 once settled. The shift is scaled by the
    // progress, so a page that fills the view is not off centre.
    if (delegate && delegate->sideSwitcherScrollerIsPinned(const_cast<HTSideSwitcherScrollingItemViewController&>(*this)))
        x -= 5 * progress;
    // The last item is at the top and item 0 at the bottom. With gap 20, height 400 and three
    // items, progress 1 puts items 2, 1 and 0 at 220, 640 and 1060. The last term moves the pages
    // down one gap at progress 0, which makes item 0 end exactly at the content's bottom and fill
    // the view when scrolled there.
    const double y = c + h / 2 + (n - 1 - static_cast<double>(index)) * (c + h) + (1 - progress) * c;
    return {HTFloatRoundForMainScreenScale(x), HTFloatRoundForMainScreenScale(y)};
}

FNPoint HTSideSwitcherScrollingItemViewController::_centerOfIndex(std::size_t index) const
{
    return _centerOfIndexForProgress(index, HTSideSwitcherIsTransitioning(transitionState_) ? transitionProgress_ : 1);
}

FNRect HTSideSwitcherScrollingItemViewController::_frameForItem(std::size_t index) const
{
    return rectCentredOn(_centerOfIndex(index), _itemSize());
}

// Takes the progress from the caller and ignores the transition state, unlike _frameForItem, so
// both ends of a transition can be computed at any time.
FNRect HTSideSwitcherScrollingItemViewController::_frameForItemProgressPresented(std::size_t index, float progress) const
{
    return rectCentredOn(_centerOfIndexForProgress(index, progress), _itemSizeForProgress(progress));
}

FNSize HTSideSwitcherScrollingItemViewController::_scrollViewContentSizeForProgress(float progress) const
{
    const FNSize whole = viewSize();
    if (displayItems_.empty())
        return whole;
    const FNRect all = unionOf(_frameForItemProgressPresented(0, progress), _frameForItemProgressPresented(displayItems_.size() - 1, progress));
    // The first and last frames span all the pages, and one gap is added at each end. In the
    // example of three 400 tall pages they reach from 20 to 1260, so the content is 1280 tall. It
    // is never smaller than the view.
    return {std::max(all.size.width, whole.width), std::max(all.size.height + 2 * _distanceBetweenItems(), whole.height)};
}

FNPoint HTSideSwitcherScrollingItemViewController::_scrollViewContentOffsetForProgress(float progress) const
{
    // A dismissal moves from the offset recorded at its start to the origin of the full-size page,
    // so that the page fills the view at progress 0. From 340 to 660, progress 0.25 gives 580. The
    // idle test is needed because transitionPresenting_ keeps its last value after a transition
    // ends.
    if (transitionState_ != HTSideSwitcherTransitionStateIdle && !transitionPresenting_) {
        const FNRect whole = _frameForItemProgressPresented(indexOfItem(transitioningDisplayItem_).value_or(0), 0);
        const FNPoint& begin = beginningOfDismissalContentOffset_;
        return {begin.x + (whole.origin.x - begin.x) * (1 - progress), begin.y + (whole.origin.y - begin.y) * (1 - progress)};
    }
    const double boundsHeight = scrollView_ ? scrollView_->bounds().size.height : viewSize().height;
    // Otherwise the list rests at its bottom end, where item 0 is: content of 1280 in a 600 tall
    // view gives 680. Above progress 1 the offset drops further, by 60 more at 1.1.
    double y = _scrollViewContentSizeForProgress(progress).height - boundsHeight;
    if (progress > 1)
        y -= (progress - 1) * boundsHeight;
    return {0, y};
}

FNRect HTSideSwitcherScrollingItemViewController::visibleRegionForProgress(float progress) const
{
    const bool transitioning = HTSideSwitcherIsTransitioning(transitionState_);
    // During a transition the region is computed for the requested progress; when idle it follows
    // the scroll view's live values.
    const FNPoint offset = transitioning || !scrollView_ ? _scrollViewContentOffsetForProgress(progress) : scrollView_->contentOffset();
    const FNSize size = transitioning || !scrollView_ ? _scrollViewContentSizeForProgress(progress) : scrollView_->contentSize();
    // The rectangle starts at the offset and has the content's size, so pages fall outside it by
    // lying above its top edge.
    return FNRect{offset, size};
}

bool HTSideSwitcherScrollingItemViewController::isIndexVisibleInRegion(std::size_t index, double margin, float progress,
                                                                       const FNRect& region) const
{
    FNRect frame = _frameForItemProgressPresented(index, progress);
    // Growing the frame by the margin on every side is what lets a page count as visible while it
    // is still just outside the region.
    frame = FNRect::make(frame.origin.x - margin, frame.origin.y - margin, frame.size.width + 2 * margin, frame.size.height + 2 * margin);
    return intersects(frame, region);
}

bool HTSideSwitcherScrollingItemViewController::_isItemVisibleWithSidePaddingProgress(const std::shared_ptr<HTDisplayItem>& item,
                                                                                      double margin, float progress) const
{
    const auto index = indexOfItem(item);
    // An item that is not in the list is not visible, whatever the region.
    return index && isIndexVisibleInRegion(*index, margin, progress, visibleRegionForProgress(progress));
}

float HTSideSwitcherScrollingItemViewController::heightFromTopForFinalItemSize()
{
    // The space above a settled page that rests one gap over the view's bottom: 600 - 20 - 400
    // gives 180.
    return static_cast<float>(viewSize().height - _distanceBetweenItems() - _itemSizeForProgress(1).height);
}

FNPoint HTSideSwitcherScrollingItemViewController::_contentOffsetOnRotationToSizeOldViewHeightOldOffset(FNSize size, double oldViewHeight,
                                                                                                       FNPoint oldOffset,
                                                                                                       double contentHeight)
{
    double y = 0;
    // A list at its bottom end stays there, and one at the top stays at 0. In between, the content
    // at the middle of the view is kept there: offset 300 in a 1000 tall view becomes 300 + 500 -
    // 350 = 450 when the height turns to 700.
    if (oldOffset.y >= contentHeight - oldViewHeight)
        y = contentHeight - size.height;
    else if (oldOffset.y > 0)
        y = oldOffset.y + oldViewHeight / 2 - size.height / 2;
    // The upper limit is applied first and 0 last, so content shorter than the new view gives 0
    // and not a negative offset.
    y = std::max(0.0, std::min(y, contentHeight - size.height));
    return {oldOffset.x, y};
}

// Layout.

void HTSideSwitcherScrollingItemViewController::_updateScrollViewFrameAndContentSize()
{
    if (!scrollView_)
        return;
    scrollView_->setFrame(view()->bounds());
    scrollView_->setContentSize(_scrollViewContentSizeForProgress(transitionProgress_));
    // A list not yet given its size would rest nowhere: the reset waits for the size.
    if (shouldResetContentOffset_ && view()->bounds().size.height > 0) {
        // A one-time reset: once the flag is cleared, later layouts leave the user's scroll
        // position alone.
        scrollView_->setContentOffset(_scrollViewContentOffsetForProgress(transitionProgress_));
        shouldResetContentOffset_ = false;
    }
}

// Sets the offset on every call, unlike the one-time reset in the method above, because in a
// transition the progress decides where the list is.
void HTSideSwitcherScrollingItemViewController::_updateScrollViewLayoutForPresentationOrDismissal()
{
    _updateScrollViewFrameAndContentSize();
    if (scrollView_)
        scrollView_->setContentOffset(_scrollViewContentOffsetForProgress(transitionProgress_));
}

void HTSideSwitcherScrollingItemViewController::_startUpdatingScrollViewForPresentationOrDismissal()
{
    _updateScrollViewFrameAndContentSize();
    // The offset must be recorded before the call below, which overwrites it and uses this
    // recorded value as the starting point of a dismissal.
    if (transitionState_ == HTSideSwitcherTransitionStateRunning && !transitionPresenting_ && scrollView_)
        beginningOfDismissalContentOffset_ = scrollView_->contentOffset();
    _updateScrollViewLayoutForPresentationOrDismissal();
}

void HTSideSwitcherScrollingItemViewController::purgePage(const std::string& key)
{
    auto found = visiblePageViews_.find(key);
    if (found == visiblePageViews_.end())
        return;
    // This copy keeps the page alive after it leaves the map. It is erased first, so a lookup made
    // during the callbacks below no longer finds it, and the delegate gets the page last, already
    // out of the view hierarchy.
    auto page = found->second;
    visiblePageViews_.erase(found);
    page->respondToBecomingInvisibleIfNecessary();
    page->removeFromSuperview();
    if (auto delegate = delegate_.lock())
        delegate->sideSwitcherScrollerPurgeView(*this, page);
}

void HTSideSwitcherScrollingItemViewController::_updateVisiblePageViews()
{
    PWView::performWithoutAnimation([this] {
        auto delegate = delegate_.lock();
        // Visibility is judged as for the settled list even while a page still fills the view, so
        // the neighbouring pages exist before they are seen. The frames themselves still use the
        // current progress.
        const float progress = std::max(transitionProgress_, 1.0f);
        // The region is the same for every item of this pass: asked once, not once an item.
        const FNRect region = visibleRegionForProgress(progress);
        for (std::size_t i = 0; i < displayItems_.size(); ++i) {
            const auto& item = displayItems_[i];
            const std::string key = item->uniqueStringRepresentation();
            const bool keep = delegate && delegate->sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(*this, item);
            const bool visible = isIndexVisibleInRegion(i, kVisibilityMargin, progress, region);
            // A page is created when it is visible or the delegate wants it kept, and purged when
            // neither holds. In the remaining cases it is left as it is.
            auto page = visiblePageViewForDisplayItem(item);
            if ((keep || visible) && !page && delegate && scrollView_) {
                page = delegate->sideSwitcherScrollerViewForDisplayItem(*this, item);
                // The delegate may decline to supply a page. The item is then skipped and asked
                // for again at the next update.
                if (!page)
                    continue;
                _applyStyleToPageView(page);
                page->setFrame(_frameForItem(i));
                scrollView_->addSubview(page);
                visiblePageViews_[key] = page;
                page->prepareToBecomeVisibleIfNecessary();
                page->layoutIfNeeded();
            } else if (!keep && !visible && page) {
                purgePage(key);
            }
        }
        // Pages added above land on top of the earlier ones, so the page in transition has to be
        // raised again after the loop.
        if (auto page = visiblePageViewForDisplayItem(transitioningDisplayItem_); page && scrollView_)
            scrollView_->bringSubviewToFront(page);
        // Keys are collected first because purgePage erases from the map, which would invalidate
        // the iterator of a loop still running over it.
        std::vector<std::string> gone;
        for (const auto& [key, page] : visiblePageViews_)
            if (!indexOfItem(page->displayItem()))
                gone.push_back(key);
        for (const auto& key : gone)
            purgePage(key);
    });
}

// A page at rest gets the constants; the page in transition gets values that meet them at the end.
// Its radius is 14 * 5 * progress up to 0.2, so 0.1 gives 7 and 0.2 reaches 14.
void HTSideSwitcherScrollingItemViewController::_applyStyleToPageView(const std::shared_ptr<HTSideSwitcherPageView>& page)
{
    double radius = kPageCornerRadius;
    double contentAlpha = kPageContentAlpha;
    double overlayAlpha = 1;
    if (HTSideSwitcherIsTransitioning(transitionState_) && transitioningDisplayItem_ &&
        page->displayItem()->isEqual(transitioningDisplayItem_.get())) {
        // Square while it still fills the element, its live content showing without the icon.
        if (transitionProgress_ < 0.2f)
            radius = kPageCornerRadius * 5 * transitionProgress_;
        const double k = displayItemContentTransitionProgress_;
        overlayAlpha = k;
        // With k at 0 the content is opaque, and at 1 it is at 0.3, the value of
        // kPageContentAlpha. A change to that constant needs the matching change to 0.7 here, or
        // the page would jump when the transition ends.
        contentAlpha = 1 - 0.7 * k;
    }
    page->setCornerRadius(radius);
    page->setContentAlpha(contentAlpha);
    page->setOverlayAlpha(overlayAlpha);
}

void HTSideSwitcherScrollingItemViewController::_applyPageViewStyleToVisiblePageViews()
{
    for (const auto& [key, page] : visiblePageViews_)
        if (indexOfItem(page->displayItem()))
            _applyStyleToPageView(page);
}

void HTSideSwitcherScrollingItemViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    // The order matters: the visible region depends on the scroll view's size and offset, and
    // pages must exist before they are given frames and styles.
    _updateScrollViewFrameAndContentSize();
    _updateVisiblePageViews();
    for (const auto& [key, page] : visiblePageViews_)
        if (auto index = indexOfItem(page->displayItem()))
            page->setFrame(_frameForItem(*index));
    _applyPageViewStyleToVisiblePageViews();
    _layoutGrabber();
    // Comes last because _updateVisiblePageViews may have put a new page or the transitioning page
    // above the grabber.
    if (grabberView_ && scrollView_)
        scrollView_->bringSubviewToFront(grabberView_);
}

void HTSideSwitcherScrollingItemViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    if (!scrollView_)
        return;
    // Relies on viewSize() still being the old size at this point, since the new one comes in as
    // the parameter.
    const FNPoint offset = _contentOffsetOnRotationToSizeOldViewHeightOldOffset(size, viewSize().height, scrollView_->contentOffset(),
                                                                                scrollView_->contentSize().height);
    // The weak pointer keeps the stored closure from prolonging the scroll view's life.
    std::weak_ptr<HTAppSwitcherScrollView> weak = scrollView_;
    auto move = [weak, offset](const std::shared_ptr<PWViewControllerTransitionCoordinator>&) {
        if (auto scrollView = weak.lock())
            scrollView->setContentOffsetAnimated(offset, true);
    };
    // Without a coordinator, or when it does not accept the animation, the offset is moved right
    // away.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(move, nullptr))
        move(coordinator);
}

// Scrolling.

void HTSideSwitcherScrollingItemViewController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (scrollView != scrollView_)
        return;
    // The pages needed depend on the offset, so each scroll step creates those coming in and
    // purges those going out.
    _layoutGrabber();
    _updateVisiblePageViews();
}

void HTSideSwitcherScrollingItemViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<PWScrollView>& scrollView, FNPoint, FNPoint* targetContentOffset)
{
    // The test for an empty list also protects n - 1 further down, which would wrap around for an
    // unsigned zero.
    if (scrollView != scrollView_ || !targetContentOffset || displayItems_.empty())
        return;
    const double c = _distanceBetweenItems();
    const double target = targetContentOffset->y;
    const double height = scrollView_->bounds().size.height;
    const double half = height / 2;
    const std::size_t n = displayItems_.size();
    // Resting at either end, or everything on one screen: no snapping.
    if (target < _centerOfIndex(n - 1).y - c || target > _centerOfIndex(0).y - height + c || _itemsPerScreen() >= n)
        return;
    // Looks for the page whose centre is closest to the middle of the view at the predicted stop.
    // With centres at 220, 640 and 1060 and a 600 tall view, a target of 300 has its middle at
    // 600, so item 1 wins and the target becomes 340.
    std::size_t nearest = 0;
    double best = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        const double distance = std::fabs(_centerOfIndex(i).y - (target + half));
        // The strict comparison keeps the lower index when two pages are equally close.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    targetContentOffset->y = _centerOfIndex(nearest).y - half;
}

// Transition.

void HTSideSwitcherScrollingItemViewController::setTransitionState(unsigned state)
{
    // Checked against the old state, so this has to come before the assignment.
    HTSideSwitcherCheckTransitionStateChange(transitionState_, state);
    transitionState_ = state;
}

void HTSideSwitcherScrollingItemViewController::startTransitionWithDisplayItemPresenting(const std::shared_ptr<HTDisplayItem>& item,
                                                                                        bool presenting)
{
    FN_PARAMETER_ASSERT_TEXT(item != nullptr, "displayItem");
    FN_PARAMETER_ASSERT_TEXT(!HTSideSwitcherIsTransitioning(transitionState_), "!HTSideSwitcherIsTransitioning([self transitionState])");
    // The state, direction and item must be set before the scroll view is updated, since recording
    // a dismissal's starting offset depends on the first two and the offset formula on all three.
    // The state must also be running before setTransitionProgress is called.
    setTransitionState(HTSideSwitcherTransitionStateRunning);
    transitionPresenting_ = presenting;
    transitioningDisplayItem_ = item;
    sideSwitcherGrabberPressed_ = true;
    _startUpdatingScrollViewForPresentationOrDismissal();
    // Presenting runs from 0 to 1 and dismissing from 1 to 0.
    const float start = presenting ? 0 : 1;
    interactiveTransitionProgress_ = start;
    displayItemContentTransitionProgress_ = start;
    setTransitionProgress(start);
}

void HTSideSwitcherScrollingItemViewController::setTransitionProgress(float progress)
{
    FN_PARAMETER_ASSERT_TEXT(HTSideSwitcherIsTransitioning(transitionState_), "HTSideSwitcherIsTransitioning([self transitionState])");
    transitionProgress_ = progress;
    if (transitionState_ == HTSideSwitcherTransitionStateRunning) {
        // Follows the progress while running and then stays at the value of the release, which the
        // finishing branch uses as its starting point.
        interactiveTransitionProgress_ = progress;
    } else if (!isAnimatingDisplayItemContentTransition_) {
        // Finishing: the page turns into a list page over what is left of the way from the release.
        const float b = interactiveTransitionProgress_;
        // Rescales the remaining way to a full range. Presenting, released at 0.4 and now at 0.7,
        // gives 0.3 / 0.6 = 0.5. Dismissing, released at 0.8 and now at 0.2, gives 1 - 0.6 / 0.8 =
        // 0.25.
        float k = transitionPresenting_ ? (progress - b) / (1 - b) : 1 - (b - progress) / b;
        // A release exactly at the end leaves nothing to divide by, so the result is infinite or
        // not a number and the end value is taken instead. The clamp below handles progress that
        // overshoots.
        if (!std::isfinite(k))
            k = transitionPresenting_ ? 1 : 0;
        displayItemContentTransitionProgress_ = std::clamp(k, 0.0f, 1.0f);
    }
    _updateScrollViewLayoutForPresentationOrDismissal();
    // Laying out immediately brings the frames, styles and grabber in line with the new progress
    // before the method returns.
    if (isViewLoaded()) {
        view()->setNeedsLayout();
        view()->layoutIfNeeded();
    }
}

void HTSideSwitcherScrollingItemViewController::prepareToEndTransitionAnimated(bool animated)
{
    // Makes a second call harmless, so endTransitionWithSuccess can call this whether or not the
    // caller already has.
    if (transitionState_ != HTSideSwitcherTransitionStateRunning)
        return;
    setTransitionState(HTSideSwitcherTransitionStateFinishing);
    sideSwitcherGrabberPressed_ = false;
    const float end = transitionPresenting_ ? 1 : 0;
    // With more than 0.2 still to go, the content change is spread over the remaining progress by
    // setTransitionProgress. Nearer the end, such as a presentation released at 0.9, it gets a
    // timed animation of its own.
    if (!animated || std::fabs(interactiveTransitionProgress_ - end) > 0.2f)
        return;
    // Stops setTransitionProgress from overwriting the content progress that the animation sets.
    // It stays on until endTransitionWithSuccess.
    isAnimatingDisplayItemContentTransition_ = true;
    std::weak_ptr<HTSideSwitcherScrollingItemViewController> weak =
        std::static_pointer_cast<HTSideSwitcherScrollingItemViewController>(shared_from_this());
    GWUIAnimationFactory::animateWithFactoryActions(GWUIAnimationFactory::factoryWithDuration(0.25), [weak, end] {
        auto list = weak.lock();
        if (!list)
            return;
        list->displayItemContentTransitionProgress_ = end;
        if (auto page = list->visiblePageViewForDisplayItem(list->transitioningDisplayItem_))
            list->_applyStyleToPageView(page);
    });
}

void HTSideSwitcherScrollingItemViewController::endTransitionWithSuccess(bool success)
{
    FN_PARAMETER_ASSERT_TEXT(HTSideSwitcherIsTransitioning(transitionState_), "HTSideSwitcherIsTransitioning([self transitionState])");
    // Brings a transition that is still running to finishing, since going straight from running to
    // idle is refused.
    prepareToEndTransitionAnimated(false);
    // A successful presentation and a failed dismissal both end at 1, the settled list; the other
    // two cases end at 0, the filling page. This must happen before the state turns idle, because
    // setTransitionProgress asserts a transition.
    setTransitionProgress(success == transitionPresenting_ ? 1 : 0);
    _updateScrollViewLayoutForPresentationOrDismissal();
    setTransitionState(HTSideSwitcherTransitionStateIdle);
    isAnimatingDisplayItemContentTransition_ = false;
    transitioningDisplayItem_ = nullptr;
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// Edits of the list belong to the side switcher; these only follow it.

void HTSideSwitcherScrollingItemViewController::removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>&,
                                                                                                double, bool,
                                                                                                const std::function<void()>&)
{
    // Requests a layout and nothing more: the list itself changes through setDisplayItems, and the
    // completion is not called from here.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void HTSideSwitcherScrollingItemViewController::insertItemAtIndexDurationUpdateScrollPositionCompletion(
    const std::shared_ptr<HTDisplayItem>&, std::size_t, double, bool, const std::function<void()>&)
{
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void HTSideSwitcherScrollingItemViewController::replaceItemAtIndexWithNewItemDuration(std::size_t index,
                                                                                     const std::shared_ptr<HTDisplayItem>&, double)
{
    // Drops the old item's page so that a later update asks the delegate for a fresh one. An index
    // past the end purges nothing.
    if (index < displayItems_.size())
        purgePage(displayItems_[index]->uniqueStringRepresentation());
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// Folding the side switcher back without a finger.

HTDismissSideSwitcherAnimationController::HTDismissSideSwitcherAnimationController(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTUIMainScreenAnimationController(std::move(request))
{
}

HTDismissSideSwitcherAnimationController::~HTDismissSideSwitcherAnimationController()
{
    // Stops an animation still running when the controller goes away; the pointer is already null
    // after a normal completion.
    if (animation_)
        animation_->stop();
}

void HTDismissSideSwitcherAnimationController::_startAnimation()
{
    // The closures are handed to an animation that this object owns, so a strong pointer in them
    // would form a cycle.
    std::weak_ptr<HTDismissSideSwitcherAnimationController> weak =
        std::static_pointer_cast<HTDismissSideSwitcherAnimationController>(shared_from_this());
    // The commit is reported once, whichever way the animation goes on.
    auto commit = [weak] {
        auto self = weak.lock();
        if (!self || self->committed_)
            return;
        self->committed_ = true;
        self->_noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDuration(0.5));
    };
    auto request = transitionRequest();
    const auto& context = request ? request->applicationContext() : nullptr;
    auto previousSide = context ? context->previousEntityForLayoutRole(HTLayoutRoleSide) : nullptr;
    auto previousExternal = context ? context->previousEntityForLayoutRole(HTLayoutRoleExternallyManagedSide) : nullptr;
    auto layout = _mainDisplayLayoutController();
    // Comparing with an optional makes a missing identifier count as different.
    const bool fromSwitcher = previousSide && previousSide->identifier() == std::optional<std::string>(HTSideSwitcherLayoutIdentifier);
    // With nothing to fold, the transition still reports an uncommitted start and then its finish,
    // so whoever waits for either is not left hanging.
    if (!fromSwitcher || !layout || !previousExternal || !previousExternal->identifier()) {
        _noteAnimationDidCommitWithSettings(false, nullptr);
        _noteAnimationDidFinish();
        return;
    }
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeApp, *previousExternal->identifier());
    if (HTSideSwitcherIsTransitioning(switcher->transitionState())) {
        // Another transition of the switcher still runs: nothing to fold here.
        _noteAnimationDidCommitWithSettings(false, nullptr);
        _noteAnimationDidFinish();
        return;
    }
    // Starts a dismissal, so the progress begins at 1 and the animation has to bring it down to 0.
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, false, HTAppViewDisplayModeStaticContent);
    auto view = switcher->containerView();
    animation_ = layout->_newSideSwitcherDynamicAnimationForPresenting(false);
    animation_->runWithApplierCompletion(
        [switcher, view](double value, double) {
            // The progress is limited to 0 through 1 even if the animated value overshoots. The
            // state is checked on every step because the switcher's transition may have ended
            // before the animation did.
            const double progress = std::clamp(value, 0.0, 1.0);
            if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
                switcher->setTransitionProgress(static_cast<float>(progress));
            // The grabber runs against the progress: a value of 0.25 gives 0.75, and 1 or more
            // gives 0, so it comes in as the switcher folds away.
            const double shown = std::max(value, 0.0);
            view->setWantsPinResizeGrabberWithPercent(true, shown >= 1 ? 0 : 1 - shown);
        },
        [weak, switcher, view, commit] {
            if (HTSideSwitcherIsTransitioning(switcher->transitionState()))
                switcher->endTransitionWithSuccess(true);
            view->setWantsPinResizeGrabber(true);
            // Reported before the finish below, in case the animation completes before the
            // commit() call at the end of this method is reached. The committed_ flag makes the
            // later of the two calls do nothing.
            commit();
            if (auto self = weak.lock()) {
                // Released before the finish is reported, so code reacting to it finds no
                // animation left here.
                self->animation_ = nullptr;
                self->_noteAnimationDidFinish();
            }
        });
    commit();
}
