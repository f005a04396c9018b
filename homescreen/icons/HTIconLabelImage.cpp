/*
 * Measures, draws and shares the images of icon labels. Checkout turns the parameters into a key
 * and asks the counted map for an image, which is drawn on the first request and has to be checked
 * in again when no longer used. Drawing and measuring both go through one fitting step that
 * chooses kerning or truncation, centres the text and keeps the layout it measured. The image
 * covers just the label's own bounds, and its offset within the maximum size is stored with it so
 * that the label can be placed.
 */
#include "homescreen/icons/HTIconLabelImage.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelImagePools.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "homescreen/lists/HTCountedMap.h"
#include "support/SPMemoryPool.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Text without a colour is drawn black.
GXColor labelGXColor(const std::shared_ptr<PWColor>& color)
{
    return PWColorToGXColor(color).value_or(GXColor{0, 0, 0, 1});
}

FNSize roundedOut(FNSize size)
{
    return {std::ceil(size.width), std::ceil(size.height)};
}

FNRect intersectRects(const FNRect& a, const FNRect& b)
{
    const double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that do not meet give a width or height of zero, never a negative one, which the
    // emptiness test in _drawLabelImage() relies on.
    return FNRect::make(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

FNRect integralRect(const FNRect& rect)
{
    // Rounds outward so that no edge is cut off: a span from 3.2 to 10.5 becomes 3 to 11, a width
    // of 8.
    const double x0 = std::floor(rect.minX()), y0 = std::floor(rect.minY());
    return FNRect::make(x0, y0, std::ceil(rect.maxX()) - x0, std::ceil(rect.maxY()) - y0);
}

// Where a label goes in its rectangle, and the one text layout that measured it and draws it, so the
// two never disagree and a label is laid out once however often it is measured and drawn.
struct LabelFit {
    std::unique_ptr<GXTextLayout> layout;
    FNRect textBox;
    // The text's box, or the focus highlight's around it.
    FNRect drawn;
    // What the label reports: the drawn box less the font's language insets.
    FNRect bounds;
};

// One attempt at a kerning step. It keeps its layout so that the chosen attempt can be drawn
// without shaping the text again.
struct HTIconLabelKerning {
    std::unique_ptr<GXTextLayout> layout;
    FNSize size;
    bool fits = false;
};

// The loosest kerning step (0.1 apart, from -0.1 to the limit) at which the text fits on one line, or
// the tightest step when none does. A layout costs a full shaping pass, so instead of laying out every
// step the search starts where the extra spacing says the line should fit and walks from there: width
// only shrinks as kerning tightens, so the answer is the same.
HTIconLabelKerning tightestNeededKerning(const std::string& text, const GXTextAttributes& attributes, double limit,
                                         double availableWidth)
{
    std::vector<float> steps;
    for (float kerning = -0.1f; kerning >= limit; kerning = static_cast<float>(double(kerning) - 0.1))
        steps.push_back(kerning);
    if (steps.empty())
        return {};
    // Sized once and never grown, so the references handed out by the function below stay valid.
    // Entries are filled when first asked for, and steps that the search passes over cost no
    // layout.
    std::vector<HTIconLabelKerning> tried(steps.size());
    auto at = [&](std::size_t index) -> HTIconLabelKerning& {
        HTIconLabelKerning& entry = tried[index];
        if (!entry.layout) {
            GXTextAttributes kerned = attributes;
            kerned.kerning = steps[index];
            kerned.whitespaceKerning = 3 * steps[index];
            kerned.lineBreak = GXLineBreak::Clip;
            entry.layout = std::make_unique<GXTextLayout>(text, kerned);
            entry.size = roundedOut(entry.layout->sizeForWidth(0));
            entry.fits = entry.size.width <= availableWidth;
        }
        return entry;
    };
    if (at(0).fits)
        return std::move(at(0));
    // Each step takes 0.1 from every character and 0.3 from every space.
    double perStep = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes start with the bits 10 and are skipped, so a character of
        // several bytes counts once.
        if ((byte & 0xC0) != 0x80)
            perStep += byte == ' ' ? 0.3 : 0.1;
    }
    const std::size_t last = steps.size() - 1;
    const double excess = at(0).size.width - availableWidth;
    // For "My App", five letters and a space give 0.8 a step; an excess of 2 points needs 2.5
    // steps, rounded up to index 3, a kerning of about -0.4. Index 0 is known not to fit, so the
    // guess starts at 1. The clamp needs at least two steps, which the limits in use, -0.8 and
    // -1.5, both give.
    std::size_t index = perStep > 0 ? static_cast<std::size_t>(std::clamp(std::ceil(excess / perStep), 1.0, double(last)))
                                    : last;
    // The estimate can fall short, so tighten until the text fits or the steps run out.
    while (index < last && !at(index).fits)
        ++index;
    // It can also overshoot: loosen again while the next looser step fits too. Index 0 has already
    // failed and is not tried again.
    while (index > 1 && at(index).fits && at(index - 1).fits)
        --index;
    return std::move(at(index));
}

LabelFit fitLabel(const FNRect& rect, const HTIconLabelImageParameters* parameters)
{
    LabelFit fit;
    // Without text there is no layout, which drawLabel() takes as nothing to draw. The bounds are
    // an empty rectangle at the top centre of the given one.
    if (!parameters || parameters->text().empty()) {
        fit.bounds = FNRect::make(rect.midX(), rect.minY(), 0, 0);
        return fit;
    }
    const std::string& text = parameters->text();
    GXTextAttributes attributes;
    attributes.font = (parameters->font() ? parameters->font()->gxFont() : GXFont::systemFont(12))
                          .withNumberSpacing(GXNumberSpacing::Proportional);
    attributes.color = labelGXColor(parameters->textColor());
    attributes.lineBreak = parameters->canEllipsize() ? GXLineBreak::TruncateTail : GXLineBreak::Clip;

    const FNEdgeInsets insets = parameters->textInsets();
    const FNRect available = FNRect::make(rect.minX() + insets.left, rect.minY() + insets.top,
                                          rect.width() - insets.left - insets.right,
                                          rect.height() - insets.top - insets.bottom);
    // The plain layout serves unless a tighter kerning is tried; a truncating one then falls back to it.
    auto plain = std::make_unique<GXTextLayout>(text, attributes);
    // Measuring with 50 points more than there is room for lets the width come out above the
    // limit, which is what the test for tightening looks for.
    FNSize measured = roundedOut(plain->sizeForWidth(available.width() + 50));

    std::unique_ptr<GXTextLayout> kerned;
    bool kernedFits = false;
    if ((parameters->canTighten() || parameters->canEllipsize()) && measured.width > available.width()) {
        // A label that may end in an ellipsis is tightened less far, to -0.8, because truncation
        // is still open to it; one that may just tighten goes on to -1.5.
        auto tightest = tightestNeededKerning(text, attributes, parameters->canEllipsize() ? -0.8 : -1.5,
                                              available.width());
        kernedFits = tightest.fits;
        if (kernedFits)
            measured = tightest.size;
        // When no step fits, a label that can be truncated returns to the plain layout. One that
        // cannot keeps the tightest layout and is clipped.
        if (kernedFits || !parameters->canEllipsize())
            kerned = std::move(tightest.layout);
    }
    fit.layout = kerned ? std::move(kerned) : std::move(plain);
    // A kerned line that fits keeps the size from its own layout. Every other layout is measured
    // at the width it really gets and capped to the space left by the insets.
    if (!kernedFits) {
        measured = roundedOut(fit.layout->sizeForWidth(available.width()));
        measured.width = std::min(measured.width, available.width());
        measured.height = std::min(measured.height, std::max(0.0, available.height()));
    }

    // Centred, then rounded up to a whole point: a 45-point text in 60 points of room starts 7.5
    // in, which becomes 8 when the room starts at 0.
    fit.textBox = FNRect::make(std::ceil(available.minX() + (available.width() - measured.width) / 2),
                               std::ceil(available.minY() + (available.height() - measured.height) / 2),
                               measured.width, measured.height);
    fit.drawn = fit.textBox;
    if (parameters->focusHighlightColor())
        fit.drawn = FNRect::make(std::max(0.0, fit.textBox.minX() - insets.left),
                                 std::max(0.0, fit.textBox.minY() - insets.top),
                                 std::min(insets.left + measured.width + insets.right, rect.width()),
                                 std::min(insets.top + measured.height + insets.bottom, rect.height()));
    const FNEdgeInsets language = parameters->fontLanguageInsets();
    // A positive language inset shrinks the reported bounds and a negative one widens them beyond
    // the drawn box.
    fit.bounds = FNRect::make(fit.drawn.minX() + language.left, fit.drawn.minY() + language.top,
                              fit.drawn.width() - language.left - language.right,
                              fit.drawn.height() - language.top - language.bottom);
    return fit;
}

void drawLabel(const LabelFit& fit, const HTIconLabelImageParameters& parameters, GXContext& context)
{
    if (!fit.layout)
        return;
    // The highlight is filled first so that the text lies on top of it.
    if (parameters.focusHighlightColor())
        context.fillRoundedRect(fit.drawn, 4, labelGXColor(parameters.focusHighlightColor()));
    fit.layout->drawInRect(context, fit.textBox);
}

} // namespace

