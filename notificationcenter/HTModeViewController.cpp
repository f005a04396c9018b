/*
 * Keeps a row of page controllers, a segmented control and a scroll offset agreed on one selected
 * page. Taps, swipes and callers all end in _selectPage, which begins the appearance transitions,
 * sets the segment and moves the scroll view; _scrollAnimationFinished then ends those
 * transitions. Changes to the pages or the size clear layout flags, and the next layout pass
 * redoes the header, the segments and the content in that order. pages_ is kept in screen order,
 * so page indexes, segment indexes and offsets share one numbering, and the list is reversed just
 * where it enters or leaves as a whole. The pager must be owned by a shared_ptr, as make()
 * arranges, because self() depends on it.
 */
#include "notificationcenter/HTModeViewController.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFCommon.h"
#include "hearthfoundation/HTFLog.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTModeControlManager.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "notificationcenter/PWViewController+NotificationCenter.h"
#include "postwall/POBulletin.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWSegmentedControl.h"
#include "toolkit/PWSwipeGestureRecognizer.h"
#include "toolkit/PWTableView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The largest size_t, so it can't collide with a real index. Test for it before doing arithmetic
// or casting to long.
constexpr std::size_t kNotAPage = static_cast<std::size_t>(-1);
// Below this the device draws no vibrancy.
constexpr int kVibrantQuality = 11;

bool isPadMode(int mode)
{
    return mode == HTModalLayoutModePadTall || mode == HTModalLayoutModePadWide;
}

// Asks about the device, where isPadMode asks about the current layout. The header height, the
// separator and the inset-based width follow the mode; the control's height and bottom margin look
// at the idiom as well.
bool isPadIdiom()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

double roundToScale(double value)
{
    auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

} // namespace

HTModeViewController::~HTModeViewController()
{
    // Removal goes by plain address, because weak references to the pager can no longer be locked
    // once its destructor runs.
    FNNotificationCenter::defaultCenter()->removeObserver(this);
    // The view can be retained elsewhere and outlive the pager, so its link back is cut.
    // viewIfLoaded keeps destruction from loading a view that was never needed.
    if (auto view = std::dynamic_pointer_cast<HTUISizeObservingView>(viewIfLoaded()))
        view->setDelegate(nullptr);
}

// Registration can't be done in the constructor: both observer calls need a pointer to the pager
// that already has a shared owner.
std::shared_ptr<HTModeViewController> HTModeViewController::make()
{
    auto pager = std::make_shared<HTModeViewController>();
    pager->observedSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->notificationCenterSettings();
    if (pager->observedSettings_)
        pager->observedSettings_->addKeyPathObserver(pager);
    // The block holds the pager weakly, so that the notification centre doesn't keep it alive.
    std::weak_ptr<HTModeViewController> weak = pager;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto strong = weak.lock())
                strong->_backgroundContrastDidChange();
        });
    return pager;
}

// Pages and selection

std::size_t HTModeViewController::_indexOfPage(const PWViewController* page) const
{
    // Pages are matched by identity. A null or foreign pointer gives kNotAPage, since pages_ holds
    // no nulls.
    for (std::size_t index = 0; index < pages_.size(); ++index)
        if (pages_[index].get() == page)
            return index;
    return kNotAPage;
}

// Replaces the whole list while trying to keep the selection. An unchanged list returns early,
// which spares the pages a round of removal, re-adding and appearance calls.
void HTModeViewController::setViewControllers(const std::vector<std::shared_ptr<PWViewController>>& viewControllers)
{
    std::vector<std::shared_ptr<PWViewController>> layout = viewControllers;
    if (nc_shouldReverseLayoutDirection(*this))
        std::reverse(layout.begin(), layout.end());
    const bool same = std::equal(layout.begin(), layout.end(), pages_.begin(), pages_.end(),
                                 [](const auto& a, const auto& b) { return a.get() == b.get(); });
    if (same)
        return;
    // Taken before the removals, which move the selection along and finally clear it. The strong
    // reference also keeps the page alive while pages_ is empty, as the pager's own selection
    // pointer is weak.
    auto remembered = selectedViewController();
    const std::size_t rememberedIndex = remembered ? _indexOfPage(remembered.get()) : kNotAPage;
    // A copy, because removeViewController erases from pages_ during the loop.
    const auto current = pages_;
    for (const auto& page : current)
        removeViewController(page);
    for (const auto& page : layout)
        addViewController(page);
    // The old selection wins if it is in the new list; otherwise the page now at its old position
    // is taken, clamped to the end. With index 2 selected and a new list of two other pages,
    // min(2, 1) selects index 1. With no earlier selection it is index 0.
    if (!pages_.empty()) {
        if (remembered && _indexOfPage(remembered.get()) != kNotAPage)
            setSelectedViewController(remembered);
        else
            setSelectedViewController(pages_[rememberedIndex == kNotAPage ? 0 : std::min(rememberedIndex, pages_.size() - 1)]);
    }
    _updateSwipeRecognizers();
}

