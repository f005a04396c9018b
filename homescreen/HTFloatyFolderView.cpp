/*
 * Lays out an open folder in one of two arrangements and moves between them. Normally one panel
 * inside the scaling view holds the scroll view with the pages. On a large phone in landscape each
 * page has a panel of its own in the scroll view, and the scaling view wraps the current one so
 * that it alone zooms. displayingMultipleIconLists_ selects the arrangement, and
 * scalingViewPageIndex_ tells which page the scaling view holds. Gestures are set up in the first
 * layout pass. Reachability shifts the same frames through a flag and an offset that the frame
 * calculations read.
 */
#include "homescreen/HTFloatyFolderView.h"

#include "aggregation/AGClient.h"
#include "settings/HTReachabilitySettings.h"
#include "toolkit/PWWindow.h"

#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/HTIconView.h"
#include "homescreen/folders/HTFolderTitleTextField.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPinchGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWTouch.h"
#include "homescreen/folders/HTFolderBackgroundView.h"
#include "compositing/LYLayer.h"
#include "foundation/FNQueue.h"
#include "homescreen/lists/HTIconListPageControl.h"

#include <vector>

namespace {

// Pressing the title this long starts editing.
constexpr double kTitlePressDuration = 0.75;
// Names the hold on scrolling that handleReachabilityActivatedAnimatedCompletion places and later
// lifts; both calls pass the same reason so that one undoes the other.
constexpr const char* kFloatyFolderReachabilityScrollingReason = "HTFloatyFolderReachabilityReason";

} // namespace

HTFloatyFolderView::HTFloatyFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap))
{
    // The gestures wait for the first layout pass, because _configureGestures calls
    // shared_from_this(), which doesn't work before a shared_ptr owns the view.
    setFrame(frame);
}

namespace {

// Large phones: a reference height above this many points.
constexpr double kFloatyFolderLargePhoneHeight = 667;
// How far a large phone's panel sits below the middle.
constexpr double kFloatyFolderLargePhoneLandscapeDrop = 21.666666666666668;
constexpr double kFloatyFolderLargePhonePortraitDrop = 4.666666666666667;
// Side by side, the pages' scroll view leaves this much of the screen on each side, where the
// neighbouring pages show.
constexpr double kFloatyFolderSideBySideInset = 551.0 / 3;
// The band under each page's grid that belongs to its panel.
constexpr double kFloatyFolderPageControlBand = 16;
constexpr double kFloatyFolderPanelFadeDuration = 0.3;
constexpr double kFloatyFolderPanelHideDuration = 0.15;
// A large phone's title in landscape stands on its own, centred above the panel.
constexpr FNSize kFloatyFolderLargePhoneLandscapeTitleSize{866.0 / 3, 118.0 / 3};

bool floatyFolderIsLargePhone(const HTIconListDeviceFacts& facts)
{
    // The limit is strict: a phone of 667 is not large, one of 736 is.
    return facts.isPhoneClass() && facts.referenceHeight > kFloatyFolderLargePhoneHeight;
}

double floatyFolderRoundToPixels(double value, double scale)
{
    // Adding half a pixel before flooring rounds to the nearest pixel. At scale 3, 10.2 plus 1/6
    // is about 10.367, which floors to 10.333, or 31 pixels.
    return HTIconListFloorToPixels(value + 0.5 / (scale > 0 ? scale : 1), scale);
}

} // namespace

FNSize HTFloatyFolderView::panelSize()
{
    const FNSize size = HTFolderBackgroundView::folderBackgroundSize();
    return size.width > 0 && size.height > 0 ? size : FNSize{kPanelSide, kPanelSide};
}

FNRect HTFloatyFolderView::_frameForScalingView() const
{
    // The whole view is treated as one page here, so the single panel and the side-by-side panels
    // get their place from the same calculation.
    return _pageBackgroundFrameForPageRect(bounds());
}

