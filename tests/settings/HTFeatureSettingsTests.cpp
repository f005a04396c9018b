#include "alerts/HTLaunchAlertItem.h"
#include "device/HTLowPowerAlertItem.h"
#include "foundation/FNTemporaryDevice.h"
#include "settings/HTAlertItemsSettings.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTFlickerWallpaperSettings.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTLumenSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "settings/HTSoftwareUpdateSettings.h"
#include "settings/HTStatusBarStyleOverridesSettings.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSDrillDownRow.h"

#include <gtest/gtest.h>

namespace {

class HTFeatureSettingsTest : public testing::Test {
protected:
    std::shared_ptr<HTRootSettings> tree_ = _PWSettings::withDefaultValues<HTRootSettings>();
    FNTemporaryDevice device_;
};

// The small feature records start as their screens describe them.
TEST_F(HTFeatureSettingsTest, FreshDefaultsTable)
{
    const struct {
        std::shared_ptr<_PWSettings> settings;
        const char* key;
        FNValue value;
    } cases[] = {
        {tree_->softwareUpdateSettings(), "defaultRepopDuration", std::uint64_t{2}},
        {tree_->softwareUpdateSettings(), "repopStrategyTest", std::uint64_t{0}},
        {tree_->statusBarStyleOverridesSettings(), "styleOverride", std::int64_t{1}},
        {tree_->statusBarStyleOverridesSettings(), "exclusive", false},
        {tree_->statusBarStyleOverridesSettings(), "showsWhenForeground", false},
        {tree_->carDisplaySettings(), "animateLockOutModeChanges", true},
        {tree_->carDisplaySettings(), "lockOutMode", std::int64_t{0}},
        {tree_->flickerWallpaperSettings(), "knollCancelsScroll", true},
        {tree_->flickerWallpaperSettings(), "scrollCancelsKnoll", true},
        {tree_->flickerWallpaperSettings(), "flickerLoopFadesOutUI", true},
        {tree_->alertItemsSettings(), "disablePOHandlers", false},
        {tree_->alertItemsSettings(), "testItemToken", std::int64_t{0}},
        {tree_->lumenSettings(), "enableLumenHomeScreenGesture", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.settings->valueForKey(c.key), c.value) << c.settings->className() << " " << c.key;
}

// Tokens 0 and outside 1 to 18 stand for nothing; 8 to 16 are the passcode items by mode and
// unlock type, simple passcodes of type 1 and the rest -1.
TEST_F(HTFeatureSettingsTest, TestItemTokensTable)
{
    for (std::int64_t token : {0, 19, -1, 400})
        EXPECT_EQ(HTAlertItemsSettings::newTestItemForToken(token), nullptr) << token;
    EXPECT_EQ(HTAlertItemsSettings::testItemForToken(19), nullptr);
    EXPECT_EQ(HTAlertItemsSettings::testItemForToken(0)->className, nullptr);
    using Passcode = HTAlertTestItem::Passcode;
    const struct {
        std::int64_t token;
        const char* title;
        Passcode passcode;
    } passcodes[] = {
        {8, "Passcode (old simple)", {0, 0, 1}},       {9, "Passcode (old long)", {0, 1, -1}},
        {10, "Passcode (old complex)", {0, 2, -1}},    {11, "Passcode (new simple)", {1, 0, 1}},
        {12, "Passcode (new long)", {1, 1, -1}},       {13, "Passcode (new complex)", {1, 2, -1}},
        {14, "Passcode (confirm simple)", {2, 0, 1}},  {15, "Passcode (confirm long)", {2, 1, -1}},
        {16, "Passcode (confirm complex)", {2, 2, -1}},
    };
    for (const auto& c : passcodes) {
        const HTAlertTestItem* item = HTAlertItemsSettings::testItemForToken(c.token);
        ASSERT_TRUE(item) << c.token;
        EXPECT_STREQ(item->title, c.title);
        EXPECT_STREQ(item->className, "HTPasscodeAlertItem");
        EXPECT_EQ(item->passcode, c.passcode) << c.token;
    }
    EXPECT_STREQ(HTAlertItemsSettings::testItemForToken(7)->className, "HTBulletinModalAlert");
    EXPECT_FALSE(HTAlertItemsSettings::testItemForToken(7)->passcode);
}

// The low-battery item is made new for each call, at level 10.
TEST_F(HTFeatureSettingsTest, LowPowerTestItem)
{
    auto first = std::dynamic_pointer_cast<HTLowPowerAlertItem>(HTAlertItemsSettings::newTestItemForToken(17));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->talkLevel(), 10u);
    EXPECT_NE(first, HTAlertItemsSettings::newTestItemForToken(17));
}

// The in-call launch alert of the maps application is made with its values.
TEST_F(HTFeatureSettingsTest, LaunchInCallTestItem)
{
    auto item = std::dynamic_pointer_cast<HTLaunchAlertItem>(HTAlertItemsSettings::newTestItemForToken(18));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type(), 2);
    EXPECT_TRUE(item->isDataAlert());
    EXPECT_TRUE(item->allowInCar());
}