std::vector<std::shared_ptr<PWViewController>> HTModeViewController::viewControllers() const
{
    // Undoes the reversal made in setViewControllers, so callers get back the order they passed
    // in.
    std::vector<std::shared_ptr<PWViewController>> logical(pages_.begin(), pages_.end());
    if (nc_shouldReverseLayoutDirection(*this))
        std::reverse(logical.begin(), logical.end());
    return logical;
}

void HTModeViewController::addViewController(const std::shared_ptr<PWViewController>& viewController)
{
    // A null pointer fails this cast too, and so raises just like a controller of the wrong type.
    auto page = std::dynamic_pointer_cast<HTNCColumnViewController>(viewController);
    if (!page)
        FNRaiseInternalInconsistency(kOnlyColumnsSupportedReason);
    _addPage(page);
}

void HTModeViewController::_addPage(const std::shared_ptr<HTNCColumnViewController>& page)
{
    // A page can be in the list once at most; adding it again changes nothing, not even its
    // position.
    if (_indexOfPage(page.get()) != kNotAPage)
        return;
    addChildViewController(page);
    // Must come before _selectPage below. That method calls back into _addPage for a page it can't
    // find in pages_, so selecting first would add the page through the nested call.
    pages_.push_back(page);
    page->didMoveToParentViewController(self());
    // Off until the page is selected, since a tap that scrolls to the top should have one scroll
    // view to act on. _selectPage turns it on for the selected page.
    page->setScrollsToTop(false);
    // The first page added becomes the selection. When _selectPage itself adds an unknown page, it
    // has already recorded the selection, so this test stops the two methods from calling each
    // other without end.
    if (!selectedViewController())
        _selectPage(page, false);
    _invalidateSegmentLayout();
    _invalidateContentLayout();
}

void HTModeViewController::removeViewController(const std::shared_ptr<PWViewController>& viewController)
{
    const std::size_t index = _indexOfPage(viewController.get());
    if (index != kNotAPage) {
        // A strong copy keeps the page alive through the erase below, where pages_ may give up the
        // last other reference.
        auto page = pages_[index];
        // The selection moves to a neighbour; the last page leaves nothing selected.
        if (page == selectedViewController()) {
            // The following page is preferred, then the one before. Of A, B and C with C selected,
            // index 2 has no successor, so B is chosen. The leaving page is still in pages_ here,
            // so its neighbours keep their old indexes until the erase.
            if (index + 1 < pages_.size())
                _selectPage(pages_[index + 1], false);
            else if (index > 0)
                _selectPage(pages_[index - 1], false);
            else
                selectedViewController_.reset();
        }
        // Touches the view only if it is already loaded and sits under the pager; a removal must
        // not load a view or pull one out of some other hierarchy.
        if (isViewLoaded() && page->isViewLoaded() && page->viewIfLoaded()->isDescendantOfView(viewIfLoaded().get()))
            page->viewIfLoaded()->removeFromSuperview();
        // The page hears that it is leaving before the parent link is cut, matching
        // didMoveToParentViewController, which _addPage sends after the link is made.
        page->willMoveToParentViewController(nullptr);
        page->removeFromParentViewController();
        // The index is looked up again because the calls above run page code, which could have
        // changed the list in the meantime.
        pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(_indexOfPage(page.get())));
    }
    _invalidateSegmentLayout();
    _invalidateContentLayout();
}

void HTModeViewController::setSelectedViewControllerAnimated(const std::shared_ptr<PWViewController>& viewController, bool animated)
{
    if (!viewController)
        return;
    auto page = std::dynamic_pointer_cast<HTNCColumnViewController>(viewController);
    if (!page)
        FNRaiseInternalInconsistency(kOnlyColumnsSupportedReason);
    _selectPage(page, animated);
}

// Where the scroll view must stand to show the page. The content size is set to the size of one
// page, so its width is the step between pages: at 320 points wide, index 2 gives 640. There is no
// value for a foreign page or before the content view exists.
std::optional<FNPoint> HTModeViewController::_offsetForPage(const PWViewController* page) const
{
    const std::size_t index = _indexOfPage(page);
    if (index == kNotAPage || !contentView_)
        return std::nullopt;
    return FNPoint{contentView_->contentSize().width * static_cast<double>(index), 0};
}

