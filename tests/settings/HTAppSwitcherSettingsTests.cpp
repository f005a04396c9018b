/*
 * Checks the app switcher's and the parallax branches of a fresh settings tree, first as plain
 * values and then through their screens. A test takes a branch from the tree, opens it with
 * screensFor() and reads the screen as a list of sections and row titles. Edits made on a row are
 * checked on the settings object behind it, and "Restore Defaults" is checked to undo edits made
 * either way.
 */
#include "groundwork/GWAnimationSettings.h"
#include "hearthfoundation/HTFParallaxSettings.h"
#include "groundwork/GWAnimationSettings.h"
#include "hearthfoundation/HTFWallpaperParallaxSettings.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "toolkit/_PWVisualAltitude.h"
#include "tunables/TNSChoiceRow.h"
#include "tunables/TNSSwitchRow.h"

#include <gtest/gtest.h>

namespace {

// The swap is a spring of mass 4, stiffness 1000, damping 500, 0.58 s, on the ease-in curve.
TEST(HTAppSwitcherSettingsTest, SwapAnimationDefaults)
{
    auto dosido = freshSettingsTree()->appSwitcherSettings()->dosidoAnimationSettings();
    EXPECT_EQ(dosido->animationType(), HTAnimationSettings::kSpringAnimation);
    EXPECT_EQ(dosido->delay(), 0.0);
    EXPECT_DOUBLE_EQ(dosido->duration(), 0.58);
    EXPECT_FLOAT_EQ(dosido->mass(), 4);
    EXPECT_FLOAT_EQ(dosido->stiffness(), 1000);
    EXPECT_FLOAT_EQ(dosido->damping(), 500);
    // Compared as a raw number and not through a named constant, so renumbering the curves would
    // fail here.
    EXPECT_EQ(dosido->curve(), 0x10000u);
    EXPECT_TRUE(dosido->GWAnimationSettings()->isSpringAnimation());
}

// Simplifying asks whether any of the given bits is set.
TEST(HTAppSwitcherSettingsTest, ShouldSimplifyTable)
{
    auto switcher = freshSettingsTree()->appSwitcherSettings();
    // The answer is whether set and asked share a bit. 27 is 16 + 8 + 2 + 1, so asking for 16
    // gives true and for 4 gives false; 2 and 3 share the bit of value 2, while 2 and 1 share
    // none. Asking for 0 gives false whatever is set.
    const struct {
        std::int64_t set, asked;
        bool answer;
    } cases[] = {{0, 0, false}, {2, 0, false}, {2, 3, true}, {2, 1, false}, {27, 16, true}, {27, 4, false}, {0, 31, false}};
    for (const auto& c : cases) {
        switcher->setSimplicityOptions(c.set);
        EXPECT_EQ(switcher->shouldSimplifyForOptions(c.asked), c.answer) << c.set << " " << c.asked;
    }
}

// The deck's wallpapers read, in the screen's words, as the switcher's own styles.
TEST(HTAppSwitcherSettingsTest, DeckWallpaperChoicesReadAsTheirNames)
{
    auto switcher = freshSettingsTree()->appSwitcherSettings();
    auto screens = screensFor(switcher);
    auto sections = screens->visibleSections();
    // The section count is asserted because the code below picks sections by position; a section
    // added before them would shift those positions.
    ASSERT_EQ(sections.size(), 10u);
    std::vector<std::string> shown;
    // Sections 2 and 3 are the foreground and the background wallpaper. Three rows are taken from
    // each, so the expected list is the foreground's three texts followed by the background's.
    for (int section : {2, 3})
        for (int row = 0; row < 3; ++row)
            shown.push_back(sections[section].rows[row]->displayedValue());
    EXPECT_EQ(shown, (std::vector<std::string>{"Switcher Foreground Light (Tinted Blur)", "Strong", "Large",
                                               "Switcher Background Light (Blur only)", "None", "ExtraLarge"}));
    auto style = std::dynamic_pointer_cast<TNSChoiceRow>(sections[2].rows[0]);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->possibleValues().size(), 31u);
    // The row offers 31 values yet refuses 13, so its values are not simply the run from 0 to 30.
    EXPECT_FALSE(style->setValue(FNValue(std::int64_t{13})));
    EXPECT_EQ(std::dynamic_pointer_cast<TNSChoiceRow>(sections[2].rows[1])->possibleValues().size(), 10u);
    EXPECT_EQ(std::dynamic_pointer_cast<TNSChoiceRow>(sections[2].rows[2])->possibleValues().size(), 7u);
    EXPECT_FLOAT_EQ(switcher->deckSwitcherBackgroundDarkeningFactor(), 0.2f);
    EXPECT_DOUBLE_EQ(switcher->aExpLayoutCoeff(), -18.0);
    EXPECT_DOUBLE_EQ(switcher->titleOpacityCCoeff(), 0.015);
    EXPECT_FLOAT_EQ(switcher->insertStiffness(), 10000);
}