void HTFloatyFolderView::_configureGestures()
{
    // Can run more than once: from the first layout pass and again when pinchToClose changes. The
    // pinch recognizer comes and goes with the setting, while the tap and the long press are
    // created on the first run, and tapGesture_ marks that as done. The actions capture the view
    // weakly, since the view owns the recognizers.
    auto self = std::static_pointer_cast<HTFloatyFolderView>(shared_from_this());
    std::weak_ptr<HTFloatyFolderView> weakSelf = self;
    // Observed once, when the settings object is first found. Until then pinching counts as
    // switched off, and a later run looks again.
    if (!folderSettings_) {
        auto root = HTPrototypeController::sharedInstance()->rootSettings();
        folderSettings_ = root ? root->folderSettings() : nullptr;
        if (folderSettings_)
            folderSettings_->addKeyObserver(self);
    }
    const bool pinches = folderSettings_ && folderSettings_->pinchToClose();
    if (pinches && !pinchGesture_) {
        pinchGesture_ = std::make_shared<PWPinchGestureRecognizer>();
        pinchGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
            if (auto strong = weakSelf.lock())
                if (auto delegate = strong->delegate())
                    delegate->folderViewShouldClose(strong);
        });
        pinchGesture_->setDelegate(self);
        addGestureRecognizer(pinchGesture_);
    } else if (!pinches && pinchGesture_) {
        removeGestureRecognizer(pinchGesture_);
        pinchGesture_->setDelegate(nullptr);
        pinchGesture_.reset();
    }
    if (tapGesture_)
        return;
    tapGesture_ = std::make_shared<PWTapGestureRecognizer>();
    tapGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            strong->_handleOutsideTap();
    });
    tapGesture_->setDelegate(self);
    // A tap in the band reachability uncovers ends reachability; it does not close the folder.
    if (tapToCancelReachabilityGestureRecognizer())
        tapGesture_->requireGestureRecognizerToFail(tapToCancelReachabilityGestureRecognizer());
    addGestureRecognizer(tapGesture_);
    longPressGesture_ = std::make_shared<PWLongPressGestureRecognizer>();
    longPressGesture_->setMinimumPressDuration(kTitlePressDuration);
    longPressGesture_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>&) {
        if (auto strong = weakSelf.lock())
            if (auto delegate = strong->delegate())
                delegate->folderViewShouldBeginEditing(strong);
    });
    longPressGesture_->setDelegate(self);
    addGestureRecognizer(longPressGesture_);
}

void HTFloatyFolderView::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string& key)
{
    if (key == "pinchToClose")
        _configureGestures();
}

void HTFloatyFolderView::_handleOutsideTap()
{
    if (displayingMultipleIconLists_ && tapGesture_) {
        // The location is in the scroll view's coordinates, so the frames compared with it must be
        // too. The current page's panel lives inside the scaling view, where its own frame starts
        // at 0, 0, so the scaling view's frame is used for it.
        const auto& scroll = scrollView();
        const FNPoint location = tapGesture_->locationInView(scroll);
        for (std::size_t index = 0; index < pageBackgroundViews_.size(); ++index) {
            const auto& panel = pageBackgroundViews_[index];
            const FNRect frame = panel->superview() == scalingView() ? scalingView()->frame() : panel->frame();
            if (!frame.containsPoint(location))
                continue;
            // A tap on a neighbouring page's panel turns to that page and leaves the folder open.
            // On the current page's panel the search ends and the folder closes, as it does for a
            // tap outside the panels.
            if (long(index) != currentPageIndex()) {
                setCurrentPageIndexAnimated(long(index), true);
                return;
            }
            break;
        }
    }
    if (auto delegate = this->delegate())
        delegate->folderViewShouldClose(std::static_pointer_cast<HTFolderView>(shared_from_this()));
}

bool HTFloatyFolderView::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                             const std::shared_ptr<PWTouch>& touch)
{
    if (!touch)
        return true;
    // The long press starts only on the title, and not while it is already being edited. The pinch
    // has no condition of its own and is let through by the next test.
    if (recognizer == longPressGesture_)
        return !isEditing() && touch->view() && touch->view() == titleTextField();
    if (recognizer != tapGesture_)
        return true;
    const FNPoint location = touch->locationInView(this);
    const FNRect panel = _frameForScalingView();
    if (panel.containsPoint(location))
        return false;
    // While the title is edited, a tap above the panel leaves the folder open; one beside or below
    // it still counts as outside.
    if (isEditing() && location.y < panel.minY())
        return false;
    // Neighbouring pages lie outside the current panel's frame, so their icons are excluded here
    // by type; otherwise a tap on one would also turn the page or close the folder.
    return !dynamic_cast<HTIconView*>(touch->view().get());
}

