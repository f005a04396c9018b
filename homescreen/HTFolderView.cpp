/*
 * Shows a folder's icon lists as side-by-side pages in a paging scroll view, with a page control
 * and, where _showsTitle allows it, an editable title. The parts are built on first use, and the
 * accessors build them too, so callers need no separate set-up step beyond holding the view in a
 * shared_ptr. Page indices are logical: 0 is the first icon list and negative numbers are the
 * minus pages before it, while the offset helpers turn them into scroll positions for either
 * layout direction. A change to the folder's lists goes through resetIconListViews or
 * updateIconListViews, then layoutSubviews, which places the pages and settles the scroll view on
 * the current one. Lending out the scaling view, scrolling and rotation each hold part of that
 * work back until they finish.
 */
#include "homescreen/HTFolderView.h"

#include "aggregation/AGClient.h"
#include "core/HTCommon.h"
#include "core/HTIconLogger.h"
#include "core/HTNotifications.h"
#include "gestures/HTReachabilityManager.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconController.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTRootSettings.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNValue.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIconListModel.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cmath>
#include "toolkit/PWApplication.h"

namespace {

// A page narrower than this counts as having no width, so _pageIndexForOffset returns 0 instead of
// dividing by it.
constexpr double kFolderViewPageWidthEpsilon = 1.1920929e-7;
// The band the base class centres the page dots in.
constexpr double kFolderViewPageControlBand = 16;

// The length of the UTF-8 character starting at the byte, and its code point.
std::size_t folderNameCharacterAt(const std::string& text, std::size_t at, char32_t* point)
{
    // Going through unsigned char keeps bytes of 0x80 and above from turning negative where char
    // is signed, which would spoil the comparisons and shifts below.
    const auto byte = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte give the length: 110 means two bytes, 1110 three and 11110
    // four. Anything else, a stray continuation byte included, counts as one byte, so a caller
    // stepping by the length always moves forward.
    std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
    // A character cut short by the end of the text is taken as a single byte, so neither the loop
    // below nor the caller's substr goes past the end.
    if (at + length > text.size())
        length = 1;
    // The mask drops the length bits of the lead byte, and each later byte adds six bits. For E3
    // 80 80 the length is 3, the mask 0x0F leaves 3, and two shifts by six give 0x3000, the
    // ideographic space.
    char32_t value = length == 1 ? byte : byte & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    *point = value;
    return length;
}

// The Unicode space separators and the tab; line breaks are kept.
bool isFolderNameWhiteSpace(char32_t c)
{
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

// Trims both ends in one pass: start is fixed at the first character that is not white space, and
// end moves past each such character, so spaces inside the name stay. With two spaces, "My Apps"
// and one space, start is 2, end is 9, and seven bytes are kept. Text of white space alone gives
// an empty string, which _setFolderName takes as no name.
std::string HTFolderViewTrimmedFolderName(const std::string& text)
{
    std::size_t start = 0;
    std::size_t end = 0;
    bool seen = false;
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = folderNameCharacterAt(text, at, &point);
        if (!isFolderNameWhiteSpace(point)) {
            if (!seen)
                start = at;
            seen = true;
            end = at + length;
        }
        at += length;
    }
    return seen ? text.substr(start, end - start) : std::string();
}

// The last argument is ignored. No parts are made here, because weak_from_this is still empty
// while the constructor runs.
HTFolderView::HTFolderView(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                           std::shared_ptr<FNObject>)
    : PWView(FNRect{}), viewMap_(std::move(viewMap)), folder_(std::move(folder)), orientation_(orientation)
{
}

HTFolderView::~HTFolderView()
{
    // scrollView() hands out a shared pointer, so the scroll view can outlive this view and must
    // not go on reporting to it.
    if (scrollView_)
        scrollView_->setDelegate(nullptr);
    // Its scroll view will not tell it the scroll ended, so what the scroll took is given back here.
    if (scrolling_)
        if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
            wallpaper->resumeColorSamplingForReason(HTFolderScrollingColorSamplingReason);
    // List views may also be held elsewhere, so they are marked purged before the folder lets go
    // of them, as _removeIconListView does.
    for (const auto& listView : iconListViews_)
        listView->setPurged(true);
    iconListViews_.clear();
}

std::shared_ptr<HTFolderView> HTFolderView::self()
{
    // shared_from_this throws when no shared_ptr owns the view, so this must not be called from
    // the constructor or destructor. _makePartsIfNeeded, which can run that early, locks the weak
    // pointer instead.
    return std::static_pointer_cast<HTFolderView>(shared_from_this());
}

void HTFolderView::_makePartsIfNeeded()
{
    // The parts are made once the view is shared, so the subclass's answers and weak
    // references to this view hold.
    if (scalingView_)
        return;
    // With no shared owner yet, the method leaves the parts null and a later call tries again.
    auto me = std::static_pointer_cast<HTFolderView>(weak_from_this().lock());
    if (!me)
        return;
    // scalingView_ doubles as the mark that the parts are made, so it is set first. The accessors
    // used further down, such as pageControl() inside _updatePageControlToIndex, call back into
    // this method and must return at once rather than build a second set.
    scalingView_ = std::make_shared<PWView>(FNRect{});
    addSubview(scalingView_);
    // Without a title the field stays null, which is why the methods that use titleTextField()
    // check it first.
    if (_showsTitle()) {
        titleTextField_ = std::make_shared<HTFolderTitleTextField>(FNRect{});
        titleTextField_->setFontSize(_titleFontSize());
        titleTextField_->setText(folder_ ? folder_->displayName() : std::string());
        titleTextField_->setDelegate(me);
        titleTextField_->setAllowsEditing(folder_ && folder_->canEditDisplayName());
    }
    scrollView_ = _newScrollView();
    scrollView_->setDelegate(me);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(true);
    scrollView_->setScrollsToTop(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setClipsToBounds(false);
    scrollView_->setAlwaysBounceHorizontal(true);
    // A reason already on record when the scroll view is made takes effect from the start.
    scrollView_->setScrollEnabled(scrollingDisabledReasons_.empty());

    pageControl_ = _newPageControl();
    pageControl_->setShouldShowSearchIndicator(_minusPageCount() != 0);
    // This reads pageControl_ through its accessor, so the member has to be assigned by now. Index
    // 0 selects the first icon list, which is not the first dot when there are minus pages.
    _updatePageControlToIndex(0);
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setDelegate(me);
    if (HTReachabilityManager::reachabilitySupported())
        _makeReachabilityRecognizers();

    // The notification blocks capture a weak reference, so they neither keep the view alive nor
    // run on one that has gone.
    std::weak_ptr<HTFolderView> weak = me;
    auto center = FNNotificationCenter::defaultCenter();
    center->addObserverForName(me, HTSignificantAnimationWillBeginNotification, nullptr, nullptr, [weak](const auto&) {
        if (auto view = weak.lock())
            view->_disableUserInteractionBeforeSignificantAnimation();
    });
    center->addObserverForName(me, HTSignificantAnimationDidEndNotification, nullptr, nullptr, [weak](const auto&) {
        if (auto view = weak.lock())
            view->_enableUserInteractionAfterSignificantAnimation();
    });
    center->addObserverForName(me, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr,
                               [weak](const auto&) {
                                   if (auto view = weak.lock())
                                       view->_updateTitleLegibilitySettings();
                               });
}

void HTFolderView::setDelegate(const std::shared_ptr<HTFolderViewDelegate>& delegate)
{
    // The delegate is held weakly, so its owner has to keep it alive for as long as pages may be
    // made.
    delegate_ = delegate;
    _makePartsIfNeeded();
}

const std::shared_ptr<HTIconScrollView>& HTFolderView::scrollView()
{
    _makePartsIfNeeded();
    return scrollView_;
}

const std::shared_ptr<HTIconListPageControl>& HTFolderView::pageControl()
{
    _makePartsIfNeeded();
    return pageControl_;
}

const std::shared_ptr<HTFolderTitleTextField>& HTFolderView::titleTextField()
{
    _makePartsIfNeeded();
    return titleTextField_;
}

const std::shared_ptr<PWView>& HTFolderView::scalingView()
{
    _makePartsIfNeeded();
    return scalingView_;
}

// Page geometry.

double HTFolderView::_pageWidth() { return scrollView()->frame().size.width; }

// Left to right, the minus pages come first; right to left, the order is mirrored and they lie
// beyond the first list. With three lists, one minus page and a width of 320, the first list is at
// 320 left to right. Right to left it is at 640, the last list is at 0 and the minus page is at
// 960.
double HTFolderView::_scrollOffsetForFirstListView()
{
    const double w = _pageWidth();
    if (PWApplication::userInterfaceLayoutDirection() == 1)
        return (double(iconListViews_.size()) - 1) * w;
    return double(_minusPageCount()) * w;
}

double HTFolderView::_scrollOffsetForPageAtIndex(long index)
{
    const double first = _scrollOffsetForFirstListView();
    const double step = double(index) * _pageWidth();
    return PWApplication::userInterfaceLayoutDirection() == 1 ? first - step : first + step;
}

FNSize HTFolderView::_scrollViewContentSize()
{
    // Minus pages take up room like the others: three lists and one minus page at a width of 320
    // make 1280.
    return {_pageWidth() * double(long(iconListViews_.size()) + _minusPageCount()), scrollView()->bounds().size.height};
}

bool HTFolderView::_isValidPageIndex(long index) const
{
    // Index 0 stays valid in a folder with no lists, so an empty folder still has a page to rest
    // on.
    return index >= -_minusPageCount() && index < std::max(long(iconListViews_.size()), 1L);
}

// Inverse of _scrollOffsetForPageAtIndex, held to the pages that exist. It rounds down, so the
// index changes only once the next page has reached its resting place: left to right, with the
// first list at 320 and a width of 320, an offset of 500 is still page 0.
long HTFolderView::_pageIndexForOffset(double x)
{
    const double w = _pageWidth();
    if (std::fabs(w) < kFolderViewPageWidthEpsilon)
        return 0;
    const long n = long(iconListViews_.size());
    const long m = _minusPageCount();
    const double first = _scrollOffsetForFirstListView();
    if (PWApplication::userInterfaceLayoutDirection() == 1) {
        // The 0.001 makes up for an offset a hair short of a page boundary, which floor would
        // otherwise put on the page before. Right to left, with the first list at 640 and a width
        // of 320, offset 320 gives 320.001 / 320 and so page 1.
        const long d = long(std::floor(float((first - (x - 0.001)) / w)));
        if (n == 0 || d < -m)
            return -m;
        // Right to left, an overscroll below zero lies past the last list; left to right, the same
        // overscroll lies before the first page, so the branch below returns the minus end
        // instead.
        return (x < 0 || d > n - 1) ? n - 1 : d;
    }
    const long d = long(std::floor(float((x + 0.001 - first) / w)));
    if (x < 0 || n == 0 || d < -m)
        return -m;
    return std::min(d, n - 1);
}

// Current page.

void HTFolderView::_setCurrentPageIndexDeferringPageControlUpdate(long index, bool defer)
{
    // An unchanged index stops here, so the delegate hears of real changes only.
    if (!_isValidPageIndex(index) || index == currentPageIndex_)
        return;
    // The index is stored before anything is told of it, so that code called from here reads the
    // new page. With defer set, the page control keeps its old dot and the caller has to bring it
    // up to date.
    currentPageIndex_ = index;
    if (!defer)
        _updatePageControlToIndex(index);
    _currentPageIndexDidChange();
    if (auto delegate = delegate_.lock())
        delegate->folderViewCurrentPageIndexDidChange(self(), index);
}

void HTFolderView::_updatePageControlToIndex(long index)
{
    // The page control counts from zero with the minus pages first: with one minus page, index -1
    // becomes dot 0 and index 0 becomes dot 1.
    pageControl()->setCurrentPage(index + _minusPageCount());
}

// Returns true only when a new offset was asked for. False means either that the index is not
// valid or that the pages already rest there, in which case the current index is still brought up
// to date.
bool HTFolderView::setCurrentPageIndexAnimated(long index, bool animated)
{
    if (!_isValidPageIndex(index))
        return false;
    const double x = _scrollOffsetForPageAtIndex(index);
    const auto& scroll = scrollView();
    FN_ASSERT(!std::isnan(x), "Attempt to set a content offset that was NAN! offset attempted: %@, _scrollView: %@",
              FNFormat("{%g, 0}", x), scroll->description());
    if (scroll->contentOffset() == FNPoint{x, 0}) {
        _setCurrentPageIndex(index);
        return false;
    }
    _setScrollViewContentOffsetAnimated({x, 0}, animated);
    return true;
}

void HTFolderView::resetContentOffsetToCurrentPage()
{
    if (currentPageIndex_ == kNoPage)
        return;
    const auto& scroll = scrollView();
    // The vertical offset is kept as it is, whereas setCurrentPageIndexAnimated goes to a vertical
    // offset of 0.
    scroll->setContentOffset({_scrollOffsetForPageAtIndex(currentPageIndex_), scroll->bounds().origin.y});
}

void HTFolderView::pageControlDidRecieveTouchInDirection(const std::shared_ptr<HTIconListPageControl>&, int direction)
{
    // At either end the neighbouring index fails the validity check, so the touch does nothing.
    setCurrentPageIndexAnimated(direction != 0 ? currentPageIndex_ + 1 : currentPageIndex_ - 1, true);
}

void HTFolderView::willMoveToWindow(const std::shared_ptr<PWWindow>& window)
{
    PWView::willMoveToWindow(window);
    // Only entering or leaving a window matters here; a move from one window to another changes
    // nothing. window() still gives the old window, as the move has not happened yet.
    if ((window == nullptr) == (this->window() == nullptr))
        return;
    if (const long nearest = _nearestPageIndex(currentPageIndex_); nearest != currentPageIndex_)
        setCurrentPageIndexAnimated(nearest, false);
    // Icons placed while the pages were off the screen have no views yet; the pages shown get them.
    if (window)
        updateIconListIndexAndVisibility(true);
}

long HTFolderView::_nearestPageIndex(long index) const
{
    // The upper bound is held at 0 or more, since std::clamp needs its low bound not to exceed its
    // high one and an empty folder would give -1. With three lists, index 3 becomes 2.
    return std::clamp(index, -_minusPageCount(), std::max(long(iconListViews_.size()) - 1, 0L));
}

// List views.

std::shared_ptr<HTIconListView> HTFolderView::iconListViewAtIndex(long index) const
{
    if (index < 0 || index >= long(iconListViews_.size()))
        return nullptr;
    return iconListViews_[std::size_t(index)];
}

std::shared_ptr<HTIconListView> HTFolderView::iconListViewAtPoint(FNPoint point) const
{
    // Only the current page is tested, with its bounds brought into this view's coordinates, so a
    // point over a neighbouring page that shows at the edge gives null.
    auto current = currentIconListView();
    if (!current)
        return nullptr;
    return convertRectFromView(current->bounds(), current.get()).containsPoint(point) ? current : nullptr;
}

std::shared_ptr<HTIconListView> HTFolderView::iconListViewForTouch(const std::shared_ptr<PWTouch>& touch) const
{
    return touch ? iconListViewAtPoint(touch->locationInView(this)) : nullptr;
}

std::shared_ptr<HTIconListView> HTFolderView::_createIconListViewForList(const std::shared_ptr<HTIconListModel>& model)
{
    // The delegate chooses the class of the list view, so it must be set and alive before
    // resetIconListViews or updateIconListViews makes a page.
    auto delegate = delegate_.lock();
    FN_ASSERT(delegate != nullptr, "A folder view makes its pages only with a delegate to name their class.");
    return delegate->iconListViewClassForFolderView(self()).make(model, orientation_, viewMap_);
}

void HTFolderView::_addIconListView(const std::shared_ptr<HTIconListView>& listView)
{
    if (!listView)
        return;
    // A list view gets the folder's editing state and orientation as it joins. It enters the
    // scroll view later, in _updateIconListFrames, and its place in iconListViews_ is its page
    // index.
    listView->setEditing(editing_);
    listView->setOrientation(orientation_);
    iconListViews_.push_back(listView);
}

void HTFolderView::_removeIconListView(const std::shared_ptr<HTIconListView>& listView)
{
    listView->setPurged(true);
    listView->removeFromSuperview();
    std::erase(iconListViews_, listView);
}

void HTFolderView::tearDownListViews()
{
    // The loop walks a copy because _removeIconListView erases from iconListViews_. The copy also
    // keeps each view alive until its removal is done.
    for (const auto& listView : std::vector(iconListViews_))
        _removeIconListView(listView);
    iconListViews_.clear();
}

// Throws away the existing list views and makes new ones for all the folder's lists, where
// updateIconListViews reuses those whose list remains. Layout is forced before visibility is
// updated, so the pages already have their frames by then.
void HTFolderView::resetIconListViews()
{
    _makePartsIfNeeded();
    tearDownListViews();
    if (folder_)
        for (const auto& model : folder_->lists()) {
            // One page at a time: what a page's making leaves behind goes before the next.
            _addIconListView(_createIconListViewForList(model));
        }
    setNeedsLayout();
    layoutIfNeeded();
    updateIconListIndexAndVisibility(true);
    _warmUpCurrentPage();
    // Called directly because setEditingAnimated returns early when the flag has not changed, and
    // the new views and the title still need to show the state.
    _updateEditingStateAnimated(false);
}

void HTFolderView::_warmUpCurrentPage()
{
    // Only the page on screen is drawn ahead; the others' images are made as their views first draw.
    if (const auto listView = currentIconListView(); listView && listView->model())
        listView->model()->warmUpIconImagesForLocation(listView->iconLocation());
}

void HTFolderView::updateIconListViews()
{
    _makePartsIfNeeded();
    // Collects the views in the folder's own order, matching them by list. With views for A, B and
    // C and lists A, C and D, this ends as A, C and a new view for D, and B is left over.
    std::vector<std::shared_ptr<HTIconListView>> kept;
    if (folder_)
        for (const auto& model : folder_->lists()) {
            auto found = std::find_if(iconListViews_.begin(), iconListViews_.end(),
                                      [&](const auto& listView) { return listView->model() == model; });
            if (found != iconListViews_.end()) {
                kept.push_back(*found);
                continue;
            }
            HTIconLogger::sharedInstance()->logOperation("updateIconListViews", "adding new view for %@", model);
            kept.push_back(_createIconListViewForList(model));
        }
    std::vector<std::shared_ptr<HTIconListView>> leftovers;
    for (const auto& listView : iconListViews_)
        if (std::find(kept.begin(), kept.end(), listView) == kept.end())
            leftovers.push_back(listView);
    const bool removed = !leftovers.empty();
    if (removed)
        HTIconLogger::sharedInstance()->logOperation("updateIconListViews", "removing leftover views: %@",
                                                     FNValue(FNValue::Array(leftovers.begin(), leftovers.end())));
    for (const auto& listView : leftovers)
        _removeIconListView(listView);
    // A glide after a flick heads for an offset of the pages as they were: once a page has gone
    // it would come to rest part-way or past the last page. Settle on the page it headed for.
    const auto& scroll = scrollView();
    // A finger on the pages rules a glide out, so an active drag is never moved to another page
    // from here.
    const bool gliding = !scroll->isTracking() && !scroll->isDragging() && (scroll->isDecelerating() || scroll->isScrollAnimating());
    // The target has to be read before iconListViews_ is cleared: with no list views,
    // _pageIndexForOffset gives the same page for whatever offset it is asked about.
    const long headedFor = removed && gliding ? _pageIndexForOffset(scroll->_pageDecelerationTarget().x) : kNoPage;
    // Filling the vector again from kept puts reused and new views in the folder's order, which
    // the page indices rely on.
    iconListViews_.clear();
    for (const auto& listView : kept)
        _addIconListView(listView);
    setNeedsLayout();
    layoutIfNeeded();
    if (headedFor != kNoPage) {
        const long page = _nearestPageIndex(headedFor);
        // On false no offset was set, so the present one is set outright and both paths replace
        // the glide's target.
        if (!setCurrentPageIndexAnimated(page, false))
            scroll->setContentOffset(scroll->contentOffset());
        setScrolling(_scrollViewThinksItsScrolling());
        _cleanUpAfterScrolling();
    }
    updateIconListIndexAndVisibility(true);
    _warmUpCurrentPage();
}

// Layout.

void HTFolderView::setNeedsLayout()
{
    // Marking the icons as well makes the next layout pass go through them, since layoutSubviews
    // lays out only icons that are marked.
    for (const auto& listView : iconListViews_)
        listView->setIconsNeedLayout();
    PWView::setNeedsLayout();
}

void HTFolderView::layoutSubviews()
{
    _makePartsIfNeeded();
    // Page and scrolling state are read before _layoutSubviews, so a shift of the scroll view
    // during layout does not decide where the pages come to rest.
    long page = currentPageIndex_;
    const bool scrolling = isScrolling();
    // While the scaling view is lent out its geometry is the borrower's, so layout leaves it alone
    // until returnScalingView.
    if (!scalingViewIsBorrowed_) {
        const FNRect frame = _frameForScalingView();
        scalingView_->setBounds({{0, 0}, frame.size});
        scalingView_->setCenter({frame.midX(), frame.midY()});
    }
    _layoutSubviews();
    // A page that went (the empty one editing leaves at the end) hands its place to the nearest
    // kept, or the pages would rest where it was.
    if (page != kNoPage)
        page = _nearestPageIndex(page);
    // Layout does not pull the pages out from under a scroll or a borrower. Otherwise the offset
    // is worked out again even for the same page, as the page width may have changed. If page 2 of
    // three was current and one list went, page 1 takes over.
    if (page != kNoPage && !scrolling && !scalingViewIsBorrowed_) {
        if (currentPageIndex_ == page)
            resetContentOffsetToCurrentPage();
        else
            setCurrentPageIndexAnimated(page, false);
    }
    // The list views need their frames before their icons are laid out inside them.
    _updateIconListFrames();
    for (const auto& listView : iconListViews_)
        listView->layoutIconsIfNeededDomino(0, false);
    pageControl_->setNumberOfPages(_minusPageCount() + long(iconListViews_.size()));
    pageControl_->layoutIfNeeded();
}

void HTFolderView::_updateIconListContainmentAtIndex(const std::shared_ptr<HTIconListView>& listView, long)
{
    // Layout runs often, so a page already in the scroll view is not added again.
    if (listView->superview() != scrollView_)
        scrollView_->addSubview(listView);
}

// Walks one page-sized rectangle along the row, towards the left when the layout is right to left.
// With two lists, no minus page and a width of 320, the pages are then at 320 and 0.
void HTFolderView::_updateIconListFrames()
{
    const auto& scroll = scrollView();
    const double w = _pageWidth();
    const double step = PWApplication::userInterfaceLayoutDirection() == 1 ? -w : w;
    FNRect page = FNRect::make(_scrollOffsetForFirstListView(), 0, scroll->bounds().size.width,
                               scroll->bounds().size.height);
    for (std::size_t i = 0; i < iconListViews_.size(); ++i) {
        const auto& listView = iconListViews_[i];
        _updateIconListContainmentAtIndex(listView, long(i));
        listView->setFrame(_iconListFrameForPageRectAtIndex(page, long(i)));
        // The wallpaper frame follows the whole page rectangle, not the frame
        // _iconListFrameForPageRectAtIndex returned, and is given in this view's coordinates.
        if (!scalingViewIsBorrowed_ && _updatesWallpaperRelativeCenter())
            listView->setWallpaperRelativeFrame(convertRectFromView(page, scroll.get()));
        page.origin.x += step;
    }
    scroll->setContentSize(_scrollViewContentSize());
}

double HTFolderView::_offsetToCenterPageControlInSpaceForPageControl()
{
    const double scale = HTScreenScaleOrOne();
    // Rounded to whole device pixels so the dots stay sharp. At a height of 7 the gap is 4.5
    // points: scale 2 keeps it, while scale 3 turns 13.5 pixels into 14, about 4.67 points.
    return std::round((kFolderViewPageControlBand - pageControl()->defaultHeight()) * 0.5 * scale) / scale;
}

void HTFolderView::layoutIconListsDominoForceRelayout(double duration, bool domino, bool force)
{
    // Without force, only icons already marked are laid out; with it, the icons of all pages are
    // marked first.
    updateIconListIndexAndVisibility(force);
    for (const auto& listView : iconListViews_) {
        if (force)
            listView->setIconsNeedLayout();
        listView->layoutIconsIfNeededDomino(duration, domino);
    }
}

void HTFolderView::setStatusBarHeight(double height)
{
    if (height == statusBarHeight_)
        return;
    statusBarHeight_ = height;
    setNeedsLayout();
}

void HTFolderView::setPageControlHidden(bool hidden) { pageControl()->setHidden(hidden); }

void HTFolderView::setIconPageIndicatorImageSetCache(std::shared_ptr<HTIconPageIndicatorImageSetCache> cache)
{
    pageControl()->setImageSetCache(std::move(cache));
}

// Scaling view and hit testing.

std::shared_ptr<PWView> HTFolderView::borrowScalingView()
{
    // Until returnScalingView, this flag stops layout from placing the scaling view, moving the
    // pages to their resting offset or updating wallpaper frames.
    scalingViewIsBorrowed_ = true;
    return scalingView();
}

void HTFolderView::returnScalingView()
{
    // The flag is cleared before the layout, or layoutSubviews would skip the scaling view. The
    // borrower may have put the view elsewhere, so it is added back here first.
    scalingViewIsBorrowed_ = false;
    addSubview(scalingView());
    setNeedsLayout();
    layoutIfNeeded();
}

std::shared_ptr<PWView> HTFolderView::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    _makePartsIfNeeded();
    // A hit on a subview is returned unchanged; only a hit on the folder view itself can be passed
    // through.
    auto hit = PWView::hitTestWithEvent(point, event);
    // What lies beneath the lent scaling view's place takes the touch.
    if (hit.get() == this && scalingViewIsBorrowed_ && _frameForScalingView().containsPoint(point))
        return nullptr;
    return hit;
}

bool HTFolderView::locationCountsAsInsideFolder(FNPoint point) const { return bounds().containsPoint(point); }

// Open, close and zoom.

void HTFolderView::prepareToOpen()
{
    // Layout is done at once, so the pages are in place before an opening animation starts.
    setHidden(false);
    setNeedsLayout();
    layoutIfNeeded();
}

// Closing just hides the view; its pages and offset are kept for the next prepareToOpen.
void HTFolderView::cleanupAfterClosing() { setHidden(true); }

void HTFolderView::_disableUserInteractionBeforeSignificantAnimation()
{
    // The begin and end handlers use the same reason, so ending the animation lifts this hold and
    // leaves those with other reasons in force.
    _setScrollingDisabledForReason(true, HTFolderSignificantAnimationReason);
}

void HTFolderView::_enableUserInteractionAfterSignificantAnimation()
{
    _setScrollingDisabledForReason(false, HTFolderSignificantAnimationReason);
}

void HTFolderView::prepareForZoomAnimation()
{
    // The index is signed because the current page may be a negative minus page, in which case all
    // the icon lists are hidden.
    for (long i = 0; i < long(iconListViews_.size()); ++i)
        iconListViews_[std::size_t(i)]->setHidden(i != currentPageIndex_);
}

void HTFolderView::cleanUpAfterZoomAnimation()
{
    for (const auto& listView : iconListViews_)
        listView->setHidden(false);
}

// Editing and the title.

void HTFolderView::setEditingAnimated(bool editing, bool animated)
{
    if (editing == editing_)
        return;
    // Stored first, since _updateEditingStateAnimated reads the flag rather than taking it as an
    // argument.
    editing_ = editing;
    _updateEditingStateAnimated(animated);
}

void HTFolderView::_updateEditingStateAnimated(bool animated)
{
    for (const auto& listView : iconListViews_) {
        listView->setEditing(editing_);
        listView->updateEditingStateAnimated(animated);
    }
    updateIconListIndexAndVisibility(false);
    const auto& title = titleTextField();
    if (!title)
        return;
    // A title that cannot be edited takes the other branch even while the icons are being edited.
    // There, any typing is ended before the edit look is removed.
    if (editing_ && title->allowsEditing()) {
        title->setShowsEditUIAnimated(true, animated);
    } else {
        title->endEditingForced(true);
        title->setShowsEditUIAnimated(false, animated);
    }
}

bool HTFolderView::textFieldShouldBeginEditing(const std::shared_ptr<PWTextField>&)
{
    // The folder is asked afresh, because the field's own permission was set when the parts were
    // made.
    return editing_ && folder_ && folder_->canEditDisplayName();
}

bool HTFolderView::textFieldShouldReturn(const std::shared_ptr<PWTextField>& field)
{
    // The name is not stored here: giving up first responder ends the editing, and
    // textFieldDidEndEditing stores it.
    field->resignFirstResponder();
    return true;
}

void HTFolderView::textFieldDidEndEditing(const std::shared_ptr<PWTextField>& field) { _setFolderName(field->text()); }

void HTFolderView::_setFolderName(const std::string& text)
{
    const std::string name = HTFolderViewTrimmedFolderName(text);
    const auto& title = titleTextField();
    // A blank name is not stored. If the user clears the field or types only spaces, the field
    // goes back to the name the folder already has.
    if (!name.empty() && folder_) {
        folder_->setDisplayName(name);
        // The folder keeps only so long a name: the field shows what it kept.
        if (title)
            title->setText(folder_->displayName());
    } else if (title) {
        title->setText(folder_ ? folder_->displayName() : std::string());
    }
    setNeedsLayout();
}

void HTFolderView::noteUserIsInteractingWithIcons()
{
    if (const auto& title = titleTextField())
        title->endEditingForced(true);
}

// Legibility.

void HTFolderView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // Equal settings stop here, which spares the page control and title a needless update.
    if (HTEqualObjects(settings, legibilitySettings_))
        return;
    legibilitySettings_ = settings;
    pageControl()->setLegibilitySettings(settings);
    _updateTitleLegibilitySettings();
}

