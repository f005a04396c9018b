/*
 * Sizes, draws and lays out the car home screen's icons, badges, page dots and folder pages. The
 * folder view drives the layout: each pass works out the page insets, hands them to its car list
 * pages and places the arrows and dots around them. Its build() needs a view already held by a
 * shared pointer, and must run before the arrow layout, which uses the buttons it creates. Taps on
 * the arrows and page control updates both end in the same routine that enables or disables the
 * arrows. An override strategy can shrink the area used for this layout.
 */
#include "car/HTAurigaIconViews.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "car/HTCarWindowLayoutStrategy.h"
#include "compositing/GXContext.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/icons/HTDarkeningImageView.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "toolkit/PWAccessibility.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconImageFormats.h"
#include "homescreen/icons/HTIconViewDelegate.h"
#include "homescreen/lists/HTCountedMap.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTraitCollection.h"
#include "deviceproperties/DQDeviceProperties.h"

#include <algorithm>
#include <cmath>

// Metric 0 is the whole image and metric 1 its visible part, both in the icon view's coordinates.
// If the visible part began at (2, 2) inside the image, metric 0 would start at (10, 10) and
// metric 1 at (12, 12), the left and top padding. Other metrics give an empty rectangle without
// padding.
FNRect HTAurigaIconView::_rectForLayoutMetric(int metric)
{
    const FNRect visible = HTIconImageVisibleBoundsForFormat(_defaultIconFormat());
    const FNEdgeInsets padding = iconImagePaddingInsets();
    FNRect rect;
    switch (metric) {
    case 0:
        rect = {{-visible.origin.x, -visible.origin.y}, HTIconImageSizeForFormat(_defaultIconFormat())};
        break;
    case 1:
        rect = {{0, 0}, visible.size};
        break;
    default:
        return {};
    }
    rect.origin.x += padding.left;
    rect.origin.y += padding.top;
    return rect;
}

// A visible image of 60 by 60 would give 60 + 12 + 12 = 84 wide and 60 + 20 + 12 + 9 = 101 high.
FNSize HTAurigaIconView::defaultIconSize()
{
    const FNSize visible = HTIconImageVisibleBoundsForFormat(_defaultIconFormat()).size;
    const FNEdgeInsets padding = iconImagePaddingInsets();
    return {visible.width + padding.left + padding.right, visible.height + _labelHeight() + padding.top + padding.bottom};
}

// The label may be 10 points wider than the icon's own cell.
FNSize HTAurigaIconView::maxLabelSize()
{
    return {defaultIconSize().width + 10, 22};
}

// The focus flag is part of the parameters, so a change of focus has to invalidate the label. The
// view must be owned by a shared pointer here.
std::shared_ptr<HTIconLabelImageParameters> HTAurigaIconView::_labelImageParameters()
{
    HTIconLabelImageParametersBuilder builder;
    builder.setIconForLocation(icon(), location());
    builder.setIconView(std::static_pointer_cast<HTIconView>(shared_from_this()));
    builder.setSettings(legibilitySettings());
    builder.setAccessibilityIncreaseContrastEnabled(PWAccessibilityIsEnhanceBackgroundContrastEnabled());
    builder.setWantsFocusHighlight(focused_);
    return builder.buildParameters();
}

void HTAurigaIconView::prepareForReuse()
{
    HTIconView::prepareForReuse();
    // The label geometry was worked out for the previous icon.
    invalidateLabelLayoutGeometry();
}

void HTAurigaIconView::didUpdateFocusInContext(const PWFocusUpdateContext& context)
{
    // Focus moving to another view, or to none, clears the flag.
    ht_setIsFocused(context.nextFocusedView().get() == this);
}

// False means that the tap was not delivered, because there is no delegate or it refused.
bool HTAurigaIconView::focusedViewSelected()
{
    auto delegate = this->delegate();
    if (!delegate || !delegate->iconShouldAllowTap(*this))
        return false;
    delegate->iconTapped(*this);
    return true;
}

