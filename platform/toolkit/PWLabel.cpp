#include "toolkit/PWLabel.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kPWLabelDisabledAlpha = 0.5;

GXLineBreak lineBreakFor(int mode)
{
    switch (mode) {
    case PWLineBreakByTruncatingTail:
    case PWLineBreakByTruncatingHead:
        return GXLineBreak::TruncateTail;
    case PWLineBreakByTruncatingMiddle:
        return GXLineBreak::TruncateMiddle;
    default:
        return GXLineBreak::Clip;
    }
}

GXTextAttributes attributesFor(const PWFont& font, int lines, int lineBreakMode)
{
    GXTextAttributes attributes{font.gxFont()};
    attributes.lineBreak = lineBreakFor(lineBreakMode);
    attributes.maximumNumberOfLines = lines;
    return attributes;
}

// Text sizes are whole points upwards, as a label's frame is.
FNSize ceiled(FNSize size)
{
    return {std::ceil(size.width), std::ceil(size.height)};
}

} // namespace

void PWLabel::setText(std::optional<std::string> text)
{
    text_ = std::move(text);
    attributedText_.reset();
    setNeedsDisplay();
}

void PWLabel::setAttributedText(std::optional<PWAttributedString> text)
{
    text_ = text ? std::optional<std::string>(text->string()) : std::nullopt;
    attributedText_ = std::move(text);
    setNeedsDisplay();
}

GXTextAttributes PWLabel::textAttributesForFont(const PWFont& font, int lines) const
{
    GXTextAttributes attributes =
        attributedText_ ? attributedText_->textAttributes(font, PWColorToGXColor(textColor_).value_or(GXColor{0, 0, 0, 1}), lines,
                                                          lineBreakFor(lineBreakMode_))
                        : attributesFor(font, lines, lineBreakMode_);
    if (!attributedText_) {
        attributes.color = PWColorToGXColor(textColor_).value_or(GXColor{0, 0, 0, 1});
        if (paragraphStyle_) {
            attributes.lineSpacing = paragraphStyle_->lineSpacing;
            attributes.maximumLineHeight = paragraphStyle_->maximumLineHeight;
            attributes.minimumLineHeight = paragraphStyle_->minimumLineHeight;
        }
    }
    if (!enabled_) {
        attributes.color.alpha *= kPWLabelDisabledAlpha;
        for (auto& run : attributes.runs)
            if (run.color)
                run.color->alpha *= kPWLabelDisabledAlpha;
    }
    attributes.alignment = alignment_ == Alignment::Center  ? GXTextAlignment::Center
                           : alignment_ == Alignment::Right ? GXTextAlignment::Right
                                                            : GXTextAlignment::Left;
    return attributes;
}

std::shared_ptr<PWFont> PWLabel::font() const
{
    return font_ ? font_ : PWFont::systemFontOfSize(17);
}

void PWLabel::setFont(std::shared_ptr<PWFont> font)
{
    font_ = std::move(font);
    setNeedsDisplay();
}

void PWLabel::setParagraphStyle(std::optional<PWParagraphStyle> style)
{
    if (style == paragraphStyle_)
        return;
    paragraphStyle_ = style;
    setNeedsDisplay();
}

