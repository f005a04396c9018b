#include "homescreen/HTRootFolderView.h"

#include "foundation/FNAssert.h"
#include "homescreen/HTDockIconListView.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/icons/HTDockView.h"
#include "homescreen/lists/HTIconListPageControl.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"
#include "homescreen/root/HTSearchGesture.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"
#include "core/HTLumenFeatureSwitches.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "homescreen/folders/HTIconScrollView.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kRootFolderSignificantAnimationReason = "HTRootFolderSignificantAnimationReason";

} // namespace

// Hears every change of the parallax tunables; the settings hold it weakly and the view drops it
// as it goes, so it never outlives the view.
class HTRootFolderView::ParallaxObserver : public _PWSettingsKeyObserver {
public:
    explicit ParallaxObserver(HTRootFolderView* view) : view_(view) {}
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&) override { view_->_configureParallax(); }

private:
    HTRootFolderView* const view_;
};

HTRootFolderView::HTRootFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                   std::shared_ptr<HTIconViewMap> viewMap, const FNRect& frame,
                                   std::shared_ptr<HTDockIconListView> dockListView, bool forSnapshot)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap)), dockListView_(std::move(dockListView)),
      forSnapshot_(forSnapshot), minusPageCount_(HTLumenOnMinusPageEnabled() && !forSnapshot ? 1 : 0)
{
    dockView_ = HTDockView::withDockListViewForSnapshot(dockListView_, forSnapshot);
    parallaxSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->parallaxSettings()->iconSettings();
    parallaxObserver_ = std::make_shared<ParallaxObserver>(this);
    parallaxSettings_->addKeyObserver(parallaxObserver_);
    setFrame(frame);
    setNeedsLayout();
}

void HTRootFolderView::_configureParallax()
{
    if (const auto& pages = scrollView())
        HTFApplyParallaxSettingsToView(*parallaxSettings_, *pages);
}

HTRootFolderView::~HTRootFolderView()
{
    parallaxSettings_->removeKeyObserver(parallaxObserver_);
    // A view outliving the gesture (the process's objects dropped first) has nothing to leave.
    if (observesSearchGesture_)
        if (const auto gesture = HTSearchGesture::sharedInstanceIfExists())
            gesture->removeObserver(this);
}

void HTRootFolderView::_setUpSearch()
{
    if (forSnapshot_ || searchViewController_)
        return;
    HTSearchGesture::sharedInstance()->addObserver(std::static_pointer_cast<HTRootFolderView>(shared_from_this()));
    observesSearchGesture_ = true;
    searchViewController_ = HTSearchViewController::sharedInstance();
    searchViewPresentationManager_ = std::make_shared<HTSearchViewPresentationManager>(searchViewController_);
    if (HTLumenHomeScreenGestureEnabled()) {
        searchPulldownView_ = std::make_shared<PWView>(bounds());
        searchPulldownView_->addSubview(searchViewController_->view());
        searchPulldownView_->setHidden(true);
        addSubview(searchPulldownView_);
    }
    _setUpSearchPage();
}

std::shared_ptr<HTIconListPageControl> HTRootFolderView::_newPageControl() const
{
    auto dots = std::make_shared<HTIconListPageControl>();
    dots->setImageSetCache(HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache());
    dots->setLegibilitySettings(nullptr);
    return dots;
}

void HTRootFolderView::setDockEdge(std::uint32_t edge)
{
    if (edge == dockEdge_)
        return;
    dockEdge_ = edge;
    dockView_->setDockEdge(edge);
    setNeedsLayout();
}

std::shared_ptr<HTDockView> HTRootFolderView::borrowDockView()
{
    dockViewBorrowed_ = true;
    return dockView_;
}

void HTRootFolderView::returnDockView()
{
    dockViewBorrowed_ = false;
    scalingView()->addSubview(dockView_);
    updateDockViewOrientation();
    setNeedsLayout();
}

void HTRootFolderView::updateDockViewOrientation()
{
    if (!dockListView_)
        return;
    dockListView_->setOrientation(orientation());
    dockListView_->layoutIconsNow();
}

void HTRootFolderView::_orientationDidChange(long oldOrientation)
{
    HTFolderView::_orientationDidChange(oldOrientation);
    if (!dockViewBorrowed_)
        updateDockViewOrientation();
}

FNRect HTRootFolderView::_scrollViewFrameForDockEdge(std::uint32_t edge) const
{
    const double dock = HTDockView::defaultHeight();
    const double top = effectiveStatusBarHeight();
    FNRect frame = bounds();
    frame.origin.y += top;
    frame.size.height -= top;
    if (laysOutAsBottom(edge)) {
        frame.size.height -= dock + kPageControlBand;
    } else if (edge == 1) {
        frame.size.height -= dock + kPageControlBand;
        frame.origin.y += dock;
    } else if (edge == 2 || edge == 8) {
        frame.size.height -= kPageControlBand;
        frame.size.width -= dock;
        if (edge == 2)
            frame.origin.x += dock;
    }
    return frame;
}

