// The settings screens of the icon-zoom family: each class's screen embeds its parent's, so a
// leaf shows the keys of its whole chain.
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppZoomSettings.h"
#include "settings/HTCrossfadeZoomSettings.h"
#include "settings/HTFolderZoomSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTSettingsRows.h"
#include "settings/HTUnlockSettings.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSPredicate.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSwitchRow.h"

#include <algorithm>
#include <cmath>

namespace {

using HTSettingsRows::restoreDefaultsSection;
using HTSettingsRows::section;

TNSModule::Entry iconAnimationSection(const std::string& title, const std::string& key, bool delay = true,
                                      std::shared_ptr<TNSPredicate> condition = nullptr)
{
    return TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(
        HTAnimationSettings::_moduleWithSectionTitleDelay(title, delay), key, std::move(condition));
}

TNSModule::Entry embedded(std::shared_ptr<TNSModule> module)
{
    return TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(std::move(module));
}

std::shared_ptr<TNSEditFloatRow> editFloat(const std::string& title, const std::string& key, double minValue, double maxValue)
{
    return TNSEditFloatRow::rowWithTitleValueKeyPath(title, key)->minValueMaxValue(minValue, maxValue);
}

std::shared_ptr<TNSRow> switchRow(const std::string& title, const std::string& key)
{
    return TNSSwitchRow::rowWithTitleValueKeyPath(title, key);
}

// The centre row lies on a half row, within the grid's rows.
FNValue centerRowCoordinateValidator(const FNValue& value, const std::shared_ptr<_PWSettings>&)
{
    return FNValue(std::clamp(std::round(value.doubleValue() * 2) / 2, 1.0, 5.0));
}

std::shared_ptr<TNSRow> drillDown(const char* title, const char* key, TNSDrillDownRow::ModuleFactory module)
{
    return TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(title, key, std::move(module));
}

} // namespace

std::shared_ptr<TNSModule> HTIconAnimationSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents({}, {iconAnimationSection("Icon Animation", "centralAnimationSettings", false)});
}

std::shared_ptr<TNSModule> HTIconZoomSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents({}, {iconAnimationSection("Icon Zoom Animation", "centralAnimationSettings", false),
                                                   section({}, {switchRow("Label alpha on zoom spring", "labelAlphaWithZoom")})});
}

std::shared_ptr<TNSModule> HTCenterZoomSettings::settingsControllerModule()
{
    auto centerRow = editFloat("Coordinate of center row", "centerRowCoordinate", 1, 5)->precision(1);
    centerRow->setValueValidator(centerRowCoordinateValidator);
    const auto whileSpring =
        TNSPredicate::predicateWithFormat("centralAnimationSettings.animationType == %d", HTAnimationSettings::kSpringAnimation);
    auto distance = HTSettingsRows::choice("Distance effect", "distanceEffect",
                                           {{FNValue(1), "Increase Mass"}, {FNValue(-1), "Decrease Mass"}, {FNValue(0), "None"}});
    auto firstHop = editFloat("Mass for first \"hop\"", "firstHopIncrement", 0, 100);
    auto acceleration = editFloat("Hop mass acceleration", "hopIncrementAcceleration", -50, 50);
    for (const auto& hopRow : {std::static_pointer_cast<TNSRow>(firstHop), std::static_pointer_cast<TNSRow>(acceleration)})
        hopRow->setCondition(TNSPredicate::predicateWithText("distanceEffect != 0"));
    return TNSModule::moduleWithTitleContents(
        "Center Zoom",
        {section({}, {centerRow}), embedded(HTIconZoomSettings::settingsControllerModule()),
         TNSModule::section(TNSSection::sectionWithRowsTitleCondition({editFloat("Dock mass", "dockMass", 0, 10000)}, {}, whileSpring)),
         TNSModule::section(TNSSection::sectionWithRowsTitleCondition({distance, firstHop, acceleration}, {}, whileSpring))});
}

