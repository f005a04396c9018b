#include "hearthuiservices/HTUILegibilityView.h"

#include "toolkit/_PWLegibilitySettings.h"

HTUILegibilityView::HTUILegibilityView(std::shared_ptr<_PWLegibilitySettings> settings, double strength,
                                       std::shared_ptr<PWImage> image, long tint)
    : _PWLegibilityView(std::move(settings), strength, std::move(image)), tint_(tint)
{
    applyTint();
}

void HTUILegibilityView::updateForChangedSettings(std::shared_ptr<_PWLegibilitySettings> settings)
{
    _PWLegibilityView::updateForChangedSettings(std::move(settings));
    applyTint();
}

void HTUILegibilityView::applyTint()
{
    const auto& current = settings();
    setImageColor(tint_ == kTintPrimaryColor && current ? current->primaryColor() : nullptr);
}
