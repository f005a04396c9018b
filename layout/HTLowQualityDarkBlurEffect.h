#pragma once

#include "toolkit/PWVisualEffectView.h"

// The cheap dark blur: the dark style as drawn at the lowest graphics quality, for backgrounds
// that must not cost a full blur (the side switcher's, where the device cannot afford one).
class HTLowQualityDarkBlurEffect : public PWBlurEffect {
public:
    HTLowQualityDarkBlurEffect() : PWBlurEffect(2) {}
    static std::shared_ptr<HTLowQualityDarkBlurEffect> effect() { return std::make_shared<HTLowQualityDarkBlurEffect>(); }

    // PWBlurEffect
    std::shared_ptr<_PWBackdropViewSettings> effectSettings() const override;
};