void HTFolderView::_updateTitleLegibilitySettings()
{
    const auto& title = titleTextField();
    if (!title)
        return;
    auto settings = legibilitySettings_;
    // With enhanced contrast on, style 2 gets a copy that has opaque black as its third argument.
    // legibilitySettings_ itself is not altered, so when the accessibility setting changes, the
    // observer can work out the title's settings again from the original.
    if (settings && settings->style() == 2 && PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        settings = std::make_shared<_PWLegibilitySettings>(settings->style(), settings->contentColor(),
                                                           PWColor::colorWithWhiteAlpha(0, 1),
                                                           settings->secondaryColor(), settings->shadowColor());
    title->setLegibilitySettings(settings);
}

// Rotation and orientation.

void HTFolderView::setOrientation(long orientation)
{
    if (orientation == orientation_)
        return;
    // The new value is in place before the hook runs, so layout uses it; the old one is passed
    // along for overriders.
    const long old = orientation_;
    orientation_ = orientation;
    _orientationDidChange(old);
}

void HTFolderView::_orientationDidChange(long)
{
    setNeedsLayout();
    layoutIfNeeded();
    for (const auto& listView : iconListViews_) {
        listView->setOrientation(orientation_);
        listView->layoutIconsNow();
    }
    // The offset depends on the page width, so the current page is sought again once layout has
    // run.
    setCurrentPageIndexAnimated(currentPageIndex_, false);
}

void HTFolderView::willRotateToInterfaceOrientation(long orientation)
{
    willAnimateWithSettings(nullptr);
    // Raised here and lowered in didRotateFromInterfaceOrientation, so the two calls must come in
    // pairs or the count never returns to its former value.
    ++disableUpdatingCurrentIconListCount_;
    rotatingIconList_ = currentIconListView();
    if (rotatingIconList_)
        rotatingIconList_->prepareToRotateToInterfaceOrientation(orientation);
    // Only the current list turns in view. If there is none, the comparison holds for all the
    // lists and they are all hidden.
    for (const auto& listView : iconListViews_)
        if (listView != rotatingIconList_)
            listView->setHidden(true);
    setRotating(true);
}

void HTFolderView::willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration)
{
    setRotating(false);
    // Frames and content size come before the offset, so the current page is sought among pages
    // already placed at the new width.
    _updateIconListFrames();
    setCurrentPageIndexAnimated(currentPageIndex_, false);
    setOrientation(orientation);
    if (rotatingIconList_)
        rotatingIconList_->performRotationWithDuration(duration);
}

