/*
 * Presents one card of the deck: a page inside a vertical scroll view, with an icon and title
 * above it. Scrolling the page up measures progress towards quitting, which fades the icon and,
 * once it reaches 1, asks the delegate to remove the item. The card is drawn at
 * contentPageViewScale_, so sizes meant for the screen are multiplied by its inverse, and the
 * scale must therefore not be zero. Style setters store a value and reapply the look, while frames
 * are computed in layoutSubviews from the delegate's answers. Instances come from
 * withFrameDisplayItemDelegate, which builds the subviews.
 */
#include "switcher/HTDeckSwitcherItemContainer.h"

#include "applications/HTDisplayItem.h"
#include "compositing/LYFilter.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransaction.h"
#include "core/HTDeviceClass.h"
#include "core/HTPlatformController.h"
#include "foundation/FNAssert.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "switcher/HTDeckSwitcherIconImageContainerView.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace {

// The filter's name is also the middle part of the two key paths below. Change one and the radius
// and bounds no longer reach the filter.
constexpr const char* kDeckCardBlurFilterName = "blur";
constexpr const char* kDeckCardBlurRadiusKeyPath = "filters.blur.inputRadius";
constexpr const char* kDeckCardBlurBoundsKeyPath = "filters.blur.inputBounds";
constexpr double kDeckCardMaximumBlurRadius = 8;
constexpr double kDeckCardBlurOutset = 22.4;
constexpr double kDeckCardTitleFontSize = 16;
constexpr float kDeckCardTolerance = 1e-5f;

double deckCardScreenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// Rounds position and size separately to the screen's scale, so edges fall on whole pixels.
FNRect deckCardRoundRect(const FNRect& rect)
{
    const double scale = deckCardScreenScale();
    return FNRect::make(HTFloatRoundForScale(rect.origin.x, scale), HTFloatRoundForScale(rect.origin.y, scale),
                        HTFloatRoundForScale(rect.size.width, scale), HTFloatRoundForScale(rect.size.height, scale));
}

// An empty rectangle is ignored instead of pulling the union towards the origin. A zero rectangle
// joined with one of 40 by 40 at (100, 50) gives the latter, not 140 by 90 from (0, 0).
FNRect deckCardUnion(const FNRect& a, const FNRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return FNRect::make(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

// Treats differences below a thousandth of a point as none, which spares the layer a write for
// rounding noise.
bool deckCardRectsClose(const FNRect& a, const FNRect& b)
{
    auto close = [](double x, double y) { return std::fabs(x - y) < 1e-3; };
    return close(a.origin.x, b.origin.x) && close(a.origin.y, b.origin.y) && close(a.size.width, b.size.width) &&
           close(a.size.height, b.size.height);
}

bool deckCardRightToLeft()
{
    return PWApplication::userInterfaceLayoutDirection() == 1;
}

double deckCardCornerRadius()
{
    return HTDeviceIsTablet() ? 7 : 5;
}

// Distance from the page's top up to the icon's top. With the icon sizes of 40 and 29 it leaves 48
// - 40 = 8 or 37 - 29 = 8 points between icon and page.
double deckCardSnapshotToIconOffset()
{
    return HTDeviceIsTablet() ? 48 : 37;
}

} // namespace

// The unobscured margin starts at the full width, so the whole card counts as visible until
// setUnobscuredMargin says otherwise. The item and the delegate are both required.
HTDeckSwitcherItemContainer::HTDeckSwitcherItemContainer(const FNRect& frame, std::shared_ptr<HTDisplayItem> item,
                                                         const std::shared_ptr<HTDeckSwitcherItemContainerDelegate>& delegate)
    : PWView(frame),
      displayItem_(std::move(item)),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()),
      unobscuredMargin_(static_cast<float>(frame.size.width)),
      delegate_(delegate)
{
    FN_PARAMETER_ASSERT_TEXT(displayItem_, "displayItem");
    FN_PARAMETER_ASSERT(delegate);
}