void PWLabel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void PWLabel::setTextColor(std::shared_ptr<PWColor> color)
{
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void PWLabel::setShadowColor(std::shared_ptr<PWColor> color)
{
    shadowColor_ = std::move(color);
    setNeedsDisplay();
}

void PWLabel::setTextAlignment(Alignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void PWLabel::setNumberOfLines(int lines)
{
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void PWLabel::setLineBreakMode(int mode)
{
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void PWLabel::setAdjustsFontSizeToFitWidth(bool adjusts)
{
    adjustsFontSizeToFitWidth_ = adjusts;
    setNeedsDisplay();
}

void PWLabel::setMinimumScaleFactor(double factor)
{
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

void PWLabel::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    setNeedsDisplay();
}

void PWLabel::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    setNeedsDisplay();
}

std::shared_ptr<PWFont> PWLabel::fontForDrawing() const
{
    return fontForDrawingInWidth(bounds().size.width);
}

std::shared_ptr<PWFont> PWLabel::fontForDrawingInWidth(double width) const
{
    auto font = this->font();
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || !text_ || width <= 0)
        return font;
    auto widthAt = [&](double size) { return GXTextLayout(*text_, {font->fontWithSize(size)->gxFont()}).sizeForWidth(0).width; };
    // The largest size in half-point steps that fits, no smaller than the minimum scale allows.
    const double smallest = font->pointSize() * (minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 1);
    double size = font->pointSize();
    while (size > smallest && widthAt(size) > width)
        size = std::max(smallest, size - 0.5);
    return size == font->pointSize() ? font : font->fontWithSize(size);
}

FNRect PWLabel::textRectForBoundsLimitedToNumberOfLines(const FNRect& bounds, int lines) const
{
    if (!text_ || text_->empty())
        return FNRect::make(bounds.origin.x, bounds.origin.y, 0, 0);
    const double width = bounds.size.width >= std::numeric_limits<float>::max() ? 0 : bounds.size.width;
    GXTextLayout layout(*text_, textAttributesForFont(*font(), lines));
    FNSize size = ceiled(layout.sizeForWidth(width));
    if (width > 0)
        size.width = std::min(size.width, width);
    size.height = std::min(size.height, bounds.size.height);
    return FNRect::make(bounds.origin.x, bounds.origin.y, size.width, size.height);
}

FNSize PWLabel::sizeThatFits(FNSize size) const
{
    const double width = size.width > 0 ? size.width : std::numeric_limits<float>::max();
    return textRectForBoundsLimitedToNumberOfLines(FNRect::make(0, 0, width, std::numeric_limits<float>::max()), numberOfLines_).size;
}

double PWLabel::_baselineOffsetFromBottom() const
{
    auto font = fontForDrawing();
    return font->lineHeight() - font->gxFont().ascender();
}

int PWLabel::numberOfDrawnLines() const
{
    if (!text_ || text_->empty())
        return 0;
    return GXTextLayout(*text_, textAttributesForFont(*fontForDrawing(), numberOfLines_)).lineCountForWidth(bounds().size.width);
}

void PWLabel::setNeedsDisplay()
{
    const FNSize size = bounds().size;
    if (!text_ || text_->empty() || size.width <= 0 || size.height <= 0) {
        layer()->setContents(nullptr);
        return;
    }
    // Drawn from what holds now: every change sets a new maker.
    GXTextAttributes attributes = textAttributesForFont(*fontForDrawing(), numberOfLines_);
    const std::optional<GXColor> shadow = PWColorToGXColor(shadowColor_);
    layer()->setContentsMaker([text = *text_, attributes, shadow, alignment = alignment_, size]() -> std::shared_ptr<GXImage> {
        auto screen = PWScreen::mainScreen();
        GXContext context(size, screen ? screen->scale() : 1);
        GXTextLayout layout(text, attributes);
        const double width = std::min(ceiled(layout.sizeForWidth(size.width)).width, size.width);
        double x = 0;
        if (alignment == Alignment::Center)
            x = std::floor((size.width - width) / 2);
        else if (alignment == Alignment::Right)
            x = size.width - width;
        // The block of lines is placed by the label; each line within it by the layout, which wraps
        // the same at the block's own width.
        const double blockWidth = alignment == Alignment::Left ? size.width : width;
        if (shadow) {
            // The halo: the glyphs in the shadow's colour a point around their place, faintly.
            GXTextAttributes halo = attributes;
            halo.color = *shadow;
            halo.color.alpha *= 0.5;
            for (GXTextRun& run : halo.runs)
                run.color.reset();
            GXTextLayout under(text, halo);
            for (const FNPoint offset : {FNPoint{-1, 0}, FNPoint{1, 0}, FNPoint{0, -1}, FNPoint{0, 1}, FNPoint{0, 1.5}})
                under.drawInRect(context, FNRect::make(x + offset.x, offset.y, blockWidth, size.height));
        }
        layout.drawInRect(context, FNRect::make(x, 0, blockWidth, size.height));
        return context.takeImage();
    });
}