void HTFolderView::didRotateFromInterfaceOrientation(long)
{
    // Undoes willRotateToInterfaceOrientation: the count drops, hidden lists return and the
    // reference to the rotating list is let go. didAnimate closes what willAnimateWithSettings
    // opened there.
    --disableUpdatingCurrentIconListCount_;
    for (const auto& listView : iconListViews_)
        listView->setHidden(false);
    if (rotatingIconList_)
        rotatingIconList_->cleanupAfterRotation();
    rotatingIconList_ = nullptr;
    resetContentOffsetToCurrentPage();
    didAnimate();
}

void HTFolderView::_reportHolds(FNHoldReport& report) const
{
    // The name tells folders apart in the report, as in "HTFolderView Games"; each reason gets an
    // entry of its own.
    const std::string holder =
        folder_ && !folder_->displayName().empty() ? "HTFolderView " + folder_->displayName() : "HTFolderView";
    for (const std::string& reason : scrollingDisabledReasons_)
        report.add("folder scrolling disabled", reason, holder);
}

void HTFolderView::_makeReachabilityRecognizers()
{
    auto me = self();
    const std::weak_ptr<HTFolderView> weak = me;
    // Discrete recognizers: each acts once, when it has recognized.
    auto onEnded = [weak](void (HTFolderView::*handler)()) {
        return [weak, handler](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
            auto view = weak.lock();
            if (view && recognizer->state() == PWGestureRecognizerState::Ended)
                (view.get()->*handler)();
        };
    };
    swipeToCancelReachabilityGestureRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    swipeToCancelReachabilityGestureRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionUp);
    swipeToCancelReachabilityGestureRecognizer_->addTargetAction(me, onEnded(&HTFolderView::handleCancelReachabilityGesture));
    swipeToCancelReachabilityGestureRecognizer_->setDelegate(me);
    swipeToRevealNotificationCenterGestureRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    swipeToRevealNotificationCenterGestureRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionDown);
    swipeToRevealNotificationCenterGestureRecognizer_->addTargetAction(
        me, onEnded(&HTFolderView::handleRevealNotificationCenterGesture));
    swipeToRevealNotificationCenterGestureRecognizer_->setDelegate(me);
    tapToCancelReachabilityGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    tapToCancelReachabilityGestureRecognizer_->addTargetAction(me, onEnded(&HTFolderView::handleCancelReachabilityGesture));
    tapToCancelReachabilityGestureRecognizer_->setDelegate(me);
    // The two failure rules form a chain: the downward swipe is settled first, then the tap, then
    // the upward swipe, so one touch does not set off more than one of them.
    tapToCancelReachabilityGestureRecognizer_->requireGestureRecognizerToFail(swipeToRevealNotificationCenterGestureRecognizer_);
    swipeToCancelReachabilityGestureRecognizer_->requireGestureRecognizerToFail(tapToCancelReachabilityGestureRecognizer_);
}