// A second step after construction, because the scroll view needs a shared pointer to the
// container as its delegate. The delegate is asked for a page frame in here, so it must be able to
// answer before the caller has the container.
std::shared_ptr<HTDeckSwitcherItemContainer>
HTDeckSwitcherItemContainer::withFrameDisplayItemDelegate(const FNRect& frame, std::shared_ptr<HTDisplayItem> displayItem,
                                                          const std::shared_ptr<HTDeckSwitcherItemContainerDelegate>& delegate)
{
    auto container = std::make_shared<HTDeckSwitcherItemContainer>(frame, std::move(displayItem), delegate);
    auto scroll = std::make_shared<PWScrollView>(container->_scrollViewFrame());
    scroll->setBounces(true);
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setBackgroundColor(PWColor::clearColor());
    scroll->setDelegate(container);
    // The page is drawn beyond the scroll view's own frame where it reaches past it, instead of
    // being cut off there.
    scroll->setClipsToBounds(false);
    container->verticalScrollView_ = scroll;
    container->iconAndLabelContainer_ = std::make_shared<PWView>(container->_iconGroupFrame());
    container->addSubview(container->iconAndLabelContainer_);
    container->addSubview(scroll);

    auto settings = container->settings_;
    // Decided once per container. Without blur no filter is installed, and _updateBlur returns
    // before touching its key paths.
    container->blurEnabled_ = !HTPlatformController::sharedInstance()->isQ9Device() &&
                              !PWAccessibilityIsReduceTransparencyEnabled() &&
                              !(settings && settings->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyBlurs));
    if (container->blurEnabled_) {
        auto blur = LYFilter::filterWithType(kLYFilterGaussianBlur);
        blur->setName(kDeckCardBlurFilterName);
        blur->setInputQuality("low");
        blur->setInputRadius(0);
        // The filter has to be on the layer before its bounds can be set by key path. The frame is
        // remembered so that _updateBlur writes only real changes.
        container->layer()->setFilters({blur});
        container->lastBlurFrame_ = container->_blurFrame();
        container->layer()->setRectForKeyPath(container->lastBlurFrame_, kDeckCardBlurBoundsKeyPath);
    }
    return container;
}

double HTDeckSwitcherItemContainer::spacingBetweenEdgeAndIcon()
{
    return HTDeviceIsTablet() ? 16 : 14;
}

double HTDeckSwitcherItemContainer::iconSize()
{
    return HTDeviceIsTablet() ? 40 : 29;
}

// Width of the strip that shows the icon and some of the page. On a tablet 768 wide and 1024 high
// it is 16 + 40 + (0.1723 * 768 - 25), about 163.3 before rounding; at 1024 by 768 it is 56 +
// (0.1212 * 1024 + 20), about 200.1.
double HTDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(const FNRect& bounds)
{
    const double width = bounds.width();
    const double proportional = bounds.width() > bounds.height() ? 0.1212 * width + 20 : 0.1723 * width - 25;
    return HTFloatRoundForScale(spacingBetweenEdgeAndIcon() + iconSize() + proportional, deckCardScreenScale());
}

// Geometry

FNRect HTDeckSwitcherItemContainer::_scrollViewFrame() const
{
    // Reaches half a card height above the container. For a card 1000 high it runs from -500 and
    // is 1500 high, which is also the length of one scroll page.
    const FNRect box = bounds();
    return deckCardRoundRect(FNRect::make(box.origin.x, box.origin.y - box.height() / 2, box.width(), box.height() * 1.5));
}

FNRect HTDeckSwitcherItemContainer::_pageViewFrame()
{
    auto delegate = delegate_.lock();
    FNRect frame = delegate ? delegate->frameForPageViewOfContainerFullyPresented(*this, false) : bounds();
    // Makes up for the extra height above. In the same example the page lies at 1500 - 1000 = 500
    // in the scroll view, which is 0 in the container.
    frame.origin.y = _scrollViewFrame().height() - bounds().height();
    return frame;
}

// A removable item has a second, empty page below to scroll to: 3000 high for a frame of 1500.
// Otherwise the content is as high as the frame and can only bounce.
FNSize HTDeckSwitcherItemContainer::_scrollContentSize()
{
    const FNRect frame = _scrollViewFrame();
    auto delegate = delegate_.lock();
    const bool removable = delegate && delegate->isDisplayItemOfContainerRemovable(*this);
    return {frame.width(), removable ? frame.height() * 2 : frame.height()};
}

// Measured inside the icon group, so the group's width must be set first. In a group 300 wide on a
// phone the icon is at x 14, or at 300 - 29 - 14 = 257 from right to left.
FNRect HTDeckSwitcherItemContainer::_iconFrame() const
{
    const double size = iconSize();
    const double inset = spacingBetweenEdgeAndIcon();
    const double groupWidth = iconAndLabelContainer_ ? iconAndLabelContainer_->bounds().width() : 0;
    return FNRect::make(deckCardRightToLeft() ? groupWidth - size - inset : inset, 0, size, size);
}

