/*
 * Runs a horizontal strip of app cards in which each item has its own vertical scroll view, so
 * sideways drags move between cards and an upward swipe asks for a card's removal. containers_ and
 * displayItems_ run in parallel by index, and edits must keep them in step. A list given to
 * setDisplayItems takes effect in reloadInOrientation, which builds the containers; the page views
 * inside come from the delegate as cards near the screen and leave again as they move away. Both
 * kinds of scroll view report to this controller, whose callbacks tell them apart by comparing
 * with scrollView_. Pending scroll completions, drag ownership and removal marks are shared state
 * that cancelling and ending a scroll must clear.
 */
#include "switcher/HTAppSwitcherPageViewController.h"

#include "applications/HTDisplayItem.h"
#include "core/HTNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "kernel/KNKernel.h"
#include "switcher/HTMainAppSwitcherPageView.h"
#include "switcher/HTStopScrollingGestureRecognizer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

// The system trace's mark of a card tapped in the strip.
constexpr std::uint32_t kTraceSwitcherCardTapped = 730071440;

// Two nulls do not count as the same item, so a search for null finds nothing and no cancelled
// removal matches a real item.
bool pageStripSameItem(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b)
{
    return a && b && (a == b || a->isEqual(b.get()));
}

// Rounds outwards so that the result always covers the input: x from 10.4 to 110.6 becomes 10 to
// 111, a width of 101.
FNRect pageStripIntegralRect(const FNRect& rect)
{
    const double minX = std::floor(rect.minX()), minY = std::floor(rect.minY());
    return FNRect::make(minX, minY, std::ceil(rect.maxX()) - minX, std::ceil(rect.maxY()) - minY);
}

// The comparisons are strict, so rects that only share an edge do not intersect: a card ending at
// x 100 is outside an area starting at 100.
bool pageStripRectsIntersect(const FNRect& a, const FNRect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

} // namespace

// Use this rather than the constructor, because the notification handlers need a weak pointer to
// an already shared object.
std::shared_ptr<HTAppSwitcherItemScrollView> HTAppSwitcherItemScrollView::make(const FNRect& frame)
{
    auto container = std::make_shared<HTAppSwitcherItemScrollView>(frame);
    std::weak_ptr<HTAppSwitcherItemScrollView> weak = container;
    auto center = FNNotificationCenter::defaultCenter();
    for (const auto& notice : {std::pair{HTSignificantAnimationWillBeginNotification, false},
                               std::pair{HTSignificantAnimationDidEndNotification, true}})
        center->addObserverForName(weak, notice.first, nullptr, nullptr, [weak, enabled = notice.second](const auto&) {
            if (auto strong = weak.lock())
                strong->setScrollEnabled(enabled);
        });
    // A container made in the middle of a significant animation has missed the notice that it
    // began, so the current state is read once here.
    container->setScrollEnabled(!HTIsSignificantAnimationInProgress());
    return container;
}

// Only moves views in and out of the hierarchy. Ending the old page's life is up to the caller,
// which must invalidate it first if it will not be used again.
void HTAppSwitcherItemScrollView::setItem(const std::shared_ptr<HTMainAppSwitcherPageView>& item)
{
    if (item == item_)
        return;
    if (item_)
        item_->removeFromSuperview();
    item_ = item;
    if (item_)
        addSubview(item_);
}

// The strip's frame is only one card wide, with the neighbours drawn outside it. Testing against
// the parent's bounds lets a drag that starts on a neighbour or beside the cards still move the
// strip.
bool HTAppSwitcherLegacyScrollView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>&) const
{
    auto parent = superview();
    if (!parent)
        return bounds().containsPoint(point);
    return parent->bounds().containsPoint(convertPointToView(point, parent.get()));
}

HTAppSwitcherPageViewController::~HTAppSwitcherPageViewController()
{
    // Whoever waits for a scroll to finish is still told, even though the controller goes away
    // first.
    _callScrollDoneBlock();
    // The scroll views are shared objects that others may hold for longer, so they must stop
    // pointing at this controller.
    for (const auto& container : containers_)
        container->setDelegate(nullptr);
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
}

// Returns null while the item list is not valid, as after switcherWasDismissed, so that nobody is
// asked about items of a closed switcher. Sizes and distances are taken from delegate_ directly,
// since layout needs them whether or not there is a list.
std::shared_ptr<HTAppSwitcherScrollingViewDelegate> HTAppSwitcherPageViewController::_safeDelegate() const
{
    return itemsListValid_ ? delegate_.lock() : nullptr;
}

