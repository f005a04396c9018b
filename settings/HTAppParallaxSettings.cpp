#include "settings/HTAppParallaxSettings.h"

#include "hearthfoundation/HTFParallaxSettings.h"

HTAppParallaxSettings::HTAppParallaxSettings()
{
    declareChild<HTFParallaxSettings>("iconBadgeSettings");
}

std::shared_ptr<HTFParallaxSettings> HTAppParallaxSettings::iconBadgeSettings() const
{
    return childForKey<HTFParallaxSettings>("iconBadgeSettings");
}