void HTAurigaIconView::ht_setIsFocused(bool focused)
{
    // Repeated focus updates with the same state do not invalidate the label.
    if (focused == focused_)
        return;
    focused_ = focused;
    // The label shows the focus highlight.
    invalidateLabelLayoutGeometry();
}

std::shared_ptr<PWFont> HTAurigaIconBadgeView::_textFont()
{
    return PWFont::systemFontOfSize(16);
}

// A tablet gets the wider limit only above 1024 points of reference height; exactly 1024 still
// gives 53.
double HTAurigaIconBadgeView::_maxTextWidth()
{
    if (DQCopyAnswer("DeviceClass").stringValue() == "tablet")
        return PWScreen::mainScreen()->_referenceBounds().size.height > 1024 ? 62 : 53;
    return 53;
}

std::shared_ptr<HTIconAccessoryImage>
HTAurigaIconBadgeView::_checkoutBackgroundImage()
{
    const std::function<std::shared_ptr<HTIconAccessoryImage>(const FNValue&)> make = [](const FNValue&) {
        auto disc = PWImage::imageNamedInBundle("CarDisplayIconBadge", FNBundle::mainBundle());
        auto red = disc ? disc->_flatImageWithColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1)) : nullptr;
        auto image = HTIconAccessoryImage::withImage(red);
        // The image carries the same key it is checked out under.
        if (image)
            image->setCountedMapKey(kBackgroundKey);
        return image;
    };
    return HTIconAccessoryImageCountedMap()->checkoutValueForKeyCreationBlock<HTIconAccessoryImage>(
        FNValue(std::string(kBackgroundKey)), make);
}

std::shared_ptr<PWImage> HTAurigaIconListPageControl::_iconListIndicatorImage(bool enabled) const
{
    const double alpha = enabled ? 1.0 : 0.3;
    // A scale of zero or less falls back to 1, so the bitmap has a usable size.
    return HTFCreateImageFromBitmapContext({kDotDiameter, kDotDiameter}, scale_ > 0 ? scale_ : 1, 0, nullptr,
                                           [alpha](HTFBitmapContext& context) {
                                               context.graphics().fillEllipse(
                                                   FNRect::make(0, 0, kDotDiameter, kDotDiameter), {alpha, alpha, alpha, alpha});
                                           });
}

// The index is ignored: a dot's look depends only on whether it is the enabled one.
std::shared_ptr<PWView> HTAurigaIconListPageControl::_indicatorViewEnabledIndex(bool enabled, long)
{
    auto dot = std::make_shared<PWImageView>(_iconListIndicatorImage(enabled));
    dot->setFrame(FNRect::make(0, 0, kDotDiameter, kDotDiameter));
    return dot;
}

void HTAurigaIconListPageControl::_setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long)
{
    if (auto dot = std::dynamic_pointer_cast<PWImageView>(indicator))
        dot->setImage(_iconListIndicatorImage(enabled));
}

HTAurigaIconLayoutOverrideStrategy::HTAurigaIconLayoutOverrideStrategy(const HTAurigaSessionConfiguring& configuration)
{
    const FNEdgeInsets insets = HTCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(&configuration);
    // Negated so that the layout, which subtracts them from the origin and adds them to the size,
    // moves inward. A top status bar inset of 44 is stored as -44.
    layoutInsets_ = {-insets.top, -insets.left, -insets.bottom, -insets.right};
}

// The context is passed to the base without a move because the cast after it still reads it. A
// null context or one of another type raises, since the page control later uses the configuration
// unchecked.
HTAurigaFolderView::HTAurigaFolderView(std::shared_ptr<HTFolder> folder, long orientation,
                                       std::shared_ptr<HTIconViewMap> viewMap, std::shared_ptr<FNObject> context)
    : HTFolderView(std::move(folder), orientation, std::move(viewMap), context),
      configuration_(std::dynamic_pointer_cast<HTAurigaSessionConfiguring>(context))
{
    if (!configuration_)
        FNRaiseInternalInconsistency("context must conform to HTAurigaSessionConfiguring");
}

