/*
 * Draws a circle, a cross and the slices of a title as cached images, stacks them in image views
 * and moves them between a round button and a pill. The factory builds the views once, then
 * setStateAnimated swaps them in and out and either leaves their placing to layout or runs
 * springs, with a counter that holds layout off until they end. Cross and glyph positions both
 * derive from the circle's frame for a state. The pill's width comes from process-wide title
 * bounds that rendering the glyphs sets, so the glyph images must exist before expanded geometry
 * is asked for.
 */
#include "notificationcenter/HTNotificationsClearButton.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Circle, cross and composite share this side, so they cover each other exactly when stacked; it
// is also the height of the pill.
constexpr double kCircleSide = 22;
constexpr double kRadius = 10.5;
// The pill's width allows for this inset at both ends through the literal 24 in
// _unrolledCircleBounds, so the two have to change together.
constexpr double kGlyphInset = 12;
constexpr int kFullQuality = 100;

// The image bounds of the rendered title line, shared by every clear button of the run (all carry
// the same title); set whenever the glyphs are rendered rather than read from the cache.
std::optional<FNRect>& titleLineBounds()
{
    // A function-local static is built on first use, so the reset below can reach it whatever the
    // order of static initialization.
    static std::optional<FNRect> bounds;
    return bounds;
}

// With the bounds gone, the next button renders its title again even if the glyph images are still
// cached, which sets the bounds anew.
const FNProcessStateReset kResetTitleLineBounds([] { titleLineBounds().reset(); });

// Part of the cache keys. Every quality other than 100 shares one entry, which works because the
// painters only ask whether the quality is full; a painter with finer steps would need finer
// names.
const char* qualityName(int quality)
{
    return quality == kFullQuality ? "High" : "Low";
}

double screenScale()
{
    return HTScreenScaleOrOne();
}

// The image under the key of the session cache, drawn by the painter when missing.
std::shared_ptr<PWImage> cachedImage(const std::string& key, FNSize size, const std::function<void(GXContext&)>& paint)
{
    // The painter runs only for a missing key, and its picture goes through PNG data, so a fresh
    // image and a cached one are decoded the same way. The result is null when there is no data or
    // it cannot be decoded.
    auto data = HTFMappedImageCache::sessionCache()->imageDataForKeyGeneratingIfNecessary(key, [&]() -> std::optional<FNData> {
        GXContext context(size, screenScale());
        paint(context);
        return context.image()->pngData();
    });
    auto bitmap = data ? GXImage::imageWithData(*data, screenScale()) : nullptr;
    return bitmap ? PWImage::imageWithBitmap(bitmap) : nullptr;
}

// With mass 2 and stiffness 300, critical damping is 2 * sqrt(600), about 49. A damping of 35
// therefore overshoots a little before settling, while 400 creeps to its end without any bounce.
std::shared_ptr<GWUIAnimationFactory> springFactory(double damping)
{
    return GWUIAnimationFactory::factoryWithSettings(GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(
        2, 300, damping, GWSpringAnimationSettings::kDefaultEpsilon, 0, nullptr));
}

// Seconds added before a glyph's spring (transform) and fade (alpha), for each direction.
struct GlyphDelays {
    double transformExpanding, transformCollapsing, alphaExpanding, alphaCollapsing;
};

// The glyphs nearest the cross come first when unrolling, the first glyph first when rolling up.
constexpr GlyphDelays kGlyphDelays[] = {
    {0.185, 0, 0.18, 0}, {0.115, 0.025, 0.125, 0.015}, {0.075, 0.06, 0.075, 0.03}, {0.035, 0.095, 0.025, 0.065}, {0, 0.155, 0, 0.1},
};

GXTextAttributes titleAttributes()
{
    GXTextAttributes attributes{GXFont::systemFont(15)};
    attributes.color = {0, 0, 0, 1};
    return attributes;
}

} // namespace

HTNotificationsClearButton::HTNotificationsClearButton(std::string title, int graphicsQuality)
    : title_(std::move(title)), graphicsQuality_(graphicsQuality)
{
}

// The way to get a usable button: the constructor only stores its arguments, since setUp calls
// shared_from_this, which needs a shared_ptr to own the object already.
std::shared_ptr<HTNotificationsClearButton> HTNotificationsClearButton::withTitleGraphicsQuality(const std::string& title,
                                                                                                 int graphicsQuality)
{
    auto button = std::make_shared<HTNotificationsClearButton>(title, graphicsQuality);
    button->setUp();
    return button;
}