// The one place where the selection changes to another page. It also serves to bring the current
// page back to its offset, so calling it again with the same page is harmless and returns early
// when the offset already fits.
void HTModeViewController::_selectPage(const std::shared_ptr<HTNCColumnViewController>& page, bool animated)
{
    if (!page)
        return;
    if (page == selectedViewController()) {
        const auto offset = _offsetForPage(page.get());
        if (!offset || contentView_->contentOffset() == *offset)
            return;
    } else {
        // Held strongly until its disappearance has ended, so that the page gets its closing call
        // even if it has been removed from pages_ by then.
        deselectedViewController_ = selectedViewController();
        if (isViewLoaded() && deselectedViewController_)
            deselectedViewController_->beginAppearanceTransition(false, animated);
        // Set before anything below runs, because _addPage and the content layout both read the
        // selection.
        selectedViewController_ = page;
        if (isViewLoaded())
            page->beginAppearanceTransition(true, animated);
        // While just the selected page is loaded, the new page's view isn't in the scroll view
        // yet. Marking the layout stale makes the test of contentLayoutValid_ below skip the move;
        // _layoutContentIfNecessary then adds the view and finishes the move through
        // _reapplySelection, without animation.
        if (!shouldLoadAllChildViews_)
            _invalidateContentLayout();
    }
    const std::size_t index = _indexOfPage(page.get());
    // An unknown page is added at the end. If the control has no segment for a known page yet, the
    // segments are rebuilt in the next pass, and that pass sets the selected segment too.
    if (index == kNotAPage) {
        _addPage(page);
    } else if (modeControl_ && index < modeControl_->numberOfSegments()) {
        modeControl_->setSelectedSegmentIndex(static_cast<long>(index));
    } else {
        _invalidateSegmentLayout();
    }
    // Worked out after the branch above, since _addPage may just have given the page its index.
    const auto offset = _offsetForPage(page.get());
    if (offset && contentLayoutValid_)
        _moveToOffset(*offset, animated);
    for (const auto& each : pages_)
        each->setScrollsToTop(each == page);
}

// Needed after a layout, as offsets depend on the width and on page positions. With nothing
// selected, _selectPage ignores the null.
void HTModeViewController::_reapplySelection()
{
    _selectPage(selectedViewController(), false);
}

void HTModeViewController::_moveToOffset(FNPoint offset, bool animated)
{
    // Both closures hold weak references, so a running animation neither prolongs the pager's life
    // nor touches a scroll view that is gone.
    std::weak_ptr<PWScrollView> weakScroll = contentView_;
    std::weak_ptr<HTModeViewController> weak = self();
    auto actions = [weakScroll, offset] {
        if (auto scroll = weakScroll.lock())
            scroll->setContentOffset(offset);
    };
    auto completion = [weak](bool finished) {
        if (auto pager = weak.lock())
            pager->_scrollAnimationFinished(finished);
    };
    if (!animated) {
        actions();
        // The completion runs before this method returns, so an unanimated selection has ended its
        // appearance transitions by the time the caller goes on.
        completion(true);
        return;
    }
    // These values give an overdamped spring: critical damping for mass 2 and stiffness 300 is 2 ×
    // √600, about 49, far below 400. The page therefore settles without swinging past its place.
    // User interaction stays allowed, so touches aren't blocked while it moves.
    auto settings = GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
        2, 300, 400, 0, 0, LYMediaTimingFunction::functionWithControlPoints(0.1878, 0.0023, 0.5399, 0.963));
    GWUIAnimationFactory::animateWithFactoryOptionsActionsCompletion(GWUIAnimationFactory::factoryWithSettings(settings),
                                                                    PWViewAnimationOptionAllowUserInteraction, actions, completion);
}

// Closes the pair of transitions that _selectPage opened. Without a page waiting to leave there is
// nothing to close, so plain offset corrections pass through here with no effect.
void HTModeViewController::_scrollAnimationFinished(bool finished)
{
    // An interrupted animation leaves the waiting page in place, and a later move that does finish
    // will close its transition.
    if (!finished || !deselectedViewController_)
        return;
    auto selected = selectedViewController();
    if (deselectedViewController_ == selected)
        return;
    // A selected page whose view isn't in the scroll view is skipped here.
    if (selected && _pageViewLiesInPager(selected))
        selected->endAppearanceTransition();
    // Moving the pointer out empties the field before page code runs, so a nested call to this
    // method returns at its first test instead of ending the transition twice.
    auto deselected = std::move(deselectedViewController_);
    deselected->endAppearanceTransition();
}