std::shared_ptr<HTIconListPageControl> HTAurigaFolderView::_newPageControl() const
{
    // The empty frame is replaced in the layout pass; the dots are drawn at the car screen's
    // scale.
    return std::make_shared<HTAurigaIconListPageControl>(FNRect{}, configuration_->screenScale());
}

void HTAurigaFolderView::build()
{
    scalingView()->addSubview(pageControl());
    const auto makeArrow = [this](const char* name) {
        auto image = PWImage::imageNamedInBundle(name, FNBundle::mainBundle());
        auto button = std::make_shared<PWButton>();
        button->setImageForState(image, PWControlStateNormal);
        if (image)
            button->setImageForState(image->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 0.3)), PWControlStateDisabled);
        // The view owns the button and the button keeps this closure, so a strong capture would
        // keep both alive. The cast holds because the pointer was taken from this very view.
        std::weak_ptr<FNObject> weakView = shared_from_this();
        button->addTargetActionForControlEvents(
            shared_from_this(),
            [weakView](const std::shared_ptr<PWControl>& sender) {
                if (auto view = std::static_pointer_cast<HTAurigaFolderView>(weakView.lock()))
                    view->_scrollButtonPressed(std::static_pointer_cast<PWButton>(sender));
            },
            PWControlEventTouchUpInside);
        scalingView()->addSubview(button);
        return std::make_pair(button, image ? image->size() : FNSize{});
    };
    auto [left, leftSize] = makeArrow("CarDisplayLeftArrow");
    auto [right, rightSize] = makeArrow("CarDisplayRightArrow");
    scrollLeftButton_ = left;
    scrollRightButton_ = right;
    // Both arrows share one size, the larger of each dimension plus a margin. Images of 14 by 24
    // and 16 by 22 give 16 by 24, hence buttons of 62 by 52. A missing image counts as zero.
    const FNSize united{std::max(leftSize.width, rightSize.width), std::max(leftSize.height, rightSize.height)};
    scrollButtonSize_ = {united.width + 2 * 23, united.height + 28};
    // Above the arrows and the dots.
    scalingView()->addSubview(scrollView());
    setNeedsLayout();
}

void HTAurigaFolderView::setInteractionAffordances(std::uint32_t affordances)
{
    // Only the touch button bit matters; changes in other bits cause no layout.
    const bool enabled = (affordances & HTAurigaInteractionAffordanceTouchButton) != 0;
    if (enabled == buttonUXEnabled_)
        return;
    buttonUXEnabled_ = enabled;
    setNeedsLayout();
    layoutIfNeeded();
}

void HTAurigaFolderView::setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy)
{
    if (strategy == overrideStrategy_)
        return;
    overrideStrategy_ = std::move(strategy);
    setNeedsLayout();
    // The frames change before the call returns.
    layoutIfNeeded();
}

// Runs at the start of each layout pass, so scrolling follows the current number of pages.
void HTAurigaFolderView::reevaluateScrolling()
{
    _setScrollingDisabledForReason(iconListViewCount() < 2, kSingleListReason);
}

