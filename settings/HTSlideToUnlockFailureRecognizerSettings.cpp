#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"

HTSlideToUnlockFailureRecognizerSettings::HTSlideToUnlockFailureRecognizerSettings()
{
    declareKey("enabled", _PWSettingsKeyType::Bool);
    declareKey("viewDebugArea", _PWSettingsKeyType::Bool);
    declareKey("maxAllowableVerticalOffset", _PWSettingsKeyType::UnsignedInteger);
    declareKey("topAngle", _PWSettingsKeyType::Float);
    declareKey("bottomAngle", _PWSettingsKeyType::Float);
}

void HTSlideToUnlockFailureRecognizerSettings::setDefaultValues()
{
    setEnabled(true);
    setViewDebugArea(false);
    setMaxAllowableVerticalOffset(65);
    setTopAngle(30.0f);
    setBottomAngle(30.0f);
}

std::shared_ptr<TNSModule> HTSlideToUnlockFailureRecognizerSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Slide To Unlock Failure Recognizer Settings",
        {HTSettingsRows::section({}, {TNSSwitchRow::rowWithTitleValueKeyPath("Failure Recognizer Enabled?", "enabled"),
                                      TNSSwitchRow::rowWithTitleValueKeyPath("View Debug Area", "viewDebugArea"),
                                      HTSettingsRows::slider("Max Vertical Offset", "maxAllowableVerticalOffset", 0, 480)}),
         HTSettingsRows::section({}, {HTSettingsRows::slider("Max Top Angle", "topAngle", 0, 90),
                                      HTSettingsRows::slider("Max Bottom Angle", "bottomAngle", 0, 90)})});
}
