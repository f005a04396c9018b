/*
 * Builds backdrop settings in two steps, construction first and then a virtual call that fills in
 * blur and tint values.
 */
#include "layout/HTAppBackdropViewSettings.h"

std::shared_ptr<HTAppBackdropViewSettings> HTAppBackdropViewSettings::settingsWithDefaultValues()
{
    auto settings = std::make_shared<HTAppBackdropViewSettings>();
    settings->setDefaultValues();
    return settings;
}

void HTAppBackdropViewSettings::setDefaultValues()
{
    // The base class defaults go first, so that the values below override them.
    _PWBackdropViewSettings::setDefaultValues();
    setBlurRadius(85);
    setBlurHardEdges(15);
    setSaturationDeltaFactor(2.0);
    setGrayscaleTintLevel(1.0);
    setGrayscaleTintAlpha(0.4);
    setLightenGrayscaleWithSourceOver(true);
    setDarkeningTintSaturation(0);
    setDarkeningTintBrightness(0);
    setDarkeningTintAlpha(0.04);
    setDarkenWithSourceOver(true);
}
