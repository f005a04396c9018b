#include "toolkit/PWVisualEffectView.h"

#include "foundation/FNFormat.h"

void PWVisualEffect::_applyContentConfigurationToView(PWView& contentView) const
{
    contentView.setAlpha(alpha_);
    contentView.setDrawsAsBackdropOverlayWithBlendMode(blendMode_);
}

std::string PWVisualEffect::description() const
{
    return FNFormat("<%@: blend mode %d, alpha %g>", className(), blendMode_, alpha_);
}

PWVisualEffectView::PWVisualEffectView(std::shared_ptr<PWVisualEffect> effect)
    : effect_(std::move(effect)), contentView_(std::make_shared<PWView>())
{
    setOpaque(false);
    if (effect_)
        effect_->_applyContentConfigurationToView(*contentView_);
}

std::shared_ptr<PWVisualEffectView> PWVisualEffectView::make(std::shared_ptr<PWVisualEffect> effect)
{
    auto view = std::make_shared<PWVisualEffectView>(std::move(effect));
    view->addSubview(view->contentView_);
    return view;
}

void PWVisualEffectView::setEffect(std::shared_ptr<PWVisualEffect> effect)
{
    effect_ = std::move(effect);
    if (effect_)
        effect_->_applyContentConfigurationToView(*contentView_);
    else
        PWVisualEffect(0, 1)._applyContentConfigurationToView(*contentView_);
}

void PWVisualEffectView::layoutSubviews()
{
    contentView_->setFrame(bounds());
}