void HTAppSwitcherPageViewController::loadView()
{
    if (scrollView_)
        return;
    const double width = PWScreen::mainScreen()->bounds().width();
    auto owner = delegate_.lock();
    // An orientation of 0 means none has been set yet, so 1 is used for this first height.
    const double height = owner ? owner->switcherScrollerItemSizeForOrientation(*this, layoutOrientation_ ? layoutOrientation_ : 1).height : 0;
    auto container = std::make_shared<PWView>(FNRect::make(0, 0, width, height));
    container->setBackgroundColor(PWColor::clearColor());
    scrollView_ = std::make_shared<HTAppSwitcherLegacyScrollView>(FNRect{});
    scrollView_->setHorizontalDecelerationFactor(0.996);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setBackgroundColor(PWColor::clearColor());
    scrollView_->setDelegate(std::dynamic_pointer_cast<PWScrollViewDelegate>(shared_from_this()));
    // Cards beside the current one lie outside the strip's frame and would be cut off if it
    // clipped.
    scrollView_->setClipsToBounds(false);
    container->addSubview(scrollView_);

    // Recognizers and notification handlers hold only this weak pointer, so they neither keep the
    // controller alive nor run on a dead one. The controller must already be owned by a shared_ptr
    // when the view loads.
    std::weak_ptr<HTAppSwitcherPageViewController> weakSelf = std::static_pointer_cast<HTAppSwitcherPageViewController>(shared_from_this());
    tapGesture_ = std::make_shared<PWTapGestureRecognizer>();
    tapGesture_->addTargetAction(container, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto strong = weakSelf.lock())
            strong->_handleTapGesture(*recognizer);
    });
    container->addGestureRecognizer(tapGesture_);
    stopScrollingGesture_ = std::make_shared<HTStopScrollingGestureRecognizer>();
    // The recognizer only watches for the start of a touch on the strip; the cards below must
    // still get that touch.
    stopScrollingGesture_->setCancelsTouchesInView(false);
    stopScrollingGesture_->addTargetAction(scrollView_, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        auto strong = weakSelf.lock();
        if (strong && recognizer->state() == PWGestureRecognizerState::Began)
            if (auto owner = strong->_safeDelegate())
                owner->switcherScrollerBeganPanning(*strong);
    });
    scrollView_->addGestureRecognizer(stopScrollingGesture_);
    // Has to come before _layout, which reads the view's bounds to place the strip.
    setView(container);

    auto center = FNNotificationCenter::defaultCenter();
    center->addObserverForName(weakSelf, HTSignificantAnimationWillBeginNotification, nullptr, nullptr, [weakSelf](const auto&) {
        if (auto strong = weakSelf.lock())
            strong->_setScrollingEnabledForSignificantAnimations(false);
    });
    center->addObserverForName(weakSelf, HTSignificantAnimationDidEndNotification, nullptr, nullptr, [weakSelf](const auto&) {
        if (auto strong = weakSelf.lock())
            strong->_setScrollingEnabledForSignificantAnimations(true);
    });
    scrollView_->setScrollEnabled(!HTIsSignificantAnimationInProgress());
    _layout();
}

void HTAppSwitcherPageViewController::_setScrollingEnabledForSignificantAnimations(bool enabled)
{
    if (scrollView_)
        scrollView_->setScrollEnabled(enabled);
}

void HTAppSwitcherPageViewController::setDisplayItems(const Items& items)
{
    // The size test also protects std::equal, which would otherwise read past the end of a shorter
    // stored list. An equal list leaves the stored items and their containers untouched.
    if (items.size() == displayItems_.size() && std::equal(items.begin(), items.end(), displayItems_.begin(), pageStripSameItem))
        return;
    displayItems_ = items;
    itemsListValid_ = true;
}

void HTAppSwitcherPageViewController::reloadInOrientation(int orientation)
{
    // Must be set first: the card size, the centre distance and the new containers all read it.
    layoutOrientation_ = orientation;
    // Called for its side effect of loading the view, without which scrollView_ would be null
    // below.
    view();
    _dropContainers();
    for (std::size_t index = 0; index < displayItems_.size(); ++index) {
        auto container = _createScrollViewForItem();
        scrollView_->addSubview(container);
        containers_.push_back(container);
    }
    // Places the new containers and, on the way, fetches page views for the ones near the screen.
    _layout();
}

