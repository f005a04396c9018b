#include "settings/HTFlickerWallpaperSettings.h"

#include "settings/HTSettingsRows.h"
#include "tunables/TNSSwitchRow.h"

HTFlickerWallpaperSettings::HTFlickerWallpaperSettings()
{
    declareKey("knollCancelsScroll", _PWSettingsKeyType::Bool);
    declareKey("scrollCancelsKnoll", _PWSettingsKeyType::Bool);
    declareKey("flickerLoopFadesOutUI", _PWSettingsKeyType::Bool);
}

void HTFlickerWallpaperSettings::setDefaultValues()
{
    setKnollCancelsScroll(true);
    setScrollCancelsKnoll(true);
    setFlickerLoopFadesOutUI(true);
}

std::shared_ptr<TNSModule> HTFlickerWallpaperSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Flicker Wallpaper",
        {HTSettingsRows::section("Flicker Settings",
                                 {TNSSwitchRow::rowWithTitleValueKeyPath("Knolling cancels scroll", "knollCancelsScroll"),
                                  TNSSwitchRow::rowWithTitleValueKeyPath("Scrolling cancels knoll", "scrollCancelsKnoll"),
                                  TNSSwitchRow::rowWithTitleValueKeyPath("Fade Out UI When Loop Playing", "flickerLoopFadesOutUI")})});
}
