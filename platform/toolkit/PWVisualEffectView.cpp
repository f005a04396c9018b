/*
 * Configures a content view and a backdrop from one effect object. The constructor and setEffect()
 * both end in applyEffect(), which lets the effect set the content view's alpha and blend mode and
 * then stores the backdrop settings the effect supplies, if any. Layout keeps the content view at
 * its parent's bounds.
 */
#include "toolkit/PWVisualEffectView.h"

#include "foundation/FNFormat.h"
#include "toolkit/_PWBackdropView.h"

void PWVisualEffect::_applyContentConfigurationToView(PWView& contentView) const
{
    contentView.setAlpha(alpha_);
    contentView.setDrawsAsBackdropOverlayWithBlendMode(blendMode_);
}

std::string PWVisualEffect::description() const
{
    return FNFormat("<%@: blend mode %d, alpha %g>", className(), blendMode_, alpha_);
}

std::shared_ptr<_PWBackdropViewSettings> PWBlurEffect::effectSettings() const
{
    const long privateStyle = style_ >= 0 && style_ <= 2 ? 2010 + 10 * style_ : style_;
    return _PWBackdropViewSettings::settingsForPrivateStyle(privateStyle, 100);
}

std::string PWBlurEffect::description() const
{
    return FNFormat("<%@: style %ld>", className(), style_);
}

PWVisualEffectView::PWVisualEffectView(std::shared_ptr<PWVisualEffect> effect)
    : effect_(std::move(effect)), contentView_(std::make_shared<PWView>())
{
    setOpaque(false);
    applyEffect();
}

void PWVisualEffectView::applyEffect()
{
    // A temporary effect with mode 0 and alpha 1 undoes the previous one; after a vibrancy effect
    // the content view would otherwise keep blend mode 7.
    if (effect_)
        effect_->_applyContentConfigurationToView(*contentView_);
    else
        PWVisualEffect(0, 1)._applyContentConfigurationToView(*contentView_);
    backdropSettings_ = effect_ ? effect_->_backdropSettings() : nullptr;
}

std::shared_ptr<PWVisualEffectView> PWVisualEffectView::make(std::shared_ptr<PWVisualEffect> effect)
{
    auto view = std::make_shared<PWVisualEffectView>(std::move(effect));
    // A view built with the constructor alone has a content view but does not hold it as a
    // subview.
    view->addSubview(view->contentView_);
    return view;
}

void PWVisualEffectView::setEffect(std::shared_ptr<PWVisualEffect> effect)
{
    effect_ = std::move(effect);
    applyEffect();
}

void PWVisualEffectView::layoutSubviews()
{
    contentView_->setFrame(bounds());
}
