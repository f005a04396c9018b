#include "hearthfoundation/HTFParallaxSettings.h"

HTFParallaxSettings::HTFParallaxSettings()
{
    declareKey("slideEnabled", _PWSettingsKeyType::Bool);
    for (const char* key : {"slideDirectionX", "slideDirectionY", "slidePixelsX", "slidePixelsY"})
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTFParallaxSettings::setDefaultValues()
{
    setSlideEnabled(true);
    setSlideDirectionX(1);
    setSlideDirectionY(1);
    setSlidePixelsX(8);
    setSlidePixelsY(8);
}