// Turns a sender into a page index. A sender that is one of the mode controls supplies its own
// selected segment; otherwise the left recognizer steps back and anything else steps forward.
void HTModeViewController::handleModeChange(const std::shared_ptr<FNObject>& sender)
{
    long index = PWSegmentedControl::kNoSegment;
    bool animated = true;
    const long count = static_cast<long>(pages_.size());
    const auto& controls = modeControl_ ? modeControl_->views() : std::vector<std::shared_ptr<PWSegmentedControl>>{};
    auto control = std::find_if(controls.begin(), controls.end(), [&](const auto& each) { return each.get() == sender.get(); });
    if (control != controls.end()) {
        index = (*control)->selectedSegmentIndex();
        // Copies the tapped segment to the manager, which keeps the vibrant control showing the
        // same segment as the overlay that took the tap.
        modeControl_->setSelectedSegmentIndex(index);
        animated = false;
    } else {
        const long current = modeControl_ ? modeControl_->selectedSegmentIndex() : PWSegmentedControl::kNoSegment;
        // Steps are clamped at both ends: with three pages and index 2 current, a forward swipe
        // gives min(3, 2) = 2 and reselects the same page. With no pages, count − 1 is −1, which
        // the range test below rejects.
        if (sender.get() == leftSwipeGestureRecognizer_.get())
            index = std::max(current - 1, 0L);
        else
            index = std::min(current + 1, count - 1);
    }
    // Also catches a control with more segments than there are pages, which can happen between a
    // page removal and the next segment layout.
    if (index < 0 || index >= count) {
        HTFLog("Attempt to select index (%ld) outside of range of child view controllers (%lu)", index, pages_.size());
        return;
    }
    _selectPage(pages_[static_cast<std::size_t>(index)], animated);
}

void HTModeViewController::_updateSwipeRecognizers()
{
    // With fewer than two pages a swipe has nowhere to go, and since page recognizers wait for
    // these to fail, leaving them off avoids pointless waiting.
    const bool enabled = pages_.size() >= 2;
    if (leftSwipeGestureRecognizer_)
        leftSwipeGestureRecognizer_->setEnabled(enabled);
    if (rightSwipeGestureRecognizer_)
        rightSwipeGestureRecognizer_->setEnabled(enabled);
}

// Header, content and layout

int HTModeViewController::layoutMode() const
{
    return HTModalLayoutModeForCurrentState();
}

std::shared_ptr<PWFont> HTModeViewController::_buttonTitleFont()
{
    return PWFont::boldSystemFontOfSize(HTDeviceIsTablet() ? 16 : 14);
}

void HTModeViewController::_backgroundContrastDidChange()
{
    // The separator exists only if the header was built outside the pad modes, hence the null
    // test.
    if (isViewLoaded() && separator_)
        separator_->updateForCurrentState();
}

double HTModeViewController::_headerHeight() const
{
    const int mode = layoutMode();
    if (isPadMode(mode))
        return kPadHeaderHeight;
    // Outside the pad modes the header is as tall as a navigation bar, so it changes height
    // between the tall phone mode and the others.
    return PWNavigationBar::defaultSizeForOrientation(mode == HTModalLayoutModePhoneTall ? 1 : 4).height;
}

// Both tests count: the flag says a delegate was set, and the lock says it is still alive, as it
// is held weakly. Failing either, the insets are zero.
FNEdgeInsets HTModeViewController::_contentInsets() const
{
    auto delegate = modeViewControllerDelegate();
    return delegate && delegateProvidesContentInsets_ ? delegate->contentInsetsForModeViewController(*this) : FNEdgeInsets{};
}

// Places the control by its distance from the header's bottom edge. On a pad with a 67-point
// header, y is 67 − 22 − 29 = 16; in the tall phone mode with a 44-point header it would be 44 −
// 11 − 29 = 4.
FNRect HTModeViewController::_modeControlFrameForHeaderBounds(const FNRect& bounds) const
{
    const int mode = layoutMode();
    const bool pad = isPadIdiom();
    double width = kBaseTalyxSize.width - (pad ? 230 : 8);
    if (isPadMode(mode)) {
        // Takes the page width of the content below, so control and page line up. With 1000 points
        // and insets of 40 and 20, the width is 940 and x is 30: the result is centred, not
        // shifted to the larger inset, just as _layoutContentIfNecessary does it.
        const FNEdgeInsets insets = _contentInsets();
        width = bounds.width() - insets.left - insets.right;
    }
    const double height = mode == HTModalLayoutModePhoneWide && !pad ? 24 : 29;
    const double below = pad ? 22 : mode == HTModalLayoutModePhoneWide ? 5 : 11;
    const double x = roundToScale(bounds.minX() + (bounds.width() - width) / 2);
    return FNRect::make(x, bounds.height() - below - height, width, height);
}

void HTModeViewController::loadView()
{
    auto screen = PWScreen::mainScreen();
    // The screen's bounds are a starting size. Later changes arrive through
    // sizeObservingViewDidChangeSize, which marks the layouts stale.
    auto view = std::make_shared<HTUISizeObservingView>(screen ? screen->bounds() : FNRect{});
    view->setDelegate(self());
    setView(view);
}

void HTModeViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    viewIfLoaded()->setOpaque(false);
    // The header comes first because content layout reads headerView_ after checking nothing but
    // contentView_.
    _loadHeaderView();
    _loadContentView();
}

