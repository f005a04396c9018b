#include "settings/HTLockScreenSettings.h"

#include "settings/HTAnimationSettings.h"
#include "settings/HTBounceSettings.h"
#include "settings/HTLockScreenPasscodeSettings.h"
#include "settings/HTSettingsRows.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSSwitchRow.h"

#include <utility>

namespace {

void setBasicCustomCurve(HTAnimationSettings& settings, double duration, FNPoint controlPoint1, FNPoint controlPoint2)
{
    settings.setAnimationType(HTAnimationSettings::kBasicAnimation);
    settings.setDelay(0);
    settings.setDuration(duration);
    settings.setCurve(kHTAnimationCurveCustom);
    settings.setControlPoint1(controlPoint1);
    settings.setControlPoint2(controlPoint2);
}

// The scalar keys in the order the defaults store them, with their slider rows (none for the
// Booleans' own section rows).
constexpr std::pair<const char*, float> kScalarDefaults[] = {
    {"appGrabberSlideUpVelocityThreshold", 450.0f},
    {"lockToUnlockSlideCompletionPercentage", 0.333f},
    {"lockToUnlockSlideCompletionPercentageSlabra", 0.2f},
    {"unlockSlideForIdleTimerDisabledPercentage", 0.2f},
    {"unlockSlideForIdleTimerDisabledPercentageSlabra", 0.2f},
    {"notificationScrollForIdleTimerDisabledOffset", 30.0f},
    {"notificationScrollForIdleTimerDisabledOffsetSlabra", 30.0f},
    {"unlockSwipeWallpaperAlpha", 0.5f},
};

std::shared_ptr<TNSRow> lockScreenDrillDown(const char* title, const char* key, TNSDrillDownRow::ModuleFactory module)
{
    return TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(title, key, std::move(module));
}

} // namespace

HTLockScreenSettings::HTLockScreenSettings()
{
    declareChild<HTBounceSettings>("verticalBounceSettings");
    declareChild<HTBounceSettings>("horizontalBounceSettings");
    declareChild<HTLockScreenPasscodeSettings>("passcodeSettings");
    declareChild<HTSlideToUnlockFailureRecognizerSettings>("slideToUnlockFailureRecognizerSettings");
    for (const char* key : {"unlockToPhoneWallpaperOutSettings", "unlockToPhoneWallpaperInSettings",
                            "unlockWallpaperOutSettings", "unlockWallpaperInSettings"})
        declareChild<HTAnimationSettings>(key);
    for (const auto& [key, value] : kScalarDefaults)
        declareKey(key, _PWSettingsKeyType::Float);
    declareKey("alwaysPutPluginsBelowScrollView", _PWSettingsKeyType::Bool);
    declareKey("killsInsecureDrawingApps", _PWSettingsKeyType::Bool);
}

void HTLockScreenSettings::setDefaultValues()
{
    // The children have their own defaults already; only the owner's differences are set here.
    horizontalBounceSettings()->setMultiplier(0.5f);
    setBasicCustomCurve(*unlockToPhoneWallpaperOutSettings(), 0.35, {0.6, 0.0}, {1.0, 0.4});
    setBasicCustomCurve(*unlockToPhoneWallpaperInSettings(), 0.35, {0.0, 0.6}, {0.4, 1.0});
    setBasicCustomCurve(*unlockWallpaperOutSettings(), 0.25, {0.0, 1.0}, {0.0, 1.0});
    auto wallpaperIn = unlockWallpaperInSettings();
    wallpaperIn->setAnimationType(HTAnimationSettings::kSpringAnimation);
    wallpaperIn->setMass(15);
    wallpaperIn->setStiffness(600);
    wallpaperIn->setDamping(700);

    for (const auto& [key, value] : kScalarDefaults)
        _storeValueForKeyWithoutNotifying(value, key);
    _storeValueForKeyWithoutNotifying(false, "alwaysPutPluginsBelowScrollView");
    _storeValueForKeyWithoutNotifying(true, "killsInsecureDrawingApps");
}

std::shared_ptr<HTBounceSettings> HTLockScreenSettings::verticalBounceSettings() const
{
    return childForKey<HTBounceSettings>("verticalBounceSettings");
}

std::shared_ptr<HTBounceSettings> HTLockScreenSettings::horizontalBounceSettings() const
{
    return childForKey<HTBounceSettings>("horizontalBounceSettings");
}

std::shared_ptr<HTLockScreenPasscodeSettings> HTLockScreenSettings::passcodeSettings() const
{
    return childForKey<HTLockScreenPasscodeSettings>("passcodeSettings");
}

std::shared_ptr<HTSlideToUnlockFailureRecognizerSettings> HTLockScreenSettings::slideToUnlockFailureRecognizerSettings() const
{
    return childForKey<HTSlideToUnlockFailureRecognizerSettings>("slideToUnlockFailureRecognizerSettings");
}

std::shared_ptr<HTAnimationSettings> HTLockScreenSettings::unlockToPhoneWallpaperOutSettings() const
{
    return childForKey<HTAnimationSettings>("unlockToPhoneWallpaperOutSettings");
}

