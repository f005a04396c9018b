#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class HTAnimationSettings;
class TNSModule;

// The switcher's tunables: which switcher the shell shows, how the card deck draws and lays out
// its cards and titles, the springs and thresholds of the firm-press switcher gesture, what the
// switcher may leave out, and the animation of the swap from one application to another.
class HTAppSwitcherSettings : public _PWSettings {
public:
    // Bits of the simplicity options.
    static constexpr std::int64_t kSimplifySnapshots = 1;
    static constexpr std::int64_t kSimplifyStatusBars = 2;
    static constexpr std::int64_t kSimplifyLabels = 4;
    static constexpr std::int64_t kSimplifyIcons = 8;
    static constexpr std::int64_t kSimplifyBlurs = 16;

    HTAppSwitcherSettings();

    void setDefaultValues() override;

    // 0 the classic paging switcher, 2 the table switcher, anything else the card deck.
    std::int64_t switcherStyle() const { return integerForKey("switcherStyle"); }
    void setSwitcherStyle(std::int64_t style) { setIntegerForKey(style, "switcherStyle"); }
    std::int64_t simplicityOptions() const { return integerForKey("simplicityOptions"); }
    void setSimplicityOptions(std::int64_t options) { setIntegerForKey(options, "simplicityOptions"); }
    // Whether any of the options is among those the switcher leaves out.
    bool shouldSimplifyForOptions(std::int64_t options) const { return (simplicityOptions() & options) != 0; }

    std::int64_t deckSwitcherForegroundWallpaperStyle() const { return integerForKey("deckSwitcherForegroundWallpaperStyle"); }
    std::int64_t deckSwitcherBackgroundWallpaperStyle() const { return integerForKey("deckSwitcherBackgroundWallpaperStyle"); }
    bool clipStatusBarArea() const { return boolForKey("clipStatusBarArea"); }
    bool useTitleOpacityPrototypeSettings() const { return boolForKey("useTitleOpacityPrototypeSettings"); }
    bool useKnollGesture() const { return boolForKey("useKnollGesture"); }
    bool forceDrivesInitialProgress() const { return boolForKey("forceDrivesInitialProgress"); }
    bool playInitialHaptic() const { return boolForKey("playInitialHaptic"); }
    bool playCommitHaptic() const { return boolForKey("playCommitHaptic"); }
    bool canPop() const { return boolForKey("canPop"); }

#define HT_SWITCHER_FLOAT(key) \
    float key() const { return floatForKey(#key); }
#define HT_SWITCHER_DOUBLE(key) \
    double key() const { return doubleForKey(#key); }
    HT_SWITCHER_FLOAT(deckSwitcherForegroundSaturationDeltaFactor)
    HT_SWITCHER_FLOAT(deckSwitcherForegroundBlurRadius)
    HT_SWITCHER_FLOAT(deckSwitcherForegroundDarkeningFactor)
    HT_SWITCHER_FLOAT(deckSwitcherBackgroundSaturationDeltaFactor)
    HT_SWITCHER_FLOAT(deckSwitcherBackgroundBlurRadius)
    HT_SWITCHER_FLOAT(deckSwitcherBackgroundDarkeningFactor)
    HT_SWITCHER_DOUBLE(aExpLayoutCoeff)
    HT_SWITCHER_DOUBLE(bExpLayoutCoeff)
    HT_SWITCHER_DOUBLE(depthPadding)
    HT_SWITCHER_DOUBLE(titleOpacityACoeff)
    HT_SWITCHER_DOUBLE(titleOpacityBCoeff)
    HT_SWITCHER_DOUBLE(titleOpacityCCoeff)
    HT_SWITCHER_DOUBLE(titleOpacityDCoeff)
    HT_SWITCHER_FLOAT(insertMass)
    HT_SWITCHER_FLOAT(insertStiffness)
    HT_SWITCHER_FLOAT(insertDamping)
    HT_SWITCHER_FLOAT(translateProgress)
    HT_SWITCHER_FLOAT(minTranslation)
    HT_SWITCHER_FLOAT(maxPopTranslation)
    HT_SWITCHER_FLOAT(commitToNextAppTranslation)
    HT_SWITCHER_FLOAT(nextAppPopScale)
    HT_SWITCHER_FLOAT(knollGestureRegionMax)
    HT_SWITCHER_FLOAT(panHysteresis)
    HT_SWITCHER_FLOAT(dismissAnimationMass)
    HT_SWITCHER_FLOAT(dismissAnimationStiffness)
    HT_SWITCHER_FLOAT(dismissAnimationDamping)
    HT_SWITCHER_FLOAT(dismissAnimationEpsilon)
    HT_SWITCHER_FLOAT(presentAnimationMass)
    HT_SWITCHER_FLOAT(presentAnimationStiffness)
    HT_SWITCHER_FLOAT(presentAnimationDamping)
    HT_SWITCHER_FLOAT(additionalThrowDisplacement)
#undef HT_SWITCHER_FLOAT
#undef HT_SWITCHER_DOUBLE

    // The swap from one application to another, on the main and the car screen.
    std::shared_ptr<HTAnimationSettings> dosidoAnimationSettings() const;

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
