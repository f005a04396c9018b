#include "settings/HTRootSettings.h"

#include "settings/HTAlertItemsSettings.h"
#include "settings/HTAnimationFactorySettings.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTCommandTabSettings.h"
#include "settings/HTControlCenterSettings.h"
#include "settings/HTFlickerWallpaperSettings.h"
#include "settings/HTSoftwareUpdateSettings.h"
#include "settings/HTStatusBarStyleOverridesSettings.h"
#include "settings/HTFadeAnimationSettings.h"
#include "settings/HTFolderSettings.h"
#include "settings/HTHomeButtonSettings.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTLockScreenSlideUpAppSettings.h"
#include "settings/HTLockScreenTestPluginSettings.h"
#include "settings/HTLumenSettings.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTNotificationCenterSettings.h"
#include "settings/HTReachabilitySettings.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTVolumeSliderRow.h"
#include "hearthwallpaper/HTFWallpaperSettings.h"
#include "testrecipes/HTTestRecipe.h"
#include "tunables/TNSButtonRow.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSRestoreDefaultSettingsRowAction.h"
#include "tunables/TNSRowAction.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSSwitchRow.h"

#include <vector>

namespace {

std::shared_ptr<TNSRow> testRecipeRow()
{
    FNValue::Array values;
    std::vector<std::string> titles;
    for (const std::string& name : HTPrototypeController::sharedInstance()->_testRecipeClassNames()) {
        values.emplace_back(name);
        titles.push_back(name == kHTNoTestRecipe ? "None" : HTTestRecipe::titleForClassName(name).value_or(name));
    }
    return TNSChoiceRow::rowWithTitleValueKeyPath("Test Recipe", "testRecipeClassName")
        ->possibleValuesTitles(std::move(values), std::move(titles));
}

} // namespace

HTRootSettings::HTRootSettings()
{
    declareKey("testRecipeClassName", _PWSettingsKeyType::String);
    declareKey("preventLockover", _PWSettingsKeyType::Bool);
    declareKey("settingsAlpha", _PWSettingsKeyType::Float);
    // In the order of the first page's rows' areas.
    declareChild<HTAppParallaxSettings>("parallaxSettings");
    declareChild<HTFolderSettings>("folderSettings");
    declareChild<HTRootAnimationSettings>("rootAnimationSettings");
    declareChild<HTControlCenterSettings>("controlCenterSettings");
    declareChild<HTAppSwitcherSettings>("appSwitcherSettings");
    declareChild<HTLockScreenSettings>("lockScreenSettings");
    declareChild<HTCarDisplaySettings>("carDisplaySettings");
    declareChild<HTLockScreenTestPluginSettings>("lockScreenTestPluginSettings");
    declareChild<HTIconColorSettings>("iconColorSettings");
    declareChild<HTFadeAnimationSettings>("fadeAnimationSettings");
    declareChild<HTAlertItemsSettings>("alertItemsSettings");
    declareChild<HTNotificationCenterSettings>("notificationCenterSettings");
    declareChild<HTLegibilitySettings>("legibilitySettings");
    declareChild<HTFWallpaperSettings>("wallpaperSettings");
    declareChild<HTFlickerWallpaperSettings>("flickerWallpaperSettings");
    declareChild<HTAnimationFactorySettings>("animationSettings");
    declareChild<HTHomeButtonSettings>("homeButtonSettings");
    declareChild<HTLockScreenSlideUpAppSettings>("lockScreenSlideUpAppSettings");
    declareChild<HTReachabilitySettings>("reachabilitySettings");
    declareChild<HTMosaicSettings>("mosaicSettings");
    declareChild<HTSnakebiteGestureSettings>("snakebiteGestureSettings");
    declareChild<HTStatusBarStyleOverridesSettings>("statusBarStyleOverridesSettings");
    declareChild<HTCommandTabSettings>("commandTabSettings");
    declareChild<HTLumenSettings>("lumenSettings");
    declareChild<HTSoftwareUpdateSettings>("softwareUpdateSettings");
}

void HTRootSettings::setDefaultValues()
{
    setTestRecipeClassName(kHTNoTestRecipe);
    setSettingsAlpha(1.0f);
    _PWSettings::setDefaultValues();
}

std::shared_ptr<HTFadeAnimationSettings> HTRootSettings::fadeAnimationSettings() const
{
    return childForKey<HTFadeAnimationSettings>("fadeAnimationSettings");
}

std::shared_ptr<HTAnimationFactorySettings> HTRootSettings::animationSettings() const
{
    return childForKey<HTAnimationFactorySettings>("animationSettings");
}

std::shared_ptr<HTLumenSettings> HTRootSettings::lumenSettings() const
{
    return childForKey<HTLumenSettings>("lumenSettings");
}

std::shared_ptr<HTRootAnimationSettings> HTRootSettings::rootAnimationSettings() const
{
    return childForKey<HTRootAnimationSettings>("rootAnimationSettings");
}

