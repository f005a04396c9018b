#include "settings/HTCarDisplaySettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

HTCarDisplaySettings::HTCarDisplaySettings()
{
    declareKey("animateLockOutModeChanges", _PWSettingsKeyType::Bool);
    declareKey("lockOutMode", _PWSettingsKeyType::Integer);
}

void HTCarDisplaySettings::setDefaultValues()
{
    setAnimateLockOutModeChanges(true);
    setLockOutMode(0);
}

std::shared_ptr<TNSModule> HTCarDisplaySettings::settingsControllerModule()
{
    auto modes = HTSettingsRows::choice("Modes", "lockOutMode",
                                        {{0, "Default"},
                                         {1, "None"},
                                         {2, "Passcode Locked"},
                                         {5, "Passcode Blocked"},
                                         {3, "Vesper Off"},
                                         {4, "Thermal Trap"},
                                         {6, "Steward Showing"}});
    return TNSModule::moduleWithTitleContents(
        "CarDisplay",
        {HTSettingsRows::section(
            "Lock Out", {TNSSwitchRow::rowWithTitleValueKeyPath("Animate lockout changes?", "animateLockOutModeChanges"), modes})});
}