FNRect HTDeckSwitcherItemContainer::_titleFrame() const
{
    if (!iconTitle_)
        return {};
    // The very large limit lets the label report the natural size of its text, without wrapping or
    // shortening.
    const FNSize fitted = iconTitle_->sizeThatFits({1e6, 1e6});
    const FNRect icon = _iconFrame();
    const double x = deckCardRightToLeft() ? icon.minX() - spacingBetweenIconAndLabel() - fitted.width
                                           : icon.maxX() + spacingBetweenIconAndLabel();
    return deckCardRoundRect(FNRect::make(x, icon.midY() - fitted.height / 2, fitted.width, fitted.height));
}

// Gives the group's frame before its inverse scaling. On a tablet at scale 0.5 it lies 48 * 2 = 96
// above the page, which is 48 once drawn, and a page 768 wide gives a width of 384 that the
// transform doubles again.
FNRect HTDeckSwitcherItemContainer::_iconGroupFrame()
{
    auto delegate = delegate_.lock();
    const FNRect page = delegate ? delegate->frameForPageViewOfContainerFullyPresented(*this, true) : bounds();
    const double inverse = 1 / static_cast<double>(contentPageViewScale_);
    return deckCardRoundRect(FNRect::make(0, page.origin.y - deckCardSnapshotToIconOffset() * inverse,
                                          page.width() * contentPageViewScale_, iconSize()));
}

// Layout

void HTDeckSwitcherItemContainer::layoutSubviews()
{
    const FNRect scrollFrame = _scrollViewFrame();
    if (verticalScrollView_->frame() != scrollFrame)
        verticalScrollView_->setFrame(scrollFrame);
    const FNSize content = _scrollContentSize();
    auto delegate = delegate_.lock();
    const bool removable = delegate && delegate->isDisplayItemOfContainerRemovable(*this);
    if (verticalScrollView_->contentSize() != content)
        verticalScrollView_->setContentSize(content);
    // Content no higher than the frame wouldn't move at all without this, so the card still gives
    // under the finger though it can't be quit.
    if (!removable)
        verticalScrollView_->setAlwaysBounceVertical(true);
    if (pageView_)
        pageView_->setFrame(_pageViewFrame());

    // A view's frame is only meaningful under the identity transform, so the scaling from the last
    // pass is taken off before the new frame is set.
    iconAndLabelContainer_->setTransform(FNAffineTransform::identity());
    const FNRect group = _iconGroupFrame();
    iconAndLabelContainer_->setFrame(group);
    if (iconImageView_)
        iconImageView_->setFrame(_iconFrame());
    if (iconTitle_)
        iconTitle_->setFrame(_titleFrame());
    // Scaled about its top-left corner, so the group keeps its size on screen while the card is
    // drawn smaller.
    const double inverse = 1 / static_cast<double>(contentPageViewScale_);
    // Moves the centre so that growing about it leaves the top-left corner in place. A group at x
    // 0, 384 wide and scaled by 2, gets its centre at 384 and covers 0 to 768.
    iconAndLabelContainer_->setCenter({group.minX() + inverse * group.width() / 2, group.minY() + inverse * group.height() / 2});
    iconAndLabelContainer_->setTransform(FNAffineTransform::scale(inverse, inverse));
    _updateBlur();
    // Keeps the page in front of the icon group, so it passes over the icon when dragged up.
    bringSubviewToFront(verticalScrollView_);
}

// Fades the icon as the page moves up past it. With an icon 40 high at -48 and a page 1000 high,
// an offset of 528 gives (-48 + 528) / 960 = 0.5, so half the set opacity. At rest, or without an
// icon, the set opacity is returned unchanged.
double HTDeckSwitcherItemContainer::_effectiveIconOpacity()
{
    const float progress = killingProgress();
    if (std::fabs(progress) < kDeckCardTolerance || !iconImageView_)
        return titleAndIconOpacity_;
    const double iconY = iconImageView_->convertRectToView(iconImageView_->bounds(), this).minY();
    const double travel = _pageViewFrame().height() - iconSize();
    const double share = std::max((iconY + verticalScrollView_->contentOffset().y) / travel, 0.0);
    return (share < 1 ? 1 - share : 0) * titleAndIconOpacity_;
}

