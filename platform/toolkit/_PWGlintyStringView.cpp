#include "toolkit/_PWGlintyStringView.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "foundation/FNGuardedBlock.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDrawTimeContentView.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The chevron sits before the text, a line high and half as wide, with a gap of a quarter line.
constexpr double kChevronWidthPerLine = 0.5;
constexpr double kChevronGapPerLine = 0.25;
// At rest the text is drawn softer than its colour; highlighted, at full strength.
constexpr double kRestingTextAlpha = 0.72;
// The smallest a text that must fit its width shrinks to, as a part of its size.
constexpr double kMinimumFontScale = 0.6;
// The soft blur under the text: its radius and its strength, as parts of a line.
constexpr double kBlurRadiusPerLine = 0.2;
constexpr double kBlurAlpha = 0.6;
// The glint's band is this many lines wide; for this share of each period it is past the text.
constexpr double kGlintBandPerLine = 2.5;
constexpr double kGlintRestShare = 0.45;

// What the view draws: the chevron (an open arrow pointing the way to swipe) and the text, in one
// colour, offset by the origin.
void drawGroup(GXContext& context, const std::string& text, const GXTextAttributes& attributes, FNRect label,
               FNRect chevron, FNPoint origin, double height)
{
    if (chevron.size.width > 0) {
        const double h = chevron.size.height * 0.42, w = std::min(chevron.size.width, h * 0.55);
        const FNPoint mid{origin.x + chevron.midX(), origin.y + chevron.midY()};
        const double line = std::max(1.5, chevron.size.height / 12);
        context.strokeLine({mid.x - w / 2, mid.y - h / 2}, {mid.x + w / 2, mid.y}, line, attributes.color);
        context.strokeLine({mid.x + w / 2, mid.y}, {mid.x - w / 2, mid.y + h / 2}, line, attributes.color);
    }
    if (!text.empty()) {
        GXTextLayout layout(text, attributes);
        const double textHeight = layout.sizeForWidth(label.size.width).height;
        layout.drawInRect(context, FNRect::make(origin.x + label.origin.x, origin.y + std::floor((height - textHeight) / 2),
                                                label.size.width, textHeight));
    }
}

double screenScale()
{
    auto screen = PWScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// The glint's band as a mask: clear at both sides, full in the middle, softly between.
std::shared_ptr<GXImage> glintBandImage(FNSize size)
{
    GXContext context(size, screenScale());
    constexpr int kStrips = 48;
    const double strip = size.width / kStrips;
    for (int index = 0; index < kStrips; ++index) {
        const double along = (index + 0.5) / kStrips;
        const double strength = std::pow(std::sin(M_PI * along), 2);
        context.fillRect(FNRect::make(index * strip, 0, strip, size.height), GXColor{1, 1, 1, strength});
    }
    return context.takeImage();
}

// Everything the soft blur under a text is drawn from.
struct SoftBlurKey {
    std::string text;
    GXTextAttributes shadow;
    FNRect label;
    FNRect chevron;
    double height;
    double radius;
    double pad;
    FNSize size;
    double scale;

    bool matches(const SoftBlurKey& other) const
    {
        const GXTextAttributes& a = shadow;
        const GXTextAttributes& b = other.shadow;
        const bool sameAttributes = a.font == b.font && a.color == b.color && a.kerning == b.kerning &&
                                    a.whitespaceKerning == b.whitespaceKerning && a.lineBreak == b.lineBreak &&
                                    a.maximumNumberOfLines == b.maximumNumberOfLines && a.lineSpacing == b.lineSpacing &&
                                    a.minimumLineHeight == b.minimumLineHeight &&
                                    a.maximumLineHeight == b.maximumLineHeight && a.alignment == b.alignment &&
                                    a.runs.empty() && b.runs.empty() && a.paragraphs.empty() && b.paragraphs.empty();
        return sameAttributes && text == other.text && label == other.label && chevron == other.chevron &&
               height == other.height && radius == other.radius && pad == other.pad && size == other.size &&
               scale == other.scale;
    }
};

// The soft blur under a text, the last one drawn kept: the lock screen is made anew at each lock
// with the same text, and blurring it is much of what its first frame costs. Main thread only, as
// drawing text is.
std::shared_ptr<GXImage> softBlurImage(const SoftBlurKey& key)
{
    static std::optional<SoftBlurKey> keptKey;
    static std::shared_ptr<GXImage> kept;
    if (kept && keptKey && keptKey->matches(key))
        return kept;
    GXContext context(key.size, key.scale);
    drawGroup(context, key.text, key.shadow, key.label, key.chevron, {key.pad, key.pad}, key.height);
    kept = context.takeImage()->blurredImage(key.radius);
    keptKey = key;
    return kept;
}

} // namespace

