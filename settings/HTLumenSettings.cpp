#include "settings/HTLumenSettings.h"

#include "core/HTPlatformController.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSwitchRow.h"

HTLumenSettings::HTLumenSettings()
{
    declareKey("enableLumenHomeScreenGesture", _PWSettingsKeyType::Bool);
    declareKey("enableLumenOnMinusPage", _PWSettingsKeyType::Bool);
}

void HTLumenSettings::setDefaultValues()
{
    setEnableLumenHomeScreenGesture(true);
    setEnableLumenOnMinusPage(!HTPlatformController::sharedInstance()->isQ9Device());
}

std::shared_ptr<TNSModule> HTLumenSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Lumen", {TNSModule::section(TNSSection::sectionWithRowsTitle(
                     {TNSSwitchRow::rowWithTitleValueKeyPath("Show Lumen via Gesture", "enableLumenHomeScreenGesture"),
                      TNSSwitchRow::rowWithTitleValueKeyPath("Show Lumen on the -1 Page", "enableLumenOnMinusPage")},
                     "Lumen World Tour"))});
}