void HTFloatyFolderView::_layoutSubviews()
{
    // An unset tapGesture_ marks the first pass. A folder opened in landscape on a large phone has
    // seen no turn from portrait, so the side-by-side arrangement is chosen here and not in
    // _orientationDidChange.
    if (!tapGesture_) {
        _configureGestures();
        if (floatyFolderIsLargePhone(HTIconListDeviceFacts::current()) && !HTIconListOrientationIsPortrait(orientation()))
            _convertToMultipleIconListsAnimated(false);
    }
    if (displayingMultipleIconLists_) {
        _layoutMultipleIconLists();
        _layoutTitle();
        return;
    }
    // The panel (its plate and the pages) fills the scaling view; the dots sit in the band
    // under the grid.
    const FNRect all = scalingView()->bounds();
    // Called for its side effect: it creates scrollClipView_, which the next lines dereference.
    backgroundView();
    const std::shared_ptr<HTFloatyFolderBackgroundClipView> panel = scrollClipView_;
    if (panel->superview() != scalingView())
        scalingView()->insertSubviewAtIndex(panel, 0);
    panel->setFrame(all);
    const auto& scroll = scrollView();
    if (scroll->superview() != panel)
        panel->addSubview(scroll);
    // The frame is worked out in the scaling view and converted into the panel that holds the
    // scroll view. A scaling view 300 points high leaves 284 for the pages and 16 for the band.
    scroll->setFrame(panel->convertRectFromView(
        FNRect::make(all.minX(), all.minY(), all.size.width, all.size.height - kFloatyFolderPageControlBand), scalingView().get()));
    const auto& dots = pageControl();
    if (dots->superview() != scalingView())
        scalingView()->addSubview(dots);
    const FNRect pages = scalingView()->convertRectFromView(scroll->frame(), panel.get());
    dots->setFrame(FNRect::make(all.minX(), pages.maxY() + _offsetToCenterPageControlInSpaceForPageControl(), all.size.width,
                                dots->defaultHeight()));
    _layoutTitle();
}

bool HTFloatyFolderScrollView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const
{
    // Side by side, the scroll view is narrower than the folder view, and the neighbouring pages
    // lie outside its own bounds. Testing against the superview makes touches on them count as
    // inside the scroll view too.
    const std::shared_ptr<PWView> panel = superview();
    if (!panel)
        return HTIconScrollView::pointInsideWithEvent(point, event);
    return panel->bounds().containsPoint(panel->convertPointFromView(point, this));
}

namespace {

struct HTFloatyFolderTitleMetrics {
    double fontSize;
    double portraitOffset;
    double landscapeOffset;
};

// The title's size and top per kind of device; the first kind that fits applies.
HTFloatyFolderTitleMetrics floatyFolderTitleMetrics(long orientation)
{
    // The first match wins and the height limits are strict: a phone of 667 gets {36, 91.5, 91.5},
    // one of 568 gets {32, 46, 46} and one of 480 gets the last set.
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const bool landscape = !HTIconListOrientationIsPortrait(orientation);
    if (facts.isTabletClass())
        return {48, 95.5, 30};
    if (floatyFolderIsLargePhone(facts))
        return {landscape ? 24.0 : 36.0, 89, 20};
    if (facts.isPhoneClass() && facts.referenceHeight > 568)
        return {36, 91.5, 91.5};
    if (facts.isPhoneClass() && facts.referenceHeight > 480)
        return {32, 46, 46};
    return {32, 42, 42};
}

} // namespace

double HTFloatyFolderView::_titleFontSize() const
{
    return floatyFolderTitleMetrics(orientation()).fontSize;
}

double HTFloatyFolderView::_titleVerticalOffsetForOrientation(long orientation) const
{
    const HTFloatyFolderTitleMetrics metrics = floatyFolderTitleMetrics(orientation);
    return HTIconListOrientationIsPortrait(orientation) ? metrics.portraitOffset : metrics.landscapeOffset;
}

void HTFloatyFolderView::_layoutTitle()
{
    const auto& title = titleTextField();
    if (!title)
        return;
    // The title is a child of this view and not of the scaling view, so code that moves or fades
    // the panel has to treat the title separately.
    if (title->superview().get() != this)
        addSubview(title);
    title->setFontSize(_titleFontSize());
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    // The offset is added here as well as by the reachability animation, so a layout pass in the
    // meantime doesn't put the title back at its usual place.
    const double top = _titleVerticalOffsetForOrientation(orientation()) + (layingOutForReachability_ ? reachabilityYOffset_ : 0);
    if (floatyFolderIsLargePhone(facts) && !HTIconListOrientationIsPortrait(orientation())) {
        const FNSize size = kFloatyFolderLargePhoneLandscapeTitleSize;
        const double x = floatyFolderRoundToPixels(bounds().minX() + (bounds().size.width - size.width) / 2, facts.screenScale);
        title->setFrame(FNRect::make(x, top, size.width, size.height));
        return;
    }
    const FNRect panel = _frameForScalingView();
    const double inset = facts.isTabletClass() ? 15 : 7;
    // Measured at the full panel width, but just the height is kept; the width is the panel's less
    // the inset on both sides.
    const FNSize fitted = title->sizeThatFits({panel.size.width, 0});
    title->setFrame(FNRect::make(panel.minX() + inset, top, panel.size.width - 2 * inset, fitted.height));
}

FNPoint HTFloatyFolderView::visibleFolderRelativeImageCenterForIcon(const std::shared_ptr<HTIcon>& icon)
{
    auto list = currentIconListView();
    if (!list)
        return {};
    return scalingView()->convertPointFromView(list->centerForIcon(icon), list.get());
}

void HTFloatyFolderView::fadeContentForMinificationFraction(double fraction)
{
    pageControl()->setAlpha(1 - fraction);
    if (const auto& title = titleTextField())
        title->setAlpha(1 - fraction);
}