// Brings the look in line with the stored values and can run before there is a page or title. The
// title lies inside the icon group, so its alpha and the group's multiply.
void HTDeckSwitcherItemContainer::_applyVisualStyle()
{
    const double inverse = 1 / static_cast<double>(contentPageViewScale_);
    // Divided by the scale to look the same on screen: at full progress and scale 0.5 a tablet's
    // radius of 7 is set as 14.
    if (pageView_)
        pageView_->setCornerRadius(contentCornerRadiusProgress_ * deckCardCornerRadius() * inverse);
    if (iconTitle_)
        iconTitle_->setAlpha(titleOpacity_);
    iconAndLabelContainer_->setAlpha(_effectiveIconOpacity());
    _updateBlur();
}

// Style setters

void HTDeckSwitcherItemContainer::setContentCornerRadiusProgress(float progress)
{
    if (progress == contentCornerRadiusProgress_)
        return;
    contentCornerRadiusProgress_ = progress;
    _applyVisualStyle();
}

void HTDeckSwitcherItemContainer::setContentBlurRadiusProgress(float progress)
{
    if (progress == contentBlurRadiusProgress_)
        return;
    contentBlurRadiusProgress_ = progress;
    _applyVisualStyle();
}

void HTDeckSwitcherItemContainer::setTitleOpacity(float opacity)
{
    if (opacity == titleOpacity_)
        return;
    titleOpacity_ = opacity;
    _applyVisualStyle();
}

void HTDeckSwitcherItemContainer::setTitleAndIconOpacity(float opacity)
{
    if (opacity == titleAndIconOpacity_)
        return;
    titleAndIconOpacity_ = opacity;
    _applyVisualStyle();
}

void HTDeckSwitcherItemContainer::setContentPageViewScale(float scale)
{
    if (scale == contentPageViewScale_)
        return;
    contentPageViewScale_ = scale;
    _applyVisualStyle();
    // The scale also enters the icon group's frame and transform, which only layoutSubviews
    // computes.
    setNeedsLayout();
}

// On a card 768 wide that is rasterized with a margin of 150, a margin of 200 is stored as 400. A
// later 300 is then ignored, and 500 is stored as the full 768, so a slowly uncovered card is
// redrawn a few times and not at each step.
void HTDeckSwitcherItemContainer::setUnobscuredMargin(float margin)
{
    if (margin == unobscuredMargin_)
        return;
    if (!layer()->shouldRasterize()) {
        unobscuredMargin_ = margin;
        setNeedsLayout();
        return;
    }
    // A rasterized card is redrawn only for growth, and then with room to spare.
    if (margin < unobscuredMargin_)
        return;
    unobscuredMargin_ = std::min(margin * 2, static_cast<float>(bounds().width()));
    setNeedsLayout();
}

// Blur

FNRect HTDeckSwitcherItemContainer::_blurFrame()
{
    FNRect frame;
    if (pageView_) {
        auto delegate = delegate_.lock();
        frame = delegate ? delegate->frameForPageViewOfContainerFullyPresented(*this, true) : bounds();
        // The delegate's frame doesn't include scrolling, so the offset is taken off to follow a
        // page that is being dragged up.
        frame.origin.y -= verticalScrollView_->contentOffset().y;
        if (!disableBlurInputBoundsUpdatesForDismissal_) {
            const double pageWidth = frame.size.width;
            // Only the uncovered strip is blurred, which starts at the left or, from right to
            // left, ends at the page's right edge. During a dismissal the full width is kept.
            frame.size.width = unobscuredMargin_;
            if (deckCardRightToLeft())
                frame.origin.x = pageWidth - unobscuredMargin_;
        }
    }
    if (titleAndIconOpacity_ > 0.01 && iconImageView_) {
        frame = deckCardUnion(frame, iconAndLabelContainer_->convertRectToView(iconImageView_->frame(), this));
        if (titleOpacity_ > 0.01 && iconTitle_)
            frame = deckCardUnion(frame, iconAndLabelContainer_->convertRectToView(iconTitle_->frame(), this));
    }
    // Widened on all sides to give the blur room to spread past the edges: a strip 200 wide
    // becomes 244.8 wide before rounding.
    return deckCardRoundRect(FNRect::make(frame.origin.x - kDeckCardBlurOutset, frame.origin.y - kDeckCardBlurOutset,
                                          frame.size.width + 2 * kDeckCardBlurOutset,
                                          frame.size.height + 2 * kDeckCardBlurOutset));
}

