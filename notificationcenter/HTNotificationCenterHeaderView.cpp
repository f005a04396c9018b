/*
 * Lays out a table section header and runs its two-tap clear button. A layout pass picks the font
 * for the layout mode, re-reads the graphics quality, centres the icon in its box, returns the
 * button to its collapsed state and gives the title the width that remains. The stored quality
 * decides whether the next setHasClearButton call can keep the present button. Taps arrive through
 * a weak reference: the first asks the visible action for leave to expand, the second collapses
 * the button and runs the final action. The header must be owned by a shared_ptr before a button
 * is added, because adding one calls shared_from_this.
 */
#include "notificationcenter/HTNotificationCenterHeaderView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "notificationcenter/HTModalLayoutMode.h"
#include "notificationcenter/HTNotificationsClearButton.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHeaderIconSize = 20;
constexpr double kHeaderClearButtonInset = 15;
constexpr unsigned kHeaderTouchUpInside = 64;

bool headerIsTablet()
{
    // Without a main screen the answer is false, so callers fall back to the non-tablet metrics.
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1;
}

double headerRoundToPixels(double value, double scale)
{
    // Snaps to the nearest device pixel: at scale 2, 10.3 becomes 20.6, rounds to 21 and comes
    // back as 10.5.
    return std::round(value * scale) / scale;
}

} // namespace

HTNotificationCenterHeaderView::HTNotificationCenterHeaderView(std::optional<std::string> reuseIdentifier)
    : PWTableViewHeaderFooterView(std::move(reuseIdentifier)),
      iconImageView_(std::make_shared<PWImageView>()),
      titleLabel_(std::make_shared<PWLabel>()),
      backdropGroupName_("HTNotificationCenterBackdropGroupName"),
      graphicsQuality_(HTGraphicsQuality())
{
    if (headerIsTablet()) {
        // The corner radius cuts off the subviews only when the view clips to its bounds.
        setClipsToBounds(true);
        layer()->setCornerRadius(4);
    }
    titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.7));
    titleLabel_->setBackgroundColor(PWColor::clearColor());
    contentView()->addSubview(iconImageView_);
    contentView()->addSubview(titleLabel_);
}

std::shared_ptr<PWFont> HTNotificationCenterHeaderView::titleFontForLayoutMode(int layoutMode)
{
    const bool pad = layoutMode == HTModalLayoutModePadTall || layoutMode == HTModalLayoutModePadWide;
    return PWFontPreferredFontForTextStyleAddingSymbolicTraits(pad ? PWFontTextStyle::Title3 : PWFontTextStyle::Body, 0);
}

double HTNotificationCenterHeaderView::scaledValueForTextSize(double value)
{
    return PWFontScaledValueForTextStyle(PWFontTextStyle::Headline, value);
}

double HTNotificationCenterHeaderView::_titleBaseline()
{
    // The baseline grows with the text size but has a floor. If 22 scales to 30, the result is 30;
    // if it stays 22, the result is 26 on a tablet and 24 elsewhere.
    return std::max(scaledValueForTextSize(22), headerIsTablet() ? 26.0 : 24.0);
}

int HTNotificationCenterHeaderView::initialGraphicsQuality() const
{
    // The contrast setting takes precedence over the quality that HTGraphicsQuality reports.
    return PWAccessibilityIsEnhanceBackgroundContrastEnabled() ? 10 : HTGraphicsQuality();
}

void HTNotificationCenterHeaderView::setHasClearButton(bool hasClearButton)
{
    // A button drawn for another quality is made anew.
    if (clearButton_ && clearButton_->graphicsQuality() != graphicsQuality_)
        _removeClearButton();
    // After a button of another quality was dropped above, clearButton_ is null, so a request for
    // a button gets past this test and builds a new one.
    if (hasClearButton == (clearButton_ != nullptr))
        return;
    if (hasClearButton)
        _addClearButton();
    else
        _removeClearButton();
    setNeedsLayout();
}

void HTNotificationCenterHeaderView::_addClearButton()
{
    if (clearButton_)
        return;
    const std::string title = FNBundle::mainBundle()->localizedStringForKeyValueTable("BULLETIN_LIST_CLEAR", std::nullopt, "Hearth");
    clearButton_ = HTNotificationsClearButton::withTitleGraphicsQuality(title, graphicsQuality_);
    // The header owns the button and the button keeps this closure, so a strong reference here
    // would be a cycle that keeps both alive.
    std::weak_ptr<HTNotificationCenterHeaderView> weakSelf = std::static_pointer_cast<HTNotificationCenterHeaderView>(shared_from_this());
    clearButton_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>& sender) {
            if (auto self = weakSelf.lock())
                self->buttonAction(sender);
        },
        kHeaderTouchUpInside);
    contentView()->addSubview(clearButton_);
}