bool HTFloatyFolderView::locationCountsAsInsideFolder(FNPoint point) const
{
    if (displayingMultipleIconLists_) {
        const auto& lists = iconListViews();
        if (lists.empty())
            return false;
        // Side by side, the whole width of the view counts, gaps between pages included, within
        // the height of the first list. The limits are half-open, so the lower and right edges are
        // outside.
        const FNRect first = convertRectFromView(lists.front()->bounds(), lists.front().get());
        return point.y >= first.minY() && point.y < first.maxY() && point.x >= bounds().minX() && point.x < bounds().maxX();
    }
    // A margin of 80 points on either side still counts: a panel from x 57 to 357 accepts points
    // from -23 to 437.
    const FNRect panel = scalingViewFrame();
    return FNRect::make(panel.minX() - 80, panel.minY(), panel.size.width + 160, panel.size.height).containsPoint(point);
}

const std::shared_ptr<HTFolderBackgroundView>& HTFloatyFolderView::backgroundView()
{
    // Made on first use and kept afterwards, also while the pages are side by side and this panel
    // is out of the hierarchy.
    if (!scrollClipView_)
        scrollClipView_ = HTFloatyFolderBackgroundClipView::withFrame(FNRect::make(0, 0, panelSize().width, panelSize().height));
    return scrollClipView_->backgroundView();
}

void HTFloatyFolderView::setBackgroundAlpha(double alpha)
{
    // The single panel gets the value even when it isn't on screen, so it matches when
    // _convertToSingleIconListAnimated brings it back.
    backgroundView()->setAlpha(alpha);
    for (const auto& panel : pageBackgroundViews_)
        panel->backgroundView()->setAlpha(alpha);
}

void HTFloatyFolderView::fadeContentForMagnificationFraction(double fraction)
{
    HTFolderView::fadeContentForMagnificationFraction(fraction);
    backgroundView()->adjustCornerRadiusForMagnificationFraction(fraction);
    for (const auto& panel : pageBackgroundViews_) {
        panel->backgroundView()->adjustCornerRadiusForMagnificationFraction(fraction);
        panel->backgroundView()->setAlpha(1 - fraction);
    }
    pageControl()->setAlpha(1 - fraction);
    if (const auto& title = titleTextField())
        title->setAlpha(1 - fraction);
}

void HTFloatyFolderView::willAnimateWithSettings(const std::shared_ptr<HTIconAnimationSettings>& settings)
{
    HTFolderView::willAnimateWithSettings(settings);
    backgroundView()->willAnimate();
    for (const auto& panel : pageBackgroundViews_)
        panel->backgroundView()->willAnimate();
    // Moves the scaling view to the current page before the zoom begins; otherwise it would zoom
    // the page it last held. didAnimate brings the neighbours back.
    _updateScalingViewLocation();
    // Only the current page's panel zooms; its neighbours step aside meanwhile.
    _fadeOtherPagePanelsToAlphaDuration(0, kFloatyFolderPanelHideDuration);
}

void HTFloatyFolderView::_fadeOtherPagePanelsToAlphaDuration(double alpha, double duration)
{
    if (!displayingMultipleIconLists_)
        return;
    std::vector<std::shared_ptr<HTFloatyFolderBackgroundClipView>> others;
    for (std::size_t index = 0; index < pageBackgroundViews_.size(); ++index)
        if (long(index) != currentPageIndex())
            others.push_back(pageBackgroundViews_[index]);
    PWView::animateWithDurationAnimations(duration, [others, alpha] {
        for (const auto& panel : others)
            panel->setAlpha(alpha);
    });
}

void HTFloatyFolderView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    HTFolderView::setLegibilitySettings(settings);
    backgroundView()->setLegibilitySettings(settings);
    for (const auto& panel : pageBackgroundViews_)
        panel->backgroundView()->setLegibilitySettings(settings);
}

void HTFloatyFolderView::didAnimate()
{
    HTFolderView::didAnimate();
    backgroundView()->didAnimate();
    for (const auto& panel : pageBackgroundViews_)
        panel->backgroundView()->didAnimate();
    _fadeOtherPagePanelsToAlphaDuration(1, kFloatyFolderPanelFadeDuration);
}

// Pages side by side.

HTFloatyFolderBackgroundClipView::HTFloatyFolderBackgroundClipView(const FNRect& frame) : PWView(frame)
{
    // Clipping with this corner radius cuts the icon lists to the panel's rounded shape as they
    // scroll.
    setClipsToBounds(true);
    layer()->setCornerRadius(HTFolderBackgroundView::cornerRadiusToInsetContent());
}

