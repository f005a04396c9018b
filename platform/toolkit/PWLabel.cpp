#include "toolkit/PWLabel.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWApplication.h"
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

// How the label sets a text (its styled text, a paragraph of it, or its plain text when none).
GXTextAttributes labelAttributes(const PWLabel& label, const PWAttributedString* styled, const PWFont& font, int lines,
                                 int lineBreakMode, PWLabel::Alignment alignment)
{
    const GXColor color = PWColorToGXColor(label.textColor()).value_or(GXColor{0, 0, 0, 1});
    GXTextAttributes attributes = styled ? styled->textAttributes(font, color, lines, lineBreakFor(lineBreakMode))
                                         : attributesFor(font, lines, lineBreakMode);
    if (!styled) {
        attributes.color = color;
        if (const auto& style = label.paragraphStyle()) {
            attributes.lineSpacing = style->lineSpacing;
            attributes.maximumLineHeight = style->maximumLineHeight;
            attributes.minimumLineHeight = style->minimumLineHeight;
        }
    }
    if (!label.isEnabled()) {
        attributes.color.alpha *= kPWLabelDisabledAlpha;
        for (auto& run : attributes.runs)
            if (run.color)
                run.color->alpha *= kPWLabelDisabledAlpha;
    }
    attributes.alignment = alignment == PWLabel::Alignment::Center  ? GXTextAlignment::Center
                           : alignment == PWLabel::Alignment::Right ? GXTextAlignment::Right
                                                                    : GXTextAlignment::Left;
    return attributes;
}

// A stretch of the text the label lays out as one: the whole text, or one paragraph of styled
// text whose style has an alignment or line breaking of its own.
struct PWLabelBlock {
    std::string text;
    GXTextAttributes attributes;
    PWLabel::Alignment alignment;
};

// Natural text starts at the interface's leading edge, whatever the text's own direction.
PWLabel::Alignment alignmentFor(PWTextAlignment alignment)
{
    if (alignment == PWTextAlignmentNatural)
        return PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? PWLabel::Alignment::Right : PWLabel::Alignment::Left;
    return alignment == PWTextAlignmentCenter ? PWLabel::Alignment::Center
           : alignment == PWTextAlignmentRight ? PWLabel::Alignment::Right
                                                : PWLabel::Alignment::Left;
}

bool isWrapping(int lineBreakMode)
{
    return lineBreakMode == PWLineBreakByWordWrapping || lineBreakMode == PWLineBreakByCharWrapping;
}

// The label's text as the blocks it lays out, top to bottom, within its lines (0: any number).
// A paragraph that truncates or clips by its own style takes one line; any other takes what is left.
std::vector<PWLabelBlock> labelBlocks(const PWLabel& label, const PWFont& font, int lines, double width)
{
    const auto& styled = label.attributedText();
    const auto ownStyle = [](const PWTextAttributes& attributes) {
        return attributes.paragraphStyle && (attributes.paragraphStyle->alignment || attributes.paragraphStyle->lineBreakMode);
    };
    const bool perParagraph =
        styled && std::any_of(styled->runs().begin(), styled->runs().end(), [&](const auto& run) { return ownStyle(run.attributes); });
    if (!perParagraph) {
        const PWAttributedString* whole = styled ? &*styled : nullptr;
        return {{label.text().value_or(""), labelAttributes(label, whole, font, lines, label.lineBreakMode(), label.textAlignment()),
                 label.textAlignment()}};
    }
    std::vector<PWLabelBlock> blocks;
    int left = lines;
    for (const auto& [location, length] : styled->paragraphRanges()) {
        if (lines > 0 && left <= 0)
            break;
        PWAttributedString part = styled->attributedSubstringFromRange(location, length);
        // The paragraph's break ends it; it is no line of its own.
        std::string text = part.string();
        std::size_t breakUnits = 0;
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\u2029") == 0)
            breakUnits = 1;
        else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
            breakUnits = 2;
        else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            breakUnits = 1;
        if (breakUnits)
            part = part.attributedSubstringFromRange(0, part.length() - breakUnits);
        const auto& style = part.attributesAtIndex(0).paragraphStyle;
        const int mode = style && style->lineBreakMode ? *style->lineBreakMode : label.lineBreakMode();
        const auto alignment = style && style->alignment ? alignmentFor(*style->alignment) : label.textAlignment();
        // A paragraph breaking its own way wraps or keeps to one line as its mode says; others
        // wrap as the label's lines do.
        const bool ownMode = style && style->lineBreakMode;
        const int blockLines = !ownMode || isWrapping(mode) ? (lines > 0 ? left : 0) : 1;
        GXTextAttributes attributes = labelAttributes(label, &part, font, blockLines, mode, alignment);
        if (lines > 0)
            left -= part.string().empty() ? 1 : std::max(1, GXTextLayout(part.string(), attributes).lineCountForWidth(width));
        blocks.push_back({part.string(), std::move(attributes), alignment});
    }
    return blocks;
}