// The text at full strength behind the sweeping band. It is drawn only while the band lies over
// some of the text's ink: elsewhere the band masks all of it away, and the masked group the size
// of the text costs more to paint than the rest of the view together.
class _PWGlintyStringView::GlintView : public PWDrawTimeContentView {
public:
    GlintView() : PWDrawTimeContentView(FNRect::make(0, 0, 0, 0)) {}

    // Shown while sweeping; whether the band meets the text is settled when it is drawn.
    void setSweeping(bool sweeping)
    {
        sweeping_ = sweeping;
        setHidden(!sweeping);
    }

    // PWDrawTimeContentView
    void willBeDrawn() override
    {
        if (sweeping_)
            performWithoutAnimation([this] { setHidden(!bandMeetsInk()); });
    }

private:
    // Whether a pixel column of the band as it shows now meets one of the text's inked columns,
    // with a pixel to spare on each side for a placement between pixels.
    bool bandMeetsInk()
    {
        auto band = maskView();
        auto contents = layer()->presentationContents();
        if (!band || !contents || contents->size() != bounds().size)
            return true;
        if (contents != inked_.lock())
            readInk(contents);
        if (firstInk_ >= endInk_)
            return false;
        const double scale = contents->scale();
        const FNRect shown = band->layer()->presentationBounds();
        const FNPoint centre = band->layer()->presentationPosition();
        const FNPoint anchor = band->layer()->anchorPoint();
        const double left = centre.x - shown.size.width * anchor.x;
        const double first = std::floor(left * scale) - 1;
        const double end = std::ceil((left + shown.size.width) * scale) + 1;
        return end > firstInk_ - 1 && first < endInk_ + 1;
    }

    // The first and past-the-last pixel columns of the contents holding any ink (a column read
    // with its neighbours where points fall between pixels, which only widens them).
    void readInk(const std::shared_ptr<GXImage>& contents)
    {
        inked_ = contents;
        const int width = contents->pixelWidth();
        const double scale = contents->scale();
        const FNSize size = contents->size();
        // A column is read as the pixels a rectangle of its points reaches, rounded outwards.
        const std::vector<bool> columns = contents->columnsWithInk();
        const auto inked = [&](int x) {
            const FNRect column = FNRect::make(x / scale, 0, 1 / scale, size.height);
            const int from = std::max(0, int(std::floor(column.minX() * scale)));
            const int to = std::min(width, int(std::ceil(column.maxX() * scale)));
            return size.height > 0 && std::any_of(columns.begin() + from, columns.begin() + std::max(from, to), [](bool ink) { return ink; });
        };
        firstInk_ = 0;
        while (firstInk_ < width && !inked(firstInk_))
            ++firstInk_;
        endInk_ = width;
        while (endInk_ > firstInk_ && !inked(endInk_ - 1))
            --endInk_;
    }

    bool sweeping_ = false;
    // The contents whose columns were read, not kept alive for it.
    std::weak_ptr<GXImage> inked_;
    int firstInk_ = 0;
    int endInk_ = 0;
};

