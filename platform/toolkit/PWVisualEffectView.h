#pragma once

#include "toolkit/PWView.h"

#include <memory>
#include <string>

class PWColor;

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

// A view whose content view's subviews draw through its effect; the content view fills it and
// grows with it. Made through make().
class PWVisualEffectView : public PWView {
public:
    explicit PWVisualEffectView(std::shared_ptr<PWVisualEffect> effect);
    static std::shared_ptr<PWVisualEffectView> make(std::shared_ptr<PWVisualEffect> effect);

    const std::shared_ptr<PWVisualEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<PWVisualEffect> effect);
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWVisualEffect> effect_;
    const std::shared_ptr<PWView> contentView_;
};