double HTAppSwitcherPageViewController::preferredHeightForOrientation(int orientation)
{
    auto owner = delegate_.lock();
    return owner ? owner->switcherScrollerItemSizeForOrientation(*this, orientation).height : 0;
}

std::size_t HTAppSwitcherPageViewController::_indexOfItem(const std::shared_ptr<HTDisplayItem>& item) const
{
    for (std::size_t index = 0; index < displayItems_.size(); ++index)
        if (pageStripSameItem(displayItems_[index], item))
            return index;
    return HTAppSwitcherIndexRange::kNotFound;
}

// One card's size centred in the view and widened to whole points. A card 300.5 wide in a view 390
// wide runs from 44.75 to 345.25, giving a frame from 44 to 346. Without a delegate it is empty.
FNRect HTAppSwitcherPageViewController::_naturalFrame()
{
    auto owner = delegate_.lock();
    const FNSize size = owner ? owner->switcherScrollerItemSizeForOrientation(*this, layoutOrientation_) : FNSize{};
    const FNRect bounds = view()->bounds();
    return pageStripIntegralRect(FNRect::make(bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height));
}

double HTAppSwitcherPageViewController::_distance()
{
    auto owner = delegate_.lock();
    return owner ? owner->switcherScrollerDistanceBetweenItemCentersForOrientation(*this, layoutOrientation_) : 0;
}

// In the strip's content coordinates, with card 0 centred at offset 0. For a strip 300 wide and a
// distance of 320, card 2 is centred at 150 + 640 = 790, which takes an offset of 640. It depends
// on the strip's frame, so that must be set beforehand.
FNPoint HTAppSwitcherPageViewController::_centerOfIndex(std::size_t index)
{
    const FNRect frame = scrollView_->frame();
    return {frame.width() / 2 + static_cast<double>(index) * _distance(), frame.height() / 2};
}

// The offset that centres the last card: 640 for three cards 320 apart. The empty case is split
// off because size() - 1 would wrap around.
double HTAppSwitcherPageViewController::_maxXOffset()
{
    if (displayItems_.empty())
        return 0;
    return _centerOfIndex(displayItems_.size() - 1).x - scrollView_->frame().width() / 2;
}

void HTAppSwitcherPageViewController::_layout()
{
    if (!scrollView_)
        return;
    // The frame comes first because every card centre is computed from it.
    scrollView_->setFrame(_naturalFrame());
    for (std::size_t index = 0; index < containers_.size(); ++index)
        _layoutItemContainer(containers_[index], index);
    const double last = displayItems_.empty() ? 0 : _centerOfIndex(displayItems_.size() - 1).x;
    // Adding half a width after the last centre makes the scroll end exactly where the last card
    // is centred: 790 + 150 = 940 of content in a strip 300 wide ends at offset 640.
    scrollView_->setContentSize({last + scrollView_->frame().width() / 2, scrollView_->frame().height()});
}

void HTAppSwitcherPageViewController::_layoutItemContainer(const std::shared_ptr<HTAppSwitcherItemScrollView>& container,
                                                           std::size_t index)
{
    // Items can be replaced before the containers are rebuilt, so a container may briefly have no
    // item.
    if (index >= displayItems_.size())
        return;
    const auto& item = displayItems_[index];
    auto owner = _safeDelegate();
    const bool removable = owner && owner->switcherScrollerIsDisplayItemRemovable(*this, item);
    const FNRect natural = _naturalFrame();
    const FNPoint center = _centerOfIndex(index);
    const double scale = PWScreen::mainScreen()->scale();
    // Rounds to a device pixel so that card edges stay sharp: at scale 2, 10.3 becomes round(20.6)
    // / 2 = 10.5.
    FNRect frame = FNRect::make(std::round((center.x - natural.width() / 2) * scale) / scale, 0, natural.width(), natural.height());
    // One page of upward swipe equals the frame's height, so a removable card gets the view's
    // distance from the top of its parent added. A 600 point card in a view at y 100 travels 700
    // points, not 600.
    if (removable && view()->superview())
        frame.size.height += view()->frame().minY();
    if (layingOutForReachability_ && owner)
        frame.size.height += owner->reachabilityOffsetForSwitcherScroller(*this);
    // Two pages give a removable card a second resting place, one page up, which stands for
    // removal. Other cards have a single page and can only bounce.
    const double contentHeight = removable ? frame.height() * 2 : frame.height();
    container->setAlwaysBounceVertical(true);
    container->setLayoutOrientation(layoutOrientation_);
    container->setFrame(frame);
    container->setContentSize({frame.width(), contentHeight});
    // Comes last because the visibility test reads the frame just set. The container must also be
    // in containers_ by now, as it is looked up there by item.
    _generateContentViewForDisplayItemIfNecessary(item);
}

