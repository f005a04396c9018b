#include "hearthuiservices/HTUIVibrantButton.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <algorithm>

namespace {

constexpr double kHTUIVibrantButtonHeight = 36;
constexpr double kHTUIVibrantButtonGlyphSize = 20;
constexpr double kHTUIVibrantButtonPadding = 14;
constexpr double kHTUIVibrantButtonGap = 6;

} // namespace

HTUIVibrantButton::HTUIVibrantButton(const FNRect& frame) : PWControl(frame)
{
    setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 0.2));
    layer()->setCornerRadius(kHTUIVibrantButtonHeight / 2);
}

std::shared_ptr<HTUIVibrantButton> HTUIVibrantButton::withFrame(const FNRect& frame)
{
    auto button = std::make_shared<HTUIVibrantButton>(frame);
    button->glyphView_ = std::make_shared<PWImageView>();
    button->titleLabel_ = std::make_shared<PWLabel>();
    button->titleLabel_->setFont(PWFont::systemFontOfSize(15));
    button->titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
    button->addSubview(button->glyphView_);
    button->addSubview(button->titleLabel_);
    return button;
}

std::string HTUIVibrantButton::title() const
{
    return titleLabel_->text().value_or("");
}

void HTUIVibrantButton::setTitle(const std::string& title)
{
    titleLabel_->setText(title);
    setNeedsLayout();
}

void HTUIVibrantButton::setGlyph(std::shared_ptr<PWImage> glyph)
{
    glyphView_->setImage(std::move(glyph));
    setNeedsLayout();
}

void HTUIVibrantButton::setHighlighted(bool highlighted)
{
    PWControl::setHighlighted(highlighted);
    setBackgroundColor(PWColor::colorWithWhiteAlpha(1, highlighted ? 0.4 : 0.2));
}

FNSize HTUIVibrantButton::sizeThatFits(FNSize) const
{
    const FNSize text = titleLabel_->sizeThatFits(FNSize{1000, kHTUIVibrantButtonHeight});
    const double glyph = glyphView_->image() ? kHTUIVibrantButtonGlyphSize + kHTUIVibrantButtonGap : 0;
    return FNSize{2 * kHTUIVibrantButtonPadding + glyph + text.width, kHTUIVibrantButtonHeight};
}

void HTUIVibrantButton::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const FNSize text = titleLabel_->sizeThatFits(FNSize{bounds.size.width, bounds.size.height});
    const bool hasGlyph = glyphView_->image() != nullptr;
    const double content = (hasGlyph ? kHTUIVibrantButtonGlyphSize + kHTUIVibrantButtonGap : 0) + text.width;
    double x = std::max(0.0, (bounds.size.width - content) / 2);
    glyphView_->setHidden(!hasGlyph);
    if (hasGlyph) {
        glyphView_->setFrame(FNRect::make(x, (bounds.size.height - kHTUIVibrantButtonGlyphSize) / 2, kHTUIVibrantButtonGlyphSize,
                                    kHTUIVibrantButtonGlyphSize));
        x += kHTUIVibrantButtonGlyphSize + kHTUIVibrantButtonGap;
    }
    titleLabel_->setFrame(FNRect::make(x, (bounds.size.height - text.height) / 2, text.width, text.height));
}