std::shared_ptr<TNSModule> HTCenterAppZoomSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Center Zoom", {embedded(HTCenterZoomSettings::settingsControllerModule()),
                        section("App Zoom Animation", {editFloat("App head-start (seconds)", "appHeadStart", -1, 1)}),
                        iconAnimationSection({}, "appZoomSettings", false), iconAnimationSection("App Fade", "appFadeSettings"),
                        restoreDefaultsSection()});
}

std::shared_ptr<TNSModule> HTUnlockSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents("Unlock",
                                              {embedded(HTCenterZoomSettings::settingsControllerModule()), restoreDefaultsSection()});
}

std::shared_ptr<TNSModule> HTScaleZoomSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Crossfade Zoom",
        {embedded(HTIconZoomSettings::settingsControllerModule()),
         section({}, {switchRow("Crossfade on zoom spring", "crossfadeWithZoom")}),
         iconAnimationSection("Crossfade Animation", "crossfadeSettings", true,
                              TNSPredicate::predicateWithText("crossfadeWithZoom == NO")),
         iconAnimationSection("Outer Folder Fade", "outerFolderFadeSettings")});
}

std::shared_ptr<TNSModule> HTCrossfadeZoomSettings::settingsControllerModule()
{
    // Built on the icon zoom's screen, not the scale zoom's, so the crossfade rows come once.
    return TNSModule::moduleWithTitleContents(
        "Crossfade Zoom",
        {embedded(HTIconZoomSettings::settingsControllerModule()),
         section({}, {switchRow("Crossfade on zoom spring", "crossfadeWithZoom"), switchRow("Morph on zoom spring", "morphWithZoom")}),
         iconAnimationSection("Crossfade Animation", "crossfadeSettings", true,
                              TNSPredicate::predicateWithText("crossfadeWithZoom == NO")),
         iconAnimationSection("Morph Animation", "morphSettings", true, TNSPredicate::predicateWithText("morphWithZoom == NO")),
         iconAnimationSection("Outer Folder Fade", "outerFolderFadeSettings"), restoreDefaultsSection()});
}

std::shared_ptr<TNSModule> HTFolderZoomSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents({}, {embedded(HTScaleZoomSettings::settingsControllerModule()),
                                                   iconAnimationSection("Inner Folder Fade", "innerFolderFadeSettings"),
                                                   restoreDefaultsSection()});
}

std::shared_ptr<TNSModule> HTReducedMotionFadeSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        {}, {iconAnimationSection("Reduced Motion Crossfade", "centralAnimationSettings", false), restoreDefaultsSection()});
}

std::shared_ptr<TNSModule> HTRootAnimationSettings::settingsControllerModule()
{
    return TNSModule::moduleWithTitleContents(
        "Icon Animations",
        {section({}, {drillDown("Reduced Motion", "reducedMotionSettings", &HTReducedMotionFadeSettings::settingsControllerModule)}),
         section({}, {drillDown("Unlock", "unlockSettings", &HTUnlockSettings::settingsControllerModule)}),
         section("Launch/Suspend Animations",
                 {drillDown("Center Launch", "centerLaunchSettings", &HTCenterAppZoomSettings::settingsControllerModule),
                  drillDown("Center Suspend", "centerSuspendSettings", &HTCenterAppZoomSettings::settingsControllerModule),
                  drillDown("Crossfade Launch", "crossfadeLaunchSettings", &HTCrossfadeZoomSettings::settingsControllerModule),
                  drillDown("Crossfade Suspend", "crossfadeSuspendSettings", &HTCrossfadeZoomSettings::settingsControllerModule)}),
         section("Folder Animations",
                 {drillDown("Folder Open", "folderOpenSettings", &HTFolderZoomSettings::settingsControllerModule),
                  drillDown("Folder Close", "folderCloseSettings", &HTFolderZoomSettings::settingsControllerModule)}),
         restoreDefaultsSection()});
}