std::shared_ptr<HTAppSwitcherItemScrollView> HTAppSwitcherPageViewController::_createScrollViewForItem()
{
    auto container = HTAppSwitcherItemScrollView::make(_naturalFrame());
    container->setBounces(true);
    container->setPagingEnabled(true);
    container->setShowsHorizontalScrollIndicator(false);
    container->setShowsVerticalScrollIndicator(false);
    container->setBackgroundColor(PWColor::clearColor());
    // Same delegate as the strip itself, so the callbacks below receive events from both.
    container->setDelegate(std::dynamic_pointer_cast<PWScrollViewDelegate>(shared_from_this()));
    container->setClipsToBounds(false);
    container->setLayoutOrientation(layoutOrientation_);
    return container;
}

void HTAppSwitcherPageViewController::_dropContainers()
{
    for (const auto& container : containers_) {
        if (container->item())
            container->item()->invalidate();
        // Cleared before the container leaves, so that taking it out cannot call back into this
        // controller.
        container->setDelegate(nullptr);
        container->removeFromSuperview();
        scrollViewsToKillOnScrollEnd_.erase(container);
    }
    containers_.clear();
}

std::shared_ptr<HTAppSwitcherItemScrollView> HTAppSwitcherPageViewController::containerForDisplayItem(
    const std::shared_ptr<HTDisplayItem>& item) const
{
    const std::size_t index = _indexOfItem(item);
    // The bounds test also has to catch kNotFound, so that value must stay above every real index.
    return index < containers_.size() ? containers_[index] : nullptr;
}

// The padding widens the view's area on the left and right only: 50 turns 0 to 400 into -50 to
// 450. The container's frame is tested, not its scrolled content, so a card being swiped up still
// counts as visible.
bool HTAppSwitcherPageViewController::_isItemVisibleWithSidePadding(const std::shared_ptr<HTAppSwitcherItemScrollView>& container,
                                                                    double padding) const
{
    if (!container || !isViewLoaded())
        return false;
    FNRect area = viewIfLoaded()->bounds();
    area.origin.x -= padding;
    area.size.width += padding * 2;
    const FNRect inStrip = scrollView_->convertRectFromView(area, viewIfLoaded().get());
    return pageStripRectsIntersect(container->frame(), inStrip);
}

// Fills the item's container if it is near the screen or the delegate wants it kept. An existing
// page view is reused, so calling this repeatedly is cheap.
void HTAppSwitcherPageViewController::_generateContentViewForDisplayItemIfNecessary(const std::shared_ptr<HTDisplayItem>& item)
{
    auto container = containerForDisplayItem(item);
    if (!container)
        return;
    auto owner = _safeDelegate();
    const bool visible = _isItemVisibleWithSidePadding(container, kVisibilityMargin);
    const bool kept = owner && owner->switcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(*this, item);
    if (!visible && !kept)
        return;
    if (!container->item() && owner)
        container->setItem(owner->switcherScrollerViewForDisplayItem(*this, item));
    // Kept cards that are out of range are not prepared; they have a page view but are not about
    // to be seen.
    if (visible && container->item())
        container->item()->prepareToBecomeVisibleIfNecessary();
}

void HTAppSwitcherPageViewController::_updateVisiblePageViews()
{
    auto owner = _safeDelegate();
    for (std::size_t index = 0; index < containers_.size() && index < displayItems_.size(); ++index) {
        const auto& container = containers_[index];
        const bool needed = _isItemVisibleWithSidePadding(container, kVisibilityMargin) ||
                            (owner && owner->switcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(*this, displayItems_[index]));
        if (needed)
            _generateContentViewForDisplayItemIfNecessary(displayItems_[index]);
        else if (container->item()) {
            // The page hears this while still in the hierarchy. It is not invalidated, because its
            // item is still in the list and may scroll back.
            container->item()->respondToBecomingInvisibleIfNecessary();
            container->setItem(nullptr);
        }
    }
}

void HTAppSwitcherPageViewController::_callScrollDoneBlock()
{
    if (!scrollDoneBlock_)
        return;
    // The block is taken out of the field before it runs, so a completion that starts another
    // scroll can store its own block without having it lost or run early.
    auto done = std::move(scrollDoneBlock_);
    scrollDoneBlock_ = nullptr;
    done();
}

