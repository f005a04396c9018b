#include "settings/HTSnakebiteGestureSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

#include <utility>

namespace {

constexpr std::pair<const char*, float> kDistances[] = {
    {"maxDistanceFromDivider", 75.0f},    {"maxHorizontalTouchDistance", 200.0f},
    {"minHorizontalTouchDistance", 50.0f}, {"maxVerticalTouchDistance", 100.0f},
    {"maxSingleTouchDistanceFromDivider", 20.0f},
};

} // namespace

HTSnakebiteGestureSettings::HTSnakebiteGestureSettings()
{
    for (const auto& [key, value] : kDistances)
        declareKey(key, _PWSettingsKeyType::Float);
    declareKey("showDebugRegions", _PWSettingsKeyType::Bool);
}

void HTSnakebiteGestureSettings::setDefaultValues()
{
    for (const auto& [key, value] : kDistances)
        setFloatForKey(value, key);
    setShowDebugRegions(false);
}

std::shared_ptr<TNSModule> HTSnakebiteGestureSettings::settingsControllerModule()
{
    using HTSettingsRows::section;
    using HTSettingsRows::slider;
    return TNSModule::moduleWithTitleContents(
        "SnakebiteGesture",
        {section("general", {TNSSwitchRow::rowWithTitleValueKeyPath("DebugRegions", "showDebugRegions")}),
         section("1 finger gesture",
                 {slider("Max Single Touch Distance From Divider", "maxSingleTouchDistanceFromDivider", 0, 50)}),
         section("2 finger gesture", {slider("Distance from Divider", "maxDistanceFromDivider", 0, 500),
                                      slider("Max Horizontal Touch Distance", "maxHorizontalTouchDistance", 0, 500),
                                      slider("Min Horizontal Touch Distance", "minHorizontalTouchDistance", 0, 500),
                                      slider("Max Vertical Touch Distance", "maxVerticalTouchDistance", 0, 500)}),
         HTSettingsRows::restoreDefaultsSection()});
}
