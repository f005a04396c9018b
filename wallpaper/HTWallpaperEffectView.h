/*
 * Declares the view that shows a wallpaper style or a blend of two, and its two small helper
 * views. Its state is a start style, an end style and a fraction, with a mask and a few flags
 * beside them; the blur, tint and container views are derived from that state and are null
 * whenever it does not call for them. Setters for styles and mask rebuild the derived views, and
 * observer callbacks do so when the wallpaper's colour, a fake blur's style or the accessibility
 * setting changes. An instance must be owned by a shared pointer.
 */
#pragma once

#include "toolkit/PWView.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperStyle.h"
#include "wallpaper/_HTFakeBlur.h"

#include <optional>

class FNNotificationObservation;
class GXImage;
class PWColor;
class PWImage;
class PWImageView;

// Holds a blur or the tints; only turns off opaqueness.
class _HTMaskingContainerView : public PWView {
public:
    explicit _HTMaskingContainerView(const FNRect& frame) : PWView(frame) { setOpaque(false); }
};
class _HTTintView : public PWView {
public:
    explicit _HTTintView(const FNRect& frame) : PWView(frame) { setOpaque(false); }
};

// Shows one variant's wallpaper in a style, cross-fading from a start style to an end style by a
// fraction: pre-rendered blurs in fake blur views, tints as plain coloured views above them, and
// an optional mask limiting the blur, the tint or both. It never blurs live.
class HTWallpaperEffectView : public PWView, public _HTFakeBlurObserver, public HTWallpaperObserver {
public:
    // Leaves the view without any observers; withWallpaperVariant is the way to get one that
    // follows the wallpaper.
    explicit HTWallpaperEffectView(int variant);
    ~HTWallpaperEffectView() override;
    // Registers it as wallpaper observer and watches reduce transparency.
    static std::shared_ptr<HTWallpaperEffectView> withWallpaperVariant(int variant);

    int variant() const { return variant_; }
    int startStyle() const { return startStyle_; }
    int endStyle() const { return endStyle_; }
    float transitionFraction() const { return transitionFraction_; }
    void setStyle(int style);
    void setWallpaperStyle(int style);
    // During a transition this is the start style, even when the fraction has already reached 1.
    int wallpaperStyle() const { return startStyle_; }
    void setTransitionState(const HTWallpaperStyleTransitionState& state);
    HTWallpaperStyleTransitionState transitionState() const { return {startStyle_, endStyle_, transitionFraction_}; }
    // Call before animating, then animate to the state as rewritten. It may rebuild the view's own
    // pair of styles, without changing which style is seen.
    bool prepareToAnimateToTransitionState(HTWallpaperStyleTransitionState* state);
    bool currentTransitionStateIsOpaque() const;
    void setMaskImageMasksBlurMasksTint(const std::shared_ptr<PWImage>& image, bool masksBlur, bool masksTint);
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool flag);
    bool forcesOpaque() const { return forcesOpaque_; }
    void setForcesOpaque(bool flag) { forcesOpaque_ = flag; }

    const std::shared_ptr<_HTFakeBlur>& blurView() const { return blurView_; }
    const std::shared_ptr<_HTFakeBlur>& transitionBlurView() const { return transitionBlurView_; }
    // Null when the style has no such tint or when the blur picture already contains it.
    const std::shared_ptr<PWView>& grayscaleTintView() const { return grayscaleTintView_; }
    const std::shared_ptr<PWView>& colorTintView() const { return colorTintView_; }
    const std::shared_ptr<PWView>& transitionGrayscaleTintView() const { return transitionGrayscaleTintView_; }
    const std::shared_ptr<PWView>& transitionColorTintView() const { return transitionColorTintView_; }
    const std::shared_ptr<PWImageView>& maskImageView() const { return maskImageView_; }
    const std::shared_ptr<PWView>& blurMaskingContainer() const { return blurMaskingContainer_; }
    const std::shared_ptr<PWView>& tintMaskingContainer() const { return tintMaskingContainer_; }
    const std::shared_ptr<PWColor>& wallpaperAverageColor() const { return wallpaperAverageColor_; }

    // _HTFakeBlurObserver
    void fakeBlurViewDidChangeStyle(const std::shared_ptr<_HTFakeBlur>& view, int style) override;
    // HTWallpaperObserver
    void wallpaperDidChangeForVariant(int variant) override;
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                        int variant) override;
    void reduceTransparencyChanged();

    // Names the corner radius as the one property to animate by key.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const { return key == "cornerRadius"; }
    void layoutSubviews() override;
    std::string description() const override;

    // The same composition drawn into an image of the rectangle (of the wallpaper container).
    static std::shared_ptr<GXImage> imageInRectForVariantWithStyleZoomFactorMaskMasksBlurMasksTint(
        const FNRect& rect, int variant, int style, double zoom, const std::shared_ptr<PWImage>& mask, bool masksBlur,
        bool masksTint);

private:
    void configureFromScratch();
    void configureForCurrentBlurStyle();
    void configureViews();
    void configureTintViewsForStart(bool start);
    void applyTransitionFraction(float fraction);
    void setAverageColor(const std::shared_ptr<PWColor>& color);
    void dropBlurView(std::shared_ptr<_HTFakeBlur>& view);
    void makeBlurView(std::shared_ptr<_HTFakeBlur>& view, int style);

    int variant_;
    // Feeds the tint computation; may be null.
    std::shared_ptr<PWColor> wallpaperAverageColor_;
    // Starts at -1 at both ends, so the first real style differs and triggers a build.
    int startStyle_ = -1;
    int endStyle_ = -1;
    // Runs from 0, the start style, to 1, the end style, and has no effect while both are equal.
    float transitionFraction_ = 0;
    std::shared_ptr<_HTFakeBlur> blurView_;
    std::shared_ptr<PWView> grayscaleTintView_;
    std::shared_ptr<PWView> colorTintView_;
    // Present while the end style is blurred and differs from the start, or while opaqueness is
    // forced.
    std::shared_ptr<_HTFakeBlur> transitionBlurView_;
    std::shared_ptr<PWView> transitionGrayscaleTintView_;
    std::shared_ptr<PWView> transitionColorTintView_;
    // Not a subview: its layer serves as the mask of a container or of the whole view.
    std::shared_ptr<PWImageView> maskImageView_;
    // At most one of the two containers exists, since each stands for masking one part without the
    // other.
    std::shared_ptr<PWView> blurMaskingContainer_;
    std::shared_ptr<PWView> tintMaskingContainer_;
    std::shared_ptr<PWImage> maskImage_;
    // Either flag is true just while maskImage_ is set.
    bool shouldMaskBlur_ = false;
    bool shouldMaskTint_ = false;
    bool fullscreen_ = false;
    // Keeps both blur slots filled at configuration, even for styles that are not blurred.
    bool forcesOpaque_ = false;
    // Last known setting, kept to tell a real change from a repeated notification.
    bool accessibilityReduceTransparencyEnabled_ = false;
};