// At full quality the layer is not flattened as a group, so what it holds is blended and faded
// piece by piece; other qualities keep the layer's defaults.
void HTNotificationsClearButton::configure(const std::shared_ptr<PWView>& view) const
{
    if (graphicsQuality_ != kFullQuality)
        return;
    view->layer()->setAllowsGroupBlending(false);
    view->layer()->setAllowsGroupOpacity(false);
}

void HTNotificationsClearButton::setUp()
{
    auto self = std::static_pointer_cast<HTNotificationsClearButton>(shared_from_this());
    configure(self);
    if (graphicsQuality_ == kFullQuality)
        setDrawsAsBackdropOverlayWithBlendMode(7);
    // Only the middle between the left and right caps stretches, so the round ends keep their
    // shape in the pill. With caps of 10.5, one point of the 22 is left to stretch.
    const double cap = HTFloatCeilForMainScreenScale(kRadius);
    circleImageView_ = std::make_shared<PWImageView>(_circleImageWithGraphicsQuality(graphicsQuality_)->resizableImageWithCapInsets({0, cap, 0, cap}));
    xImageView_ = std::make_shared<PWImageView>(_xImageWithGraphicsQuality(graphicsQuality_));
    compositeCircleXImageView_ = std::make_shared<PWImageView>(compositeCircleXImageWithGraphicsQuality(graphicsQuality_));
    for (const auto& view : {circleImageView_, xImageView_, compositeCircleXImageView_}) {
        // Touches pass through the pictures, so the button itself is what gets hit.
        view->setUserInteractionEnabled(false);
        view->setOpaque(false);
        configure(view);
    }
    addSubview(compositeCircleXImageView_);
    for (const auto& image : _glyphImagesFromTitle()) {
        auto view = std::make_shared<PWImageView>(image);
        view->setUserInteractionEnabled(false);
        view->setOpaque(false);
        configure(view);
        glyphImageViews_.push_back(std::move(view));
    }
    setOpaque(false);
    setClipsToBounds(true);
    // The state starts at -1, so this call is not dropped as a repeat. It has to come last because
    // it places and attaches the views made above.
    setStateAnimated(Collapsed, false);
}

std::shared_ptr<PWImage> HTNotificationsClearButton::_circleImageWithGraphicsQuality(int quality)
{
    return cachedImage(std::string("HTNotificationsClearButtonCircle-") + qualityName(quality), {kCircleSide, kCircleSide},
                       [quality](GXContext& context) {
                           const double grey = quality == kFullQuality ? 163.0 / 255 : 1.0;
                           // Rounded up to the pixel grid: 10.5 stays as it is on a 2x screen and
                           // becomes 11 at 1x, where the circle just fills the 22-point image.
                           const double radius = HTFloatCeilForMainScreenScale(kRadius);
                           context.fillCircle({kCircleSide / 2, kCircleSide / 2}, radius, {grey, grey, grey, 1});
                       });
}

std::shared_ptr<PWImage> HTNotificationsClearButton::_xImageWithGraphicsQuality(int quality)
{
    return cachedImage(std::string("HTNotificationsClearButtonX-") + qualityName(quality), {kCircleSide, kCircleSide},
                       [](GXContext& context) {
                           const double middle = kCircleSide / 2;
                           // Moves the centre to the origin, turns, and moves it back; a bare
                           // rotation would swing the stroke around the image's corner.
                           auto about = [&](double angle) {
                               return FNAffineTransform::translation(-middle, -middle)
                                   .concatenating(FNAffineTransform::rotation(angle))
                                   .concatenating(FNAffineTransform::translation(middle, middle));
                           };
                           for (double angle : {std::numbers::pi / 4, std::numbers::pi / 4 + std::numbers::pi / 2}) {
                               // Saving and restoring keeps the second turn from adding to the
                               // first. Each stroke is 12 points long and centred on (11, 11), so
                               // the arms come out equal.
                               context.save();
                               context.concatTransform(about(angle));
                               context.strokeLine({5, 11}, {17, 11}, 1, {0, 0, 0, 1});
                               context.restore();
                           }
                       });
}