void HTFolderView::_setReachabilityRecognizersAttached(bool attached)
{
    // The casts give the list a single element type. The recognizers are null when reachability is
    // not supported, and the loop then does nothing.
    for (const std::shared_ptr<PWGestureRecognizer>& recognizer :
         {std::static_pointer_cast<PWGestureRecognizer>(swipeToCancelReachabilityGestureRecognizer_),
          std::static_pointer_cast<PWGestureRecognizer>(swipeToRevealNotificationCenterGestureRecognizer_),
          std::static_pointer_cast<PWGestureRecognizer>(tapToCancelReachabilityGestureRecognizer_)}) {
        if (!recognizer)
            continue;
        if (attached)
            addGestureRecognizer(recognizer);
        else
            removeGestureRecognizer(recognizer);
    }
}

void HTFolderView::repositionForReachabilityActivatedAnimatedActionsCompletion(bool activated, bool animated,
                                                                                const std::function<void()>& actions,
                                                                                const std::function<void()>& completion)
{
    // The recognizers go on before the move when activating. When deactivating, they come off
    // before the actions if there is no animation, or in the completion if there is one.
    if (activated)
        _setReachabilityRecognizersAttached(true);
    const std::weak_ptr<HTFolderView> weak = self();
    if (!animated) {
        if (!activated)
            _setReachabilityRecognizersAttached(false);
        if (actions)
            actions();
        if (completion)
            completion();
        return;
    }
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings()->animationFactory(),
        [actions] {
            if (actions)
                actions();
        },
        [weak, activated, completion](bool) {
            // The caller's completion runs even if this view has gone in the meantime; only taking
            // off the recognizers needs the view.
            if (auto view = weak.lock(); view && !activated)
                view->_setReachabilityRecognizersAttached(false);
            if (completion)
                completion();
        });
}