void HTModeViewController::_loadHeaderView()
{
    const int quality = HTGraphicsQuality();
    modeControl_ = std::make_shared<HTModeControlManager>(quality);
    // The pager owns the control and the control keeps this action, so a strong capture would form
    // a cycle and neither would be freed.
    std::weak_ptr<HTModeViewController> weak = self();
    modeControl_->addTargetAction(self(), [weak](const std::shared_ptr<PWControl>& sender) {
        if (auto pager = weak.lock())
            pager->handleModeChange(sender);
    });
    const double height = _headerHeight();
    headerView_ = std::make_shared<PWView>(FNRect::make(0, 0, viewIfLoaded()->bounds().width(), height));
    modeControl_->setFrame(_modeControlFrameForHeaderBounds(headerView_->bounds()));
    // views() lists the vibrant control first, so the overlay is added above it, where its titles
    // are visible and it can take the taps.
    for (const auto& control : modeControl_->views())
        headerView_->addSubview(control);
    // With group blending on, the vibrant control's colour-dodge would mix with the header's own
    // content alone instead of with what lies behind the header.
    if (quality >= kVibrantQuality)
        headerView_->layer()->setAllowsGroupBlending(false);
    if (!isPadMode(layoutMode())) {
        separator_ = HTNotificationSeparatorView::separatorForCurrentState();
        const double separatorHeight = separator_->frame().height();
        separator_->setFrame(FNRect::make(0, height - separatorHeight, headerView_->bounds().width(), separatorHeight));
        headerView_->addSubview(separator_);
    }
    viewIfLoaded()->addSubview(headerView_);
}

void HTModeViewController::_loadContentView()
{
    contentView_ = std::make_shared<PWScrollView>();
    contentView_->setOpaque(false);
    contentView_->setPagingEnabled(true);
    // Dragging is off: pages change through the two swipe recognizers or the control, and the
    // offset is set in code.
    contentView_->setScrollEnabled(false);
    contentView_->setScrollsToTop(false);
    contentView_->setShowsHorizontalScrollIndicator(false);
    viewIfLoaded()->addSubview(contentView_);
    std::weak_ptr<HTModeViewController> weak = self();
    auto action = [weak](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto pager = weak.lock())
            pager->handleModeChange(recognizer);
    };
    // Named for the page it leads to, not for the finger's path: a swipe to the right brings in
    // the page on the left, so the two directions look crossed.
    leftSwipeGestureRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    leftSwipeGestureRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionRight);
    leftSwipeGestureRecognizer_->addTargetAction(self(), action);
    rightSwipeGestureRecognizer_ = std::make_shared<PWSwipeGestureRecognizer>();
    rightSwipeGestureRecognizer_->setDirection(PWSwipeGestureRecognizerDirectionLeft);
    rightSwipeGestureRecognizer_->addTargetAction(self(), action);
    contentView_->addGestureRecognizer(leftSwipeGestureRecognizer_);
    contentView_->addGestureRecognizer(rightSwipeGestureRecognizer_);
    // Pages may have been added before the view was loaded, when there were no recognizers to
    // enable.
    _updateSwipeRecognizers();
}

void HTModeViewController::viewWillLayoutSubviews()
{
    PWViewController::viewWillLayoutSubviews();
    _layoutIfNecessary();
}

// The order matters. The header and segment steps each mark the content stale, and the segment
// step may hide the header, which changes where the content begins; content therefore comes last
// and runs once with final values.
void HTModeViewController::_layoutIfNecessary()
{
    _layoutHeaderViewIfNecessary();
    _layoutSegmentsIfNecessary();
    _layoutContentIfNecessary();
}

void HTModeViewController::_layoutHeaderViewIfNecessary()
{
    if (headerLayoutValid_ || !headerView_)
        return;
    FNRect frame = headerView_->frame();
    frame.origin = headerView_->frame().origin;
    frame.size = {viewIfLoaded()->bounds().width(), _headerHeight()};
    headerView_->setFrame(frame);
    // The control's frame is in the header's coordinates, so it is computed from a rectangle at
    // the origin, not from the header's own frame.
    modeControl_->setFrame(_modeControlFrameForHeaderBounds({{0, 0}, frame.size}));
    if (separator_) {
        const FNRect separator = separator_->frame();
        // The separator spans the header, as its width follows the header's.
        separator_->setFrame(FNRect::make(separator.minX(), frame.height() - separator.height(), frame.width(), separator.height()));
    }
    headerLayoutValid_ = true;
    _invalidateContentLayout();
}

