/*
 * Builds a stack for one wallpaper variant: a start blur at the bottom, an end blur over it and
 * tint views on top, optionally cut by a mask. A change of styles or mask runs
 * configureFromScratch, which settles the blur views, then the mask containers, then parents and
 * tints, and last the alphas. A change of the fraction alone touches nothing but alphas, which
 * keeps a transition cheap. Style news from a fake blur re-enters that sequence after the blur
 * views. The static image function composes the same parts into a bitmap without building views.
 */
#include "wallpaper/HTWallpaperEffectView.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/HTWallpaperController.h"

namespace {

// Tint alphas below this count as no tint, so no view is made and nothing is drawn for them.
constexpr double kTintAlphaEpsilon = 1.1920929e-7;

struct Tints {
    std::optional<GXColor> grayscale;
    std::optional<GXColor> color;
};

// The grey and colour tints a style paints over its blur.
Tints tintsForStyle(int style, const std::shared_ptr<PWColor>& averageColor, bool blackForBlackStyle)
{
    const HTFBackdropOutputSettings settings = HTFBackdropOutputSettingsForWallpaperBackdropParameters(
        HTWallpaperBackdropParametersForStyle(style, averageColor));
    Tints tints;
    // With the flag set, the black style gets a solid black grey tint whatever its settings say.
    // The live view passes true and the image function passes false, so there black follows its
    // backdrop settings.
    if (blackForBlackStyle && style == HTWallpaperStyleBlack)
        tints.grayscale = GXColor{0, 0, 0, 1};
    else if (std::fabs(settings.grayscaleTintAlpha) >= kTintAlphaEpsilon)
        tints.grayscale = GXColor{settings.grayscaleTintLevel, settings.grayscaleTintLevel, settings.grayscaleTintLevel,
                                  settings.grayscaleTintAlpha};
    if (settings.colorTint && std::fabs(settings.colorTintAlpha) >= kTintAlphaEpsilon) {
        tints.color = *settings.colorTint;
        // The tint's own alpha is replaced, not multiplied: a tint colour of alpha 1 with a
        // colorTintAlpha of 0.3 is painted at 0.3.
        tints.color->alpha = settings.colorTintAlpha;
    }
    return tints;
}

std::shared_ptr<PWColor> pwColor(const GXColor& color)
{
    return PWColor::colorWithRedGreenBlueAlpha(color.red, color.green, color.blue, color.alpha);
}

} // namespace

HTWallpaperEffectView::HTWallpaperEffectView(int variant) : PWView(FNRect{}), variant_(variant)
{
    setClipsToBounds(true);
}

std::shared_ptr<HTWallpaperEffectView> HTWallpaperEffectView::withWallpaperVariant(int variant)
{
    // Registration happens here and not in the constructor because the observers need a shared
    // pointer to the view, which does not exist until make_shared has returned. Setting a style
    // that needs a blur relies on shared_from_this for the same reason.
    auto view = std::make_shared<HTWallpaperEffectView>(variant);
    view->layer()->setAllowsEdgeAntialiasing(false);
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    if (controller) {
        view->wallpaperAverageColor_ = controller->averageColorForVariant(variant);
        controller->addObserverForVariant(view, variant);
    }
    view->accessibilityReduceTransparencyEnabled_ = PWAccessibilityIsReduceTransparencyEnabled();
    std::weak_ptr<HTWallpaperEffectView> weak = view;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityReduceTransparencyStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto self = weak.lock())
                self->reduceTransparencyChanged();
        });
    return view;
}

HTWallpaperEffectView::~HTWallpaperEffectView()
{
    // Unhooks this view from the fake blurs it still holds, since one that is also held elsewhere
    // outlives it.
    for (auto* blur : {&blurView_, &transitionBlurView_})
        if (*blur)
            (*blur)->setObserver(nullptr);
}

void HTWallpaperEffectView::setStyle(int style)
{
    FN_ASSERT(style != HTWallpaperStyleHidden, "HTWallpaperEffectView does not support style Hidden");
    // Both ends are compared, so a view in the middle of a transition is rebuilt even when its
    // start style already matches. The stored fraction may stay as it was, because it is ignored
    // while the two ends are equal.
    if (startStyle_ != style || endStyle_ != style) {
        startStyle_ = endStyle_ = style;
        configureFromScratch();
    }
}

void HTWallpaperEffectView::setWallpaperStyle(int style)
{
    // Hidden has to be mapped before the call, as setStyle asserts against it.
    setStyle(style == HTWallpaperStyleHidden ? HTWallpaperStyleBlack : style);
}

