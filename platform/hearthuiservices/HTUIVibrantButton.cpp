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
    layer()->setCornerRadius(kHTUIVibrantButtonHeight / 2);
    // The tint and the background view keep to the pill.
    layer()->setMasksToBounds(true);
    updateBacking();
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
    updateBacking();
}

void HTUIVibrantButton::setVibrancyAllowed(bool allowed)
{
    if (allowed == vibrancyAllowed_)
        return;
    vibrancyAllowed_ = allowed;
    updateBacking();
}

void HTUIVibrantButton::setVibrantSettings(const std::shared_ptr<_HTFVibrantSettings>& settings)
{
    if (settings == vibrantSettings_ || (settings && vibrantSettings_ && settings->isEqual(vibrantSettings_.get())))
        return;
    vibrantSettings_ = settings;
    if (tintView_)
        tintView_->removeFromSuperview();
    tintView_ = nullptr;
    updateBacking();
}

void HTUIVibrantButton::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    if (view == backgroundView_)
        return;
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    updateBacking();
}

// Plain: a translucent white. Vibrant: the background view at the back, the tint over it (held,
// the tint shows stronger), the glyph and title on top.
void HTUIVibrantButton::updateBacking()
{
    const bool vibrant = isVibrant();
    setBackgroundColor(vibrant ? PWColor::clearColor() : PWColor::colorWithWhiteAlpha(1, isHighlighted() ? 0.4 : 0.2));
    if (backgroundView_) {
        backgroundView_->setHidden(!vibrant);
        if (backgroundView_->superview().get() != this)
            addSubview(backgroundView_);
        sendSubviewToBack(backgroundView_);
        backgroundView_->setFrame(bounds());
    }
    if (!vibrant) {
        if (tintView_)
            tintView_->setHidden(true);
        return;
    }
    if (!tintView_) {
        tintView_ = vibrantSettings_->tintViewWithFrame(bounds());
        tintView_->setUserInteractionEnabled(false);
    }
    if (tintView_->superview().get() != this)
        addSubview(tintView_);
    tintView_->setHidden(false);
    tintView_->setAlpha(isHighlighted() ? 1 : 0.6);
    if (backgroundView_)
        insertSubviewAboveSubview(tintView_, backgroundView_);
    else
        sendSubviewToBack(tintView_);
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
    for (const auto& view : {tintView_, backgroundView_})
        if (view)
            view->setFrame(bounds);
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