std::shared_ptr<PWImage> HTNotificationsClearButton::compositeCircleXImageWithGraphicsQuality(int quality)
{
    // The painter fetches the two parts through the same cache while this entry is still being
    // generated, so the cache has to accept nested lookups. The cross is drawn second to lie on
    // top.
    return cachedImage(std::string("HTNotificationsClearButtonCompositeCircleX-") + qualityName(quality),
                       {kCircleSide, kCircleSide}, [quality](GXContext& context) {
                           for (const auto& image : {_circleImageWithGraphicsQuality(quality), _xImageWithGraphicsQuality(quality)})
                               if (image && image->bitmap())
                                   context.drawImage(*image->bitmap(), FNRect::make(0, 0, kCircleSide, kCircleSide));
                       });
}

std::vector<std::shared_ptr<PWImage>> HTNotificationsClearButton::_glyphImagesFromTitle() const
{
    std::vector<std::shared_ptr<PWImage>> images;
    // A button without a title has no glyph views, a case setStateAnimated handles separately when
    // it counts running animations.
    if (title_.empty())
        return images;
    auto cache = HTFMappedImageCache::sessionCache();
    auto key = [&](std::size_t glyph) {
        return "HTNotificationsClearButton-" + title_ + "-" + qualityName(graphicsQuality_) + "-0-" + std::to_string(glyph);
    };
    const double scale = screenScale();
    // The cached glyphs are of use only with the bounds of the line they were cut from.
    if (titleLineBounds() && cache->imageDataForKey(key(0))) {
        // One run of glyphs: read until the first missing key.
        for (std::size_t glyph = 0;; ++glyph) {
            // The end of the run is found by a missing key, so glyphs must be stored under
            // consecutive numbers from 0.
            auto data = cache->imageDataForKey(key(glyph));
            auto bitmap = data ? GXImage::imageWithData(*data, scale) : nullptr;
            if (!bitmap)
                break;
            images.push_back(PWImage::imageWithBitmap(bitmap));
        }
        return images;
    }
    GXTextLayout line(title_, titleAttributes());
    const FNRect ink = line.inkBounds();
    // Whole pixels, one point wider.
    const double x0 = std::floor(ink.minX() * scale) / scale, y0 = std::floor(ink.minY() * scale) / scale;
    const double x1 = std::ceil(ink.maxX() * scale) / scale, y1 = std::ceil(ink.maxY() * scale) / scale;
    // At a scale of 2, ink from 0.7 to 40.3 widens to 0.5 and 40.5, and the extra point makes the
    // width 41.
    const FNRect bounds = FNRect::make(x0, y0, x1 - x0 + 1, y1 - y0);
    // Kept as offsets from the baseline, upwards, as the glyph frames use them.
    titleLineBounds() = FNRect::make(bounds.minX(), line.baseline() - bounds.maxY(), bounds.width(), bounds.height());
    GXContext context(bounds.size, scale);
    // Shifts the line so that the corner of its bounds falls on the corner of the bitmap; the
    // rectangle still ends at the bitmap's right and bottom edges.
    line.drawInRect(context, FNRect::make(-bounds.minX(), -bounds.minY(), bounds.width() + bounds.minX(), bounds.height() + bounds.minY()));
    auto picture = context.image();
    const double pixelWidth = std::round(bounds.width() * scale);
    // Right edges of the slices in whole pixels, so neighbours meet without a seam. At a scale of
    // 2, positions 0, 9.2 and 17.6 in a picture 54 pixels wide give cuts at 18, 35 and 54, hence
    // slices of 18, 17 and 19 pixels. Position 0 is left out because it starts a slice and ends
    // none.
    std::vector<double> cuts;
    for (double position : line.characterPositions())
        if (position > 0)
            cuts.push_back(std::round(position * scale));
    cuts.push_back(pixelWidth);
    double start = 0;
    for (std::size_t glyph = 0; glyph < cuts.size(); ++glyph) {
        // Keeps a cut from falling before the previous one or past the picture, so no slice has a
        // negative width.
        const double end = std::clamp(cuts[glyph], start, pixelWidth);
        const FNSize size{(end - start) / scale, bounds.height()};
        GXContext slice(size, scale);
        // The source rectangle is in fractions of the picture and the target in points. A slice
        // with a width also means pixelWidth is not zero in the divisions.
        if (size.width > 0)
            slice.drawImagePart(*picture, FNRect::make(start / pixelWidth, 0, (end - start) / pixelWidth, 1), FNRect::make(0, 0, size.width, size.height));
        auto image = slice.image();
        cache->setImageDataForKey(image->pngData(), key(glyph));
        images.push_back(PWImage::imageWithBitmap(image));
        start = end;
    }
    return images;
}