// The knoll section hides its nineteen tuning rows while the gesture is off; the swap's section
// has no delay row; "Restore Defaults" brings the swap and the style back.
TEST(HTAppSwitcherSettingsTest, ScreenWalk)
{
    auto switcher = freshSettingsTree()->appSwitcherSettings();
    auto screens = screensFor(switcher);
    EXPECT_EQ(screens->title(), "App Switcher");
    auto sections = seenSections(*screens);
    EXPECT_EQ(sections[0], (HTSeenSection{"Style", {"Style"}}));
    EXPECT_EQ(sections[1].title, "Knoll Gesture");
    // Twenty rows are the "Enabled" switch and the nineteen it governs, which makes index 19 the
    // last row.
    EXPECT_EQ(sections[1].rows.size(), 20u);
    EXPECT_EQ(sections[1].rows[19], "Additional Throw Disp. (%)");
    EXPECT_EQ(sections[6], (HTSeenSection{"Insert Spring", {"mass", "stiffness", "damping"}}));
    EXPECT_EQ(sections[7].rows, std::vector<std::string>{"Simplicity"});
    EXPECT_EQ(sections[8].title, "Dosido Settings");
    for (const auto& row : sections[8].rows)
        EXPECT_EQ(row.find("Delay"), std::string::npos) << row;
    EXPECT_EQ(sections[9].rows, std::vector<std::string>{"Restore Defaults"});

    screens->visibleRowWithTitle<TNSSwitchRow>("Enabled")->setOn(false);
    // The sections are read again because the earlier list is a snapshot taken before the switch
    // was turned off.
    EXPECT_EQ(seenSections(*screens)[1], (HTSeenSection{"Knoll Gesture", {"Enabled"}}));

    // With the gesture already off, the style is changed through its row and the swap's mass
    // directly on the nested object. The restore therefore has to reach a value set on the screen,
    // one set behind it and one a level further down.
    screens->visibleRowWithTitle("Style")->setValue(FNValue(std::int64_t{0}));
    switcher->dosidoAnimationSettings()->setMass(9);
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_EQ(switcher->switcherStyle(), 1);
    EXPECT_TRUE(switcher->useKnollGesture());
    EXPECT_FLOAT_EQ(switcher->dosidoAnimationSettings()->mass(), 4);
}

// The four parallax groups: the icon lists' Y distance is its X, one visual altitude; the badges
// slide 8 pixels; the wallpapers keep their own groups' values.
TEST(HTAppSwitcherSettingsTest, ParallaxGroups)
{
    auto parallax = freshSettingsTree()->parallaxSettings();
    // The wallpapers' expected distances are read from newly made groups of their own classes, so
    // this table follows those classes when their defaults change. The icons and badges are held
    // to fixed distances.
    const struct {
        const char* name;
        std::shared_ptr<HTFParallaxSettings> group;
        float pixels;
    } cases[] = {
        {"icons", parallax->iconSettings(), float(_PWVisualAltitudeFloatAboveSuperview)},
        {"badges", parallax->iconBadgeSettings(), 8},
        {"home wallpaper", parallax->homescreenWallpaperSettings(),
         _PWSettings::withDefaultValues<HTFHomeScreenWallpaperParallaxSettings>()->slidePixelsX()},
        {"lock wallpaper", parallax->lockscreenWallpaperSettings(),
         _PWSettings::withDefaultValues<HTFLockScreenWallpaperParallaxSettings>()->slidePixelsX()},
    };
    for (const auto& c : cases) {
        // The loop's checks do not print which group they are on, so the trace adds its name to a
        // failure.
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.group->slideEnabled());
        EXPECT_EQ(c.group->slideDirectionX(), 1);
        EXPECT_EQ(c.group->slideDirectionY(), 1);
        EXPECT_FLOAT_EQ(c.group->slidePixelsX(), c.pixels);
        EXPECT_FLOAT_EQ(c.group->slidePixelsY(), c.group->slidePixelsX());
    }
    // The home wallpaper has to slide further than the icons above it, whatever the two exact
    // distances are.
    EXPECT_GT(parallax->homescreenWallpaperSettings()->slidePixelsX(), parallax->iconSettings()->slidePixelsX());

    auto screens = screensFor(parallax);
    EXPECT_EQ(screens->title(), "Parallax");
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"", {"Homescreen Wallpaper", "Lockscreen Wallpaper", "Icon Lists", "Icon Badges"}},
                                          {"", {"Restore Defaults"}}}));
    // Selecting the row opens the group's own screen, and the title and the row lookups follow it.
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Icon Lists")));
    EXPECT_EQ(screens->title(), "Icon Lists");
    screens->visibleRowWithTitle("Slide Pixels X")->setValue(FNValue(30.0));
    EXPECT_FLOAT_EQ(parallax->iconSettings()->slidePixelsX(), 30);
    // Going back is needed before the next lookup, which must find the parent screen's "Restore
    // Defaults". That restore then resets the icon group although it was edited on a child screen.
    screens->popScreen();
    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_FLOAT_EQ(parallax->iconSettings()->slidePixelsX(), float(_PWVisualAltitudeFloatAboveSuperview));
}

} // namespace