void HTModeViewController::_layoutSegmentsIfNecessary()
{
    if (segmentLayoutValid_ || !headerView_)
        return;
    // Segments are rebuilt from nothing, with titles read at this moment. A page's changed title
    // shows after the next time the segments are marked stale.
    modeControl_->removeAllSegments();
    // One page needs no switch. A hidden header counts as zero height in the content layout, which
    // gives its space to the page.
    headerView_->setHidden(pages_.size() < 2);
    if (!headerView_->isHidden()) {
        for (std::size_t index = 0; index < pages_.size(); ++index)
            modeControl_->insertSegmentWithTitleAtIndexAnimated(pages_[index]->title(), index, false);
        auto selected = selectedViewController();
        const std::size_t index = selected ? _indexOfPage(selected.get()) : kNotAPage;
        // Removing the segments lost the selected one, so it is set again from the pager's
        // selection, which is the authority.
        modeControl_->setSelectedSegmentIndex(index == kNotAPage ? PWSegmentedControl::kNoSegment : static_cast<long>(index));
    }
    segmentLayoutValid_ = true;
    _invalidateContentLayout();
}

void HTModeViewController::_layoutContentIfNecessary()
{
    if (contentLayoutValid_ || !contentView_)
        return;
    const FNRect bounds = viewIfLoaded()->bounds();
    // For a view 568 points high with a 44-point header, the content starts at 44 and is 524 high;
    // with the header hidden it starts at 0 and is 568 high.
    const FNRect header = headerView_->isHidden() ? FNRect{} : headerView_->frame();
    const FNRect frame = FNRect::make(bounds.minX(), header.maxY(), bounds.width(), bounds.height() - header.height());
    contentView_->setFrame(frame);
    // The size of a single page, not of the whole row. _offsetForPage uses this width as its step,
    // so widening it to cover all pages would break the offsets.
    contentView_->setContentSize(frame.size);
    const double width = frame.width();
    const FNEdgeInsets insets = _contentInsets();
    // Clamped, as insets larger than the view would otherwise give a negative size.
    const double pageWidth = std::max(0.0, width - insets.left - insets.right);
    const double pageHeight = std::max(0.0, frame.height() - insets.top - insets.bottom);
    const FNRect page = FNRect::make(roundToScale((width - pageWidth) / 2), roundToScale(insets.top), roundToScale(pageWidth),
                                     roundToScale(pageHeight));
    std::set<const PWView*> claimed;
    auto selected = selectedViewController();
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        const auto& each = pages_[index];
        // Until hostDidPresent sets the flag, just the selected page goes on, because asking the
        // others for their view would load it.
        if (!shouldLoadAllChildViews_ && each != selected)
            continue;
        auto view = each->view();
        // The recognizer rules below are set when the view joins the scroll view, not again at
        // each layout.
        if (view->superview() != contentView_) {
            contentView_->addSubview(view);
            for (const auto& recognizer : view->gestureRecognizers()) {
                if (!std::dynamic_pointer_cast<PWPanGestureRecognizer>(recognizer) &&
                    !std::dynamic_pointer_cast<PWSwipeGestureRecognizer>(recognizer))
                    continue;
                // A page's own pans and swipes wait for both pager swipes to fail; otherwise a
                // scrolling list in the page could claim a sideways swipe first.
                recognizer->requireGestureRecognizerToFail(leftSwipeGestureRecognizer_);
                recognizer->requireGestureRecognizerToFail(rightSwipeGestureRecognizer_);
            }
        }
        // Pages are a full content width apart, with the insets inside each slot. With a width of
        // 320 and a page x of 10, index 1 starts at 330, and the offset 320 shows it with its
        // margin.
        view->setFrame(FNRect::make(page.minX() + static_cast<double>(index) * width, page.minY(), page.width(), page.height()));
        claimed.insert(view.get());
    }
    // The list is copied because removals change it. What goes are views not placed above: those
    // of removed pages, and of unselected ones while the flag is off.
    const auto subviews = contentView_->subviews();
    for (const auto& subview : subviews)
        if (!claimed.contains(subview.get()))
            subview->removeFromSuperview();
    // Must be set before the selection is reapplied, because _selectPage moves the scroll view
    // only when the content layout is valid.
    contentLayoutValid_ = true;
    _reapplySelection();
}

