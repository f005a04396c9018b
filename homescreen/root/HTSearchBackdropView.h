#pragma once

#include "toolkit/PWView.h"
#include "toolkit/_PWBackdropView.h"

#include <memory>

class HTWallpaperEffectView;

// The platform backdrop behind the pulled-down search: its blur's resolution grows from its
// starting scale to the style's own as the transition goes on.
class _HTSearchBackdropView : public _PWBackdropView {
public:
    _HTSearchBackdropView(const FNRect& frame, std::shared_ptr<_PWBackdropViewSettings> settings)
        : _PWBackdropView(frame, std::move(settings))
    {
    }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    double factor() const { return factor_; }
    void setFactor(double factor) { factor_ = factor; }
    double transitionProgress() const { return transitionProgress_; }
    double finalScale() const { return finalScale_; }

    void transitionIncrementallyToPrivateStyleWeighting(long style, double weighting) override;
    void applySettings(std::shared_ptr<_PWBackdropViewSettings> settings) override;
    void transitionComplete() override;

private:
    double transitionProgress_ = 0;
    double finalScale_ = 0;
    double scale_ = 0;
    double factor_ = 0;
};

// The blur that grows behind search while it is pulled down: the platform backdrop where the
// device draws it well, else the blurred wallpaper fading in; a dark tint over either.
class HTSearchBackdropView : public PWView {
public:
    explicit HTSearchBackdropView(const FNRect& frame);
    static std::shared_ptr<HTSearchBackdropView> make(const FNRect& frame);

    const std::shared_ptr<_HTSearchBackdropView>& backdropView() const { return backdropView_; }
    const std::shared_ptr<HTWallpaperEffectView>& effectView() const { return effectView_; }
    const std::shared_ptr<PWView>& tintView() const { return tintView_; }
    // Full graphics quality and transparency not reduced.
    static bool useHighQualityGraphics();

    void prepareForTransition();
    void setTransitionProgress(double progress);
    void transitionCompleted();
    void layoutSubviews() override;

private:
    std::shared_ptr<_HTSearchBackdropView> backdropView_;
    std::shared_ptr<HTWallpaperEffectView> effectView_;
    std::shared_ptr<PWView> tintView_;
    bool needToEnsureThatWeUpdateBackdropAtLeastOnce_ = false;
};

// Black at 0.35, darkening what lies below: the tint of the search blurs.
void HTSearchStyleTintView(PWView& tint);
