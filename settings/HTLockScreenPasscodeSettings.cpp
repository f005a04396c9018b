#include "settings/HTLockScreenPasscodeSettings.h"

#include "settings/HTSettingsRows.h"
#include "toolkit/PWScreen.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSEditFloatRow.h"

HTLockScreenPasscodeSettings::HTLockScreenPasscodeSettings()
{
    declareKey("scrollBehavior", _PWSettingsKeyType::Integer);
    declareKey("percentOfNextButtonIncluded", _PWSettingsKeyType::Float);
    declareKey("fixedHysteresis", _PWSettingsKeyType::Float);
}

void HTLockScreenPasscodeSettings::setDefaultValues()
{
    setScrollBehavior(2);
    setPercentOfNextButtonIncluded(0.1f);
    setFixedHysteresis(60.0f);
}

std::shared_ptr<TNSModule> HTLockScreenPasscodeSettings::settingsControllerModule()
{
    auto behavior = HTSettingsRows::choice("Passcode Scroll Behavior", "scrollBehavior",
                                           {{0, "Default Hysteresis"},
                                            {1, "Fixed Hysteresis"},
                                            {2, "Button and Then Some Hyesteresis"},
                                            {3, "Disable Scrolling"}});
    auto share = TNSEditFloatRow::rowWithTitleValueKeyPath("Percent of Next Button Included", "percentOfNextButtonIncluded")
                     ->minValueMaxValue(0, 1);
    auto fixed = TNSEditFloatRow::rowWithTitleValueKeyPath("Fixed Hysteresis", "fixedHysteresis")
                     ->minValueMaxValue(0, PWScreen::mainScreen()->bounds().size.width);
    return TNSModule::moduleWithTitleContents("Passcode Settings", {HTSettingsRows::section({}, {behavior, share, fixed})});
}