std::shared_ptr<HTFloatyFolderBackgroundClipView> HTFloatyFolderBackgroundClipView::withFrame(const FNRect& frame)
{
    // Panels are to be made through this function: the constructor leaves backgroundView_ empty,
    // and layoutSubviews uses it without a check.
    auto panel = std::make_shared<HTFloatyFolderBackgroundClipView>(frame);
    panel->backgroundView_ = HTFolderBackgroundView::withFrame(panel->bounds());
    panel->addSubview(panel->backgroundView_);
    return panel;
}

void HTFloatyFolderBackgroundClipView::layoutSubviews()
{
    PWView::layoutSubviews();
    backgroundView_->setFrame(bounds());
}

FNRect HTFloatyFolderView::_pageBackgroundFrameForPageRect(const FNRect& pageRect) const
{
    // Centres the panel in the page, then adds the large phone's drop and the reachability shift.
    // For a 300 x 300 panel in a page of 414 x 736 on a large phone in portrait, x is 57 and y is
    // 218 + 4.667 = 222.667.
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const FNSize panel = panelSize();
    const double x = floatyFolderRoundToPixels(pageRect.minX() + (pageRect.size.width - panel.width) / 2, facts.screenScale);
    double y = HTIconListFloorToPixels(pageRect.minY() + (pageRect.size.height - panel.height) / 2, facts.screenScale);
    if (floatyFolderIsLargePhone(facts))
        y += HTIconListOrientationIsPortrait(orientation()) ? kFloatyFolderLargePhonePortraitDrop : kFloatyFolderLargePhoneLandscapeDrop;
    if (layingOutForReachability_)
        y += reachabilityYOffset_;
    return FNRect::make(x, y, panel.width, panel.height);
}

void HTFloatyFolderView::_layoutMultipleIconLists()
{
    const FNRect all = bounds();
    const auto& scroll = scrollView();
    if (scroll->superview().get() != this)
        insertSubviewAtIndex(scroll, 0);
    // A view 736 points wide gives a scroll view from 183.667 to 552.333, so 368.667 wide.
    // _updateIconListContainmentAtIndex uses that same width as the page width.
    scroll->setFrame(FNRect::make(all.minX() + kFloatyFolderSideBySideInset, all.minY(),
                                  all.size.width - 2 * kFloatyFolderSideBySideInset, all.size.height - kFloatyFolderPageControlBand));
    const auto& dots = pageControl();
    if (dots->superview().get() != this)
        addSubview(dots);
    dots->setFrame(FNRect::make(all.minX(), scroll->frame().maxY() + _offsetToCenterPageControlInSpaceForPageControl(),
                                all.size.width, dots->defaultHeight()));
}

// The reference points into a vector, and adding a panel for another list can move its elements,
// so callers copy the pointer.
const std::shared_ptr<HTFloatyFolderBackgroundClipView>& HTFloatyFolderView::_pageBackgroundViewForIconListView(
    const std::shared_ptr<HTIconListView>& listView)
{
    for (const auto& entry : pageBackgroundViewsForIconListViews_)
        if (entry.first == listView)
            return entry.second;
    auto panel = HTFloatyFolderBackgroundClipView::withFrame(FNRect::make(0, 0, panelSize().width, panelSize().height));
    // setLegibilitySettings reaches the panels that exist at that moment, so a panel made later
    // has to fetch the settings itself.
    if (const auto& settings = legibilitySettings())
        panel->backgroundView()->setLegibilitySettings(settings);
    pageBackgroundViewsForIconListViews_.emplace_back(listView, panel);
    return pageBackgroundViewsForIconListViews_.back().second;
}

FNRect HTFloatyFolderView::_iconListFrameForPageRectAtIndex(const FNRect& pageRect, long index) const
{
    if (!displayingMultipleIconLists_)
        return HTFolderView::_iconListFrameForPageRectAtIndex(pageRect, index);
    // The list sits in its own panel here, so its frame starts at the panel's corner. The 16-point
    // band that the containment update adds to the panel isn't part of it.
    const FNRect panel = _pageBackgroundFrameForPageRect(pageRect);
    return FNRect::make(0, 0, panel.size.width, panel.size.height);
}

