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
    // What an effect that blurs shows behind the content; none for one that does not.
    virtual std::shared_ptr<_PWBackdropViewSettings> _backdropSettings() const { return nullptr; }
    std::string description() const override;

private:
    const int blendMode_;
    const double alpha_;
};

// An effect that blurs what lies behind its view, by the backdrop settings of a style (the public
// styles 0 extra light, 1 light and 2 dark stand for the private 2010, 2020 and 2030; any other
// number is a private style itself); its content draws plainly over the blur. Subclasses give
// settings of their own.
class PWBlurEffect : public PWVisualEffect {
public:
    explicit PWBlurEffect(long style) : PWVisualEffect(0, 1), style_(style) {}
    static std::shared_ptr<PWBlurEffect> effectWithStyle(long style) { return std::make_shared<PWBlurEffect>(style); }
    long style() const { return style_; }
    // What the view's backdrop blurs and tints with; made anew at each call.
    virtual std::shared_ptr<_PWBackdropViewSettings> effectSettings() const;
    std::shared_ptr<_PWBackdropViewSettings> _backdropSettings() const override { return effectSettings(); }
    std::string description() const override;

private:
    const long style_;
};

// Content drawn to stand out from a blur: it brightens what lies behind it (a colour dodge, blend
// mode 7) instead of covering it, so the blur's colours show through it.
class PWVibrancyEffect : public PWVisualEffect {
public:
    explicit PWVibrancyEffect(std::shared_ptr<PWBlurEffect> blur) : PWVisualEffect(7, 1), blur_(std::move(blur)) {}
    static std::shared_ptr<PWVibrancyEffect> effectForBlurEffect(std::shared_ptr<PWBlurEffect> blur)
    {
        return std::make_shared<PWVibrancyEffect>(std::move(blur));
    }
    const std::shared_ptr<PWBlurEffect>& blurEffect() const { return blur_; }

private:
    const std::shared_ptr<PWBlurEffect> blur_;
};

// A view whose content view's subviews draw through its effect; the content view fills it and
// grows with it. With an effect that blurs, what lies behind the view shows blurred and tinted
// under the content. Made through make().
class PWVisualEffectView : public PWView {
public:
    explicit PWVisualEffectView(std::shared_ptr<PWVisualEffect> effect);
    static std::shared_ptr<PWVisualEffectView> make(std::shared_ptr<PWVisualEffect> effect);

    const std::shared_ptr<PWVisualEffect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<PWVisualEffect> effect);
    const std::shared_ptr<PWView>& contentView() const { return contentView_; }
    // With an effect that blurs, the settings what lies behind is drawn with; none for other effects.
    const std::shared_ptr<_PWBackdropViewSettings>& backdropSettings() const { return backdropSettings_; }

    // PWView
    void layoutSubviews() override;

private:
    void applyEffect();

    std::shared_ptr<PWVisualEffect> effect_;
    const std::shared_ptr<PWView> contentView_;
    std::shared_ptr<_PWBackdropViewSettings> backdropSettings_;
};
