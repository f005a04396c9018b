#include "settings/HTLegibilitySettings.h"

#include "tunables/TNSModule.h"
#include "tunables/TNSSection.h"
#include "tunables/TNSSliderRow.h"

#include <string>
#include <vector>

namespace {

struct Element {
    const char* name;
    float dark;
    float light;
    const char* rowTitle; // nullptr: the screen has no rows for it
};

// In the order the defaults are set (the timer dial before the timer text) and the rows are shown.
constexpr Element kElements[] = {
    {"slideToUnlock", 0.35f, 0.75f, "Slide To Unlock"},
    {"cameraGrabber", 0.35f, 0.75f, "Camera"},
    {"time", 0.25f, 0.25f, "Time"},
    {"date", 0.35f, 0.35f, "Date"},
    {"statusText", 0.25f, 0.25f, "Status Text (Legal)"},
    {"iconLabel", 0.3f, 0.0f, "Icon Label"},
    {"folderTitle", 0.25f, 0.25f, "Folder Title"},
    {"timerDial", 0.15f, 0.15f, nullptr},
    {"timerText", 0.35f, 0.35f, nullptr},
    {"logoutButtonGlyph", 0.35f, 0.75f, "Logout Button Glyph"},
    {"logoutButtonText", 0.35f, 0.35f, "Logout Button Text"},
    {"deviceInformationText", 0.35f, 0.35f, "Device Information Text"},
    {"userPicture", 0.15f, 0.15f, "User Picture"},
};

std::string darkKey(const std::string& element)
{
    return element + "DarkShadowStrength";
}

std::string lightKey(const std::string& element)
{
    return element + "LightShadowStrength";
}

} // namespace

HTLegibilitySettings::HTLegibilitySettings()
{
    for (const Element& element : kElements) {
        declareKey(darkKey(element.name), _PWSettingsKeyType::Float);
        declareKey(lightKey(element.name), _PWSettingsKeyType::Float);
    }
}

void HTLegibilitySettings::setDefaultValues()
{
    for (const Element& element : kElements) {
        setFloatForKey(element.dark, darkKey(element.name));
        setFloatForKey(element.light, lightKey(element.name));
    }
}

float HTLegibilitySettings::strengthForStyle(long style, const std::string& element) const
{
    if (style == 1)
        return floatForKey(darkKey(element));
    return style == 2 ? floatForKey(lightKey(element)) : 0.0f;
}

std::shared_ptr<TNSModule> HTLegibilitySettings::settingsControllerModule()
{
    std::vector<std::shared_ptr<TNSRow>> rows;
    for (const Element& element : kElements) {
        if (!element.rowTitle)
            continue;
        for (const auto& [shade, key] : {std::pair{"Dark", darkKey(element.name)}, std::pair{"Light", lightKey(element.name)}})
            rows.push_back(TNSSliderRow::rowWithTitleValueKeyPath(
                               std::string(element.rowTitle) + " " + shade + " Shadow Strength", key)
                               ->minValueMaxValue(0, 5.0));
    }
    return TNSModule::moduleWithTitleContents(
        "Legibility Settings", {TNSModule::section(TNSSection::sectionWithRowsTitle(rows, "Lock Screen Settings"))});
}