FNRect HTNotificationsClearButton::_unrolledCircleBounds() const
{
    // A title 41 points wide gives a pill of 65; without bounds the pill shrinks to its 24 points
    // of inset.
    const double width = titleLineBounds() ? titleLineBounds()->width() : 0;
    return FNRect::make(0, 0, width + 24, kCircleSide);
}

FNRect HTNotificationsClearButton::_circleBoundsForState(int state) const
{
    return state == Expanded ? _unrolledCircleBounds() : FNRect::make(0, 0, kCircleSide, kCircleSide);
}

FNRect HTNotificationsClearButton::_circleFrameForState(int state) const
{
    const FNRect circle = _circleBoundsForState(state);
    const FNRect b = bounds();
    const bool rtl = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    // The strip hugs the trailing edge, left in right-to-left layouts, and is as wide as the
    // circle, which is then centred in it vertically. That edge stays put in both states, so the
    // shape grows only towards the leading side.
    const FNRect strip = FNRect::make(rtl ? b.minX() : b.maxX() - circle.width(), b.minY(), circle.width(), b.height());
    return PWRectCenteredIntegralRect(circle, strip);
}

FNRect HTNotificationsClearButton::_xFrameWithCircleFrameForState(const FNRect& circleFrame, int state) const
{
    const FNSize size = xImageView_->bounds().size;
    const double y = circleFrame.minY() + (circleFrame.height() - size.height) / 2;
    // Expanded, the cross lies near the pill's left end, so its centre travels while the circle
    // unrolls; collapsed, it sits in the middle of the circle.
    const double x = state == Expanded ? circleFrame.minX() + kGlyphInset : circleFrame.minX() + (circleFrame.width() - size.width) / 2;
    return FNRect::make(x, y, size.width, size.height);
}

std::vector<FNRect> HTNotificationsClearButton::_glyphFramesWithCircleFrameForState(const FNRect& circleFrame, int) const
{
    std::vector<FNRect> frames(glyphImageViews_.size());
    // The bounds' lower edge is measured upwards from the baseline, so a title that descends 3
    // points has minY -3 and a lift of -2: its glyphs sit 2 points below centre. Without
    // descenders they sit 1 point above.
    const double lift = titleLineBounds() ? titleLineBounds()->minY() + 1 : 1;
    auto place = [&](std::size_t index, double x) {
        const FNSize size = glyphImageViews_[index]->image()->size();
        frames[index] = FNRect::make(x, circleFrame.minY() + (circleFrame.height() - size.height) / 2 - lift, size.width, size.height);
    };
    // Glyphs are chained from the trailing edge, which the circle and the pill share, so they keep
    // their horizontal place while the shape rolls. Index 0 is the leftmost slice in both
    // branches; only the end from which the widths add up differs.
    if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft()) {
        double x = circleFrame.minX() + kGlyphInset;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            place(index, x);
            x += frames[index].width();
        }
    } else {
        double x = circleFrame.maxX() - kGlyphInset;
        for (std::size_t index = frames.size(); index-- > 0;) {
            x -= glyphImageViews_[index]->image()->size().width;
            place(index, x);
        }
    }
    return frames;
}

FNSize HTNotificationsClearButton::sizeThatFits(FNSize) const
{
    // The pill's size even while collapsed, so the button has room to unroll without being
    // resized; the proposed size plays no part.
    return _unrolledCircleBounds().size;
}

void HTNotificationsClearButton::layoutSubviews()
{
    // A layout pass during a transition would set frames over the ones being animated. The pass
    // left out is requested again when the last glyph's spring ends.
    if (animatingTransitionCount_ == 0)
        _layoutSubviewsForState(clearButtonState_);
}

void HTNotificationsClearButton::_layoutSubviewsForState(int state)
{
    const FNRect circle = _circleFrameForState(state);
    circleImageView_->setFrame(circle);
    if (state == Collapsed)
        compositeCircleXImageView_->setFrame(circle);
    const FNRect cross = _xFrameWithCircleFrameForState(circle, state);
    // Placed by its centre because the expanded cross carries a rotation, and a view's frame
    // cannot be relied on under a transform. The glyph loop skips transformed views for the same
    // reason.
    xImageView_->setCenter({cross.midX(), cross.midY()});
    const auto frames = _glyphFramesWithCircleFrameForState(circle, state);
    for (std::size_t index = 0; index < glyphImageViews_.size(); ++index)
        if (glyphImageViews_[index]->transform() == FNAffineTransform::identity())
            glyphImageViews_[index]->setFrame(frames[index]);
}

