#include "settings/HTBounceSettings.h"

#include <utility>

namespace {

constexpr std::pair<const char*, float> kDefaults[] = {
    {"gravity", 4.0f},          {"elasticity", 0.4f},         {"velocity", 600.0f},
    {"friction", 0.2f},         {"resistance", 0.1f},         {"multiplier", 1.0f},
    {"minVelocityToAssist", 1450.0f}, {"maxVelocityToAssist", 2610.0f}, {"maxVelocityAssistance", 1050.0f},
};

} // namespace

HTBounceSettings::HTBounceSettings()
{
    for (const auto& [key, value] : kDefaults)
        declareKey(key, _PWSettingsKeyType::Float);
}

void HTBounceSettings::setDefaultValues()
{
    for (const auto& [key, value] : kDefaults)
        setFloatForKey(value, key);
}
