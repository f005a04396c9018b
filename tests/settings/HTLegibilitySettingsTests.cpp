#include "settings/HTLegibilitySettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "tunables/TNSSliderRow.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<HTLegibilitySettings> legibility()
{
    return _PWSettings::withDefaultValues<HTRootSettings>()->legibilitySettings();
}

using Query = float (HTLegibilitySettings::*)(long) const;

struct ElementCase {
    const char* name;
    Query query;
    float dark, light;
};

const ElementCase kElementCases[] = {
    {"slideToUnlock", &HTLegibilitySettings::slideToUnlockStrengthForStyle, 0.35f, 0.75f},
    {"cameraGrabber", &HTLegibilitySettings::cameraGrabberStrengthForStyle, 0.35f, 0.75f},
    {"time", &HTLegibilitySettings::timeStrengthForStyle, 0.25f, 0.25f},
    {"date", &HTLegibilitySettings::dateStrengthForStyle, 0.35f, 0.35f},
    {"statusText", &HTLegibilitySettings::statusTextStrengthForStyle, 0.25f, 0.25f},
    {"iconLabel", &HTLegibilitySettings::iconLabelStrengthForStyle, 0.3f, 0.0f},
    {"folderTitle", &HTLegibilitySettings::folderTitleStrengthForStyle, 0.25f, 0.25f},
    {"timerText", &HTLegibilitySettings::timerTextStrengthForStyle, 0.35f, 0.35f},
    {"timerDial", &HTLegibilitySettings::timerDialStrengthForStyle, 0.15f, 0.15f},
    {"logoutButtonGlyph", &HTLegibilitySettings::logoutButtonGlyphStrengthForStyle, 0.35f, 0.75f},
    {"logoutButtonText", &HTLegibilitySettings::logoutButtonTextStrengthForStyle, 0.35f, 0.35f},
    {"deviceInformationText", &HTLegibilitySettings::deviceInformationTextStrengthForStyle, 0.35f, 0.35f},
    {"userPicture", &HTLegibilitySettings::userPictureStrengthForStyle, 0.15f, 0.15f},
};

// Each element's query answers its dark key for style 1, its light key for 2, and nothing for any
// other style whatever the keys hold; each reads its own pair and no other.
TEST(HTLegibilitySettingsTest, StrengthQueriesTable)
{
    auto settings = legibility();
    for (const auto& c : kElementCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ((*settings.*c.query)(1), c.dark);
        EXPECT_FLOAT_EQ((*settings.*c.query)(2), c.light);
        settings->setValueForKey(4.5f, std::string(c.name) + "DarkShadowStrength");
        settings->setValueForKey(4.25f, std::string(c.name) + "LightShadowStrength");
        for (long style : {0L, 3L, -1L, 40L})
            EXPECT_EQ((*settings.*c.query)(style), 0.0f) << style;
        EXPECT_FLOAT_EQ((*settings.*c.query)(1), 4.5f);
        EXPECT_FLOAT_EQ((*settings.*c.query)(2), 4.25f);
    }
    for (const auto& c : kElementCases)
        EXPECT_FLOAT_EQ((*settings.*c.query)(1), 4.5f) << c.name;
}

// The screen lists 22 sliders from 0 to 5 in pairs, dark first; the timer strengths have no rows.
TEST(HTLegibilitySettingsTest, ScreenListsEveryPairButTheTimers)
{
    auto settings = legibility();
    auto screens = screensFor(settings);
    EXPECT_EQ(screens->title(), "Legibility Settings");
    auto sections = screens->visibleSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].title, "Lock Screen Settings");
    std::vector<std::string> keys;
    for (const auto& row : sections[0].rows) {
        auto slider = std::dynamic_pointer_cast<TNSSliderRow>(row);
        ASSERT_TRUE(slider) << row->title();
        EXPECT_EQ(slider->minValue(), 0);
        EXPECT_EQ(slider->maxValue(), 5.0);
        keys.push_back(row->valueKeyPath());
    }
    ASSERT_EQ(keys.size(), 22u);
    EXPECT_EQ(sections[0].rows[2]->title(), "Camera Dark Shadow Strength");
    EXPECT_EQ(keys[2], "cameraGrabberDarkShadowStrength");
    EXPECT_EQ(sections[0].rows[9]->title(), "Status Text (Legal) Light Shadow Strength");
    EXPECT_EQ(sections[0].rows[21]->title(), "User Picture Light Shadow Strength");
    for (const auto& key : keys)
        EXPECT_EQ(key.find("timer"), std::string::npos) << key;
    screens->visibleRowWithTitle("Icon Label Light Shadow Strength")->setValue(FNValue(2.0));
    EXPECT_FLOAT_EQ(settings->iconLabelStrengthForStyle(2), 2.0f);
}

} // namespace