// Sets the end values for the circle and the cross; run inside an animation block, it makes them
// the targets of the spring.
void HTNotificationsClearButton::applyFrames(int state)
{
    const bool expanded = state == Expanded;
    const FNRect circle = _circleFrameForState(state);
    circleImageView_->setFrame(circle);
    const FNRect cross = _xFrameWithCircleFrameForState(circle, state);
    xImageView_->setCenter({cross.midX(), cross.midY()});
    // The cross turns the way it travels: anticlockwise when rolling left, clockwise when rolling
    // right. A quarter turn maps it onto itself, so it looks the same at both ends.
    const double turn = PWApplication::userInterfaceLayoutDirectionIsRightToLeft() ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    xImageView_->setTransform(expanded ? FNAffineTransform::rotation(turn) : FNAffineTransform::identity());
}

void HTNotificationsClearButton::setStateAnimated(int state, bool animated)
{
    if (state == clearButtonState_)
        return;
    clearButtonState_ = state;
    const bool expanded = state == Expanded;
    const double glyphAlpha = expanded ? 1 : 0;
    if (!animated) {
        applyFrames(state);
        xImageView_->setAlpha(expanded ? 0 : 1);
        if (expanded) {
            // The pill as an animated unrolling ends.
            compositeCircleXImageView_->removeFromSuperview();
            // The order of insertion sets the stacking: circle at the bottom, cross on top, and
            // each glyph slipped in just below the cross.
            addSubview(circleImageView_);
            addSubview(xImageView_);
            for (const auto& glyph : glyphImageViews_) {
                glyph->setTransform(FNAffineTransform::identity());
                glyph->setAlpha(glyphAlpha);
                insertSubviewBelowSubview(glyph, xImageView_);
            }
        } else {
            circleImageView_->removeFromSuperview();
            xImageView_->removeFromSuperview();
            addSubview(compositeCircleXImageView_);
            for (const auto& glyph : glyphImageViews_) {
                glyph->setAlpha(glyphAlpha);
                glyph->removeFromSuperview();
            }
        }
        // The glyphs have not been placed yet; the layout pass does that, and it also frames the
        // composite when collapsed.
        setNeedsLayout();
        return;
    }

    // A count rather than a flag, since a new change may start while an earlier one still runs;
    // layout resumes only after both have ended.
    ++animatingTransitionCount_;
    std::weak_ptr<HTNotificationsClearButton> weakSelf = std::static_pointer_cast<HTNotificationsClearButton>(shared_from_this());
    addSubview(circleImageView_);
    addSubview(xImageView_);
    // The composite is one picture and cannot unroll, so the separate circle and cross stand in
    // for it while moving.
    compositeCircleXImageView_->removeFromSuperview();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(springFactory(400), [&] { applyFrames(state); }, [weakSelf, expanded](bool finished) {
        auto self = weakSelf.lock();
        // Only a collapse that ran to its end goes back to the composite. An interrupted one
        // leaves the views alone, as a later transition may be using them.
        if (!self || !finished || expanded)
            return;
        self->addSubview(self->compositeCircleXImageView_);
        self->circleImageView_->removeFromSuperview();
        self->xImageView_->removeFromSuperview();
    });
    // Unrolling, the cross waits 0.105 s and is gone at 0.27 s; rolling up, it is back at 0.205 s.
    GWUIAnimationFactory::animateWithFactoryActions(
        GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(expanded ? 0.165 : 0.185, expanded ? 0.105 : 0.02, nullptr),
        [&] { xImageView_->setAlpha(expanded ? 0 : 1); });

    auto glyphSpring = springFactory(expanded ? 35 : 400);
    auto curve = LYMediaTimingFunction::functionWithControlPoints(0.42, 0, 0.58, 1);
    auto glyphFade = GWUIAnimationFactory::factoryWithDurationTimingFunction(expanded ? 0.25 : 0.1, curve);
    const std::size_t count = glyphImageViews_.size();
    // Shared by this transition's glyph completions, so that together they lower the button's
    // count once, however many glyphs there are.
    auto remaining = std::make_shared<std::size_t>(count);
    auto transformEnded = [weakSelf, remaining] {
        auto self = weakSelf.lock();
        if (self && --*remaining == 0 && self->animatingTransitionCount_ > 0) {
            --self->animatingTransitionCount_;
            self->setNeedsLayout();
        }
    };
    // Without glyphs no completion would ever lower the count, and layout would stay blocked.
    if (count == 0)
        --animatingTransitionCount_;
    const double lastHeight = count ? glyphImageViews_.back()->bounds().size.height : 0;
    // The shift is applied first and then halved by the scale: a glyph 16 points tall shrinks to 8
    // with its centre 2 points lower. The slices are all equally tall, so the last one's height
    // serves for every glyph.
    const FNAffineTransform small = FNAffineTransform::translation(0, lastHeight / 4).concatenating(FNAffineTransform::scale(0.5, 0.5));
    const bool rtl = PWApplication::userInterfaceLayoutDirectionIsRightToLeft();
    for (std::size_t i = 0; i < count; ++i) {
        const auto& glyph = glyphImageViews_[i];
        // Row 0 goes to the glyph farthest from the collapsed cross: the first in left-to-right
        // layouts, the last in right-to-left ones. From the fifth glyph on, all share the last
        // row, so seven glyphs use rows 0, 1, 2, 3, 4, 4, 4.
        const std::size_t k = std::min<std::size_t>(rtl ? count - 1 - i : i, 4);
        const GlyphDelays& delays = kGlyphDelays[k];
        insertSubviewBelowSubview(glyph, xImageView_);
        // Unrolling starts from the small shape; set outside the animation block, it is the value
        // the spring starts from.
        if (expanded)
            glyph->setTransform(small);
        std::weak_ptr<PWImageView> weakGlyph = glyph;
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
            glyphSpring, expanded ? delays.transformExpanding : delays.transformCollapsing,
            [&] { glyph->setTransform(expanded ? FNAffineTransform::identity() : small); },
            [weakGlyph, transformEnded](bool) {
                // Cleared in both directions and before the count is lowered, because the layout
                // that follows places only untransformed glyphs. Whether the spring finished does
                // not matter here: an interrupted one must be counted too.
                if (auto view = weakGlyph.lock())
                    view->setTransform(FNAffineTransform::identity());
                transformEnded();
            });
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
            glyphFade, expanded ? delays.alphaExpanding : delays.alphaCollapsing, [&] { glyph->setAlpha(glyphAlpha); },
            [weakGlyph, expanded](bool finished) {
                // An interrupted fade may mean that the pill is unrolling again, and removing the
                // glyph then would leave a gap in the title.
                if (auto view = weakGlyph.lock(); view && finished && !expanded)
                    view->removeFromSuperview();
            });
    }
}

