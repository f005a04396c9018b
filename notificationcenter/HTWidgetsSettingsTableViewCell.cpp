/*
 * Builds and lays out one settings row whose look depends on two flags, enabled and new. The
 * setters update the colours and the dot at once, while positions wait for layoutSubviews, which
 * works from the leading edge and mirrors the result for right-to-left interfaces. The dot shows
 * only while the row is marked new and is not enabled, and both flag setters apply that same rule.
 */
#include "notificationcenter/HTWidgetsSettingsTableViewCell.h"

#include "foundation/FNBundle.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"

#include <cmath>

HTWidgetsSettingsTableViewCell::HTWidgetsSettingsTableViewCell(int style, std::optional<std::string> reuseIdentifier)
    : PWTableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(PWColor::clearColor());
    backgroundView_ = std::make_shared<PWView>();
    textLabel_ = std::make_shared<PWLabel>();
    textLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    textLabel_->setFont(PWFont::systemFontOfSize(17));
    iconView_ = std::make_shared<PWImageView>();
    auto dot = PWImage::imageNamedInBundle("IconNewDot", FNBundle::mainBundle());
    if (dot)
        dot = dot->_flatImageWithColor(PWColor::colorWithRedGreenBlueAlpha(134 / 255.0, 240 / 255.0, 1, 1));
    dotImageView_ = std::make_shared<PWImageView>(FNRect::make(0, 0, kDotSize, kDotSize));
    dotImageView_->setImage(std::move(dot));
    dotImageView_->setHidden(true);
    contentView()->addSubview(iconView_);
    contentView()->addSubview(textLabel_);
    contentView()->addSubview(dotImageView_);
    // Comes last because it touches the background and dot views, which must exist by now.
    setWidgetEnabled(false);
}

void HTWidgetsSettingsTableViewCell::setWidgetEnabled(bool enabled)
{
    widgetEnabled_ = enabled;
    backgroundView_->setBackgroundColor(enabled ? PWColor::colorWithWhiteAlpha(0, 0.25) : PWColor::clearColor());
    // An enabled row is never new to the user any more.
    dotImageView_->setHidden(enabled || !showsDot_);
    // Layout is needed because the separator inset depends on the enabled flag.
    setNeedsLayout();
}

void HTWidgetsSettingsTableViewCell::setShowsDot(bool shows)
{
    // The flag is stored even while an enabled row hides the dot, so disabling the row later
    // brings the dot back.
    showsDot_ = shows;
    dotImageView_->setHidden(!shows || widgetEnabled_);
}

void HTWidgetsSettingsTableViewCell::setIcon(std::shared_ptr<PWImage> icon)
{
    iconView_->setImage(std::move(icon));
    setNeedsLayout();
}

void HTWidgetsSettingsTableViewCell::prepareForReuse()
{
    setIcon(nullptr);
    textLabel_->setText(std::nullopt);
    setShowsDot(false);
    setWidgetEnabled(false);
}

void HTWidgetsSettingsTableViewCell::layoutSubviews()
{
    PWTableViewCell::layoutSubviews();
    // The background goes into the cell itself, at the bottom of its subviews. The check makes
    // this happen once and not on every pass.
    if (backgroundView_->superview().get() != this)
        insertSubviewAtIndex(backgroundView_, 0);
    const FNRect bounds = this->bounds();
    backgroundView_->setFrame(bounds);
    const double scale = PWScreen::mainScreen()->scale();
    const bool reversed = _shouldReverseLayoutDirection();
    const double width = contentView()->bounds().size.width, height = contentView()->bounds().size.height;
    // Positions along the row from its leading edge, mirrored right to left.
    auto place = [&](double leading, double y, double w, double h) {
        // In a row 320 wide, a 20-point item at leading 12 gets x = 12, or 320 - 12 - 20 = 288
        // when reversed.
        return FNRect::make(reversed ? width - leading - w : leading, y, w, h);
    };
    double textStart = kLeadingMargin;
    iconView_->setHidden(!iconView_->image());
    if (const auto& icon = iconView_->image()) {
        const FNSize size = icon->size();
        // Each side is capped at 20 separately and smaller icons keep their size. One 15 wide at
        // scale 2 is centred in the square at 12 + round(2.5 * 2) / 2 = 14.5, a whole pixel.
        const double w = std::min(size.width, kIconSize), h = std::min(size.height, kIconSize);
        const double x = kLeadingMargin + std::round((kIconSize - w) / 2 * scale) / scale;
        const double y = std::round((height - h) / 2 * scale) / scale;
        iconView_->setFrame(place(x, y, w, h));
        textStart = kLeadingMargin + kIconSize + kLeadingMargin;
    }
    // With an icon the text starts at 44, so a 320-wide row leaves 264; without one it starts at
    // 12 and gets 296. The lower bound keeps a very narrow row from giving a negative width.
    const double textWidth = std::max(0.0, width - textStart - kLeadingMargin);
    const double textHeight = std::min(height, std::ceil(textLabel_->sizeThatFits({textWidth, height}).height));
    textLabel_->setFrame(place(textStart, std::round((height - textHeight) / 2 * scale) / scale, textWidth, textHeight));
    textLabel_->setTextAlignment(reversed ? PWLabel::Alignment::Right : PWLabel::Alignment::Left);
    // The centre line is rounded before half the dot is taken off: height 44 gives 22 - 3 = 19.
    const double dotY = std::round(height / 2 * scale) / scale - kDotSize / 2;
    dotImageView_->setFrame(place(kDotCentreX - kDotSize / 2, dotY, kDotSize, kDotSize));
    const bool insetSeparator = !widgetEnabled_ || PWAccessibilityIsEnhanceBackgroundContrastEnabled();
    setSeparatorInset(insetSeparator ? FNEdgeInsets{0, reversed ? 0 : kLeadingMargin, 0, reversed ? kLeadingMargin : 0} : FNEdgeInsets{});
}
