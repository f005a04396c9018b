#include "settings/HTNotificationCenterSettings.h"

#include "settings/HTBounceSettings.h"
#include "settings/HTSettingsRows.h"

#include <string>

namespace {

struct Tint {
    const char* key;
    float level, alpha;
};

// In the order the defaults set them.
constexpr Tint kTints[] = {
    {"modeButtonTint", 0.55f, 1.0f},
    {"modeLabelTint", 1.0f, 0.2f},
    {"actionButtonVibrantTint", 0.55f, 1.0f},
    {"actionButtonSelectedVibrantTint", 0.55f, 0.55f},
    {"actionButtonOverlayTint", 1.0f, 0.2f},
    {"actionButtonSelectedOverlayTint", 1.0f, 0.04f},
};

} // namespace

HTNotificationCenterSettings::HTNotificationCenterSettings()
{
    declareChild<HTBounceSettings>("bounceSettings");
    declareKey("grabberAnimationDuration", _PWSettingsKeyType::Double);
    for (const Tint& tint : kTints) {
        declareKey(std::string(tint.key) + "Level", _PWSettingsKeyType::Float);
        declareKey(std::string(tint.key) + "Alpha", _PWSettingsKeyType::Float);
    }
}

void HTNotificationCenterSettings::setDefaultValues()
{
    auto bounce = bounceSettings();
    bounce->setGravity(6.0f);
    bounce->setElasticity(0.35f);
    bounce->setFriction(0.2f);
    bounce->setResistance(5.5f);
    setGrabberAnimationDuration(0.0);
    for (const Tint& tint : kTints) {
        setFloatForKey(tint.level, std::string(tint.key) + "Level");
        setFloatForKey(tint.alpha, std::string(tint.key) + "Alpha");
    }
}

std::shared_ptr<HTBounceSettings> HTNotificationCenterSettings::bounceSettings() const
{
    return childForKey<HTBounceSettings>("bounceSettings");
}

std::shared_ptr<TNSModule> HTNotificationCenterSettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    return TNSModule::moduleWithTitleContents(
        "Notification Center",
        {section("Bounce", {slider("Gravity", "bounceSettings.gravity", 0, 6),
                            slider("Elasticity", "bounceSettings.elasticity", 0, 1),
                            slider("Friction", "bounceSettings.friction", 0, 1),
                            slider("Resistance", "bounceSettings.resistance", 0, 10),
                            slider("Velocity", "bounceSettings.velocity", 0, 1000),
                            slider("Minimum Velocity To Assist", "bounceSettings.minVelocityToAssist", 500, 3000),
                            slider("Maximum Velocity To Assist", "bounceSettings.maxVelocityToAssist", 500, 3000),
                            slider("Velocity Assistance Amount", "bounceSettings.maxVelocityAssistance", 0, 1500)}),
         section("Grabber", {slider("Animation Duration", "grabberAnimationDuration", 0.0001, 1)}),
         section("Mode Control", {slider("Mode Button Tint Level", "modeButtonTintLevel", 0, 1),
                                  slider("Mode Button Tint Alpha", "modeButtonTintAlpha", 0, 1),
                                  slider("Mode Label Tint Level", "modeLabelTintLevel", 0, 1),
                                  slider("Mode Label Tint Alpha", "modeLabelTintAlpha", 0, 1)}),
         HTSettingsRows::restoreDefaultsSection()});
}
