#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWColor;
class _PWBackdropViewSettings;

// How a visual-effect view draws its content over what lies behind it: blended onto the backdrop
// with a blend mode (0 plain, as PWView::setDrawsAsBackdropOverlayWithBlendMode takes them) at an
// alpha.
class PWVisualEffect : public FNObject {
public:
    PWVisualEffect(int blendMode, double alpha) : blendMode_(blendMode), alpha_(alpha) {}
    int blendMode() const { return blendMode_; }
    double alpha() const { return alpha_; }
    // Gives the content view this effect's drawing.
    void _applyContentConfigurationToView(PWView& contentView) const;
    std::string description() const override;

private:
    const int blendMode_;
    const double alpha_;
};

// An effect that blurs what lies behind its view, by the backdrop settings of a style; its
// content draws plainly over the blur. Subclasses give settings of their own.
class PWBlurEffect : public PWVisualEffect {
public:
    explicit PWBlurEffect(long style) : PWVisualEffect(0, 1), style_(style) {}
    static std::shared_ptr<PWBlurEffect> effectWithStyle(long style) { return std::make_shared<PWBlurEffect>(style); }
    long style() const { return style_; }
    // What the view's backdrop blurs and tints with; made anew at each call.
    virtual std::shared_ptr<_PWBackdropViewSettings> effectSettings() const;
    std::string description() const override;

private:
    const long style_;
};

// A view whose content view's subviews draw through its effect; the content view fills it and
// grows with it. Made through make().
class PWVisualEffectView : public PWView {
public:
    explicit PWVisualEffectView(std::shared_ptr<PWVisualEffect> effect);
    static std::shared_ptr<PWVisualEffectView> make(std::shared_ptr<PWVisualEffect> effect);

    const std::shared_ptr<PWVisualEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<PWVisualEffect> effect);
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // With a blur effect, the settings its backdrop draws with (what lies behind the view, blurred
    // and tinted, under the content); none for other effects.
    const std::shared_ptr<_PWBackdropViewSettings>& backdropSettings() const { return backdropSettings_; }

    // PWView
    void layoutSubviews() override;

private:
    void applyEffect();

    std::shared_ptr<PWVisualEffect> effect_;
    std::shared_ptr<_PWBackdropViewSettings> backdropSettings_;
    const std::shared_ptr<PWView> contentView_;
};