// Made at the first change of highlight, so a button that is never touched carries no extra view.
const std::shared_ptr<PWView>& HTNotificationsClearButton::_lazyHighlightView()
{
    if (!highlightView_) {
        highlightView_ = std::make_shared<PWView>();
        highlightView_->setUserInteractionEnabled(false);
        highlightView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.2));
        addSubview(highlightView_);
    }
    return highlightView_;
}

void HTNotificationsClearButton::setHighlighted(bool highlighted)
{
    PWControl::setHighlighted(highlighted);
    const auto& highlight = _lazyHighlightView();
    // Layout does not track this view, so its frame is taken afresh for the current state. It is
    // also raised each time, since state changes add other subviews above it.
    highlight->setFrame(_circleFrameForState(clearButtonState_));
    bringSubviewToFront(highlight);
    highlight->setHidden(!highlighted);
}

std::shared_ptr<PWView> HTNotificationsClearButton::hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event)
{
    auto hit = PWControl::hitTestWithEvent(point, event);
    // The collapsed button is still as wide as its pill. At 65 points wide in a left-to-right
    // layout the circle covers x from 43 to 65, so a touch at 20 gets null and goes to whatever
    // lies behind. Expanded, the whole button responds.
    if (clearButtonState_ == Collapsed && hit && (hit.get() == this || hit->isDescendantOfView(this)) &&
        !_circleFrameForState(Collapsed).containsPoint(point))
        return nullptr;
    return hit;
}
