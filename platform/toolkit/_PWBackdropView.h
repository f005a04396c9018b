#pragma once

#include "compositing/GXImage.h"
#include "foundation/FNWeakCollection.h"
#include "toolkit/PWView.h"

#include <memory>
#include <optional>
#include <string>

class PWImage;

// What a capture of the content below a backdrop says of it: its average colour and the average
// brightness of its pixels (the largest of each pixel's components; 0 black, 1 white).
struct _PWBackdropColorSettings {
    GXColor averageColor{0, 0, 0, 1};
    double averageBrightness = 0;
    bool operator==(const _PWBackdropColorSettings&) const = default;
};

// How a backdrop view treats what lies below it: a style number, whether the backdrop shows at
// all, and the saturation change of its blur.
class _PWBackdropViewSettings : public FNObject {
public:
    explicit _PWBackdropViewSettings(long style) : style_(style) {}
    static std::shared_ptr<_PWBackdropViewSettings> settingsForPrivateStyle(long style)
    {
        return std::make_shared<_PWBackdropViewSettings>(style);
    }
    // A style's settings as drawn at a graphics quality (10 the lowest, 100 full): the extra light
    // style 2010 blurs 30 points under a near-white grey, the light style 2020 20 points under a
    // light grey; the dark style 2030 blurs 20 points, saturated, under
    // a light darkening at full quality, and at the lowest a cheap 4-point blur under a heavy one.
    // The banners' 11070 and 2039, the notification centre's 11050 and the control centre's 2060
    // have looks of their own; other styles have no values.
    static std::shared_ptr<_PWBackdropViewSettings> settingsForPrivateStyle(long style, int graphicsQuality);
    // The same at full quality.
    static std::shared_ptr<_PWBackdropViewSettings> settingsForStyle(long style) { return settingsForPrivateStyle(style, 100); }
    std::shared_ptr<_PWBackdropViewSettings> copy() const;

    long style() const { return style_; }
    // The resolution the blur works at, as a share of the screen's.
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    bool isBackdropVisible() const { return backdropVisible_; }
    void setBackdropVisible(bool visible) { backdropVisible_ = visible; }
    double saturationDeltaFactor() const { return saturationDeltaFactor_; }
    void setSaturationDeltaFactor(double factor) { saturationDeltaFactor_ = factor; }

    // A style's own values; a subclass sets its look here, after the base's.
    virtual void setDefaultValues() {}
    // 0: the style's blur radius is not set and the view's input radius applies.
    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double radius) { blurRadius_ = radius > 0 ? radius : 0; }
    // How far the blur is kept from bleeding over the edges, in points.
    double blurHardEdges() const { return blurHardEdges_; }
    void setBlurHardEdges(double edges) { blurHardEdges_ = edges; }
    // A grey of the level (0 black, 1 white) at the alpha, then a dark tint of the saturation and
    // brightness at its alpha, both over the blurred picture.
    double grayscaleTintLevel() const { return grayscaleTintLevel_; }
    void setGrayscaleTintLevel(double level) { grayscaleTintLevel_ = level; }
    double grayscaleTintAlpha() const { return grayscaleTintAlpha_; }
    void setGrayscaleTintAlpha(double alpha) { grayscaleTintAlpha_ = alpha; }
    bool lightenGrayscaleWithSourceOver() const { return lightenGrayscaleWithSourceOver_; }
    void setLightenGrayscaleWithSourceOver(bool flag) { lightenGrayscaleWithSourceOver_ = flag; }
    double darkeningTintHue() const { return darkeningTintHue_; }
    void setDarkeningTintHue(double hue) { darkeningTintHue_ = hue; }
    double darkeningTintSaturation() const { return darkeningTintSaturation_; }
    void setDarkeningTintSaturation(double saturation) { darkeningTintSaturation_ = saturation; }
    double darkeningTintBrightness() const { return darkeningTintBrightness_; }
    void setDarkeningTintBrightness(double brightness) { darkeningTintBrightness_ = brightness; }
    double darkeningTintAlpha() const { return darkeningTintAlpha_; }
    void setDarkeningTintAlpha(double alpha) { darkeningTintAlpha_ = alpha; }
    bool darkenWithSourceOver() const { return darkenWithSourceOver_; }
    void setDarkenWithSourceOver(bool flag) { darkenWithSourceOver_ = flag; }
    // The colour statistics of what lies below, once a capture has been taken; none before.
    // A colour laid over the blur, at the colour's own alpha; none by default.
    const std::optional<GXColor>& colorTint() const { return colorTint_; }
    void setColorTint(std::optional<GXColor> tint) { colorTint_ = tint; }
    // Shapes (their alpha, stretched over the backdrop's bounds) that limit where the grey tint,
    // the colour tint and the blurred picture show; none lets each cover the whole backdrop.
    const std::shared_ptr<PWImage>& grayscaleTintMaskImage() const { return grayscaleTintMaskImage_; }
    void setGrayscaleTintMaskImage(std::shared_ptr<PWImage> image) { grayscaleTintMaskImage_ = std::move(image); }
    const std::shared_ptr<PWImage>& colorTintMaskImage() const { return colorTintMaskImage_; }
    void setColorTintMaskImage(std::shared_ptr<PWImage> image) { colorTintMaskImage_ = std::move(image); }
    const std::shared_ptr<PWImage>& filterMaskImage() const { return filterMaskImage_; }
    void setFilterMaskImage(std::shared_ptr<PWImage> image) { filterMaskImage_ = std::move(image); }
    // A hint of how the backdrop is best drawn (1: drawn into a picture of its own); kept for
    // whoever draws it.
    int renderingHint() const { return renderingHint_; }
    void setRenderingHint(int hint) { renderingHint_ = hint; }
    const std::optional<_PWBackdropColorSettings>& colorSettings() const { return colorSettings_; }
    void setColorSettings(std::optional<_PWBackdropColorSettings> settings) { colorSettings_ = settings; }