void HTDeckSwitcherItemContainer::_updateBlur()
{
    if (!blurEnabled_)
        return;
    const float radius = contentBlurRadiusProgress_ * static_cast<float>(kDeckCardMaximumBlurRadius);
    // Less than half a pixel of blur counts as none. On a screen of scale 2 the limit is 0.25,
    // which a maximum radius of 8 reaches at a progress of about 0.03.
    if (radius >= 0.5 / deckCardScreenScale()) {
        if (std::fabs(radius - lastBlurRadius_) > kDeckCardTolerance) {
            lastBlurRadius_ = radius;
            layer()->setValueForKeyPath(radius, kDeckCardBlurRadiusKeyPath);
            // A blurred card needs less detail, so it is rasterized more coarsely the stronger the
            // blur: 0.7 at half progress and 0.4 at full.
            layer()->setRasterizationScale(1 - 0.6 * contentBlurRadiusProgress_);
        }
        const FNRect frame = _blurFrame();
        if (!deckCardRectsClose(frame, lastBlurFrame_)) {
            lastBlurFrame_ = frame;
            layer()->setRectForKeyPath(frame, kDeckCardBlurBoundsKeyPath);
        }
    } else if (lastBlurRadius_ != 0) {
        // Written once on leaving the blurred state. The stored radius of 0 keeps later calls from
        // repeating it.
        lastBlurRadius_ = 0;
        layer()->setValueForKeyPath(0, kDeckCardBlurRadiusKeyPath);
        layer()->setRasterizationScale(1.0);
    }
}

// Page view and taps

void HTDeckSwitcherItemContainer::setPageView(const std::shared_ptr<HTDeckSwitcherPageView>& pageView)
{
    if (pageView == pageView_)
        return;
    if (pageView_) {
        pageView_->removeFromSuperview();
        // The page may be used elsewhere afterwards and shouldn't carry over a transform from this
        // card.
        pageView_->setTransform(FNAffineTransform::identity());
    }
    pageView_ = pageView;
    if (!pageView_)
        return;
    verticalScrollView_->addSubview(pageView_);
    auto self = std::static_pointer_cast<HTDeckSwitcherItemContainer>(shared_from_this());
    // The container owns the page and the page its recognizers, so a strong reference in their
    // actions would form a cycle.
    std::weak_ptr<HTDeckSwitcherItemContainer> weakSelf = self;
    auto tapAction = [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto container = weakSelf.lock())
            container->_tapped(recognizer);
    };
    pressDownGestureRecognizer_ = std::make_shared<PWLongPressGestureRecognizer>();
    // With no minimum duration the press begins as soon as a finger is down, which tells
    // gestureRecognizerShouldBegin whether a tap had a proper start.
    pressDownGestureRecognizer_->setMinimumPressDuration(0);
    pressDownGestureRecognizer_->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
        if (auto container = weakSelf.lock())
            container->pressBegan_ = recognizer->state() != PWGestureRecognizerState::Cancelled;
    });
    tapGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    tapGestureRecognizer_->addTargetAction(self, tapAction);
    doubleTapGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    doubleTapGestureRecognizer_->setNumberOfTapsRequired(2);
    doubleTapGestureRecognizer_->addTargetAction(self, tapAction);
    for (const std::shared_ptr<PWGestureRecognizer>& recognizer :
         {std::static_pointer_cast<PWGestureRecognizer>(pressDownGestureRecognizer_),
          std::static_pointer_cast<PWGestureRecognizer>(tapGestureRecognizer_),
          std::static_pointer_cast<PWGestureRecognizer>(doubleTapGestureRecognizer_)}) {
        recognizer->setDelegate(self);
        pageView_->addGestureRecognizer(recognizer);
    }
    setNeedsLayout();
    // Gives the page its frame right away, because the style applied next computes icon opacity
    // and blur from the current geometry.
    layoutIfNeeded();
    _applyVisualStyle();
}

// Single and double taps both end here as the same choice. They differ only in
// gestureRecognizerShouldBegin, where the delegate is told the number of taps.
void HTDeckSwitcherItemContainer::_tapped(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    if (recognizer->state() != PWGestureRecognizerState::Recognized)
        return;
    if (auto delegate = delegate_.lock())
        delegate->selectedDisplayItemOfContainer(*this);
}

