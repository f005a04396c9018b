/*
 * Answers each accessibility question by reading the global preferences domain at the time of the
 * call; nothing is cached here, so a caller that keeps an answer must ask again to see a change.
 * Most switches return the stored flag directly, while motion effects and force touch go through a
 * helper that treats a missing value as on.
 */
#include "toolkit/PWAccessibility.h"

#include "foundation/FNUserDefaults.h"

namespace {

// A global preferences switch that is on unless set otherwise.
bool globalBoolOnWhenMissing(const char* key)
{
    auto domain = FNUserDefaults::globalDomain();
    // The null test comes first, so the stored flag decides only when a value exists.
    return domain->objectForKey(key).isNull() || domain->boolForKey(key);
}

} // namespace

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

bool PWAccessibilityIsReadaloudRunning()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityReadaloudKey);
}

bool PWAccessibilityIsInvertColorsEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityInvertColorsKey);
}

bool PWAccessibilityIsBoldTextEnabled()
{
    return FNUserDefaults::globalDomain()->boolForKey(kPWAccessibilityBoldTextKey);
}

std::string PWPreferredContentSizeCategory()
{
    const auto category = FNUserDefaults::globalDomain()->stringForKey(kPWPreferredContentSizeCategoryKey);
    // Missing and empty both fall back to large; other text is returned as stored, without a check
    // against the known categories.
    return category && !category->empty() ? *category : std::string(PWContentSizeCategoryLarge);
}

bool PWMotionEffectsAreSupported()
{
    return globalBoolOnWhenMissing(kPWMotionEffectsSupportedKey);
}

bool PWAccessibilityIsForceTouchEnabled()
{
    return globalBoolOnWhenMissing(kPWAccessibilityForceTouchEnabledKey);
}