private:
    const long style_;
    double scale_ = 0.25;
    bool backdropVisible_ = true;
    double saturationDeltaFactor_ = 1;
    double blurRadius_ = 0;
    double blurHardEdges_ = 0;
    double grayscaleTintLevel_ = 0;
    double grayscaleTintAlpha_ = 0;
    bool lightenGrayscaleWithSourceOver_ = false;
    double darkeningTintHue_ = 0;
    double darkeningTintSaturation_ = 0;
    double darkeningTintBrightness_ = 0;
    double darkeningTintAlpha_ = 0;
    bool darkenWithSourceOver_ = false;
    std::optional<_PWBackdropColorSettings> colorSettings_;
    std::optional<GXColor> colorTint_;
    std::shared_ptr<PWImage> grayscaleTintMaskImage_;
    std::shared_ptr<PWImage> colorTintMaskImage_;
    std::shared_ptr<PWImage> filterMaskImage_;
    int renderingHint_ = 0;
};

class _PWBackdropView;

// Told when a backdrop's look changes (its settings or what it shows); held weakly.
class _PWBackdropViewObserver {
public:
    virtual ~_PWBackdropViewObserver() = default;
    virtual void backdropViewDidChange(const std::shared_ptr<_PWBackdropView>& backdrop) = 0;
};

// A view that shows what lies below it blurred by its input radius (0: unblurred), under its
// settings. Main thread only.
class _PWBackdropView : public PWView {
public:
    _PWBackdropView(const FNRect& frame, std::shared_ptr<_PWBackdropViewSettings> settings)
        : PWView(frame), settings_(std::move(settings))
    {
        setOpaque(false);
    }

    const std::shared_ptr<_PWBackdropViewSettings>& inputSettings() const { return settings_; }
    // Moves to other settings (inside an animation block, as the animation's end state); the
    // transition is told complete once the animation ends.
    void transitionIncrementallyToSettings(std::shared_ptr<_PWBackdropViewSettings> settings)
    {
        settings_ = std::move(settings);
        transitioning_ = true;
    }
    // Moves part of the way to a style's look: at weighting 0 nothing of it, at 1 all of it.
    virtual void transitionIncrementallyToPrivateStyleWeighting(long style, double weighting);
    // Takes the settings as they stand; while a transition applies them they count as a step of it.
    virtual void applySettings(std::shared_ptr<_PWBackdropViewSettings> settings);
    bool isApplyingTransition() const { return applyingTransition_; }
    void setApplyingTransition(bool flag) { applyingTransition_ = flag; }
    virtual void transitionComplete() { transitioning_ = false; }
    bool isTransitioning() const { return transitioning_; }
    // Backdrops of one group share one capture of what lies below them, taken whenever a member
    // comes on screen while one on screen computes colour settings (adapts its look to the
    // capture) or is observed; every member on screen gets the capture's statistics in its input
    // settings and tells its observers.
    bool computesColorSettings() const { return computesColorSettings_; }
    void setComputesColorSettings(bool flag);
    double inputBlurRadius() const { return inputBlurRadius_; }
    // The radius drawn: the input radius, else the settings' own.
    double effectiveBlurRadius() const { return inputBlurRadius_ > 0 ? inputBlurRadius_ : settings_ ? settings_->blurRadius() : 0; }
    void setInputBlurRadius(double radius) { inputBlurRadius_ = radius > 0 ? radius : 0; }
    const std::string& groupName() const { return groupName_; }
    void setGroupName(std::string name);
    // How long a change of its output settings takes to show.
    double appliesOutputSettingsAnimationDuration() const { return appliesOutputSettingsAnimationDuration_; }
    void setAppliesOutputSettingsAnimationDuration(double duration) { appliesOutputSettingsAnimationDuration_ = duration; }
    void addObserver(const std::shared_ptr<_PWBackdropViewObserver>& observer)
    {
        observers_.add(observer);
        _setNeedsGroupCapture();
    }
    void removeObserver(const _PWBackdropViewObserver* observer) { observers_.remove(observer); }

    void didMoveToWindow() override;
    // Captures what lies below the group's members on screen now and hands them the statistics.
    static void _captureColorSettingsForGroup(const std::string& groupName);

private:
    void _setNeedsGroupCapture();

    std::shared_ptr<_PWBackdropViewSettings> settings_;
    bool computesColorSettings_ = true;
    bool transitioning_ = false;
    bool applyingTransition_ = false;
    double inputBlurRadius_ = 0;
    std::string groupName_;
    double appliesOutputSettingsAnimationDuration_ = 0;
    FNWeakCollection<_PWBackdropViewObserver> observers_;
};