void HTAppSwitcherPageViewController::setOffsetToIndexAnimated(std::size_t index, bool animated, std::function<void()> completion)
{
    cancelScrolling();
    // An earlier completion must fire before it is overwritten, so each caller hears back.
    _callScrollDoneBlock();
    scrollDoneBlock_ = std::move(completion);
    const FNPoint target{_centerOfIndex(index).x - scrollView_->frame().width() / 2, 0};
    // Already in place, so there is no animation whose end could run the completion; it runs now.
    if (scrollView_->contentOffset() == target) {
        _callScrollDoneBlock();
        return;
    }
    scrollView_->setContentOffsetAnimated(target, animated);
    // An animated move completes in scrollViewDidEndScrollingAnimation instead.
    if (!animated)
        _callScrollDoneBlock();
}

// The range is 0 for the first card to 1 for the last: 0.5 with a maximum of 640 gives 320.
// Cancelling first clears dragMaster_, so an offset that comes from outside is not reported back
// to the delegate.
void HTAppSwitcherPageViewController::setNormalizedOffset(double offset)
{
    cancelScrolling();
    scrollView_->setContentOffset({offset * _maxXOffset(), 0});
}

double HTAppSwitcherPageViewController::normalizedOffset() const
{
    auto self = const_cast<HTAppSwitcherPageViewController*>(this);
    const double maximum = self->_maxXOffset();
    // With one card or none there is nowhere to scroll, and the test avoids dividing by zero.
    return maximum > 0 ? scrollView_->contentOffset().x / maximum : 0;
}

// Finds the card offset nearest to the proposed one. With cards 320 apart, 500 is 180 away from
// 320 and 140 away from 640, so it snaps to 640. The strict comparison sends a tie such as 480 to
// the earlier card. With no items the proposal is returned unchanged.
double HTAppSwitcherPageViewController::_snappedTargetX(double proposedX)
{
    if (displayItems_.empty())
        return proposedX;
    const double half = scrollView_->frame().width() / 2;
    double best = 0;
    double bestDistance = INFINITY;
    for (std::size_t index = 0; index < displayItems_.size(); ++index) {
        const double x = _centerOfIndex(index).x - half;
        const double distance = std::fabs(x - proposedX);
        if (distance < bestDistance) {
            best = x;
            bestDistance = distance;
        }
    }
    return std::min(best, _maxXOffset());
}

std::size_t HTAppSwitcherPageViewController::settledIndexForNormalizedOffsetAndXVelocity(double* normalizedOffset, double)
{
    if (!normalizedOffset)
        return 0;
    const double maximum = _maxXOffset();
    // The caller's value is both input and output: 0.7 of 640 is 448, which snaps to 320, and 0.5
    // is written back. The velocity plays no part in the result.
    const double snapped = _snappedTargetX(*normalizedOffset * maximum);
    *normalizedOffset = maximum > 0 ? snapped / maximum : 0;
    const double width = scrollView_->frame().width();
    return width > 0 ? static_cast<std::size_t>(std::max(0.0, snapped / width)) : 0;
}

std::size_t HTAppSwitcherPageViewController::currentPage() const
{
    const double width = scrollView_ ? scrollView_->frame().width() : 0;
    // Bouncing past the first card gives a negative offset, which must be raised to 0 before the
    // cast to an unsigned type.
    return width > 0 ? static_cast<std::size_t>(std::max(0.0, std::round(scrollView_->contentOffset().x / width))) : 0;
}

std::shared_ptr<HTMainAppSwitcherPageView> HTAppSwitcherPageViewController::pageViewForDisplayItem(
    const std::shared_ptr<HTDisplayItem>& item) const
{
    auto container = containerForDisplayItem(item);
    return container ? container->item() : nullptr;
}

bool HTAppSwitcherPageViewController::isDisplayItemVisible(const std::shared_ptr<HTDisplayItem>& item) const
{
    return _isItemVisibleWithSidePadding(containerForDisplayItem(item), 0);
}

HTAppSwitcherIndexRange HTAppSwitcherPageViewController::visibleItems() const
{
    HTAppSwitcherIndexRange range;
    for (std::size_t index = 0; index < containers_.size(); ++index) {
        if (!_isItemVisibleWithSidePadding(containers_[index], 0))
            continue;
        if (range.location == HTAppSwitcherIndexRange::kNotFound)
            range.location = index;
        // Covers everything from the first to the last visible card: with cards 1 to 3 on screen
        // the location is 1 and the length 3.
        range.length = index - range.location + 1;
    }
    return range;
}

