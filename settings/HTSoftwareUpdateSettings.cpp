#include "settings/HTSoftwareUpdateSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

HTSoftwareUpdateSettings::HTSoftwareUpdateSettings()
{
    declareKey("defaultRepopDuration", _PWSettingsKeyType::UnsignedInteger);
    declareKey("repopStrategyTest", _PWSettingsKeyType::UnsignedInteger);
}

void HTSoftwareUpdateSettings::setDefaultValues()
{
    setDefaultRepopDuration(2);
    setRepopStrategyTest(0);
}

std::shared_ptr<TNSModule> HTSoftwareUpdateSettings::settingsControllerModule()
{
    using HTSettingsRows::choice;
    using HTSettingsRows::section;
    auto repop = choice("Default Install Alert Repop Duration", "defaultRepopDuration",
                        {{0, "15 seconds"}, {1, "1 minute"}, {2, "1 day"}, {3, "1 week"}});
    auto strategy = choice("Realert Strategy Tester", "repopStrategyTest",
                           {{0, "None"}, {1, "Default"}, {2, "Immediate"}, {3, "5 Seconds"}, {4, "1 Minute"}, {5, "1 Week"},
                            {6, "Until Able"}});
    return TNSModule::moduleWithTitleContents("Software Update", {section({}, {repop}), section({}, {strategy})});
}