FNRect HTRootFolderView::effectiveDockFrame() const
{
    const double dock = HTDockView::defaultHeight();
    const FNRect b = bounds();
    FNRect belowBar = b;
    belowBar.origin.y += effectiveStatusBarHeight();
    belowBar.size.height -= effectiveStatusBarHeight();
    if (laysOutAsBottom(dockEdge_))
        return FNRect::make(belowBar.origin.x, belowBar.origin.y + belowBar.size.height - dock, belowBar.size.width, dock);
    if (dockEdge_ == 1)
        return FNRect::make(belowBar.origin.x, belowBar.origin.y, belowBar.size.width, dock);
    if (dockEdge_ == 2)
        return FNRect::make(b.origin.x, b.origin.y, dock, b.size.height);
    if (dockEdge_ == 8)
        return FNRect::make(b.origin.x + b.size.width - dock, b.origin.y, dock, b.size.height);
    return FNRect::make(b.origin.x, b.origin.y, b.size.width, dock);
}

FNEdgeInsets HTRootFolderView::_statusBarInsetsForDockEdgeDockOffscreenPercentage(std::uint32_t edge,
                                                                                 double percentage)
{
    const double inset = (1 - percentage) * HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
    FNEdgeInsets insets{};
    if (edge == 2)
        insets.left = inset;
    else if (edge == 8)
        insets.right = inset;
    return insets;
}

FNRect HTRootFolderView::effectivePageControlFrame()
{
    const FNRect b = bounds();
    const HTIconListDeviceFacts facts = HTIconListDeviceFacts::current();
    const double height = pageControl()->defaultHeight();
    // Centred in the band under the pages, on the pixel grid.
    const double scale = facts.screenScale > 0 ? facts.screenScale : 1;
    const double centring = std::round((kPageControlBand - height) * 0.5 * scale) / scale;
    const FNEdgeInsets insets = _statusBarInsetsForDockEdgeDockOffscreenPercentage(dockEdge_, 0);
    FNRect frame = FNRect::make(b.origin.x + insets.left, scrollViewFrame_.origin.y + scrollViewFrame_.size.height + centring,
                                b.size.width - (insets.left + insets.right), height);
    if (facts.isPhoneClass() && facts.referenceHeight > 568)
        frame.origin.y = std::ceil(frame.origin.y);
    return frame;
}

void HTRootFolderView::setIdleText(std::optional<std::string> text)
{
    if (text) {
        const char* space = " \t\n\r\v\f";
        const std::size_t first = text->find_first_not_of(space);
        if (first == std::string::npos)
            text.reset();
        else
            *text = text->substr(first, text->find_last_not_of(space) - first + 1);
    }
    const std::optional<std::string> current = idleTextView_ ? idleTextView_->text() : std::nullopt;
    if (text == current)
        return;
    if (!idleTextView_) {
        idleTextView_ = std::make_shared<PWLabel>();
        idleTextView_->setTextAlignment(PWLabel::Alignment::Center);
        idleTextView_->setFont(PWFont::boldSystemFontOfSize(13));
        idleTextView_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        idleTextView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0));
        idleTextView_->setAlpha(0);
        scalingView()->addSubview(idleTextView_);
    }
    const bool hasText = text.has_value();
    idleTextView_->setText(text);
    idleTextView_->setMarqueeEnabled(hasText);
    idleTextView_->setMarqueeRunning(hasText);
    std::weak_ptr<HTRootFolderView> weak = std::static_pointer_cast<HTRootFolderView>(shared_from_this());
    std::weak_ptr<PWLabel> label = idleTextView_;
    PWView::animateWithDurationAnimationsCompletion(
        0.3,
        [weak, label, hasText] {
            auto self = weak.lock();
            if (auto view = label.lock())
                view->setAlpha(hasText ? 1 : 0);
            if (self) {
                self->setNeedsLayout();
                self->layoutIfNeeded();
            }
        },
        [weak, label, hasText](bool) {
            auto self = weak.lock();
            if (hasText || !self || self->idleTextView_ != label.lock() || self->idleTextView_->text())
                return;
            self->idleTextView_->removeFromSuperview();
            self->idleTextView_.reset();
        });
}

void HTRootFolderView::prepareForZoomAnimation()
{
    HTFolderView::prepareForZoomAnimation();
    if (idleTextView_)
        idleTextView_->setHidden(true);
}

void HTRootFolderView::cleanUpAfterZoomAnimation()
{
    HTFolderView::cleanUpAfterZoomAnimation();
    if (idleTextView_)
        idleTextView_->setHidden(false);
}