// Each screen's title, sections and rows in order.
TEST_F(HTFeatureSettingsTest, ScreensTable)
{
    const struct {
        std::shared_ptr<TNSettingsController> screens;
        const char* title;
        std::vector<HTSeenSection> sections;
    } cases[] = {
        {screensFor(tree_->softwareUpdateSettings()), "Software Update",
         {{"", {"Default Install Alert Repop Duration"}}, {"", {"Realert Strategy Tester"}}}},
        {screensFor(tree_->statusBarStyleOverridesSettings()), "Status Bar Style Overrides",
         {{"", {"Style Override", "Exclusive", "Shows When Foreground"}}}},
        {screensFor(tree_->carDisplaySettings()), "CarDisplay", {{"Lock Out", {"Animate lockout changes?", "Modes"}}}},
        {screensFor(tree_->flickerWallpaperSettings()), "Flicker Wallpaper",
         {{"Flicker Settings", {"Knolling cancels scroll", "Scrolling cancels knoll", "Fade Out UI When Loop Playing"}}}},
        {screensFor(tree_->lumenSettings()), "Lumen",
         {{"Lumen World Tour", {"Show Lumen via Gesture", "Show Lumen on the -1 Page"}}}},
        {screensFor(tree_->alertItemsSettings()), "Alert Items", {{"", {"Disable PO Handlers"}}, {"", {"Test Item"}}}},
        {screensFor(tree_->iconColorSettings()), "Icon Colors",
         {{"Use Blurs (wallpaper permitting)", {"Blur Folder Icons", "Blur Close-Boxes"}},
          {"Adaptive Tint",
           {"Max Saturation Boost", "Max Saturation", "Max Brightness Boost", "Max Brightness", "Color Alpha", "White Alpha"}},
          {"Close-Box Debug", {"Suppress Icon Jitter", "Close-Boxes Everywhere"}},
          {"", {"Restore Defaults"}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.screens->title(), c.title);
        EXPECT_EQ(seenSections(*c.screens), c.sections) << c.title;
    }
}

// The lock-out modes are listed in their screen's order, and choosing one sets it.
TEST_F(HTFeatureSettingsTest, ChoicesKeepTheirOrder)
{
    auto car = tree_->carDisplaySettings();
    auto screens = screensFor(car);
    auto modes = screens->visibleRowWithTitle<TNSChoiceRow>("Modes");
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->possibleTitles(), (std::vector<std::string>{"Default", "None", "Passcode Locked", "Passcode Blocked",
                                                                 "Vesper Off", "Thermal Trap", "Steward Showing"}));
    EXPECT_TRUE(modes->selectChoiceAtIndex(5));
    EXPECT_EQ(car->lockOutMode(), 4);
    auto items = screensFor(tree_->alertItemsSettings())->visibleRowWithTitle<TNSChoiceRow>("Test Item");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->possibleTitles().size(), 19u);
    EXPECT_EQ(items->possibleTitles()[18], "Launch-InCall");
}

} // namespace