HTIconLabelImage::HTIconLabelImage(std::shared_ptr<TZBitmap> bitmap, double scale, PWImageOrientation orientation,
                                   const std::shared_ptr<HTIconLabelImageParameters>& parameters, FNPoint maxSizeOffset,
                                   std::string poolLabel)
    : PWBitmapImage(std::move(bitmap), scale, orientation, std::move(poolLabel)),
      parameters_(parameters ? parameters->copy() : nullptr), maxSizeOffset_(maxSizeOffset)
{
    if (!parameters_)
        FNRaiseInternalInconsistency("parameters cannot be nil");
}

std::shared_ptr<HTIconLabelImage> HTIconLabelImage::withBitmapScaleOrientation(std::shared_ptr<TZBitmap> bitmap,
                                                                               double scale,
                                                                               PWImageOrientation orientation)
{
    return std::make_shared<HTIconLabelImage>(std::move(bitmap), scale, orientation, nullptr, FNPoint{});
}

std::shared_ptr<HTCountedMap> HTIconLabelImage::labelImageMap()
{
    return HTIconLabelImagePools::shared()->labelImages;
}

FNValue HTIconLabelImage::countedMapKey() const
{
    return FNValue(parameters_);
}

std::shared_ptr<HTIconLabelImage>
HTIconLabelImage::checkoutLabelImageForParameters(const std::shared_ptr<HTIconLabelImageParameters>& parameters)
{
    // Empty text has no image, so callers must be ready for null.
    if (!parameters || parameters->text().empty())
        return nullptr;
    std::shared_ptr<HTIconLabelImageParameters> key = parameters;
    // One label image serves both legibility styles.
    if (parameters->style() != 1) {
        // The style is set to 1 on a copy, leaving the caller's parameters untouched. Two requests
        // that differ in nothing but style thus share one key and one image.
        auto normalised = parameters->mutableCopy();
        normalised->setStyle(1);
        key = normalised->copy();
    }
    // The block holds key by reference and is therefore valid just for the length of this call.
    const std::function<std::shared_ptr<HTIconLabelImage>(const FNValue&)> make = [&key](const FNValue&) {
        return _drawLabelImage(key);
    };
    return labelImageMap()->checkoutValueForKeyCreationBlock<HTIconLabelImage>(FNValue(key), make);
}

