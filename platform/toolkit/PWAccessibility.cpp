#include "toolkit/PWAccessibility.h"

#include "foundation/FNUserDefaults.h"

bool PWAccessibilityIsReduceMotionEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityReduceMotionKey);
}

bool PWAccessibilityIsEnhanceBackgroundContrastEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityEnhanceBackgroundContrastKey);
}

bool PWAccessibilityIsReduceTransparencyEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityReduceTransparencyKey);
}

bool PWAccessibilityIsBoldTextEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityBoldTextKey);
}

bool PWMotionEffectsAreSupported()
{
    auto domain = FNUserDefaults::globalDomain();
    return domain->objectForKey(kPWMotionEffectsSupportedKey).isNull() || domain->boolForKey(kPWMotionEffectsSupportedKey);
}