std::shared_ptr<HTMosaicSettings> HTRootSettings::mosaicSettings() const
{
    return childForKey<HTMosaicSettings>("mosaicSettings");
}

std::shared_ptr<HTNotificationCenterSettings> HTRootSettings::notificationCenterSettings() const
{
    return childForKey<HTNotificationCenterSettings>("notificationCenterSettings");
}

std::shared_ptr<HTReachabilitySettings> HTRootSettings::reachabilitySettings() const
{
    return childForKey<HTReachabilitySettings>("reachabilitySettings");
}

std::shared_ptr<HTSnakebiteGestureSettings> HTRootSettings::snakebiteGestureSettings() const
{
    return childForKey<HTSnakebiteGestureSettings>("snakebiteGestureSettings");
}

std::shared_ptr<HTIconColorSettings> HTRootSettings::iconColorSettings() const
{
    return childForKey<HTIconColorSettings>("iconColorSettings");
}

std::shared_ptr<HTLegibilitySettings> HTRootSettings::legibilitySettings() const
{
    return childForKey<HTLegibilitySettings>("legibilitySettings");
}

std::shared_ptr<HTFWallpaperSettings> HTRootSettings::wallpaperSettings() const
{
    return childForKey<HTFWallpaperSettings>("wallpaperSettings");
}

std::shared_ptr<HTLockScreenSettings> HTRootSettings::lockScreenSettings() const
{
    return childForKey<HTLockScreenSettings>("lockScreenSettings");
}

std::shared_ptr<HTLockScreenTestPluginSettings> HTRootSettings::lockScreenTestPluginSettings() const
{
    return childForKey<HTLockScreenTestPluginSettings>("lockScreenTestPluginSettings");
}

std::shared_ptr<HTLockScreenSlideUpAppSettings> HTRootSettings::lockScreenSlideUpAppSettings() const
{
    return childForKey<HTLockScreenSlideUpAppSettings>("lockScreenSlideUpAppSettings");
}

std::shared_ptr<HTAppParallaxSettings> HTRootSettings::parallaxSettings() const
{
    return childForKey<HTAppParallaxSettings>("parallaxSettings");
}

std::shared_ptr<HTAppSwitcherSettings> HTRootSettings::appSwitcherSettings() const
{
    return childForKey<HTAppSwitcherSettings>("appSwitcherSettings");
}

std::shared_ptr<HTFolderSettings> HTRootSettings::folderSettings() const
{
    return childForKey<HTFolderSettings>("folderSettings");
}

std::shared_ptr<HTCarDisplaySettings> HTRootSettings::carDisplaySettings() const
{
    return childForKey<HTCarDisplaySettings>("carDisplaySettings");
}

std::shared_ptr<HTAlertItemsSettings> HTRootSettings::alertItemsSettings() const
{
    return childForKey<HTAlertItemsSettings>("alertItemsSettings");
}

std::shared_ptr<HTFlickerWallpaperSettings> HTRootSettings::flickerWallpaperSettings() const
{
    return childForKey<HTFlickerWallpaperSettings>("flickerWallpaperSettings");
}

std::shared_ptr<HTStatusBarStyleOverridesSettings> HTRootSettings::statusBarStyleOverridesSettings() const
{
    return childForKey<HTStatusBarStyleOverridesSettings>("statusBarStyleOverridesSettings");
}

std::shared_ptr<HTSoftwareUpdateSettings> HTRootSettings::softwareUpdateSettings() const
{
    return childForKey<HTSoftwareUpdateSettings>("softwareUpdateSettings");
}

std::shared_ptr<HTCommandTabSettings> HTRootSettings::commandTabSettings() const
{
    return childForKey<HTCommandTabSettings>("commandTabSettings");
}

std::shared_ptr<HTControlCenterSettings> HTRootSettings::controlCenterSettings() const
{
    return childForKey<HTControlCenterSettings>("controlCenterSettings");
}

std::shared_ptr<HTHomeButtonSettings> HTRootSettings::homeButtonSettings() const
{
    return childForKey<HTHomeButtonSettings>("homeButtonSettings");
}

bool HTRootSettings::_hasPreviousSettings() const
{
    return HTPrototypeController::sharedInstance()->_hasPreviousSettings();
}

FNValue HTRootSettings::valueForKey(const std::string& key) const
{
    if (key == "_hasPreviousSettings")
        return _hasPreviousSettings();
    return _PWSettings::valueForKey(key);
}