void HTNotificationCenterHeaderView::_removeClearButton()
{
    if (!clearButton_)
        return;
    clearButton_->removeFromSuperview();
    clearButton_ = nullptr;
}

void HTNotificationCenterHeaderView::resetAnimated(bool animated)
{
    if (clearButton_)
        clearButton_->setStateAnimated(HTNotificationsClearButton::Collapsed, animated);
}

void HTNotificationCenterHeaderView::buttonAction(const std::shared_ptr<PWControl>& sender)
{
    // A late event from a button that has since been replaced or removed is ignored.
    if (!clearButton_ || sender != clearButton_)
        return;
    auto self = std::static_pointer_cast<HTNotificationCenterHeaderView>(shared_from_this());
    // An expanded button without a final action falls through to the test below, which wants
    // Collapsed, so the tap does nothing.
    if (clearButtonFinalAction_ && clearButton_->clearButtonState() == HTNotificationsClearButton::Expanded) {
        clearButton_->setStateAnimated(HTNotificationsClearButton::Collapsed, true);
        // The copy keeps the callable alive if the action sets a new final action on this header
        // while it runs.
        auto action = clearButtonFinalAction_;
        action(self);
        return;
    }
    if (clearButton_->clearButtonState() == HTNotificationsClearButton::Collapsed && clearButtonVisibleAction_ &&
        clearButtonVisibleAction_(self))
        clearButton_->setStateAnimated(HTNotificationsClearButton::Expanded, true);
}

FNRect HTNotificationCenterHeaderView::_clearButtonFrame() const
{
    const FNRect content = contentBounds();
    const FNSize size = clearButton_ ? clearButton_->frame().size : FNSize{};
    // With a right edge at 320 and a button 24 wide, x is 320 - 15 - 24 = 281; in reversed layout
    // the button sits at 15.
    const double x = _shouldReverseLayoutDirection() ? kHeaderClearButtonInset
                                                     : std::round(content.maxX() - kHeaderClearButtonInset - size.width);
    return FNRect::make(x, content.minY() + (content.size.height - size.height) / 2, size.width, size.height);
}

void HTNotificationCenterHeaderView::setLayoutMode(int mode)
{
    if (mode == layoutMode_)
        return;
    layoutMode_ = mode;
    setNeedsLayout();
}

void HTNotificationCenterHeaderView::layoutSubviews()
{
    // The font must be in place before the title is measured and its ascender read further down.
    titleLabel_->setFont(titleFontForLayoutMode(layoutMode_));
    PWTableViewHeaderFooterView::layoutSubviews();
    graphicsQuality_ = initialGraphicsQuality();

    const FNRect content = contentBounds();
    const bool reversed = _shouldReverseLayoutDirection();
    const double margin = HTNotificationListLeadingMargin(layoutMode_);
    const double scale = HTScreenScaleOrOne();
    const double boxX = reversed ? content.maxX() - margin - kHeaderIconSize : content.minX() + margin;
    const double boxY = (content.size.height - kHeaderIconSize) / 2;
    // A larger image is shown in the box, not beyond it.
    FNSize imageSize = iconImageView_->image() ? iconImageView_->image()->size() : FNSize{};
    // One side over 20 is enough to give the image the whole box. A 12 by 16 image keeps its size
    // and is centred with offsets of 4 and 2.
    if (imageSize.width > kHeaderIconSize || imageSize.height > kHeaderIconSize)
        imageSize = {kHeaderIconSize, kHeaderIconSize};
    iconImageView_->setFrame(FNRect::make(headerRoundToPixels(boxX + (kHeaderIconSize - imageSize.width) / 2, scale),
                                          headerRoundToPixels(boxY + (kHeaderIconSize - imageSize.height) / 2, scale),
                                          imageSize.width, imageSize.height));

    double clearWidth = 0;
    if (clearButton_) {
        clearButton_->sizeToFit();
        // A layout pass drops a pending confirmation, so the next tap asks again.
        resetAnimated(false);
        clearButton_->setFrame(_clearButtonFrame());
        clearWidth = clearButton_->frame().size.width;
    }

    titleLabel_->sizeToFit();
    const double inset = HTNotificationListTextLeadingInset(layoutMode_);
    // With a content width of 320, an inset of 50, a trailing margin of 15 and a button of 60, the
    // title gets 195. The floor of 0 keeps a narrow header from producing a negative width.
    const double width = std::max(0.0, content.size.width - inset - HTNotificationListTrailingMargin(layoutMode_) - clearWidth);
    const double x = reversed ? content.maxX() - width - inset : content.minX() + inset;
    const auto font = titleLabel_->font();
    // The text engine sets lines without leading, so the baseline alone places the title.
    const double y = _titleBaseline() - font->gxFont().ascender();
    titleLabel_->setFrame(FNRect::make(headerRoundToPixels(x, scale), headerRoundToPixels(y, scale), width,
                                       titleLabel_->frame().size.height));
}