void HTIconLabelImage::checkinLabelImage(const std::shared_ptr<HTIconLabelImage>& image)
{
    labelImageMap()->checkinValue(image.get());
}

FNRect HTIconLabelImage::rectFromParametersConstrainedToRect(
    const std::shared_ptr<HTIconLabelImageParameters>& parameters, const FNRect& rect)
{
    return fitLabel(rect, parameters.get()).bounds;
}

// Draws straight into the caller's context without the map or a memory pool, and returns the same
// bounds that rectFromParametersConstrainedToRect() gives for that rectangle.
FNRect HTIconLabelImage::drawImageInRectFromParameters(GXContext& context, const FNRect& rect,
                                                       const std::shared_ptr<HTIconLabelImageParameters>& parameters)
{
    const LabelFit fit = fitLabel(rect, parameters.get());
    if (parameters)
        drawLabel(fit, *parameters, context);
    return fit.bounds;
}

std::shared_ptr<HTIconLabelImage>
HTIconLabelImage::_drawLabelImage(const std::shared_ptr<HTIconLabelImageParameters>& key)
{
    if (!key || key->text().empty())
        return nullptr;
    const FNRect box = FNRect::make(0, 0, key->maxSize().width, key->maxSize().height);
    // The text is fitted in the full maximum size, and the image is then cut down to whole points
    // around the label. Language insets can push the bounds outside the box, so they are
    // intersected with it first.
    const LabelFit fit = fitLabel(box, key.get());
    const FNRect bounds = integralRect(intersectRects(fit.bounds, box));
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return nullptr;
    const bool gray = key->colorspaceIsGrayscale();
    auto pools = HTIconLabelImagePools::shared();
    SPMemoryPool* pool = key->canUseMemoryPool() ? (gray ? pools->grayLabels.get() : pools->colorLabels.get()) : nullptr;
    const std::size_t bytes = HTFBitmapContextBytesNeeded(bounds.size, key->scale(), 0);
    // A pool slot has a fixed length, so an image that needs more bytes is drawn without the pool.
    // That is reported for scales up to the screen's; a larger scale is let through without a
    // report.
    if (pool && pool->slotLength() < bytes) {
        if (key->scale() <= HTScreenScale())
            pools->raiseSlotTooSmall(pool->slotLength(), gray, bounds.size, key->scale(), key->description());
        pool = nullptr;
    }
    auto drawn = HTFCreateImageFromBitmapContext(bounds.size, key->scale(), 0, pool, [&](HTFBitmapContext& context) {
        GXContext& graphics = context.graphics();
        // Moves the label's corner to the image's origin: with bounds starting at (6, 2), a text
        // box at x = 6 is drawn at x = 0. The same origin is stored below as the offset.
        graphics.concatTransform(FNAffineTransform::translation(-bounds.minX(), -bounds.minY()));
        drawLabel(fit, *key, graphics);
    });
    // A context that could not be made gives no label image, just as empty text does.
    if (!drawn)
        return nullptr;
    return std::make_shared<HTIconLabelImage>(drawn->bitmap(), key->scale(), PWImageOrientationUp, key,
                                              bounds.origin, drawn->memoryPoolLabel());
}

std::string HTIconLabelImage::description() const
{
    return FNFormat("%@{maxSizeOffset={%g, %g} parameters=%@}", PWBitmapImage::description(), maxSizeOffset_.x,
                    maxSizeOffset_.y, parameters_);
}