bool HTAppSwitcherPageViewController::isScrolling() const
{
    if (scrollView_ && (scrollView_->isTracking() || scrollView_->isDecelerating()))
        return true;
    return std::ranges::any_of(containers_, [](const auto& container) { return container->isTracking() || container->isDecelerating(); });
}

void HTAppSwitcherPageViewController::cancelTracking()
{
    if (!scrollView_)
        return;
    // Switching the recognizer off ends the drag in progress; switching it on again lets the next
    // one begin.
    scrollView_->panGestureRecognizer()->setEnabled(false);
    scrollView_->panGestureRecognizer()->setEnabled(true);
}

void HTAppSwitcherPageViewController::cancelScrolling()
{
    // Cleared before the offset is touched, so the stop itself is not reported as a user's drag.
    dragMaster_ = false;
    if (!scrollView_)
        return;
    // Setting the present offset without animation halts any movement where it stands. No end of
    // animation can be counted on after that, so the waiting completion is run here.
    scrollView_->setContentOffsetAnimated(scrollView_->contentOffset(), false);
    _callScrollDoneBlock();
}

void HTAppSwitcherPageViewController::cancelPossibleRemovalOfDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    auto container = containerForDisplayItem(item);
    if (!container)
        return;
    // Held only during the call below: if the container reports its end of deceleration from
    // inside that call, the handler recognises the item and does not ask for its removal.
    displayItemForWhichRemovalIsBeingCancelled_ = item;
    container->setContentOffsetAnimated({0, 0}, true);
    scrollViewsToKillOnScrollEnd_.erase(container);
    displayItemForWhichRemovalIsBeingCancelled_ = nullptr;
}

void HTAppSwitcherPageViewController::_moveWithoutAnimationToIndex(std::size_t index)
{
    PWView::performWithoutAnimation([&] { setOffsetToIndexAnimated(index, false); });
}

void HTAppSwitcherPageViewController::insertItemAtIndexDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                              std::size_t index, double duration,
                                                                                              bool updateScrollPosition,
                                                                                              Completion completion)
{
    // An index past the end appends.
    index = std::min(index, displayItems_.size());
    // Read before the lists change, since the completion needs to know which card was in front at
    // the time.
    const std::size_t page = currentPage();
    auto container = _createScrollViewForItem();
    container->setAlpha(0);
    scrollView_->addSubview(container);
    containers_.insert(containers_.begin() + static_cast<std::ptrdiff_t>(index), container);
    displayItems_.insert(displayItems_.begin() + static_cast<std::ptrdiff_t>(index), item);
    // Puts the new container in its final place before the animation, so it fades in there while
    // its neighbours slide aside.
    _layoutItemContainer(container, index);
    auto owner = delegate_.lock();
    if (owner && owner->switcherScrollerIsRelayoutBlocked(*this)) {
        // Nothing moves while the switcher zooms away; the edit is still reported, as not done.
        container->setAlpha(1);
        if (completion)
            completion(false);
        return;
    }
    std::weak_ptr<HTAppSwitcherPageViewController> weakSelf = std::static_pointer_cast<HTAppSwitcherPageViewController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        duration,
        [&] {
            container->setAlpha(1);
            _layout();
        },
        [weakSelf, index, page, updateScrollPosition, completion](bool finished) {
            if (auto strong = weakSelf.lock()) {
                // Without a requested move, the card in front is kept in front. Inserting at 1
                // while on page 2 pushes that card to 3, so the strip moves to 3; inserting at 3
                // needs no correction.
                if (updateScrollPosition)
                    strong->_moveWithoutAnimationToIndex(index);
                else if (index <= page)
                    strong->_moveWithoutAnimationToIndex(page + 1);
            }
            // Runs even when the controller is gone, so the caller gets its answer either way.
            if (completion)
                completion(finished);
        });
}