void HTRootFolderView::_disableUserInteractionBeforeSignificantAnimation()
{
    HTFolderView::_disableUserInteractionBeforeSignificantAnimation();
    HTSearchGesture::sharedInstance()->setDisabledForReason(true, std::string(kRootFolderSignificantAnimationReason));
}

void HTRootFolderView::_enableUserInteractionAfterSignificantAnimation()
{
    HTFolderView::_enableUserInteractionAfterSignificantAnimation();
    if (auto gesture = HTSearchGesture::sharedInstanceIfExists())
        gesture->setDisabledForReason(false, std::string(kRootFolderSignificantAnimationReason));
}

void HTRootFolderView::layoutDockView()
{
    const FNRect frame = effectiveDockFrame();
    dockView_->setBounds(FNRect{{0, 0}, frame.size});
    dockView_->setCenter({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    if (dockListView_) {
        dockListView_->setWallpaperRelativeFrame(frame);
        dockListView_->layoutIconsIfNeededDomino(0, false);
    }
}

void HTRootFolderView::_placePageControl()
{
    const FNRect frame = effectivePageControlFrame();
    pageControl()->setBounds(FNRect{{0, 0}, frame.size});
    pageControl()->setCenter({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
}

void HTRootFolderView::_layoutSubviews()
{
    // The pages scroll in the room the dock and the dots leave; the dots sit in the band under them.
    const auto& scaling = scalingView();
    const auto& scroll = scrollView();
    if (scroll->superview() != scaling) {
        scaling->insertSubviewAtIndex(scroll, 0);
        // The pages exist from their first layout on.
        if (scroll->motionEffects().empty())
            _configureParallax();
    }
    const auto& dots = pageControl();
    if (dots->superview() != scaling)
        scaling->addSubview(dots);
    if (!dockViewBorrowed_ && dockView_->superview() != scaling)
        scaling->addSubview(dockView_);
    scrollViewFrame_ = _scrollViewFrameForDockEdge(dockEdge_);
    scroll->setFrame(scrollViewFrame_);
    _placePageControl();
    if (idleTextView_) {
        const FNRect b = bounds();
        idleTextView_->setFrame(FNRect::make(b.origin.x + 3, b.origin.y + statusBarHeight() + 3, b.size.width - 6, 18));
    }
    if (!dockViewBorrowed_)
        layoutDockView();
    layoutViewsForSearch();
}

std::shared_ptr<HTIconListView> HTRootFolderView::iconListViewAtIndex(long index) const
{
    if (index == kDockListIndex)
        return dockListView_;
    return HTFolderView::iconListViewAtIndex(index);
}

std::shared_ptr<HTIconListView> HTRootFolderView::iconListViewAtPoint(FNPoint point) const
{
    if (auto page = HTFolderView::iconListViewAtPoint(point))
        return page;
    if (dockListView_ && dockListView_->superview()) {
        const FNRect dockRect = dockListView_->convertRectToView(dockListView_->bounds(), this);
        if (dockRect.containsPoint(point))
            return dockListView_;
    }
    return nullptr;
}

void HTRootFolderView::fadeContentForMagnificationFraction(double fraction)
{
    dockView_->setBackgroundAlpha(1 - fraction);
    pageControl()->setAlpha(1 - fraction);
}

void HTRootFolderView::fadeContentForMinificationFraction(double)
{
    FN_ASSERT(false, "Root folder view cannot be minimized.");
}

void HTRootFolderView::setDockOffscreenFraction(double fraction)
{
    dockOffscreenFraction_ = fraction;
    const double list = HTDockIconListView::defaultHeight(HTIconListDeviceFacts::current());
    FNAffineTransform dock = FNAffineTransform::identity();
    FNAffineTransform dots = FNAffineTransform::identity();
    if (laysOutAsBottom(dockEdge_)) {
        const FNRect b = bounds();
        dock = FNAffineTransform::translation(
            0, fraction * (b.origin.y + b.size.height - effectivePageControlFrame().origin.y));
        dots = dock;
    } else if (dockEdge_ == 1) {
        dock = FNAffineTransform::translation(0, -fraction * list);
    } else if (dockEdge_ == 2) {
        dock = FNAffineTransform::translation(-fraction * list, 0);
    } else if (dockEdge_ == 8) {
        dock = FNAffineTransform::translation(fraction * list, 0);
    }
    dockView_->setTransform(dock);
    pageControl()->setTransform(dots);
}

void HTRootFolderView::setDockVerticalStretch(double stretch)
{
    dockVerticalStretch_ = stretch;
    pageControl()->setTransform(FNAffineTransform::translation(0, -0.5 * stretch));
    dockView_->setVerticalBackgroundStretch(stretch);
}

void HTRootFolderView::_updateEditingStateAnimated(bool animated)
{
    HTFolderView::_updateEditingStateAnimated(animated);
    if (dockListView_) {
        dockListView_->setEditing(isEditing());
        dockListView_->updateEditingStateAnimated(animated);
    }
}