bool HTDeckSwitcherItemContainer::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                     const std::shared_ptr<PWTouch>&)
{
    // A new touch starts without a press. The flag is set again by the press action, so one left
    // from an earlier touch can't let a tap through.
    if (recognizer == pressDownGestureRecognizer_)
        pressBegan_ = false;
    return true;
}

// Recognizers other than the three on the page are allowed without asking. For those three the
// delegate decides, and without a delegate none begins.
bool HTDeckSwitcherItemContainer::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    const bool ours = recognizer == pressDownGestureRecognizer_ || recognizer == tapGestureRecognizer_ ||
                      recognizer == doubleTapGestureRecognizer_;
    if (!ours)
        return true;
    if (recognizer == tapGestureRecognizer_) {
        // The press may have ended and started over with the lift that ends the tap.
        const PWGestureRecognizerState press = pressDownGestureRecognizer_->state();
        if (press == PWGestureRecognizerState::Failed || (press == PWGestureRecognizerState::Possible && !pressBegan_))
            return false;
    }
    auto delegate = delegate_.lock();
    const int taps = recognizer == doubleTapGestureRecognizer_ ? 2 : 1;
    return delegate && delegate->canSelectDisplayItemOfContainerNumberOfTaps(*this, taps);
}

// Quitting by swiping up

float HTDeckSwitcherItemContainer::killingProgress()
{
    auto delegate = delegate_.lock();
    const double inverse = 1 / static_cast<double>(contentPageViewScale_);
    const double minimum = delegate ? delegate->minimumVerticalTranslationForKillingOfContainer(*this) : 0;
    const double travel = minimum * inverse + _pageViewFrame().height();
    return travel > 0 ? static_cast<float>(verticalScrollView_->contentOffset().y / travel) : 0;
}

// Each drag starts afresh: it may ask for one quit, and it has no velocity until it ends.
void HTDeckSwitcherItemContainer::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (scrollView != verticalScrollView_)
        return;
    killVelocity_ = 0;
    killRequested_ = false;
}

void HTDeckSwitcherItemContainer::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<PWScrollView>& scrollView, FNPoint velocity, FNPoint* targetContentOffset)
{
    if (scrollView != verticalScrollView_ || !targetContentOffset)
        return;
    // Only a drag that will come to rest on the second page keeps its velocity for the quit.
    // Rounding both sides down tolerates a target a fraction short of the page.
    if (std::floor(targetContentOffset->y) >= std::floor(scrollView->frame().height()))
        killVelocity_ = static_cast<float>(velocity.y);
}

void HTDeckSwitcherItemContainer::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    // Offsets that change while the card is off screen are not reported and can't quit anything.
    if (scrollView != verticalScrollView_ || !window())
        return;
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    const float progress = killingProgress();
    delegate->scrollViewKillingProgressUpdatedOfContainer(progress, *this);
    _applyVisualStyle();
    // One quit per drag: the scroll view reports many offsets past the quit page.
    if (progress >= 1 && !killRequested_ && delegate->isDisplayItemOfContainerRemovable(*this)) {
        // Set before the call, so offsets reported while the delegate is still handling the quit
        // don't request another.
        killRequested_ = true;
        delegate->killDisplayItemOfContainerWithVelocity(*this, killVelocity_);
    }
    LYTransaction::setLowLatency(false);
}

double HTDeckSwitcherItemContainer::killGestureHysteresis()
{
    return verticalScrollView_->panGestureRecognizer()->hysteresis();
}

void HTDeckSwitcherItemContainer::setKillGestureHysteresis(double hysteresis)
{
    verticalScrollView_->panGestureRecognizer()->setHysteresis(hysteresis);
}

// The page's own values

double HTDeckSwitcherItemContainer::darkeningAlpha() const
{
    return pageView_ ? pageView_->darkeningAlpha() : 0;
}

// Passed straight to the page. Without one the value is dropped and not kept for a page set later,
// and the same goes for the shadow setters below.
void HTDeckSwitcherItemContainer::setDarkeningAlpha(double alpha)
{
    if (pageView_)
        pageView_->setDarkeningAlpha(alpha);
}

bool HTDeckSwitcherItemContainer::shouldClipShadow() const
{
    return pageView_ && pageView_->shouldClipShadow();
}

void HTDeckSwitcherItemContainer::setShouldClipShadow(bool clip)
{
    if (pageView_)
        pageView_->setShouldClipShadow(clip);
}