void HTAppSwitcherPageViewController::removeItemDurationUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                       double duration, bool updateScrollPosition,
                                                                                       Completion completion)
{
    const std::size_t index = _indexOfItem(item);
    if (index == HTAppSwitcherIndexRange::kNotFound || index >= containers_.size()) {
        if (completion)
            completion(false);
        return;
    }
    const std::size_t page = currentPage();
    const double width = scrollView_->bounds().width();
    // Truncates where currentPage rounds: at offset 500 in a strip 300 wide this gives 1 and
    // currentPage gives 2.
    const std::size_t pageUnderOffset = width > 0 ? static_cast<std::size_t>(std::max(0.0, scrollView_->contentOffset().x / width)) : 0;
    // This copy keeps the container, and through it the page view, alive after the erase, so the
    // page can still be invalidated.
    auto container = containers_[index];
    container->setDelegate(nullptr);
    container->removeFromSuperview();
    scrollViewsToKillOnScrollEnd_.erase(container);
    containers_.erase(containers_.begin() + static_cast<std::ptrdiff_t>(index));
    displayItems_.erase(displayItems_.begin() + static_cast<std::ptrdiff_t>(index));
    if (container->item())
        container->item()->invalidate();
    auto owner = delegate_.lock();
    // The item is already out of both lists here; false only says that the remaining cards were
    // not rearranged.
    if (owner && owner->switcherScrollerIsRelayoutBlocked(*this)) {
        if (completion)
            completion(false);
        return;
    }
    std::weak_ptr<HTAppSwitcherPageViewController> weakSelf = std::static_pointer_cast<HTAppSwitcherPageViewController>(shared_from_this());
    PWView::animateWithDurationAnimationsCompletion(
        duration, [&] { _layout(); },
        [weakSelf, index, page, pageUnderOffset, updateScrollPosition, completion](bool finished) {
            auto strong = weakSelf.lock();
            // After the last card has gone there is nothing to scroll to, and size() - 1 would
            // wrap around.
            if (strong && !strong->displayItems_.empty()) {
                const std::size_t last = strong->displayItems_.size() - 1;
                // Removing a card before the one under the offset shifts that one down by one:
                // from 3, removing 1 leads to 2. Removing the last of four while on 3 keeps 3 and
                // is then limited to the new last index, 2.
                if (updateScrollPosition)
                    strong->_moveWithoutAnimationToIndex(std::min(index < pageUnderOffset ? pageUnderOffset - 1 : pageUnderOffset, last));
                else if (index <= page)
                    strong->_moveWithoutAnimationToIndex(page > 0 ? page - 1 : 0);
            }
            if (completion)
                completion(finished);
        });
}

void HTAppSwitcherPageViewController::replaceItemAtIndexWithNewItemDurationCompletion(std::size_t index,
                                                                                      const std::shared_ptr<HTDisplayItem>& item,
                                                                                      double duration, Completion completion)
{
    if (index >= containers_.size()) {
        if (completion)
            completion(false);
        return;
    }
    auto container = containers_[index];
    if (container->item())
        container->item()->invalidate();
    // The container stays and is emptied, because a new page view is only fetched for an empty
    // container.
    container->setItem(nullptr);
    // Must precede the layout, which finds the container through the new item.
    displayItems_[index] = item;
    _layoutItemContainer(container, index);
    auto owner = delegate_.lock();
    if (owner && owner->switcherScrollerIsRelayoutBlocked(*this)) {
        if (completion)
            completion(false);
        return;
    }
    PWView::animateWithDurationAnimationsCompletion(duration, [&] { _layout(); }, [completion](bool finished) {
        if (completion)
            completion(finished);
    });
}

void HTAppSwitcherPageViewController::switcherWasDismissed(bool)
{
    // Made invalid first, so nothing triggered by taking the cards down asks the delegate about
    // items. The strip view itself stays; a new list and a reload fill it again.
    itemsListValid_ = false;
    _dropContainers();
    displayItems_.clear();
}

void HTAppSwitcherPageViewController::handleReachabilityModeActivated()
{
    // Read in _layoutItemContainer, which makes each card's frame taller by the delegate's
    // reachability offset while this is set.
    layingOutForReachability_ = true;
    _layout();
}

void HTAppSwitcherPageViewController::handleReachabilityModeDeactivated()
{
    layingOutForReachability_ = false;
    _layout();
}

void HTAppSwitcherPageViewController::_handleTapGesture(PWGestureRecognizer& recognizer)
{
    if (recognizer.state() != PWGestureRecognizerState::Ended)
        return;
    // Taken in the strip's content coordinates, the same space as the container frames, so the
    // scroll offset is already accounted for. A tap between cards matches none and does nothing.
    const FNPoint point = recognizer.locationInView(scrollView_);
    for (std::size_t index = 0; index < containers_.size() && index < displayItems_.size(); ++index) {
        if (!containers_[index]->frame().containsPoint(point))
            continue;
        KNEmitTracePoint(kTraceSwitcherCardTapped);
        if (auto owner = _safeDelegate())
            owner->switcherScrollerItemTapped(*this, displayItems_[index]);
        return;
    }
}

