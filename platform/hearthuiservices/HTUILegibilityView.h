#pragma once

#include "toolkit/_PWLegibilityView.h"

#include <memory>

// A glyph over its legibility shadow that can take its colour from the legibility settings, so a
// glyph drawn for one wallpaper stays readable when the settings turn from dark to light content.
class HTUILegibilityView : public _PWLegibilityView {
public:
    // Tints: the image as it is, or its shape in the settings' primary colour.
    static constexpr long kTintNone = 0;
    static constexpr long kTintPrimaryColor = 2;

    HTUILegibilityView(std::shared_ptr<_PWLegibilitySettings> settings, double strength, std::shared_ptr<PWImage> image,
                       long tint);

    long tint() const { return tint_; }
    // New settings: the shadow is made again and the glyph takes the new colour.
    void updateForChangedSettings(std::shared_ptr<_PWLegibilitySettings> settings) override;

private:
    void applyTint();

    const long tint_;
};