void HTWallpaperEffectView::setTransitionState(const HTWallpaperStyleTransitionState& state)
{
    // The views are rebuilt just for a new pair of styles. The rebuild applies the old fraction
    // first, and the call after it then puts the new one in place.
    if (startStyle_ != state.startStyle || endStyle_ != state.endStyle) {
        startStyle_ = state.startStyle;
        endStyle_ = state.endStyle;
        configureFromScratch();
    }
    applyTransitionFraction(state.transitionFraction);
}

bool HTWallpaperEffectView::prepareToAnimateToTransitionState(HTWallpaperStyleTransitionState* target)
{
    // Tries to express the target in the pair of styles the view already has, so that the
    // animation that follows has to change nothing but alphas. Capitals are the current state,
    // small letters the target. On true, *target holds the state to animate to; on false, it is
    // left untouched and no such path was found.
    const int S = startStyle_, E = endStyle_;
    const float f = transitionFraction_;
    const int s = target->startStyle, e = target->endStyle;
    const float t = target->transitionFraction;
    if (S != E) {
        if (s != e) {
            if (s == S && e == E)
                return true;
            // The same pair the other way round is the same picture with the fraction mirrored: if
            // the view runs from A to B, a target of B to A at 0.25 becomes A to B at 0.75.
            if (s == E && e == S) {
                *target = {S, E, 1 - t};
                return true;
            }
            return false;
        }
        // A target of one single style is one end of the running transition. The test on the
        // fraction refuses the case where the view already stands fully at the opposite end.
        if (s == S && f < 1) {
            *target = {S, E, 0};
            return true;
        }
        if (s == E && f > 0) {
            *target = {S, E, 1};
            return true;
        }
        return false;
    }
    if (s != e) {
        // The view shows one style and the target is a pair containing it. The view first moves to
        // that pair at the end that looks the same as now, 0 if its style is the start and 1 if it
        // is the end, and *target then needs no rewriting.
        if (s == S) {
            setTransitionState({s, e, 0});
            return true;
        }
        if (e == S) {
            setTransitionState({s, e, 1});
            return true;
        }
        return false;
    }
    // From one single style to another, the pair is built at 0, which still shows the old style,
    // and the animation runs to 1.
    setTransitionState({S, s, 0});
    *target = {S, s, 1};
    return true;
}

bool HTWallpaperEffectView::currentTransitionStateIsOpaque() const
{
    // At either end just the visible style counts. In between, both styles must be blurred,
    // because an unblurred one lets the background through while it fades.
    if (HTFloatEqualsFloat(transitionFraction_, 0))
        return HTWallpaperStyleIsBlurred(startStyle_) || forcesOpaque_;
    if (HTFloatEqualsFloat(transitionFraction_, 1))
        return HTWallpaperStyleIsBlurred(endStyle_) || forcesOpaque_;
    return forcesOpaque_ || (HTWallpaperStyleIsBlurred(startStyle_) && HTWallpaperStyleIsBlurred(endStyle_));
}

void HTWallpaperEffectView::setMaskImageMasksBlurMasksTint(const std::shared_ptr<PWImage>& image, bool masksBlur,
                                                           bool masksTint)
{
    if (image == maskImage_ && masksBlur == shouldMaskBlur_ && masksTint == shouldMaskTint_)
        return;
    // An image with neither flag, or flags without an image, clears everything. This keeps the
    // rule that a set flag implies a non-null mask image, on which configureForCurrentBlurStyle
    // relies when it makes the mask view.
    if (image && (masksBlur || masksTint)) {
        maskImage_ = image;
        shouldMaskBlur_ = masksBlur;
        shouldMaskTint_ = masksTint;
    } else {
        maskImage_ = nullptr;
        shouldMaskBlur_ = shouldMaskTint_ = false;
    }
    configureFromScratch();
}

void HTWallpaperEffectView::setFullscreen(bool flag)
{
    if (flag == fullscreen_)
        return;
    fullscreen_ = flag;
    for (const auto& blur : {blurView_, transitionBlurView_})
        if (blur)
            blur->setFullscreen(flag);
}

void HTWallpaperEffectView::dropBlurView(std::shared_ptr<_HTFakeBlur>& view)
{
    if (!view)
        return;
    // The observer is cleared before the view is taken out, so nothing that happens during removal
    // is reported back here.
    view->setObserver(nullptr);
    view->blurView()->removeFromSuperview();
    view.reset();
}