_PWGlintyStringView::_PWGlintyStringView(std::string text, std::shared_ptr<PWFont> font)
    : text_(std::move(text)), font_(font ? std::move(font) : PWFont::systemFontOfSize(25)),
      blurView_(std::make_shared<PWView>(FNRect::make(0, 0, 0, 0))), contentView_(std::make_shared<PWView>(FNRect::make(0, 0, 0, 0))),
      glintView_(std::make_shared<GlintView>()), glintBandView_(std::make_shared<PWView>(FNRect::make(0, 0, 0, 0)))
{
    setOpaque(false);
    for (const std::shared_ptr<PWView>& view : {blurView_, contentView_, std::shared_ptr<PWView>(glintView_), glintBandView_}) {
        view->setOpaque(false);
        view->setUserInteractionEnabled(false);
    }
    glintView_->setMaskView(glintBandView_);
    glintView_->setHidden(true);
}

void _PWGlintyStringView::setText(const std::string& text)
{
    text_ = text;
    updateText();
}

void _PWGlintyStringView::updateText()
{
    setNeedsLayout();
    redraw();
}

void _PWGlintyStringView::setChevronStyle(int style)
{
    chevronStyle_ = style == 0 ? 0 : 1;
    redraw();
}

void _PWGlintyStringView::setHighlight(bool highlight)
{
    highlight_ = highlight;
    redraw();
}

void _PWGlintyStringView::setBackgroundView(const std::shared_ptr<PWView>& view)
{
    backgroundView_ = view;
    // The text stays readable over whatever background a caller adds.
    for (const std::shared_ptr<PWView>& own : {blurView_, contentView_, std::shared_ptr<PWView>(glintView_)})
        if (own->superview().get() == this)
            bringSubviewToFront(own);
}

void _PWGlintyStringView::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    legibilitySettings_ = settings;
    redraw();
}

void _PWGlintyStringView::setFrame(const FNRect& frame)
{
    PWView::setFrame(frame);
    redraw();
}

void _PWGlintyStringView::setBounds(const FNRect& bounds)
{
    PWView::setBounds(bounds);
    redraw();
}

std::shared_ptr<PWFont> _PWGlintyStringView::fontForDrawing() const
{
    const double width = std::max(0.0, bounds().size.width - chevronPartWidth());
    if (!adjustsFontSizeToFitWidth_ || text_.empty() || width <= 0 || font_->sizeOfString(text_).width <= width)
        return font_;
    const double smallest = font_->pointSize() * kMinimumFontScale;
    double size = font_->pointSize();
    while (size > smallest && font_->fontWithSize(size)->sizeOfString(text_).width > width)
        size = std::max(smallest, size - 0.5);
    return font_->fontWithSize(size);
}

double _PWGlintyStringView::chevronPartWidth() const
{
    return chevronStyle_ == 1 ? font_->lineHeight() * (kChevronWidthPerLine + kChevronGapPerLine) : 0;
}

double _PWGlintyStringView::groupStart() const
{
    const double width = bounds().size.width;
    const double text = std::min(fontForDrawing()->sizeOfString(text_).width, std::max(0.0, width - chevronPartWidth()));
    return std::max(0.0, std::floor((width - chevronPartWidth() - text) / 2));
}