std::shared_ptr<HTAnimationSettings> HTLockScreenSettings::unlockToPhoneWallpaperInSettings() const
{
    return childForKey<HTAnimationSettings>("unlockToPhoneWallpaperInSettings");
}

std::shared_ptr<HTAnimationSettings> HTLockScreenSettings::unlockWallpaperOutSettings() const
{
    return childForKey<HTAnimationSettings>("unlockWallpaperOutSettings");
}

std::shared_ptr<HTAnimationSettings> HTLockScreenSettings::unlockWallpaperInSettings() const
{
    return childForKey<HTAnimationSettings>("unlockWallpaperInSettings");
}

std::shared_ptr<TNSModule> HTLockScreenSettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    std::vector<TNSModule::Entry> contents = {
        section({}, {lockScreenDrillDown("Slide To Unlock Failure Recognizer", "slideToUnlockFailureRecognizerSettings",
                               &HTSlideToUnlockFailureRecognizerSettings::settingsControllerModule)}),
        section({}, {lockScreenDrillDown("Passcode Settings", "passcodeSettings", &HTLockScreenPasscodeSettings::settingsControllerModule)}),
        section("Camera Bounce Settings",
                {slider("Gravity", "verticalBounceSettings.gravity", 0, 6),
                 slider("Elasticity", "verticalBounceSettings.elasticity", 0, 1),
                 slider("Friction", "verticalBounceSettings.friction", 0, 1),
                 slider("Velocity", "verticalBounceSettings.velocity", 0, 1000),
                 slider("Minimum Velocity To Assist", "verticalBounceSettings.minVelocityToAssist", 500, 3000),
                 slider("Maximum Velocity To Assist", "verticalBounceSettings.maxVelocityToAssist", 500, 3000),
                 slider("Velocity Assistance Amount", "verticalBounceSettings.maxVelocityAssistance", 0, 1500)}),
        section("Slide To Unlock Bounce Settings",
                {slider("Multiplier", "horizontalBounceSettings.multiplier", 0, 2),
                 slider("Gravity", "horizontalBounceSettings.gravity", 0, 6),
                 slider("Elasticity", "horizontalBounceSettings.elasticity", 0, 1),
                 slider("Friction", "horizontalBounceSettings.friction", 0, 1),
                 slider("Velocity", "horizontalBounceSettings.velocity", 0, 1000)}),
    };
    const struct {
        const char* title;
        const char* key;
        bool delay;
    } animations[] = {
        {"Unlock To Phone Wallpaper Out", "unlockToPhoneWallpaperOutSettings", false},
        {"Unlock To Phone Wallpaper In", "unlockToPhoneWallpaperInSettings", true},
        {"Unlock Wallpaper Out", "unlockWallpaperOutSettings", false},
        {"Unlock Wallpaper In", "unlockWallpaperInSettings", true},
    };
    for (const auto& animation : animations)
        contents.push_back(TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(
            HTAnimationSettings::_moduleWithSectionTitleDelay(animation.title, animation.delay), animation.key));
    const struct {
        const char* title;
        const char* key;
        double minValue, maxValue;
    } shares[] = {
        {"Unlock Slide Completion Percentage (Talyx)", "lockToUnlockSlideCompletionPercentage", 0, 1},
        {"Unlock Slide Completion Percentage (Slabra)", "lockToUnlockSlideCompletionPercentageSlabra", 0, 1},
        {"Unlock Slide Percentage to Disable Idle Timer (Talyx)", "unlockSlideForIdleTimerDisabledPercentage", 0, 1},
        {"Unlock Slide Percentage to Disable Idle Timer (Slabra)", "unlockSlideForIdleTimerDisabledPercentageSlabra", 0, 1},
        {"Notification List Scroll Offset to Disable Idle Timer (Talyx)", "notificationScrollForIdleTimerDisabledOffset", 0, 100},
        {"Notification List Scroll Offset to Disable Idle Timer (Slabra)", "notificationScrollForIdleTimerDisabledOffsetSlabra", 0, 100},
        {"Unlock Swipe Wallpaper Alpha", "unlockSwipeWallpaperAlpha", 0, 1},
        {"App Grabber Slide Up Velocity Threshold", "appGrabberSlideUpVelocityThreshold", 300, 2000},
    };
    for (const auto& share : shares)
        contents.push_back(section(share.title, {slider({}, share.key, share.minValue, share.maxValue)}));
    contents.push_back(section("Global plugin properties", {TNSSwitchRow::rowWithTitleValueKeyPath(
                                                               "Always put plugins below scroll view", "alwaysPutPluginsBelowScrollView")}));
    contents.push_back(section("Security", {TNSSwitchRow::rowWithTitleValueKeyPath("Kill Insecure Drawing Apps",
                                                                                   "killsInsecureDrawingApps")}));
    contents.push_back(HTSettingsRows::restoreDefaultsSection());
    return TNSModule::moduleWithTitleContents("LockScreen Settings", std::move(contents));
}
