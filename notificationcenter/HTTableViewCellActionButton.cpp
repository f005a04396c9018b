/*
 * Draws a fixed-width button whose title takes one or two lines, centred over an optional blended
 * colour view. Setting a title picks the line count from its break opportunities and asks for
 * layout; measuring then reads that count and the font back from the label. Sizing and layout
 * share one height calculation, so the label is framed with the same rule the button was measured
 * by. A title set after measuring can change the height the button needs.
 */
#include "notificationcenter/HTTableViewCellActionButton.h"

#include "compositing/GXTextLayout.h"
#include "foundation/FNStringTokenizer.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>

namespace {
constexpr double kTitleInset = 5;
constexpr double kTitleFontSize = 16;
// The smallest share of the font size a shrunk title may reach: 16 * 0.6875 = 11 points.
constexpr double kTitleMinimumScaleFactor = 0.6875;
double titleWidth()
{
    return HTBulletinCellButtonWidth - 2 * kTitleInset;
}
} // namespace

void HTTableViewCellActionButton::_configureWithStyle(int style)
{
    _PWTableViewCellActionButton::_configureWithStyle(style);
    setTitleEdgeInsets({0, kTitleInset, 0, kTitleInset});
    configureTitleLabel();
}

// Applies the same values each time, so it can run both when the style is configured and after
// each title. Without a label it does nothing.
void HTTableViewCellActionButton::configureTitleLabel()
{
    const auto& label = titleLabel();
    if (!label)
        return;
    label->setLineBreakMode(PWLineBreakByTruncatingTail);
    label->setFont(PWFont::systemFontOfSize(kTitleFontSize));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(kTitleMinimumScaleFactor);
}

void HTTableViewCellActionButton::setTitleForState(const std::optional<std::string>& title, unsigned state)
{
    PWButton::setTitleForState(title, state);
    // The label exists from the first title on.
    configureTitleLabel();
    // A missing title counts 0 and a single word 1, which both give one line. Longer titles stop
    // at two: "Mark as Read" has three segments and still gets two lines.
    if (const auto& label = titleLabel())
        label->setNumberOfLines(_wordCountForText(title) < 2 ? 1 : 2);
    setNeedsLayout();
}

int HTTableViewCellActionButton::_wordCountForText(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return 0;
    return int(FNStringTokenizer(*text, FNStringTokenizer::Unit::LineBreak).numberOfTokens());
}

double HTTableViewCellActionButton::_titleLabelHeightThatFits(FNSize size) const
{
    const auto& label = titleLabel();
    if (!label || !label->text() || label->text()->empty())
        return 0;
    // One line may shrink to fit; wrapped lines keep the font and truncate the last.
    const auto font = label->fontForDrawingInWidth(titleWidth());
    GXTextAttributes attributes{font->gxFont()};
    attributes.lineBreak = GXLineBreak::TruncateTail;
    attributes.maximumNumberOfLines = label->numberOfLines();
    // Rounded up so that a fractional text height does not clip the last line: 19.1 becomes 20.
    const double height = std::ceil(GXTextLayout(*label->text(), attributes).sizeForWidth(titleWidth()).height);
    // A height of zero or less sets no limit; otherwise a title 40 high in 30 gets 30.
    return size.height > 0 ? std::min(height, size.height) : height;
}

FNSize HTTableViewCellActionButton::sizeThatFits(FNSize size) const
{
    return {HTBulletinCellButtonWidth, _titleLabelHeightThatFits(size)};
}

void HTTableViewCellActionButton::layoutSubviews()
{
    _PWTableViewCellActionButton::layoutSubviews();
    const FNRect bounds = this->bounds();
    // The colour beneath follows the button's size.
    if (backgroundView_)
        backgroundView_->setFrame(bounds);
    const auto& label = titleLabel();
    if (!label)
        return;
    const double height = _titleLabelHeightThatFits(bounds.size);
    label->setFrame(FNRect::make(bounds.minX() + (bounds.size.width - titleWidth()) / 2,
                                 bounds.minY() + (bounds.size.height - height) / 2, titleWidth(), height));
}

void HTTableViewCellActionButton::willMoveToSuperview(const std::shared_ptr<PWView>& superview)
{
    _PWTableViewCellActionButton::willMoveToSuperview(superview);
    // The row's action area shows the buttons' own backgrounds only.
    if (superview)
        superview->setBackgroundColor(PWColor::clearColor());
}

void HTTableViewCellActionButton::setBackgroundColorWithBlendMode(const std::shared_ptr<PWColor>& color, int blendMode)
{
    setBackgroundColor(PWColor::clearColor());
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    // Each call replaces the previous view, so overlays do not pile up. Index 0 keeps the colour
    // beneath the title, and with interaction off the touches go to the button.
    backgroundView_ = std::make_shared<PWView>(FNRect{{0, 0}, bounds().size});
    backgroundView_->setUserInteractionEnabled(false);
    backgroundView_->setBackgroundColor(color);
    backgroundView_->setDrawsAsBackdropOverlayWithBlendMode(blendMode);
    insertSubviewAtIndex(backgroundView_, 0);
}