// Lays the blocks out down the width: each block's box, from the top.
std::vector<FNRect> labelBlockFrames(const std::vector<PWLabelBlock>& blocks, const PWFont& font, double width)
{
    std::vector<FNRect> frames;
    double y = 0;
    for (const PWLabelBlock& block : blocks) {
        FNSize size = block.text.empty() ? FNSize{0, font.lineHeight()} : ceiled(GXTextLayout(block.text, block.attributes).sizeForWidth(width));
        if (width > 0)
            size.width = std::min(size.width, width);
        frames.push_back(FNRect::make(0, y, size.width, size.height));
        y += size.height;
    }
    return frames;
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
    auto drawn = font();
    FNSize size{0, 0};
    for (const FNRect& frame : labelBlockFrames(labelBlocks(*this, *drawn, lines, width), *drawn, width)) {
        size.width = std::max(size.width, frame.size.width);
        size.height = frame.maxY();
    }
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
    const double width = bounds().size.width;
    int count = 0;
    for (const PWLabelBlock& block : labelBlocks(*this, *fontForDrawing(), numberOfLines_, width))
        count += block.text.empty() ? 1 : GXTextLayout(block.text, block.attributes).lineCountForWidth(width);
    return count;
}

void PWLabel::setDrawsShadowOnly(bool flag)
{
    if (drawsShadowOnly_ == flag)
        return;
    drawsShadowOnly_ = flag;
    setNeedsDisplay();
}

void PWLabel::setNeedsDisplay()
{
    const FNSize size = bounds().size;
    if (!text_ || text_->empty() || size.width <= 0 || size.height <= 0) {
        layer()->setContents(nullptr);
        return;
    }
    // Drawn from what holds now: every change sets a new maker.
    auto drawn = fontForDrawing();
    std::vector<PWLabelBlock> blocks = labelBlocks(*this, *drawn, numberOfLines_, size.width);
    const std::vector<FNRect> frames = labelBlockFrames(blocks, *drawn, size.width);
    const std::optional<GXColor> shadow = PWColorToGXColor(shadowColor_);
    if (drawsShadowOnly_ && !shadow) {
        layer()->setContents(nullptr);
        return;
    }
    layer()->setContentsMaker([blocks = std::move(blocks), frames, shadow, size,
                               shadowOnly = drawsShadowOnly_]() -> std::shared_ptr<GXImage> {
        auto screen = PWScreen::mainScreen();
        GXContext context(size, screen ? screen->scale() : 1);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const PWLabelBlock& block = blocks[i];
            if (block.text.empty())
                continue;
            const FNRect frame = frames[i];
            const double width = frame.size.width;
            double x = 0;
            if (block.alignment == Alignment::Center)
                x = std::floor((size.width - width) / 2);
            else if (block.alignment == Alignment::Right)
                x = size.width - width;
            // The block of lines is placed by the label; each line within it by the layout, which
            // wraps the same at the block's own width.
            const double blockWidth = block.alignment == Alignment::Left ? size.width : width;
            const double height = std::max(0.0, size.height - frame.minY());
            if (shadow) {
                // The halo: the glyphs in the shadow's colour a point around their place, faintly.
                GXTextAttributes halo = block.attributes;
                halo.color = *shadow;
                halo.color.alpha *= 0.5;
                for (GXTextRun& run : halo.runs)
                    run.color.reset();
                GXTextLayout under(block.text, halo);
                for (const FNPoint offset : {FNPoint{-1, 0}, FNPoint{1, 0}, FNPoint{0, -1}, FNPoint{0, 1}, FNPoint{0, 1.5}})
                    under.drawInRect(context, FNRect::make(x + offset.x, frame.minY() + offset.y, blockWidth, height));
            }
            if (!shadowOnly)
                GXTextLayout(block.text, block.attributes).drawInRect(context, FNRect::make(x, frame.minY(), blockWidth, height));
        }
        return context.takeImage();
    });
}