FNRect HTDeckSwitcherItemContainer::shadowClippingFrame() const
{
    return pageView_ ? pageView_->convertRectToView(pageView_->shadowClippingFrame(), this) : FNRect{};
}

// Callers use the container's coordinates and the page its own, so the frame is converted here and
// back again in the getter.
void HTDeckSwitcherItemContainer::setShadowClippingFrame(const FNRect& frame)
{
    if (pageView_)
        pageView_->setShadowClippingFrame(pageView_->convertRectFromView(frame, this));
}

// Presentation

void HTDeckSwitcherItemContainer::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // The flag is set by a dismissal and isn't cleared again, so a dismissed container can't be
    // presented a second time.
    if (disableBlurInputBoundsUpdatesForDismissal_)
        FNRaiseInternalInconsistency("Can't re-present item container after dismissal.");
    if (pageView_)
        pageView_->viewPresentingWithInteractionAndInitialProgressForTransitionRequest(item, interactive, progress, request);
}

void HTDeckSwitcherItemContainer::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // From here on the blur covers the page's full width, whatever the unobscured margin says.
    // Scrolling is turned off too, so the user can't drag the card towards quitting while it goes
    // away.
    disableBlurInputBoundsUpdatesForDismissal_ = true;
    verticalScrollView_->setScrollEnabled(false);
    if (pageView_)
        pageView_->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive, progress, request);
}

void HTDeckSwitcherItemContainer::updateTransitionProgress(double progress)
{
    if (pageView_)
        pageView_->updateTransitionProgress(progress);
}

void HTDeckSwitcherItemContainer::interactionDidEnd(bool committed)
{
    if (pageView_)
        pageView_->interactionDidEnd(committed);
}

void HTDeckSwitcherItemContainer::transitionDidEndForPresentation(bool success, bool presentation)
{
    if (pageView_)
        pageView_->transitionDidEndForPresentation(success, presentation);
}

// Icon and title

void HTDeckSwitcherItemContainer::prepareToBecomeVisibleIfNecessary()
{
    if (pageView_)
        pageView_->prepareToBecomeVisibleIfNecessary();
    _addIconAndTitle();
}

// Runs in the reverse order of prepareToBecomeVisibleIfNecessary: the icon and title go first,
// then the page is told.
void HTDeckSwitcherItemContainer::respondToBecomingInvisibleIfNecessary()
{
    _removeIconAndTitle();
    if (pageView_)
        pageView_->respondToBecomingInvisibleIfNecessary();
}

// Can be called repeatedly: an existing icon view means the work is done. Otherwise the delegate
// must want the label and the settings must not simplify icons away.
void HTDeckSwitcherItemContainer::_addIconAndTitle()
{
    if (iconImageView_)
        return;
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->shouldShowIconAndLabelOfContainer(*this))
        return;
    if (settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyIcons))
        return;
    iconImageView_ = HTDeckSwitcherIconImageContainerView::withDisplayItem(displayItem_);
    iconImageView_->setFrame(_iconFrame());
    iconAndLabelContainer_->addSubview(iconImageView_);
    iconTitle_ = std::make_shared<PWLabel>();
    iconTitle_->setFont(PWFont::systemFontOfSize(kDeckCardTitleFontSize));
    iconTitle_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    iconTitle_->setAlpha(titleOpacity_);
    iconAndLabelContainer_->addSubview(iconTitle_);
    // updateIcon looks the icon up, and displayName then reuses that result. The text has to be in
    // the label before _titleFrame measures it.
    iconImageView_->updateIcon();
    iconTitle_->setText(iconImageView_->displayName());
    iconTitle_->setFrame(_titleFrame());
    setNeedsLayout();
}

// Each view is removed only if it is still in the icon group, so one that has moved to another
// parent is left there.
void HTDeckSwitcherItemContainer::_removeIconAndTitle()
{
    if (iconImageView_ && iconImageView_->superview() == iconAndLabelContainer_)
        iconImageView_->removeFromSuperview();
    if (iconTitle_ && iconTitle_->superview() == iconAndLabelContainer_)
        iconTitle_->removeFromSuperview();
    // Clearing the pointers lets _addIconAndTitle build new views next time and takes both out of
    // the opacity and blur calculations.
    iconImageView_ = nullptr;
    iconTitle_ = nullptr;
}
