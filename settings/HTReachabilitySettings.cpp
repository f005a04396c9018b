#include "settings/HTReachabilitySettings.h"

#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "groundwork/GWSpringAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "settings/HTSettingsRows.h"
#include "toolkit/PWScreen.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSSwitchRow.h"

namespace {

float offsetFactorForDevice()
{
    if (!HTDeviceIsPhone() && !HTDeviceIsMediaPlayer())
        return 0.3f;
    const double height = PWScreen::mainScreen()->bounds().size.height;
    if (height > 667)
        return 0.48641303f;
    return height > 568 ? 0.3575712f : 0.3f;
}

std::shared_ptr<TNSEditFloatRow> editFloat(const char* title, const char* key)
{
    return TNSEditFloatRow::rowWithTitleValueKeyPath(title, key);
}

} // namespace

HTReachabilitySettings::HTReachabilitySettings()
{
    declareKey("numberOfTapsForTapTrigger", _PWSettingsKeyType::UnsignedInteger);
    declareKey("tapToTapMaxInterval", _PWSettingsKeyType::Double);
    declareKey("debounceFingerOff", _PWSettingsKeyType::Float);
    declareKey("debounceHomeButtonPress", _PWSettingsKeyType::Float);
    declareKey("fingerOnPlinthRequiredDuration", _PWSettingsKeyType::Double);
    declareKey("allowOnAllDevices", _PWSettingsKeyType::Bool);
    declareKey("reachabilityDefaultKeepAlive", _PWSettingsKeyType::Double);
    declareKey("reachabilityInteractiveKeepAlive", _PWSettingsKeyType::Double);
    for (const char* key : {"yOffsetFactor", "mass", "stiffness", "damping", "epsilon"})
        declareKey(key, _PWSettingsKeyType::Float);
    declareKey("reducedMotionSlideDuration", _PWSettingsKeyType::Double);
}

void HTReachabilitySettings::setDefaultValues()
{
    setNumberOfTapsForTapTrigger(2);
    setTapToTapMaxInterval(0.29);
    setDebounceFingerOff(0.075f);
    setFingerOnPlinthRequiredDuration(0.5);
    setAllowOnAllDevices(false);
    setReachabilityDefaultKeepAlive(8.0);
    setReachabilityInteractiveKeepAlive(1.5);
    setMass(5.0f);
    setStiffness(1000.0f);
    setDamping(500.0f);
    setEpsilon(0.0045f);
    setDebounceHomeButtonPress(0.15f);
    setYOffsetFactor(offsetFactorForDevice());
    setReducedMotionSlideDuration(0.3);
}

std::shared_ptr<GWUIAnimationFactory> HTReachabilitySettings::animationFactory() const
{
    if (HTReduceMotionEnabled())
        return GWUIAnimationFactory::factoryWithDuration(reducedMotionSlideDuration());
    return GWUIAnimationFactory::factoryWithSettings(
        GWSpringAnimationSettings::settingsWithMassStiffnessDampingEpsilonDelayTimingFunction(mass(), stiffness(), damping(),
                                                                                             epsilon(), 0, nullptr));
}

std::shared_ptr<TNSModule> HTReachabilitySettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    std::vector<std::shared_ptr<TNSRow>> spring;
    const struct {
        const char* title;
        const char* key;
        double minValue, maxValue;
    } springRows[] = {{"Mass", "mass", 1, 100}, {"Stiffness", "stiffness", 1, 2000}, {"Damping", "damping", 1, 2000}, {"Epsilon", "epsilon", 0, 10}};
    for (const auto& row : springRows) {
        spring.push_back(slider(row.title, row.key, row.minValue, row.maxValue));
        spring.push_back(editFloat(row.title, row.key)->minValueMaxValue(row.minValue, row.maxValue)->precision(4));
    }
    return TNSModule::moduleWithTitleContents(
        "Reachability",
        {section("General Settings (Must Kill Hearth)",
                 {TNSSwitchRow::rowWithTitleValueKeyPath("Allow on all devices", "allowOnAllDevices")}),
         section("Hold Activation Settings", {slider("Hold Interval", "fingerOnPlinthRequiredDuration", 0.1, 1)}),
         section("Tap Activation Settings",
                 {slider("Debounce Home Button Press", "debounceHomeButtonPress", 0.01, 1),
                  slider("Tap to Tap Time Interval", "tapToTapMaxInterval", 0.01, 1),
                  editFloat("Number of Taps to Activate", "numberOfTapsForTapTrigger")->minValueMaxValue(1, 5),
                  editFloat("Reachability Double Tap Duration", "debounceFingerOff")}),
         section("Reachability Keep Alive", {slider("Default", "reachabilityDefaultKeepAlive", 1, 15),
                                             slider("After Touch", "reachabilityInteractiveKeepAlive", 1, 15)}),
         section("Spring Values", std::move(spring)),
         section("Positioning", {slider("Offset Factor", "yOffsetFactor", 0, 1),
                                 editFloat("Offset Factor", "yOffsetFactor")->minValueMaxValue(0, 1)})});
}