void HTWallpaperEffectView::makeBlurView(std::shared_ptr<_HTFakeBlur>& view, int style)
{
    // An existing fake blur is kept and merely asked for the new style. Without a controller the
    // slot stays empty.
    if (!view) {
        auto controller = HTWallpaperController::sharedInstanceIfExists();
        if (!controller)
            return;
        view = controller->_newFakeBlurViewForVariantStyle(variant_, style);
        view->setObserver(std::static_pointer_cast<HTWallpaperEffectView>(shared_from_this()));
        view->setFullscreen(fullscreen_);
    }
    // When just one of blur and tint is masked, the two need different shapes and cannot share one
    // picture. The blur is then requested in its base style and configureViews adds the tint as
    // separate views. With both or neither masked, the full style is requested.
    const bool separateTint = HTWallpaperStyleIncludesTint(style) && (shouldMaskBlur_ != shouldMaskTint_);
    view->requestStyle(separateTint ? HTWallpaperStyleBaseStyle(style) : style);
}

void HTWallpaperEffectView::configureFromScratch()
{
    // The blur views must be settled first, because the later steps read their effective styles to
    // decide which tints are still needed. The end blur exists just for a differing, blurred end
    // style, unless opaqueness is forced, which builds both.
    if (HTWallpaperStyleIsBlurred(startStyle_) || forcesOpaque_)
        makeBlurView(blurView_, startStyle_);
    else
        dropBlurView(blurView_);
    if ((endStyle_ != startStyle_ && HTWallpaperStyleIsBlurred(endStyle_)) || forcesOpaque_)
        makeBlurView(transitionBlurView_, endStyle_);
    else
        dropBlurView(transitionBlurView_);
    configureForCurrentBlurStyle();
}

void HTWallpaperEffectView::configureForCurrentBlurStyle()
{
    const bool anyMask = shouldMaskBlur_ || shouldMaskTint_;
    if (anyMask) {
        if (!maskImageView_)
            maskImageView_ = std::make_shared<PWImageView>(bounds());
        maskImageView_->setImage(maskImage_);
    } else {
        maskImageView_.reset();
    }
    // Creates or removes one masking container. It goes in at index 0 before the blurs are
    // inserted, so blurs placed directly in this view end up below a tint container, while tints
    // are added above a blur container.
    auto container = [&](std::shared_ptr<PWView>& slot, bool present) {
        if (!present) {
            if (slot)
                slot->removeFromSuperview();
            slot.reset();
            return;
        }
        if (!slot)
            slot = std::make_shared<_HTMaskingContainerView>(bounds());
        insertSubviewAtIndex(slot, 0);
        slot->layer()->setMask(maskImageView_->layer());
    };
    // The three uses of the mask exclude one another: tint alone, blur alone, or both through this
    // view's own layer. So the single mask layer serves one owner at a time. Assigning null in the
    // other cases removes a mask left from an earlier setup.
    container(tintMaskingContainer_, shouldMaskTint_ && !shouldMaskBlur_);
    container(blurMaskingContainer_, shouldMaskBlur_ && !shouldMaskTint_);
    layer()->setMask(shouldMaskBlur_ && shouldMaskTint_ ? maskImageView_->layer() : nullptr);
    configureViews();
    applyTransitionFraction(transitionFraction_);
}

void HTWallpaperEffectView::configureViews()
{
    std::shared_ptr<PWView> blurContainer = blurMaskingContainer_ ? blurMaskingContainer_
                                                                  : std::static_pointer_cast<PWView>(shared_from_this());
    // Each insertion at index 0 pushes the previous one up, so the start blur lands at the bottom
    // with the end blur directly over it. applyTransitionFraction depends on this order.
    for (const auto& blur : {transitionBlurView_, blurView_})
        if (blur)
            blurContainer->insertSubviewAtIndex(blur->blurView(), 0);
    // A blur whose effective style already includes the tint must not be tinted a second time. The
    // effective style is asked for, not the requested one, since the two can differ until the fake
    // blur reports a change.
    const bool startTints = HTWallpaperStyleIncludesTint(startStyle_) &&
                            !(blurView_ && HTWallpaperStyleIncludesTint(blurView_->effectiveStyle()));
    if (startTints) {
        configureTintViewsForStart(true);
    } else {
        for (auto* tint : {&grayscaleTintView_, &colorTintView_})
            if (*tint) {
                (*tint)->removeFromSuperview();
                tint->reset();
            }
    }
    // The end side follows the same rule, except that black gets its tint views even over a blur
    // that includes the tint.
    const bool endTints = endStyle_ != startStyle_ && HTWallpaperStyleIncludesTint(endStyle_) &&
                          (!(transitionBlurView_ && HTWallpaperStyleIncludesTint(transitionBlurView_->effectiveStyle())) ||
                           endStyle_ == HTWallpaperStyleBlack);
    if (endTints) {
        configureTintViewsForStart(false);
    } else {
        for (auto* tint : {&transitionGrayscaleTintView_, &transitionColorTintView_})
            if (*tint) {
                (*tint)->removeFromSuperview();
                tint->reset();
            }
    }
}

