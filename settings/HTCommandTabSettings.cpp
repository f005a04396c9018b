#include "settings/HTCommandTabSettings.h"

#include "core/HTDeviceClass.h"
#include "settings/HTSettingsRows.h"
#include "toolkit/PWScreen.h"
#include "tunables/TNSEditFloatRow.h"

HTCommandTabSettings::HTCommandTabSettings()
{
    for (const char* key : {"numberOfAppsLandscape", "numberOfAppsPortrait", "barHeight", "barEdgeMarginLandscape",
                            "barEdgeMarginPortrait", "iconMargin", "selectionSquareSize"})
        declareKey(key, _PWSettingsKeyType::Float);
    declareKey("dimmingView", _PWSettingsKeyType::Bool);
}

void HTCommandTabSettings::setDefaultValues()
{
    const bool largeTablet = HTDeviceIsTablet() && PWScreen::mainScreen()->bounds().size.height > 1024;
    setNumberOfAppsLandscape(largeTablet ? 10 : 8);
    setNumberOfAppsPortrait(largeTablet ? 7 : 6);
    setBarHeight(160.0f);
    setBarEdgeMarginLandscape(19.0f);
    setBarEdgeMarginPortrait(9.0f);
    setIconMargin(42.0f);
    setSelectionSquareSize(140.0f);
}

std::shared_ptr<TNSModule> HTCommandTabSettings::settingsControllerModule()
{
    auto edit = [](const char* title, const char* key) -> std::shared_ptr<TNSRow> {
        return TNSEditFloatRow::rowWithTitleValueKeyPath(title, key);
    };
    return TNSModule::moduleWithTitleContents(
        "CommandTab",
        {HTSettingsRows::section("Number of Apps", {edit("Number of Icons in Landscape", "numberOfAppsLandscape"),
                                                    edit("Number of Icons in Portrait", "numberOfAppsPortrait")}),
         HTSettingsRows::section("Command+tab Bar", {edit("Bar Height", "barHeight"),
                                                     edit("Bar Margin From Edge in Landscape", "barEdgeMarginLandscape"),
                                                     edit("Bar Margin From Edge in Portrait", "barEdgeMarginPortrait"),
                                                     edit("Margin Between Icons", "iconMargin")}),
         HTSettingsRows::section("Selection Square", {edit("Selection Square Size", "selectionSquareSize")})});
}
