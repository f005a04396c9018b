#include "settings/HTAppSwitcherSettings.h"

#include "settings/HTAnimationSettings.h"
#include "settings/HTSettingsRows.h"
#include "settings/_HTBlurRadiusChoiceRow.h"
#include "settings/_HTSaturationDeltaChoiceRow.h"
#include "settings/_HTWallpaperStyleChoiceRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSwitchRow.h"

namespace {

struct SwitcherKey {
    const char* name;
    _PWSettingsKeyType type;
    FNValue value;
};

using T = _PWSettingsKeyType;

// In the order the defaults set them.
const SwitcherKey kKeys[] = {
    {"simplicityOptions", T::Integer, 0},
    {"switcherStyle", T::Integer, 1},
    {"deckSwitcherForegroundWallpaperStyle", T::Integer, 30},
    {"deckSwitcherForegroundSaturationDeltaFactor", T::Float, 1.8},
    {"deckSwitcherForegroundBlurRadius", T::Float, 30.0},
    {"deckSwitcherForegroundDarkeningFactor", T::Float, 0.0},
    {"deckSwitcherBackgroundWallpaperStyle", T::Integer, 26},
    {"deckSwitcherBackgroundSaturationDeltaFactor", T::Float, 1.0},
    {"deckSwitcherBackgroundBlurRadius", T::Float, 60.0},
    {"deckSwitcherBackgroundDarkeningFactor", T::Float, 0.2},
    {"clipStatusBarArea", T::Bool, false},
    {"aExpLayoutCoeff", T::Double, -18.0},
    {"bExpLayoutCoeff", T::Double, 9.0},
    {"depthPadding", T::Double, 0.13},
    {"useTitleOpacityPrototypeSettings", T::Bool, false},
    {"titleOpacityACoeff", T::Double, 0.17},
    {"titleOpacityBCoeff", T::Double, 8.0},
    {"titleOpacityCCoeff", T::Double, 0.015},
    {"titleOpacityDCoeff", T::Double, 40.0},
    {"useKnollGesture", T::Bool, true},
    {"translateProgress", T::Float, 0.4},
    {"minTranslation", T::Float, 0.1},
    {"maxPopTranslation", T::Float, 0.2},
    {"commitToNextAppTranslation", T::Float, 0.8},
    {"nextAppPopScale", T::Float, 1.3},
    {"knollGestureRegionMax", T::Float, 0.33},
    {"forceDrivesInitialProgress", T::Bool, false},
    {"panHysteresis", T::Float, 25.0},
    {"playInitialHaptic", T::Bool, true},
    {"playCommitHaptic", T::Bool, true},
    {"canPop", T::Bool, true},
    {"dismissAnimationMass", T::Float, 3.0},
    {"dismissAnimationStiffness", T::Float, 800.0},
    {"dismissAnimationDamping", T::Float, 75.0},
    {"dismissAnimationEpsilon", T::Float, 0.015},
    {"presentAnimationMass", T::Float, 3.0},
    {"presentAnimationStiffness", T::Float, 800.0},
    {"presentAnimationDamping", T::Float, 75.0},
    {"additionalThrowDisplacement", T::Float, 2.3},
    {"insertMass", T::Float, 3.0},
    {"insertStiffness", T::Float, 10000.0},
    {"insertDamping", T::Float, 500.0},
};

std::shared_ptr<TNSRow> toggle(const char* title, const char* key)
{
    return TNSSwitchRow::rowWithTitleValueKeyPath(title, key);
}

std::shared_ptr<TNSEditFloatRow> editFloat(const char* title, const char* key)
{
    return TNSEditFloatRow::rowWithTitleValueKeyPath(title, key);
}

std::vector<std::shared_ptr<TNSRow>> wallpaperRows(const std::string& side)
{
    const std::string prefix = "deckSwitcher" + side;
    return {_HTWallpaperStyleChoiceRow::rowWithTitleValueKeyPath("Wallpaper Style", prefix + "WallpaperStyle"),
            _HTSaturationDeltaChoiceRow::rowWithTitleValueKeyPath("Saturation", prefix + "SaturationDeltaFactor"),
            _HTBlurRadiusChoiceRow::rowWithTitleValueKeyPath("Blur Radius", prefix + "BlurRadius"),
            HTSettingsRows::slider("Darkening Amount", prefix + "DarkeningFactor", 0, 1)};
}

std::vector<std::shared_ptr<TNSRow>> knollRows()
{
    using HTSettingsRows::slider;
    std::vector<std::shared_ptr<TNSRow>> rows = {
        slider("Translate Progress (%)", "translateProgress", 0, 1),
        slider("Min Translation (%)", "minTranslation", 0, 1),
        slider("Max Pop Translation (%)", "maxPopTranslation", 0, 1),
        slider("Next App Translation (%)", "commitToNextAppTranslation", 0, 1),
        slider("Next App Pop Scale", "nextAppPopScale", 1, 1.5),
        slider("Knoll Gesture Region Max (%)", "knollGestureRegionMax", 0, 0.5),
        toggle("Force Drives Initial Progress", "forceDrivesInitialProgress"),
        slider("Pan Hysteresis", "panHysteresis", 0, 30),
        toggle("Play Initial Haptic", "playInitialHaptic"),
        toggle("Play Commit Haptic", "playCommitHaptic"),
        toggle("Can Pop", "canPop"),
        editFloat("Dismiss Spring Mass", "dismissAnimationMass"),
        editFloat("Dismiss Spring Stiffness", "dismissAnimationStiffness"),
        editFloat("Dismiss Spring Damping", "dismissAnimationDamping"),
        editFloat("Dismiss Spring Epsilon", "dismissAnimationEpsilon"),
        editFloat("Present Spring Mass", "presentAnimationMass"),
        editFloat("Present Spring Stiffness", "presentAnimationStiffness"),
        editFloat("Present Spring Damping", "presentAnimationDamping"),
        slider("Additional Throw Disp. (%)", "additionalThrowDisplacement", 0, 10),
    };
    // Everything but the switch shows only while the gesture is on.
    for (const auto& row : rows)
        row->setCondition(TNSPredicate::predicateWithFormat("%K == YES", "useKnollGesture"));
    rows.insert(rows.begin(), toggle("Enabled", "useKnollGesture"));
    return rows;
}

} // namespace