void HTWallpaperEffectView::configureTintViewsForStart(bool start)
{
    std::shared_ptr<PWView> tintContainer = tintMaskingContainer_ ? tintMaskingContainer_
                                                                  : std::static_pointer_cast<PWView>(shared_from_this());
    const Tints tints = tintsForStyle(start ? startStyle_ : endStyle_, wallpaperAverageColor_, true);
    auto place = [&](std::shared_ptr<PWView>& slot, const std::optional<GXColor>& color) {
        if (!color) {
            if (slot)
                slot->removeFromSuperview();
            slot.reset();
            return;
        }
        if (!slot)
            slot = std::make_shared<_HTTintView>(bounds());
        // Colour and zero alpha are set outside any running animation, so a new tint does not fade
        // in from some other colour. The real alpha follows from applyTransitionFraction, which
        // configureForCurrentBlurStyle calls right after the views are configured.
        PWView::performWithoutAnimation([&] {
            slot->setAlpha(0);
            slot->setBackgroundColor(pwColor(*color));
        });
        tintContainer->addSubview(slot);
    };
    place(start ? grayscaleTintView_ : transitionGrayscaleTintView_, tints.grayscale);
    place(start ? colorTintView_ : transitionColorTintView_, tints.color);
}

void HTWallpaperEffectView::applyTransitionFraction(float fraction)
{
    transitionFraction_ = fraction;
    // With equal ends the fraction counts as 0, which shows the start views fully and hides the
    // rest.
    const double a = startStyle_ != endStyle_ ? fraction : 0;
    const double b = 1 - a;
    // With two blurs the start one stays solid and the end one fades in over it. Fading both would
    // let the background through: at 0.5 they would cover 0.5 + 0.5 * 0.5 = 75% of it. A single
    // blur has nothing beneath it and fades by itself.
    if (blurView_ && transitionBlurView_) {
        blurView_->blurView()->setAlpha(1);
        transitionBlurView_->blurView()->setAlpha(a);
    } else {
        if (blurView_)
            blurView_->blurView()->setAlpha(b);
        if (transitionBlurView_)
            transitionBlurView_->blurView()->setAlpha(a);
    }
    for (const auto& tint : {grayscaleTintView_, colorTintView_})
        if (tint)
            tint->setAlpha(b);
    for (const auto& tint : {transitionGrayscaleTintView_, transitionColorTintView_})
        if (tint)
            tint->setAlpha(a);
}

void HTWallpaperEffectView::layoutSubviews()
{
    const FNRect b = bounds();
    // Containers are sized before the blurs, so a blur inside one is placed in a superview that
    // already has its final frame.
    for (const auto& view : {blurMaskingContainer_, tintMaskingContainer_, std::static_pointer_cast<PWView>(maskImageView_)})
        if (view)
            view->setFrame(b);
    for (const auto& blur : {blurView_, transitionBlurView_})
        if (blur) {
            if (fullscreen_)
                blur->blurView()->setFrame(b);
            else
                blur->coverWindowScreen();
        }
    for (const auto& tint : {grayscaleTintView_, colorTintView_, transitionGrayscaleTintView_, transitionColorTintView_})
        if (tint)
            tint->setFrame(b);
}

void HTWallpaperEffectView::fakeBlurViewDidChangeStyle(const std::shared_ptr<_HTFakeBlur>&, int)
{
    // Stops short of configureFromScratch, which would request a style from the fake blur again
    // from inside its own callback.
    configureForCurrentBlurStyle();
}

void HTWallpaperEffectView::setAverageColor(const std::shared_ptr<PWColor>& color)
{
    // The new colour is stored in any case, but the views are rebuilt just when it crosses the
    // near-white line. Going from one dark colour to another leaves them alone.
    const bool wasNearWhite = HTColorIsNearWhite(wallpaperAverageColor_);
    wallpaperAverageColor_ = color;
    if (HTColorIsNearWhite(color) != wasNearWhite)
        configureFromScratch();
}

