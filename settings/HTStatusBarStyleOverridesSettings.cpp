#include "settings/HTStatusBarStyleOverridesSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

HTStatusBarStyleOverridesSettings::HTStatusBarStyleOverridesSettings()
{
    declareKey("styleOverride", _PWSettingsKeyType::Integer);
    declareKey("exclusive", _PWSettingsKeyType::Bool);
    declareKey("showsWhenForeground", _PWSettingsKeyType::Bool);
}

void HTStatusBarStyleOverridesSettings::setDefaultValues()
{
    setStyleOverride(1);
    setExclusive(false);
    setShowsWhenForeground(false);
}

std::shared_ptr<TNSModule> HTStatusBarStyleOverridesSettings::settingsControllerModule()
{
    auto style = HTSettingsRows::choice("Style Override", "styleOverride",
                                        {{1, "In Call"},
                                         {2, "In Workout"},
                                         {4, "Recording"},
                                         {8, "Tethering"},
                                         {16, "In Video Conference"},
                                         {32, "Screen Sharing"},
                                         {64, "Navigation (Teal)"},
                                         {128, "Navigation (Blue)"},
                                         {256, "Assistant Eyes Free"},
                                         {512, "Video Out"},
                                         {1024, "Hearing Aid Recording"},
                                         {2048, "Background Location"}});
    return TNSModule::moduleWithTitleContents(
        "Status Bar Style Overrides",
        {HTSettingsRows::section({}, {style, TNSSwitchRow::rowWithTitleValueKeyPath("Exclusive", "exclusive"),
                                      TNSSwitchRow::rowWithTitleValueKeyPath("Shows When Foreground", "showsWhenForeground")})});
}