void HTFloatyFolderView::_updateIconListContainmentAtIndex(const std::shared_ptr<HTIconListView>& listView, long index)
{
    if (!displayingMultipleIconLists_) {
        HTFolderView::_updateIconListContainmentAtIndex(listView, index);
        return;
    }
    // The nesting that results: the list in its panel, the current page's panel in the scaling
    // view, and the scaling view and the other panels in the scroll view.
    const std::shared_ptr<HTFloatyFolderBackgroundClipView> panel = _pageBackgroundViewForIconListView(listView);
    if (listView->superview() != panel)
        panel->addSubview(listView);
    const auto& scroll = scrollView();
    const auto& scaling = scalingView();
    // The current page claims the scaling view when no page holds it or when its panel isn't in
    // there yet. _updateScalingViewLocation empties the scaling view before another page moves in.
    if (index == currentPageIndex() && (scalingViewPageIndex_ == kNoScalingViewPage || panel->superview() != scaling)) {
        scaling->addSubview(panel);
        scalingViewPageIndex_ = index;
    }
    const FNRect page = FNRect::make(_scrollOffsetForPageAtIndex(index), 0, scroll->bounds().size.width, scroll->bounds().size.height);
    FNRect frame = _pageBackgroundFrameForPageRect(page);
    frame.size.height += kFloatyFolderPageControlBand;
    if (index == scalingViewPageIndex_ && panel->superview() == scaling) {
        if (scaling->superview() != scroll)
            scroll->insertSubviewAtIndex(scaling, 0);
        // While the scaling view is lent out, its bounds and centre are left alone;
        // returnScalingView asks for the layout that sets them again.
        if (!isScalingViewBorrowed()) {
            scaling->setBounds(FNRect::make(0, 0, frame.size.width, frame.size.height));
            scaling->setCenter({frame.midX(), frame.midY()});
        }
        // The scaling view has taken the page's position, so inside it the panel starts at zero.
        frame.origin = {0, 0};
    } else if (panel->superview() != scroll) {
        scroll->insertSubviewAtIndex(panel, 0);
    }
    panel->setFrame(frame);
    // The panels in page order.
    pageBackgroundViews_.clear();
    // An index in this vector equals the page index, which _handleOutsideTap and
    // _fadeOtherPagePanelsToAlphaDuration rely on. A list that has no panel yet gets one here.
    for (const auto& list : iconListViews())
        pageBackgroundViews_.push_back(_pageBackgroundViewForIconListView(list));
}

void HTFloatyFolderView::_updateScalingViewLocation()
{
    if (!displayingMultipleIconLists_ || currentPageIndex() == scalingViewPageIndex_)
        return;
    const auto& scroll = scrollView();
    // A copy is walked, because inserting a subview elsewhere takes it out of the list being read.
    for (const auto& subview : std::vector(scalingView()->subviews()))
        scroll->insertSubviewAtIndex(subview, 0);
    // Going from page 0 to page 1, panel 0 is back in the scroll view by now; with the index
    // cleared, the next containment update lets panel 1 claim the scaling view.
    scalingViewPageIndex_ = kNoScalingViewPage;
    _updateIconListFrames();
}

void HTFloatyFolderView::_currentPageIndexDidChange()
{
    HTFolderView::_currentPageIndexDidChange();
    _updateScalingViewLocation();
}

void HTFloatyFolderView::_removeIconListView(const std::shared_ptr<HTIconListView>& listView)
{
    HTFolderView::_removeIconListView(listView);
    for (auto entry = pageBackgroundViewsForIconListViews_.begin(); entry != pageBackgroundViewsForIconListViews_.end(); ++entry)
        if (entry->first == listView) {
            // Taken out of the ordered vector while the entry still names the panel. Erasing the
            // entry further down invalidates the iterator, so the loop must end there.
            std::erase(pageBackgroundViews_, entry->second);
            entry->second->removeFromSuperview();
            pageBackgroundViewsForIconListViews_.erase(entry);
            break;
        }
}

void HTFloatyFolderView::_convertToMultipleIconListsAnimated(bool animated)
{
    if (displayingMultipleIconLists_)
        return;
    // Raised first, because the frame and containment methods choose their arrangement by it.
    displayingMultipleIconLists_ = true;
    // The single panel leaves; every page gets a panel of its own in the scroll view.
    const auto& scroll = scrollView();
    // The scroll view has to leave the scaling view before the scaling view goes into it further
    // down; in the other order each would contain the other.
    insertSubviewAtIndex(scroll, 0);
    backgroundView();
    scrollClipView_->removeFromSuperview();
    addSubview(pageControl());
    scroll->insertSubviewAtIndex(scalingView(), 0);
    scalingViewPageIndex_ = kNoScalingViewPage;
    std::vector<std::shared_ptr<HTFloatyFolderBackgroundClipView>> appearing;
    const auto& lists = iconListViews();
    for (std::size_t index = 0; index < lists.size(); ++index) {
        // The current page's panel shows at full strength in place of the single one, while the
        // others start transparent and fade in.
        const auto panel = _pageBackgroundViewForIconListView(lists[index]);
        if (animated && long(index) != currentPageIndex()) {
            panel->setAlpha(0);
            appearing.push_back(panel);
        }
    }
    const auto dots = pageControl();
    if (!animated) {
        dots->setAlpha(1);
        return;
    }
    PWView::animateWithDurationAnimations(kFloatyFolderPanelFadeDuration, [dots, appearing] {
        dots->setAlpha(1);
        for (const auto& panel : appearing)
            panel->setAlpha(1);
    });
}