bool HTFolderView::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    // A null recognizer has no location to ask for, so it is answered before the position is read.
    if (!recognizer)
        return true;
    const double y = recognizer->locationInView(this).y;
    // The reachability offset splits the view: with an offset of 300, a tap or downward swipe may
    // begin at y 200 but not at 350, and the upward swipe the other way round. At exactly 300 both
    // sides are allowed.
    if (recognizer == tapToCancelReachabilityGestureRecognizer_ || recognizer == swipeToRevealNotificationCenterGestureRecognizer_)
        return y <= reachabilityYOffset();
    if (recognizer == swipeToCancelReachabilityGestureRecognizer_)
        return y >= reachabilityYOffset();
    return true;
}

void HTFolderView::handleCancelReachabilityGesture()
{
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The count goes up only while reachability is active, but the delegate is told of the cancel
    // either way.
    if (HTReachabilityManager::sharedInstance()->reachabilityModeActive())
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByTouch", 1);
    delegate->folderViewDidReceiveCancelReachabilityAction(self());
}

void HTFolderView::handleRevealNotificationCenterGesture()
{
    // The two steps do not depend on each other: without an icon controller, the delegate is still
    // asked to leave reachability.
    if (auto icons = HTIconController::sharedInstance())
        icons->_presentNotificationCenterForReachability();
    if (auto delegate = this->delegate())
        delegate->folderViewDidReceiveCancelReachabilityAction(self());
}