std::shared_ptr<TNSModule> HTRootSettings::settingsControllerModule()
{
    auto volume = HTVolumeSliderRow::rowWithTitle("Volume")->minValueMaxValue(0, 1);

    std::vector<std::shared_ptr<TNSRow>> children = {testRecipeRow()};
    const struct {
        const char* title;
        const char* key;
        const char* image;
        TNSDrillDownRow::ModuleFactory module;
    } drillDowns[] = {
        {"Parallax", "parallaxSettings", "_internal_parallax", &HTAppParallaxSettings::settingsControllerModule},
        {"Folders", "folderSettings", "_internal_folder", &HTFolderSettings::settingsControllerModule},
        {"Icon Animations", "rootAnimationSettings", "_internal_zoom2", &HTRootAnimationSettings::settingsControllerModule},
        {"Control Center", "controlCenterSettings", "_internal_controlcenter", &HTControlCenterSettings::settingsControllerModule},
        {"Lock Screen", "lockScreenSettings", "_internal_bounce", &HTLockScreenSettings::settingsControllerModule},
        {"App Switcher", "appSwitcherSettings", "_internal_appslider", &HTAppSwitcherSettings::settingsControllerModule},
        {"Autocast", "carDisplaySettings", "_internal_CarDisplaySettings", &HTCarDisplaySettings::settingsControllerModule},
        {"Lock Screen Test Plugin", "lockScreenTestPluginSettings", "_internal_plugin",
         &HTLockScreenTestPluginSettings::settingsControllerModule},
        {"Screen Fade Animation", "fadeAnimationSettings", "_internal_hairfade", &HTFadeAnimationSettings::settingsControllerModule},
        {"Alert Items", "alertItemsSettings", "_internal_alerts", &HTAlertItemsSettings::settingsControllerModule},
        {"Notification Center", "notificationCenterSettings", "_internal_notifications_icon",
         &HTNotificationCenterSettings::settingsControllerModule},
        {"Legibility", "legibilitySettings", "_internal_glasses", &HTLegibilitySettings::settingsControllerModule},
        {"Wallpaper", "wallpaperSettings", "_internal_wallpapericon", &HTFWallpaperSettings::settingsControllerModule},
        {"Flicker Wallpaper", "flickerWallpaperSettings", "_internal_wallpapericon",
         &HTFlickerWallpaperSettings::settingsControllerModule},
        {"Icon Adaptive Colors", "iconColorSettings", "_internal_closeboxsettings", &HTIconColorSettings::settingsControllerModule},
        {"Home Button", "homeButtonSettings", "_internal_homebutton", &HTHomeButtonSettings::settingsControllerModule},
        {"Lock Screen Slide Up Apps", "lockScreenSlideUpAppSettings", "_internal_funslide",
         &HTLockScreenSlideUpAppSettings::settingsControllerModule},
        {"Reachability", "reachabilitySettings", "_internal_reachforthemoon", &HTReachabilitySettings::settingsControllerModule},
        {"Mosaic", "mosaicSettings", "_internal_mosaic", &HTMosaicSettings::settingsControllerModule},
        {"Snakebite Gesture", "snakebiteGestureSettings", "_internal_snakebite",
         &HTSnakebiteGestureSettings::settingsControllerModule},
        {"Status Bar Style Overrides", "statusBarStyleOverridesSettings", "_internal_statusbarstyleoverrides",
         &HTStatusBarStyleOverridesSettings::settingsControllerModule},
        {"CommandTab", "commandTabSettings", "_internal_cmdtab", &HTCommandTabSettings::settingsControllerModule},
        {"Lumen", "lumenSettings", "_internal_lumen", &HTLumenSettings::settingsControllerModule},
        {"Software Update", "softwareUpdateSettings", "_internal_reachforthemoon", &HTSoftwareUpdateSettings::settingsControllerModule},
    };
    for (const auto& row : drillDowns)
        children.push_back(
            TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(row.title, row.key, row.module)->imageNamed(row.image));

    auto preventDim = TNSSwitchRow::rowWithTitleValueKeyPath("Prevent Screen Dim", "preventLockover");
    auto alpha = TNSSliderRow::rowWithTitleValueKeyPath("Settings Sheet Alpha", "settingsAlpha")->minValueMaxValue(0.25, 1.0);
    auto overrides = TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule("Animation Overrides", "animationSettings",
                                                                            &HTAnimationFactorySettings::settingsControllerModule);

    auto restoreDefaults = TNSButtonRow::rowWithTitleAction("Restore Defaults",
                                                            TNSRestoreDefaultSettingsRowAction::actionWithSettingsKeyPath({}));
    auto restorePrevious = TNSButtonRow::rowWithTitleAction(
        "Restore Previous Settings", TNSRowAction::actionWithHandler([](TNSRow&, const std::shared_ptr<_PWSettings>&) {
            return HTPrototypeController::sharedInstance()->_restorePreviousSettings();
        }));
    restorePrevious->setCondition(TNSPredicate::predicateWithText("_hasPreviousSettings == YES"));

    return TNSModule::moduleWithTitleContents(
        "Hearth", {TNSModule::section(TNSSection::sectionWithRowsTitle({volume})),
                   TNSModule::section(TNSSection::sectionWithRowsTitle(children)),
                   TNSModule::section(TNSSection::sectionWithRowsTitle({preventDim, alpha, overrides})),
                   TNSModule::section(TNSSection::sectionWithRowsTitle({restoreDefaults, restorePrevious}))});
}
