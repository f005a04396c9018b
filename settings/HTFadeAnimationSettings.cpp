#include "settings/HTFadeAnimationSettings.h"

#include "settings/HTAnimationSettings.h"
#include "tunables/TNSEditStringRow.h"
#include "tunables/TNSModule.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"

#include <string>
#include <vector>

namespace {

// The dim and undim springs share their stiffness, damping and curve.
void setFadeSpring(HTAnimationSettings& settings, float mass, double delay, float epsilon = 0)
{
    settings.setAnimationType(HTAnimationSettings::kSpringAnimation);
    settings.setMass(mass);
    settings.setStiffness(600.0f);
    settings.setDamping(800.0f);
    settings.setEpsilon(epsilon);
    settings.setDelay(delay);
    settings.setCurve(kHTAnimationCurveCustom);
    settings.setControlPoint1({0.1878, 0.0023});
    settings.setControlPoint2({0.5399, 0.963});
}

const FNRect kGrownUnitRect = FNRect::make(-0.025, -0.025, 1.05, 1.05);

std::shared_ptr<TNSRow> rectRow(const std::string& title, const std::string& key)
{
    auto row = TNSEditStringRow::rowWithTitleValueKeyPath(title, key);
    row->setValueFormatter([](const FNValue& value, const std::shared_ptr<_PWSettings>&) {
        return FNStringFromRect(_PWSettings::rectFromValue(value));
    });
    row->setValueValidator([](const FNValue& value, const std::shared_ptr<_PWSettings>&) {
        auto rect = FNRectFromString(value.stringValue());
        return rect ? _PWSettings::valueWithRect(*rect) : FNValue();
    });
    return row;
}

std::vector<TNSModule::Entry> animationSections(const std::vector<std::pair<const char*, const char*>>& titledKeys)
{
    std::vector<TNSModule::Entry> entries;
    for (const auto& [title, key] : titledKeys)
        entries.push_back(TNSModule::submoduleWithModuleChildSettingsKeyPathCondition(
            HTAnimationSettings::_moduleWithSectionTitleDelay(title, true), key));
    return entries;
}

} // namespace

HTFadeAnimationSettings::HTFadeAnimationSettings()
{
    declareKey("backlightFadeDuration", _PWSettingsKeyType::Float);
    declareChild<HTAnimationSettings>("dateInSettings");
    declareChild<HTAnimationSettings>("overlayInSettings");
    declareChild<HTAnimationSettings>("contentInSettings");
    declareChild<HTAnimationSettings>("wallpaperInSettings");
    declareKey("wallpaperInContentsRect", _PWSettingsKeyType::Rect);
    declareChild<HTAnimationSettings>("dateOutSettings");
    declareChild<HTAnimationSettings>("overlayOutSettings");
    declareChild<HTAnimationSettings>("wallpaperOutSettings");
    declareKey("wallpaperOutContentsRect", _PWSettingsKeyType::Rect);
}

void HTFadeAnimationSettings::setDefaultValues()
{
    _storeValueForKeyWithoutNotifying(0.5f, "backlightFadeDuration");
    setFadeSpring(*dateInSettings(), 0.1f, 0.0);
    setFadeSpring(*overlayInSettings(), 0.1f, 0.0);
    setFadeSpring(*contentInSettings(), 0.1f, 0.1, 0.1f);
    setFadeSpring(*wallpaperInSettings(), 6.0f, -0.05);
    setWallpaperInContentsRect(kGrownUnitRect);
    setFadeSpring(*dateOutSettings(), 8.0f, 0.0);
    setFadeSpring(*overlayOutSettings(), 2.0f, 0.05);
    setFadeSpring(*wallpaperOutSettings(), 2.0f, 0.0);
    setWallpaperOutContentsRect(kGrownUnitRect);
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::dateInSettings() const
{
    return childForKey<HTAnimationSettings>("dateInSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::overlayInSettings() const
{
    return childForKey<HTAnimationSettings>("overlayInSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::contentInSettings() const
{
    return childForKey<HTAnimationSettings>("contentInSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::wallpaperInSettings() const
{
    return childForKey<HTAnimationSettings>("wallpaperInSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::dateOutSettings() const
{
    return childForKey<HTAnimationSettings>("dateOutSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::overlayOutSettings() const
{
    return childForKey<HTAnimationSettings>("overlayOutSettings");
}

std::shared_ptr<HTAnimationSettings> HTFadeAnimationSettings::wallpaperOutSettings() const
{
    return childForKey<HTAnimationSettings>("wallpaperOutSettings");
}

std::shared_ptr<TNSModule> HTFadeAnimationSettings::settingsControllerModule()
{
    auto backlight = TNSSliderRow::rowWithTitleValueKeyPath("Backlight Duration", "backlightFadeDuration")->minValueMaxValue(0, 1);
    std::vector<TNSModule::Entry> dim = animationSections({{"Date In Animation", "dateInSettings"},
                                                           {"Overlay In Animation", "overlayInSettings"},
                                                           {"Content In Animation", "contentInSettings"},
                                                           {"Wallpaper In Animation", "wallpaperInSettings"}});
    dim.push_back(TNSModule::section(TNSSection::sectionWithRowsTitle({rectRow("Wallpaper In Rect", "wallpaperInContentsRect")})));
    std::vector<TNSModule::Entry> undim = animationSections({{"Date Out Animation", "dateOutSettings"},
                                                             {"Overlay Out Animation", "overlayOutSettings"},
                                                             {"Wallpaper Out Animation", "wallpaperOutSettings"}});
    undim.push_back(
        TNSModule::section(TNSSection::sectionWithRowsTitle({rectRow("Wallpaper Out Rect", "wallpaperOutContentsRect")})));
    return TNSModule::moduleWithTitleContents(
        "Screen Dim/Undim Animation",
        {TNSModule::section(TNSSection::sectionWithRowsTitle({backlight})),
         TNSModule::nestedModule(TNSModule::moduleWithTitleContents("Dim", std::move(dim))),
         TNSModule::nestedModule(TNSModule::moduleWithTitleContents("Undim", std::move(undim)))});
}