void HTAurigaFolderView::_layoutSubviews()
{
    reevaluateScrolling();
    FNRect area = scalingView()->bounds();
    // With a stored top inset of -44, an 800 by 480 area at the origin becomes one starting at y =
    // 44 and 436 high.
    if (overrideStrategy_ && overrideStrategy_->preservesCurrentListOrigin()) {
        // Undo the enlargement: the pages keep the frames they had.
        const FNEdgeInsets insets = overrideStrategy_->layoutInsets();
        area = FNRect::make(area.origin.x - insets.left, area.origin.y - insets.top,
                            area.size.width + insets.left + insets.right, area.size.height + insets.top + insets.bottom);
    }
    // A width of 800 gives 113.3 - 39.4, rounded down to 73. At 250 the result is negative and
    // becomes 0. Only the sides are held at zero; the top and bottom insets below can go negative
    // in a low area.
    const double side = std::max(0.0, double(std::floor(float(0.14167 * area.size.width - double(39.43333f)))));
    // A single page needs no arrows, even with touch buttons.
    const bool buttons = buttonUXEnabled_ && iconListViewCount() > 1;
    double listHeight = 0;
    if (buttons) {
        const double buttonWidth = scrollButtonSize_.width;
        const double buttonHeight = scrollButtonSize_.height;
        const double y = area.minY() + area.size.height - buttonHeight;
        scrollLeftButton_->setFrame(FNRect::make(area.minX(), y, buttonWidth, buttonHeight));
        scrollRightButton_->setFrame(FNRect::make(area.minX() + area.size.width - buttonWidth, y, buttonWidth, buttonHeight));
        updateArrowsForPage(currentPageIndex());
        // The arrows take their row from the pages. An area 480 high with 52-point buttons leaves
        // 428, which gives a top inset of 93 and a bottom inset of 81.
        listHeight = area.size.height - buttonHeight;
        listViewInsets_ = {double(std::floor(float(0.39584 * listHeight - double(75.67708f)))), side,
                           double(std::floor(float(0.375 * listHeight - 79.0625))), side};
        pageControl()->setFrame(FNRect::make(area.minX(), y, area.size.width, buttonHeight));
    } else {
        listHeight = area.size.height - kPageControlHeight;
        const double bottom = std::floor(float(0.3625 * listHeight - 87.8125));
        // Once the bottom inset falls below -7, the dots give up height from their top edge, up to
        // 25 points, while their bottom edge stays put. An area 240 high leaves 205 for the list
        // and a bottom inset of -14, so c is 7 and the dots' frame is 28 high.
        const double c = std::clamp(-7 - bottom, 0.0, 25.0);
        listViewInsets_ = {double(std::floor(float(0.26667 * listHeight - double(36.66666f)))), side, bottom, side};
        pageControl()->setFrame(FNRect::make(area.minX(), area.minY() + area.size.height - kPageControlHeight + c,
                                             area.size.width, kPageControlHeight - c));
    }
    // Before build() there are no arrows to hide.
    if (scrollLeftButton_) {
        scrollLeftButton_->setHidden(!buttons);
        scrollRightButton_->setHidden(!buttons);
    }
    scrollView()->setFrame(FNRect::make(area.minX(), area.minY(), area.size.width, listHeight));
    for (const auto& list : iconListViews())
        if (auto page = std::dynamic_pointer_cast<HTAurigaRootIconListView>(list))
            page->setInsets(listViewInsets_);
    _updateIconListFrames();
}

// Takes the page as an argument so that a caller can pass the target of a scroll still under way.
// On page 0 of 3 only the right arrow is enabled, or only the left one in a right-to-left layout.
// A single page disables both.
void HTAurigaFolderView::updateArrowsForPage(long page)
{
    if (!scrollLeftButton_)
        return;
    const long count = long(iconListViewCount());
    const bool hasBefore = page > 0;
    const bool hasAfter = page + 1 < count;
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    scrollLeftButton_->setEnabled(rightToLeft ? hasAfter : hasBefore);
    scrollRightButton_->setEnabled(rightToLeft ? hasBefore : hasAfter);
}

void HTAurigaFolderView::_updatePageControlToIndex(long index)
{
    HTFolderView::_updatePageControlToIndex(index);
    updateArrowsForPage(index);
}

// In a right-to-left layout the left arrow goes forward, from page 0 to page 1. The page number is
// not clamped here: the disabled arrows keep taps from going past either end, so these directions
// must match those in updateArrowsForPage.
void HTAurigaFolderView::_scrollButtonPressed(const std::shared_ptr<PWButton>& button)
{
    const bool rightToLeft = PWApplication::userInterfaceLayoutDirection() == 1;
    long page = currentPageIndex();
    if (button == scrollLeftButton_)
        page += rightToLeft ? 1 : -1;
    else if (button == scrollRightButton_)
        page += rightToLeft ? -1 : 1;
    else
        return;
    setCurrentPageIndexAnimated(page, true);
    // Sets the arrows for the target page at once, without waiting for the animation.
    updateArrowsForPage(page);
}