void HTFloatyFolderView::_convertToSingleIconListAnimated(bool animated)
{
    if (!displayingMultipleIconLists_)
        return;
    displayingMultipleIconLists_ = false;
    for (const auto& entry : pageBackgroundViewsForIconListViews_)
        entry.second->removeFromSuperview();
    pageBackgroundViewsForIconListViews_.clear();
    pageBackgroundViews_.clear();
    scalingViewPageIndex_ = kNoScalingViewPage;
    const auto& scaling = scalingView();
    // The reverse of the order used for side by side: the scaling view leaves the scroll view
    // before the scroll view goes back inside it by way of the panel.
    scaling->removeFromSuperview();
    insertSubviewAtIndex(scaling, 0);
    // The panel, the scroll view (the lists with it) and the dots go back into the scaling view.
    const auto& scroll = scrollView();
    backgroundView();
    scaling->insertSubviewAtIndex(scrollClipView_, 0);
    scrollClipView_->addSubview(scroll);
    // The lists were children of the page panels that have just been dropped, so they need a new
    // parent.
    for (const auto& list : iconListViews())
        if (list->superview() != scroll)
            scroll->addSubview(list);
    const auto dots = pageControl();
    if (animated)
        PWView::animateWithDurationAnimations(kFloatyFolderPanelFadeDuration, [dots] { dots->setAlpha(1); });
    else
        dots->setAlpha(1);
    setNeedsLayout();
}

void HTFloatyFolderView::_orientationDidChange(long oldOrientation)
{
    // During an animated rotation the conversion is left to didRotateFromInterfaceOrientation,
    // which animates it. A turn from one landscape orientation to the other converts nothing.
    if (floatyFolderIsLargePhone(HTIconListDeviceFacts::current()) && !animatingRotation_) {
        const bool nowPortrait = HTIconListOrientationIsPortrait(orientation());
        const bool wasPortrait = HTIconListOrientationIsPortrait(oldOrientation);
        if (!nowPortrait && wasPortrait)
            _convertToMultipleIconListsAnimated(false);
        else if (nowPortrait && !wasPortrait)
            _convertToSingleIconListAnimated(false);
    }
    if (const auto& title = titleTextField())
        title->setFontSize(_titleFontSize());
    HTFolderView::_orientationDidChange(oldOrientation);
}

void HTFloatyFolderView::willAnimateRotationToInterfaceOrientationDuration(long orientation, double duration)
{
    // Raised before the inherited call, so that an orientation change reported from inside it
    // doesn't convert the pages too early.
    animatingRotation_ = true;
    HTFolderView::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (!floatyFolderIsLargePhone(HTIconListDeviceFacts::current()))
        return;
    const std::weak_ptr<HTIconListPageControl> weakDots = pageControl();
    // Once queued, the fade starts after this method has returned and runs with its own duration:
    // 0.1 s for a rotation of 0.3 s.
    FNQueue::main()->async([weakDots, duration] {
        if (const auto dots = weakDots.lock())
            PWView::animateWithDurationAnimations(duration / 3, [dots] { dots->setAlpha(0); });
    });
}

void HTFloatyFolderView::didRotateFromInterfaceOrientation(long oldOrientation)
{
    HTFolderView::didRotateFromInterfaceOrientation(oldOrientation);
    if (animatingRotation_) {
        const bool nowPortrait = HTIconListOrientationIsPortrait(orientation());
        const bool wasPortrait = HTIconListOrientationIsPortrait(oldOrientation);
        // The way into the side-by-side arrangement tests the device; the way back needs no such
        // test, since the arrangement is entered on large phones alone.
        if (!nowPortrait && wasPortrait && !displayingMultipleIconLists_ && floatyFolderIsLargePhone(HTIconListDeviceFacts::current()))
            _convertToMultipleIconListsAnimated(true);
        else if (nowPortrait && !wasPortrait && displayingMultipleIconLists_)
            _convertToSingleIconListAnimated(true);
        setNeedsLayout();
        layoutIfNeeded();
    }
    animatingRotation_ = false;
}

std::shared_ptr<PWView> HTFloatyFolderView::borrowScalingView()
{
    // The borrower must get the current page's panel, so a scaling view that still holds another
    // page is moved first.
    _updateScalingViewLocation();
    return HTFolderView::borrowScalingView();
}

void HTFloatyFolderView::returnScalingView()
{
    HTFolderView::returnScalingView();
    if (!displayingMultipleIconLists_)
        return;
    // In this arrangement the scaling view belongs in the scroll view, so it is put back there and
    // laid out at once.
    scrollView()->insertSubviewAtIndex(scalingView(), 0);
    setNeedsLayout();
    layoutIfNeeded();
}

