#include "settings/HTAppParallaxSettings.h"

#include "hearthfoundation/HTFParallaxSettings.h"
#include "hearthfoundation/HTFWallpaperParallaxSettings.h"
#include "settings/HTSettingsRows.h"
#include "toolkit/_PWVisualAltitude.h"
#include "tunables/TNSDrillDownRow.h"
#include "tunables/TNSSwitchRow.h"

namespace {

void setSlide(HTFParallaxSettings& group, float pixelsX)
{
    group.setSlideEnabled(true);
    group.setSlideDirectionX(1);
    group.setSlideDirectionY(1);
    group.setSlidePixelsX(pixelsX);
    group.setSlidePixelsY(group.slidePixelsX());
}

// The screen of one parallax group.
std::shared_ptr<TNSModule> parallaxGroupModule(const std::string& title)
{
    using HTSettingsRows::slider;
    return TNSModule::moduleWithTitleContents(
        title, {HTSettingsRows::section({}, {TNSSwitchRow::rowWithTitleValueKeyPath("Slide Enabled", "slideEnabled"),
                                             slider("Slide Direction X", "slideDirectionX", -1, 1),
                                             slider("Slide Direction Y", "slideDirectionY", -1, 1),
                                             slider("Slide Pixels X", "slidePixelsX", 0, 100),
                                             slider("Slide Pixels Y", "slidePixelsY", 0, 100)})});
}

} // namespace

HTAppParallaxSettings::HTAppParallaxSettings()
{
    declareChild<HTFHomeScreenWallpaperParallaxSettings>("homescreenWallpaperSettings");
    declareChild<HTFLockScreenWallpaperParallaxSettings>("lockscreenWallpaperSettings");
    declareChild<HTFParallaxSettings>("iconSettings");
    declareChild<HTFParallaxSettings>("iconBadgeSettings");
}

void HTAppParallaxSettings::setDefaultValues()
{
    _PWSettings::setDefaultValues();
    setSlide(*iconBadgeSettings(), 8.0f);
    setSlide(*iconSettings(), float(_PWVisualAltitudeFloatAboveSuperview));
}

std::shared_ptr<HTFHomeScreenWallpaperParallaxSettings> HTAppParallaxSettings::homescreenWallpaperSettings() const
{
    return childForKey<HTFHomeScreenWallpaperParallaxSettings>("homescreenWallpaperSettings");
}

std::shared_ptr<HTFLockScreenWallpaperParallaxSettings> HTAppParallaxSettings::lockscreenWallpaperSettings() const
{
    return childForKey<HTFLockScreenWallpaperParallaxSettings>("lockscreenWallpaperSettings");
}

std::shared_ptr<HTFParallaxSettings> HTAppParallaxSettings::iconSettings() const
{
    return childForKey<HTFParallaxSettings>("iconSettings");
}

std::shared_ptr<HTFParallaxSettings> HTAppParallaxSettings::iconBadgeSettings() const
{
    return childForKey<HTFParallaxSettings>("iconBadgeSettings");
}

std::shared_ptr<TNSModule> HTAppParallaxSettings::settingsControllerModule()
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    for (const auto& [title, key] : {std::pair{"Homescreen Wallpaper", "homescreenWallpaperSettings"},
                                     std::pair{"Lockscreen Wallpaper", "lockscreenWallpaperSettings"},
                                     std::pair{"Icon Lists", "iconSettings"}, std::pair{"Icon Badges", "iconBadgeSettings"}}) {
        const std::string groupTitle = title;
        rows.push_back(TNSDrillDownRow::rowWithTitleChildSettingsKeyPathModule(
            title, key, [groupTitle] { return parallaxGroupModule(groupTitle); }));
    }
    return TNSModule::moduleWithTitleContents(
        "Parallax", {HTSettingsRows::section({}, std::move(rows)), HTSettingsRows::restoreDefaultsSection()});
}