HTAppSwitcherSettings::HTAppSwitcherSettings()
{
    for (const SwitcherKey& key : kKeys)
        declareKey(key.name, key.type);
    declareChild<HTAnimationSettings>("dosidoAnimationSettings");
}

void HTAppSwitcherSettings::setDefaultValues()
{
    setSimplicityOptions(0);
    auto dosido = dosidoAnimationSettings();
    dosido->setAnimationType(HTAnimationSettings::kSpringAnimation);
    dosido->setDelay(0.0);
    dosido->setDuration(0.58);
    dosido->setMass(4.0f);
    dosido->setStiffness(1000.0f);
    dosido->setDamping(500.0f);
    dosido->setCurve(kHTAnimationCurveEaseIn);
    for (const SwitcherKey& key : kKeys)
        _storeValueForKey(key.value, key.name);
}

std::shared_ptr<HTAnimationSettings> HTAppSwitcherSettings::dosidoAnimationSettings() const
{
    return childForKey<HTAnimationSettings>("dosidoAnimationSettings");
}

std::shared_ptr<TNSModule> HTAppSwitcherSettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    auto styles = HTSettingsRows::choice("Style", "switcherStyle", {{0, "Legacy"}, {1, "Deck Switcher"}, {2, "Minimum Viable Switcher"}});
    auto simplicity = HTSettingsRows::choice("Simplicity", "simplicityOptions",
                                             {{0, "Default"},
                                              {1, "No Snapshots"},
                                              {2, "No Status Bars"},
                                              {4, "No Labels"},
                                              {8, "No Icons"},
                                              {16, "No Blurs"},
                                              {3, "No Snapshots & Bars"},
                                              {19, "No Snapshots & Bars & Blurs"},
                                              {11, "No Snapshots & Bars & Icons"},
                                              {27, "No Snapshots & Bars & Icons & Blurs"}});
    return TNSModule::moduleWithTitleContents(
        "App Switcher",
        {section("Style", {styles}),
         section("Knoll Gesture", knollRows()),
         section("Deck Switcher Home Screen Card Wallpaper", wallpaperRows("Foreground")),
         section("Deck Switcher Background Wallpaper", wallpaperRows("Background")),
         section("Deck Switcher Layout", {toggle("Clip Status Bar", "clipStatusBarArea"),
                                          slider("Translation", "aExpLayoutCoeff", -220, 120),
                                          slider("Curve Exponent", "bExpLayoutCoeff", 0, 30),
                                          slider("Depth Padding", "depthPadding", 0, 0.5)}),
         section("Title Opacity", {toggle("Enabled", "useTitleOpacityPrototypeSettings"),
                                   slider("Title Opacity A", "titleOpacityACoeff", 0, 0.5),
                                   editFloat("Title Opacity A", "titleOpacityACoeff")->minValueMaxValue(0, 0.1)->precision(6),
                                   slider("Title Opacity B", "titleOpacityBCoeff", 0, 50),
                                   slider("Title Opacity C", "titleOpacityCCoeff", 0, 0.04),
                                   editFloat("Title Opacity C", "titleOpacityCCoeff")->precision(6),
                                   slider("Title Opacity D", "titleOpacityDCoeff", 20, 200)}),
         section("Insert Spring", {editFloat("mass", "insertMass"), editFloat("stiffness", "insertStiffness"),
                                   editFloat("damping", "insertDamping")}),
         section({}, {simplicity}),
         TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(
             HTAnimationSettings::_moduleWithSectionTitleDelay("Dosido Settings", false), "dosidoAnimationSettings"),
         HTSettingsRows::restoreDefaultsSection()});
}