void _PWGlintyStringView::redraw()
{
    // Added at the first drawing: a view joins a tree only once something owns it.
    if (!contentView_->superview() && !weak_from_this().expired()) {
        addSubview(blurView_);
        addSubview(contentView_);
        addSubview(glintView_);
    }
    const FNRect b = bounds();
    const FNRect whole = FNRect::make(0, 0, b.size.width, b.size.height);
    contentView_->setFrame(whole);
    glintView_->setFrame(whole);
    if (isEmpty()) {
        for (const std::shared_ptr<PWView>& view : {blurView_, contentView_, std::shared_ptr<PWView>(glintView_)})
            view->layer()->setContents(nullptr);
        updateGlint();
        return;
    }
    auto primary = legibilitySettings_ ? legibilitySettings_->primaryColor() : nullptr;
    GXTextAttributes attributes{fontForDrawing()->gxFont(), PWColorToGXColor(primary).value_or(GXColor{1, 1, 1, 1})};
    attributes.color.alpha *= highlight_ ? 1.0 : kRestingTextAlpha;
    attributes.lineBreak = GXLineBreak::TruncateTail;
    const FNRect label = labelFrame();
    const FNRect chevron = chevronFrame();
    const double height = b.size.height;
    contentView_->layer()->setContentsMaker([text = text_, attributes, label, chevron, size = b.size]() -> std::shared_ptr<GXImage> {
        GXContext context(size, screenScale());
        drawGroup(context, text, attributes, label, chevron, {0, 0}, size.height);
        return context.takeImage();
    });
    GXTextAttributes bright = attributes;
    bright.color.alpha = PWColorToGXColor(primary).value_or(GXColor{1, 1, 1, 1}).alpha;
    glintView_->layer()->setContentsMaker([text = text_, bright, label, chevron, size = b.size]() -> std::shared_ptr<GXImage> {
        GXContext context(size, screenScale());
        drawGroup(context, text, bright, label, chevron, {0, 0}, size.height);
        return context.takeImage();
    });

    // The soft blur reaches past the view by twice its radius, so it fades out before its edge.
    const double radius = std::ceil(font_->lineHeight() * kBlurRadiusPerLine);
    const double pad = 2 * radius;
    blurView_->setFrame(FNRect::make(-pad, -pad, b.size.width + 2 * pad, b.size.height + 2 * pad));
    GXTextAttributes shadow = attributes;
    auto shadowColor = legibilitySettings_ ? legibilitySettings_->shadowColor() : nullptr;
    shadow.color = PWColorToGXColor(shadowColor).value_or(GXColor{0, 0, 0, kBlurAlpha});
    blurView_->layer()->setContentsMaker([text = text_, shadow, label, chevron, height, radius, pad,
                                          size = blurView_->bounds().size]() -> std::shared_ptr<GXImage> {
        return softBlurImage({text, shadow, label, chevron, height, radius, pad, size, screenScale()});
    });

    updateBlurVisibility();
    updateGlint();
}

bool _PWGlintyStringView::isEmpty() const
{
    const FNRect b = bounds();
    return b.size.width <= 0 || b.size.height <= 0 || (text_.empty() && chevronStyle_ != 1);
}

void _PWGlintyStringView::updateGlint()
{
    LYLayer& band = *glintBandView_->layer();
    const bool shows = animating_ && !isEmpty();
    if (!shows) {
        glintView_->setSweeping(false);
        band.removeAnimationForKey(kGlintAnimationKey);
        glintSweep_ = {0, 0};
        return;
    }
    // From before the chevron (or the text) to past the text, and on for the rest.
    const double width = std::ceil(font_->lineHeight() * kGlintBandPerLine);
    const FNRect label = labelFrame();
    const double start = (chevronStyle_ == 1 ? chevronFrame().minX() : label.minX()) - width / 2;
    const double end = label.maxX() + width / 2;
    const std::pair<double, double> sweep{start, end + (end - start) * kGlintRestShare / (1 - kGlintRestShare)};
    const FNSize size{width, bounds().size.height};
    if (glintBandView_->bounds().size != size || !band.contents())
        band.setContents(glintBandImage(size));
    performWithoutAnimation([&] { glintBandView_->setFrame(FNRect::make(start - width / 2, 0, size.width, size.height)); });
    glintView_->setSweeping(true);
    if (glintSweep_ == sweep && band.animationForKey(kGlintAnimationKey))
        return;
    glintSweep_ = sweep;
    auto animation = LYBasicAnimation::animationWithKeyPath(kLYLayerPositionXKeyPath);
    animation->setFromValue(LYAnimationValue(sweep.first));
    animation->setToValue(LYAnimationValue(sweep.second));
    animation->setDuration(kGlintPeriod);
    animation->setRepeatCount(std::numeric_limits<float>::max());
    animation->setRemovedOnCompletion(false);
    band.addAnimationForKey(animation, kGlintAnimationKey);
}