std::shared_ptr<HTIconListView> HTFloatyFolderView::iconListViewAtPoint(FNPoint point) const
{
    if (!displayingMultipleIconLists_)
        return HTFolderView::iconListViewAtPoint(point);
    // A point in the gap between two pages gives null here, although locationCountsAsInsideFolder
    // accepts it.
    for (const auto& list : iconListViews())
        if (convertRectFromView(list->bounds(), list.get()).containsPoint(point))
            return list;
    return nullptr;
}

namespace {

// Moves the panel and the title to the origins, as the reachability animation's actions.
std::function<void()> floatyFolderReachabilityMove(const std::weak_ptr<HTFloatyFolderView>& weak, FNPoint scaleOrigin,
                                                   FNPoint titleOrigin)
{
    return [weak, scaleOrigin, titleOrigin] {
        auto view = weak.lock();
        if (!view)
            return;
        const auto& moved = view->scalingView();
        moved->setFrame(FNRect{scaleOrigin, moved->frame().size});
        if (const auto& field = view->titleTextField())
            field->setFrame(FNRect{titleOrigin, field->frame().size});
    };
}

} // namespace

void HTFloatyFolderView::handleReachabilityActivatedAnimatedCompletion(bool activated, bool animated,
                                                                       const std::function<void()>& completion)
{
    // A request for the present state moves nothing but still runs the completion, so a caller
    // that waits for it can go on.
    if (activated == layingOutForReachability_) {
        if (completion)
            completion();
        return;
    }
    const std::weak_ptr<HTFloatyFolderView> weak = std::static_pointer_cast<HTFloatyFolderView>(shared_from_this());
    // The completion runs even if the view is gone by the time the move ends; lifting the hold on
    // scrolling needs the view.
    auto done = [weak, completion] {
        if (auto view = weak.lock())
            view->_setScrollingDisabledForReason(false, kFloatyFolderReachabilityScrollingReason);
        if (completion)
            completion();
    };
    const auto& scaling = scalingView();
    const auto& title = titleTextField();
    if (!activated) {
        // Cleared before the move, so that layout no longer adds reachabilityYOffset_. The panel
        // keeps its present x and gets back its saved y, while the title gets back its whole saved
        // origin.
        layingOutForReachability_ = false;
        _setScrollingDisabledForReason(true, kFloatyFolderReachabilityScrollingReason);
        repositionForReachabilityActivatedAnimatedActionsCompletion(
            false, animated,
            floatyFolderReachabilityMove(weak, {scaling->frame().minX(), preReachabilityScaleOrigin_.y}, preReachabilityTitleOrigin_),
            done);
        return;
    }
    AGClientAddValueForScalarKey("com.varnel.hearth.reachability.activated.sb.HTFloatyFolderView", 1);
    layingOutForReachability_ = true;
    _setScrollingDisabledForReason(true, kFloatyFolderReachabilityScrollingReason);
    preReachabilityScaleOrigin_ = scaling->frame().origin;
    preReachabilityTitleOrigin_ = title ? title->frame().origin : FNPoint{};
    const auto window = this->window();
    const double factor = HTPrototypeController::sharedInstance()->rootSettings()->reachabilitySettings()->yOffsetFactor();
    const double y = (window ? window->bounds().size.height : bounds().size.height) * factor;
    // On a large phone the panel leads, elsewhere the title does; the other follows by as much.
    if (floatyFolderIsLargePhone(HTIconListDeviceFacts::current()) || !title || !title->superview()) {
        const auto superview = scaling->superview();
        // y is measured in the window and converted to the space of the superview, where the frame
        // is given. With the panel at 222 and a target of 294 the offset is 72, and a title at 89
        // goes to 161.
        const double target = superview ? superview->convertPointFromView({0, y}, nullptr).y : y;
        reachabilityScaleOrigin_ = {scaling->frame().minX(), target};
        reachabilityYOffset_ = target - scaling->frame().minY();
        reachabilityTitleOrigin_ = {preReachabilityTitleOrigin_.x, preReachabilityTitleOrigin_.y + reachabilityYOffset_};
    } else {
        const double target = title->superview()->convertPointFromView({0, y}, nullptr).y;
        reachabilityTitleOrigin_ = {title->frame().minX(), target};
        // With the title leading, a move from 91.5 to a target of 267 gives an offset of 175.5,
        // and a panel at 180 goes to 355.5. _layoutTitle and _pageBackgroundFrameForPageRect add
        // this offset until reachability ends.
        reachabilityYOffset_ = target - title->frame().minY();
        reachabilityScaleOrigin_ = {preReachabilityScaleOrigin_.x, preReachabilityScaleOrigin_.y + reachabilityYOffset_};
    }
    repositionForReachabilityActivatedAnimatedActionsCompletion(
        true, animated, floatyFolderReachabilityMove(weak, reachabilityScaleOrigin_, reachabilityTitleOrigin_), done);
}