void HTAppSwitcherPageViewController::_reportAtRest()
{
    dragMaster_ = false;
    if (auto owner = _safeDelegate())
        owner->switcherScrollerDidEndScrolling(*this);
    // Cleared only after the delegate call, so a scroll the delegate makes in response is not
    // announced as a new movement.
    isMoving_ = false;
}

void HTAppSwitcherPageViewController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (scrollView != scrollView_)
        return;
    // The delegate call or the page updates may scroll the strip again; the flag makes such a
    // nested call skip both.
    if (!preventScroll_) {
        preventScroll_ = true;
        // Only the user's own drags report back: the icon strip follows, and never drives the
        // cards in return.
        if (dragMaster_)
            if (auto owner = _safeDelegate())
                owner->switcherScrollerContentOffsetChanged(*this, normalizedOffset());
        _updateVisiblePageViews();
        preventScroll_ = false;
    }
    // Announces the start once per movement, until _reportAtRest clears the flag. Offsets set by
    // code count too, not just drags.
    if (!isMoving_) {
        isMoving_ = true;
        if (auto owner = delegate_.lock())
            owner->switcherScrollerBeganMoving(*this);
    }
}

void HTAppSwitcherPageViewController::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView)
{
    // A new drag on a card takes back an earlier swipe, so its removal mark is dropped.
    if (scrollView == scrollView_)
        dragMaster_ = true;
    else
        scrollViewsToKillOnScrollEnd_.erase(std::dynamic_pointer_cast<HTAppSwitcherItemScrollView>(scrollView));
}

void HTAppSwitcherPageViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<PWScrollView>& scrollView,
                                                                                               FNPoint, FNPoint* targetContentOffset)
{
    if (!targetContentOffset)
        return;
    if (scrollView == scrollView_) {
        // Redirects the deceleration so that the strip comes to rest with a card centred.
        targetContentOffset->x = _snappedTargetX(targetContentOffset->x);
        return;
    }
    // The card is heading a full page up, so it is marked for removal: with a height of 700, a
    // target of 700 marks it and a target of 0 does not. Rounding both down ignores fractions of a
    // point.
    if (std::floor(targetContentOffset->y) >= std::floor(scrollView->frame().height()))
        scrollViewsToKillOnScrollEnd_.insert(std::dynamic_pointer_cast<HTAppSwitcherItemScrollView>(scrollView));
}

void HTAppSwitcherPageViewController::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<PWScrollView>& scrollView,
                                                                            bool decelerate)
{
    // Without deceleration scrollViewDidEndDecelerating will not follow, so the strip's rest is
    // reported here.
    if (scrollView == scrollView_ && !decelerate)
        _reportAtRest();
}

void HTAppSwitcherPageViewController::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (scrollView == scrollView_) {
        _reportAtRest();
        return;
    }
    auto container = std::dynamic_pointer_cast<HTAppSwitcherItemScrollView>(scrollView);
    const auto found = std::ranges::find(containers_, container);
    // A container already taken out of the list can still deliver this event and is ignored.
    if (found == containers_.end())
        return;
    // A copy rather than a reference, because the delegate may remove the item from displayItems_
    // while the call below is still using it.
    const auto item = displayItems_[static_cast<std::size_t>(found - containers_.begin())];
    auto owner = _safeDelegate();
    if (!owner || !owner->switcherScrollerIsDisplayItemRemovable(*this, item) ||
        pageStripSameItem(item, displayItemForWhichRemovalIsBeingCancelled_))
        return;
    // Either the mark from the end of the drag or a resting place a full page up is enough. The
    // card is not removed here; the delegate decides and calls back to remove it.
    if (scrollViewsToKillOnScrollEnd_.contains(container) ||
        std::floor(container->contentOffset().y) >= std::floor(container->frame().height()))
        owner->switcherScrollerDisplayItemWantsToBeRemoved(*this, item);
}

void HTAppSwitcherPageViewController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<PWScrollView>& scrollView)
{
    // An animated scroll made by code, such as the return in cancelPossibleRemovalOfDisplayItem,
    // must not leave a removal mark behind.
    scrollViewsToKillOnScrollEnd_.erase(std::dynamic_pointer_cast<HTAppSwitcherItemScrollView>(scrollView));
    if (scrollView != scrollView_)
        return;
    // The completion runs before the strip is reported at rest, so the delegate sees any change
    // the completion made.
    _callScrollDoneBlock();
    _reportAtRest();
}