void HTWallpaperEffectView::wallpaperDidChangeForVariant(int variant)
{
    if (variant != variant_)
        return;
    if (auto controller = HTWallpaperController::sharedInstanceIfExists())
        setAverageColor(controller->averageColorForVariant(variant));
}

void HTWallpaperEffectView::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<_PWLegibilitySettings>& settings, int variant)
{
    // Here the colour comes from the legibility settings' content colour, while
    // wallpaperDidChangeForVariant asks the controller for the average. Both end in the same
    // field, and the later call wins.
    if (variant == variant_)
        setAverageColor(settings ? settings->contentColor() : nullptr);
}

void HTWallpaperEffectView::reduceTransparencyChanged()
{
    const bool enabled = PWAccessibilityIsReduceTransparencyEnabled();
    // Comparing with the remembered value makes a repeated notification cost nothing.
    if (enabled == accessibilityReduceTransparencyEnabled_)
        return;
    accessibilityReduceTransparencyEnabled_ = enabled;
    dropBlurView(blurView_);
    configureFromScratch();
}

std::string HTWallpaperEffectView::description() const
{
    auto name = [](int style) { return HTStringFromWallpaperStyle(style).value_or("(null)"); };
    if (startStyle_ == endStyle_)
        return FNFormat("<HTWallpaperEffectView %p; variant = %@; style = %@; %@>", static_cast<const void*>(this),
                        HTFWallpaperLoggableNameForVariant(variant_), name(startStyle_), PWView::description());
    return FNFormat("<HTWallpaperEffectView %p; variant = %@; startStyle = %@; endStyle = %@; transitionFraction = %.2f; %@>",
                    static_cast<const void*>(this), HTFWallpaperLoggableNameForVariant(variant_), name(startStyle_),
                    name(endStyle_), static_cast<double>(transitionFraction_), PWView::description());
}

std::shared_ptr<GXImage> HTWallpaperEffectView::imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
    const FNRect& rect, int variant, int style, double zoom, const std::shared_ptr<PWImage>& mask, bool masksBlur,
    bool masksTint)
{
    auto controller = HTWallpaperController::sharedInstanceIfExists();
    std::shared_ptr<GXImage> blur;
    if (HTWallpaperStyleIsBlurred(style) && controller) {
        // The blur is fetched in its base style because the tints are painted separately below; a
        // tinted blur would be tinted twice.
        int base = HTWallpaperStyleBaseStyle(style);
        blur = controller->_getImageInRectWithZoomFactorForVariantStyle(rect, zoom, variant, &base);
    }
    Tints tints;
    if (HTWallpaperStyleIncludesTint(style)) {
        auto settings = controller ? controller->legibilitySettingsForVariant(variant) : nullptr;
        tints = tintsForStyle(style, settings ? settings->contentColor() : nullptr, false);
    }
    const double scale = HTScreenScale() > 0 ? HTScreenScale() : 1;
    // The last argument is true just when a blur fills the whole context and no mask cuts into it
    // afterwards.
    GXContext context(rect.size, scale, !masksBlur && blur);
    const FNRect whole = {{0, 0}, rect.size};
    if (blur)
        context.drawImage(*blur, whole, GXBlendMode::Copy, 1);
    const std::shared_ptr<GXImage> maskBitmap = mask ? mask->bitmap() : nullptr;
    auto drawTint = [&](const std::optional<GXColor>& tint, bool masked) {
        if (!tint)
            return;
        // A masked tint is drawn as the mask's shape filled with the tint colour, which leaves the
        // blur around it untouched. Without a mask bitmap the tint fills the whole rectangle.
        if (masked && maskBitmap)
            context.drawImage(*maskBitmap->flatImageWithColor(*tint), whole, GXBlendMode::Normal);
        else
            context.fillRect(whole, *tint, GXBlendMode::Normal);
    };
    auto applyMask = [&] {
        if (maskBitmap)
            context.drawImage(*maskBitmap, whole, GXBlendMode::DestinationIn);
    };
    // DestinationIn cuts whatever has been drawn so far, so its place decides what is masked:
    // after the tints it cuts blur and tints together, before them it cuts the blur alone and the
    // tints still cover the whole rectangle.
    if (masksBlur && masksTint) {
        drawTint(tints.grayscale, false);
        drawTint(tints.color, false);
        applyMask();
    } else if (masksBlur) {
        applyMask();
        drawTint(tints.grayscale, false);
        drawTint(tints.color, false);
    } else {
        drawTint(tints.grayscale, masksTint);
        drawTint(tints.color, masksTint);
    }
    return context.takeImage();
}