// Invalidating marks work and asks for a layout pass; nothing is laid out here. Before the view is
// loaded the cleared flag is enough, as the first pass finds it.
void HTModeViewController::_invalidateHeaderLayout()
{
    headerLayoutValid_ = false;
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void HTModeViewController::_invalidateSegmentLayout()
{
    segmentLayoutValid_ = false;
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void HTModeViewController::_invalidateContentLayout()
{
    contentLayoutValid_ = false;
    if (isViewLoaded())
        viewIfLoaded()->setNeedsLayout();
}

void HTModeViewController::sizeObservingViewDidChangeSize(HTUISizeObservingView&, FNSize size)
{
    // The header depends on the width here, so a change in height alone leaves it as it is. The
    // content fills the remaining height and is redone in either case.
    if (headerView_ && headerView_->frame().width() != size.width)
        _invalidateHeaderLayout();
    _invalidateContentLayout();
}

// Requests and delegates

void HTModeViewController::setRequestHandlingEnabled(bool enabled)
{
    if (enabled == requestHandlingEnabled_)
        return;
    requestHandlingEnabled_ = enabled;
    for (const auto& page : pages_)
        page->setRequestHandlingEnabled(enabled);
}

void HTModeViewController::setModeViewControllerDelegate(const std::shared_ptr<HTModeViewControllerDelegate>& delegate)
{
    modeViewControllerDelegate_ = delegate;
    delegateProvidesContentInsets_ = delegate != nullptr;
}

template <typename Call> void HTModeViewController::_forEachHost(Call call) const
{
    // A copy lets a host add or remove pages from within the call without upsetting the loop.
    // Pages that aren't widget hosts are skipped.
    const auto pages = pages_;
    for (const auto& page : pages)
        if (auto host = std::dynamic_pointer_cast<HTNotificationCenterWidgetHost>(page))
            call(*host, page);
}

std::shared_ptr<HTWidgetViewControllerDelegate> HTModeViewController::widgetDelegate() const
{
    // Reads from the selected page, whereas the setter writes to all host pages; with no
    // selection, or one that isn't a host, the answer is null.
    auto host = std::dynamic_pointer_cast<HTNotificationCenterWidgetHost>(selectedViewController());
    return host ? host->widgetDelegate() : nullptr;
}

void HTModeViewController::setWidgetDelegate(const std::shared_ptr<HTWidgetViewControllerDelegate>& delegate)
{
    _forEachHost([&](HTNotificationCenterWidgetHost& host, const auto&) { host.setWidgetDelegate(delegate); });
}

bool HTModeViewController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>&, const std::shared_ptr<POBulletin>& bulletin,
                                                                 const std::function<void()>& completion)
{
    auto handler = bulletinActionHandler();
    // Returning false means nothing was started here, and the completion isn't called. The handler
    // is held weakly, so it may be gone.
    if (!handler || !bulletin)
        return false;
    // A row's tap always runs the bulletin's own default action.
    return handler->handleActionForBulletinWithCompletion(bulletin->defaultAction(), bulletin, completion);
}

// Goes from the bulletin to its section, to its row, to an index path and lastly to a rectangle in
// the table. A missing link gives the zero rectangle. A successful lookup also scrolls the table,
// so this is more than a query.
FNRect HTModeViewController::rectForBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    auto page = HTSafeCast<HTBulletinObserverViewController>(selectedViewController());
    if (!page || !bulletin)
        return {};
    auto section = page->sectionWithIdentifier(bulletin->sectionID());
    if (!section)
        return {};
    auto row = page->infoForBulletinInSectionForFeed(bulletin, section, 0);
    auto indexPath = page->ncTableViewController()->indexPathForRowInSection(row, section);
    if (!indexPath)
        return {};
    auto table = page->ncTableViewController()->tableView();
    const std::size_t sectionIndex = indexPath->indexAtPosition(0);
    const std::size_t rowIndex = indexPath->indexAtPosition(1);
    // The page's own store and the table can disagree about the rows, so the index path is checked
    // against the table before a rectangle is asked for. The row count is read only for a section
    // the table has.
    const bool sectionInRange = sectionIndex < table->numberOfSections();
    if (sectionInRange && rowIndex < table->numberOfRowsInSection(sectionIndex)) {
        const FNRect rect = table->rectForRowAtIndexPath(*indexPath);
        // A table-high rectangle centred on the row brings the row to the middle, within the content.
        const double height = table->bounds().height();
        // With the row's middle at 500 and a table 400 high, the target spans 300 to 700. The
        // scroll isn't animated, so the conversion on the next line sees the final position.
        table->scrollRectToVisibleAnimated(FNRect::make(rect.minX(), rect.midY() - height / 2, rect.width(), height), false);
        return table->convertRectToView(rect, view().get());
    }
    // Extra logging for internal installs; the result is the zero rectangle with or without it.
    if (HTPlatformController::sharedInstance()->isInternalInstall()) {
        constexpr const char* method = "-[HTModeViewController rectForBulletin:]";
        if (!sectionInRange)
            FNLog("%s: Index path (%@) is valid in local store, but PWTableView claims the %@ is out of bounds (%ld)", method,
                  indexPath, "section", table->numberOfSections());
        else
            FNLog("%s: Index path (%@) is valid in local store, but PWTableView claims the %@ is out of bounds (%ld)", method,
                  indexPath, "row", table->numberOfRowsInSection(sectionIndex));
        FNLog("%s: Requested bulletin: %@", method, bulletin);
        FNLog("Please file a report and notify the developer who investigates this problem.");
        HTFLog("If you have caught this in the debugger, please leave it in this state.");
    }
    return {};
}

// Host presentation

void HTModeViewController::hostWillPresent()
{
    _forEachHost([](HTNotificationCenterWidgetHost& host, const auto&) { host.hostWillPresent(); });
    // Scrolling to the top stays off during the presentation, and hostDidPresent gives it back to
    // the selected page.
    for (const auto& page : pages_)
        page->setScrollsToTop(false);
}