void _PWGlintyStringView::updateBlurVisibility()
{
    blurView_->setAlpha(isBlurHidden() ? 0 : blurAlpha_);
}

void _PWGlintyStringView::setBlurAlpha(double alpha)
{
    blurAlpha_ = alpha;
    updateBlurVisibility();
}

void _PWGlintyStringView::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    updateGlint();
    if (auto delegate = delegate_.lock())
        delegate->glintyAnimationDidStart();
}

void _PWGlintyStringView::stopAnimating()
{
    if (!animating_)
        return;
    animating_ = false;
    updateGlint();
    if (auto delegate = delegate_.lock())
        delegate->glintyAnimationDidStop();
}

void _PWGlintyStringView::show()
{
    ++fadeGeneration_;
    performWithoutAnimation([this] { setAlpha(1); });
}

void _PWGlintyStringView::hide()
{
    ++fadeGeneration_;
    performWithoutAnimation([this] { setAlpha(0); });
}

void _PWGlintyStringView::fadeIn()
{
    fade(1, true);
}

void _PWGlintyStringView::fadeOut()
{
    fade(0, false);
}

void _PWGlintyStringView::fade(double to, bool in)
{
    const unsigned generation = ++fadeGeneration_;
    auto weak = FNWeakSelf(this);
    animateWithDurationAnimationsCompletion(
        kFadeDuration, [this, to] { setAlpha(to); },
        [weak, generation, in](bool) {
            auto self = weak.lock();
            // A later fade or show took over: its end is the one to tell.
            if (!self || self->fadeGeneration_ != generation)
                return;
            if (auto delegate = self->delegate_.lock()) {
                if (in)
                    delegate->glintyFadeInAnimationDidStop();
                else
                    delegate->glintyFadeOutAnimationDidStop();
            }
        });
}

void _PWGlintyStringView::setBlurHidden(bool hidden, const std::shared_ptr<FNObject>& requester)
{
    if (requester)
        setBlurHiddenForRequester(hidden, requester->description());
}

void _PWGlintyStringView::setBlurHiddenForRequester(bool hidden, const std::string& requester)
{
    if (hidden)
        blurHiddenRequesters_.insert(requester);
    else
        blurHiddenRequesters_.erase(requester);
    updateBlurVisibility();
}

FNSize _PWGlintyStringView::textSize() const
{
    return font_->sizeOfString(text_);
}

FNSize _PWGlintyStringView::sizeThatFits(FNSize size) const
{
    const FNSize text = textSize();
    const double line = font_->lineHeight();
    const double chevron = chevronStyle_ == 1 ? line * (kChevronWidthPerLine + kChevronGapPerLine) : 0;
    double width = text.width + chevron;
    if (size.width > 0)
        width = std::min(width, size.width);
    return {width, std::max(text.height, line)};
}

// The chevron and the text lie side by side, centred together in the view.
FNRect _PWGlintyStringView::chevronFrame() const
{
    if (chevronStyle_ != 1)
        return FNRect::make(0, 0, 0, 0);
    const double line = font_->lineHeight();
    const FNRect b = bounds();
    return FNRect::make(groupStart(), (b.size.height - line) / 2, line * kChevronWidthPerLine, line);
}

FNRect _PWGlintyStringView::labelFrame() const
{
    const double start = groupStart() + chevronPartWidth();
    const FNSize text = textSize();
    const FNRect b = bounds();
    const double width = std::min(fontForDrawing()->sizeOfString(text_).width, std::max(0.0, b.size.width - start));
    return FNRect::make(start, (b.size.height - text.height) / 2, std::ceil(width), text.height);
}

double _PWGlintyStringView::baselineOffsetFromBottomWithSize(FNSize size) const
{
    const FNSize text = textSize();
    const double top = (size.height - text.height) / 2;
    return size.height - (top + font_->gxFont().ascender());
}