void HTModeViewController::hostDidPresent()
{
    if (!shouldLoadAllChildViews_) {
        // From here on all pages are laid out. The content layout runs at once instead of waiting
        // for the next pass, so the other pages' views are in place before their hosts hear that
        // presentation has finished.
        shouldLoadAllChildViews_ = true;
        _invalidateContentLayout();
        if (isViewLoaded())
            _layoutContentIfNecessary();
    }
    _forEachHost([](HTNotificationCenterWidgetHost& host, const auto&) { host.hostDidPresent(); });
    auto selected = selectedViewController();
    for (const auto& page : pages_)
        page->setScrollsToTop(page == selected);
}

void HTModeViewController::hostWillDismiss()
{
    _forEachHost([](HTNotificationCenterWidgetHost& host, const auto&) { host.hostWillDismiss(); });
}

void HTModeViewController::hostDidDismiss()
{
    // Content layouts made from now on keep just the selected page's view.
    shouldLoadAllChildViews_ = false;
    _forEachHost([](HTNotificationCenterWidgetHost& host, const auto&) { host.hostDidDismiss(); });
    auto selected = selectedViewController();
    // The selected view stays for the next showing. Another page may keep its view by refusing,
    // but a content layout made while the flag is off still takes it out.
    for (const auto& page : pages_)
        if (page != selected && page->isViewLoaded() && page->canRemoveViewOnDismissal(*this))
            page->viewIfLoaded()->removeFromSuperview();
}

// Appearance

bool HTModeViewController::_pageViewLiesInPager(const std::shared_ptr<HTNCColumnViewController>& page) const
{
    // Uses viewIfLoaded, so asking the question never loads a page's view.
    return page && page->isViewLoaded() && contentView_ && page->viewIfLoaded()->superview() == contentView_;
}

void HTModeViewController::_forwardAppearanceUnless(PWAppearanceState state, const std::function<void(PWViewController&)>& forward)
{
    // Automatic forwarding is switched off in the header, so the selected page relies on this. The
    // state test prevents a doubled call when _selectPage or _scrollAnimationFinished has already
    // brought the page to that state.
    auto selected = selectedViewController();
    if (_pageViewLiesInPager(selected) && selected->_appearanceState() != state)
        forward(*selected);
}

void HTModeViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // Laid out first, so that the selected page's view is in place to be told it appears even on
    // the first showing.
    if (isViewLoaded())
        _layoutIfNecessary();
    // _layoutIfNecessary reapplies the selection only if the content was stale, so this covers a
    // valid layout whose scroll offset has moved.
    _reapplySelection();
    _forwardAppearanceUnless(PWAppearanceState::Appearing, [animated](PWViewController& page) { page.beginAppearanceTransition(true, animated); });
}

void HTModeViewController::viewDidAppear(bool animated)
{
    PWViewController::viewDidAppear(animated);
    // Ends the transition begun in viewWillAppear, unless a finished page move has ended it
    // already.
    _forwardAppearanceUnless(PWAppearanceState::Appeared, [](PWViewController& page) { page.endAppearanceTransition(); });
}

void HTModeViewController::viewWillDisappear(bool animated)
{
    PWViewController::viewWillDisappear(animated);
    _forwardAppearanceUnless(PWAppearanceState::Disappearing,
                             [animated](PWViewController& page) { page.beginAppearanceTransition(false, animated); });
}

void HTModeViewController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    _forwardAppearanceUnless(PWAppearanceState::Disappeared, [](PWViewController& page) { page.endAppearanceTransition(); });
}

// Tint observation

void HTModeViewController::settingsChangedValueForKeyPath(const std::shared_ptr<_PWSettings>& settings, const std::string& keyPath)
{
    auto centre = std::dynamic_pointer_cast<HTNotificationCenterSettings>(settings);
    // Below this quality the overlay serves both uses, so a button tint sent for the vibrant use
    // would colour the titles: min(0, 1 − 1) picks the overlay. Before the header is loaded there
    // is no control to tint.
    if (!centre || HTGraphicsQuality() < kVibrantQuality || !modeControl_)
        return;
    // A change to either level or alpha rebuilds the colour from both current values, as the key
    // path names just the one that changed.
    if (keyPath == "modeButtonTintLevel" || keyPath == "modeButtonTintAlpha")
        modeControl_->setTintColorForUse(PWColor::colorWithWhiteAlpha(centre->modeButtonTintLevel(), centre->modeButtonTintAlpha()),
                                         HTModeControlManager::Vibrant);
    else if (keyPath == "modeLabelTintLevel" || keyPath == "modeLabelTintAlpha")
        modeControl_->setTintColorForUse(PWColor::colorWithWhiteAlpha(centre->modeLabelTintLevel(), centre->modeLabelTintAlpha()),
                                         HTModeControlManager::Overlay);
}
