/*
 * Pins the default values of the icon animation settings, the screens built over them and the
 * independence of copies. The tests get their settings from rootAnimation(), which builds a new
 * default tree at each call, so a change made in one test, or through one call's result, does not
 * show in another's. The screen tests put a settings controller over such an object, then read
 * back the visible sections as a person would see them, before and after changing the settings
 * directly. Those changes must show through the controller already built, as no test rebuilds it
 * after a setter.
 */
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCenterAppSuspendSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "settings/HTCrossfadeAppSuspendSettings.h"
#include "settings/HTFolderCloseSettings.h"
#include "settings/HTFolderOpenSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSettingsScreenWalk.h"
#include "settings/HTUnlockSettings.h"
#include "tunables/TNSEditFloatRow.h"
#include "tunables/TNSSwitchRow.h"

#include <gtest/gtest.h>

namespace {

// The root settings object is a temporary here and its pointer goes when this returns, so the
// caller holds only the animation subtree. Two calls give two unrelated trees: keep the result in
// a variable when several checks must see the same objects.
std::shared_ptr<HTRootAnimationSettings> rootAnimation()
{
    return _PWSettings::withDefaultValues<HTRootSettings>()->rootAnimationSettings();
}

// The icon animators' springs as the tree gives them by default.
TEST(HTRootAnimationSettingsTest, CentralSpringsTable)
{
    auto root = rootAnimation();
    // One row per icon animator. The whole numbers may stand in the braces for float members
    // because they are constants that a float holds exactly.
    struct Case {
        const char* name;
        std::shared_ptr<HTAnimationSettings> settings;
        float mass, stiffness, damping;
    } cases[] = {
        {"centre launch", root->centerLaunchSettings()->centralAnimationSettings(), 2.1f, 1100, 500},
        {"centre suspend", root->centerSuspendSettings()->centralAnimationSettings(), 2, 600, 700},
        {"crossfade launch", root->crossfadeLaunchSettings()->centralAnimationSettings(), 2.5f, 1100, 500},
        {"crossfade suspend", root->crossfadeSuspendSettings()->centralAnimationSettings(), 2.1f, 1100, 500},
        {"folder open", root->folderOpenSettings()->centralAnimationSettings(), 2.5f, 1100, 500},
        {"folder close", root->folderCloseSettings()->centralAnimationSettings(), 2.1f, 1100, 500},
        {"unlock", root->unlockSettings()->centralAnimationSettings(), 2, 600, 700},
        {"reduced motion", root->reducedMotionSettings()->centralAnimationSettings(), 8, 1560, 600},
    };
    for (const auto& c : cases) {
        // The checks below are the same for each row, so a failure would not tell which animator
        // is wrong without this name in its message.
        SCOPED_TRACE(c.name);
        // Right spring numbers do not show that the animation runs as a spring, so the type is
        // checked for each row as well.
        EXPECT_EQ(c.settings->animationType(), HTAnimationSettings::kSpringAnimation);
        EXPECT_FLOAT_EQ(c.settings->mass(), c.mass);
        EXPECT_FLOAT_EQ(c.settings->stiffness(), c.stiffness);
        EXPECT_FLOAT_EQ(c.settings->damping(), c.damping);
    }
}

// The unlock zoom takes the centre suspend's hops and dock; the effective crossfade and morph
// follow the zoom only when asked.
TEST(HTRootAnimationSettingsTest, SharedAndEffectiveValues)
{
    auto root = rootAnimation();
    auto unlock = root->unlockSettings();
    EXPECT_EQ(unlock->distanceEffect(), 1);
    EXPECT_FLOAT_EQ(unlock->firstHopIncrement(), 2);
    EXPECT_FLOAT_EQ(unlock->hopIncrementAcceleration(), -1);
    EXPECT_FLOAT_EQ(unlock->dockMass(), 5);
    // The launch keeps a lighter dock than the unlock zoom, 1 against 5, so the dock mass is not
    // one value shared by all zooms.
    EXPECT_FLOAT_EQ(root->centerLaunchSettings()->dockMass(), 1);
    // A head start may be negative: the launch has -0.1 where the suspend has 0.15.
    EXPECT_DOUBLE_EQ(root->centerLaunchSettings()->appHeadStart(), -0.1);
    EXPECT_DOUBLE_EQ(root->centerSuspendSettings()->appHeadStart(), 0.15);

    auto launch = root->crossfadeLaunchSettings();
    // These compare pointers, so the effective getter has to return the very object, not an equal
    // copy. By default the crossfade uses its own settings while the morph already follows the
    // zoom.
    EXPECT_EQ(launch->effectiveCrossfadeAnimationSettings(), launch->crossfadeSettings());
    EXPECT_EQ(launch->effectiveMorphAnimationSettings(), launch->centralAnimationSettings());
    // Both switches are turned to the opposite of their defaults, so each getter must change its
    // source: the crossfade moves to the central animation and the morph to its own settings.
    launch->setCrossfadeWithZoom(true);
    launch->setMorphWithZoom(false);
    EXPECT_EQ(launch->effectiveCrossfadeAnimationSettings(), launch->centralAnimationSettings());
    EXPECT_EQ(launch->effectiveMorphAnimationSettings(), launch->morphSettings());

    EXPECT_DOUBLE_EQ(root->folderOpenSettings()->innerFolderFadeSettings()->delay(), 0.3);
    EXPECT_DOUBLE_EQ(root->folderCloseSettings()->outerFolderFadeSettings()->delay(), 0.15);
}

// The centre suspend's application zoom and fade, and the folders' outer fades, whose raw curve 1
// is none of the named curves.
TEST(HTRootAnimationSettingsTest, AppZoomAndFolderFadeValues)
{
    auto root = rootAnimation();
    auto zoom = root->centerSuspendSettings()->appZoomSettings();
    EXPECT_EQ(zoom->animationType(), HTAnimationSettings::kSpringAnimation);
    EXPECT_FLOAT_EQ(zoom->mass(), 1);
    EXPECT_FLOAT_EQ(zoom->stiffness(), 1000);
    EXPECT_FLOAT_EQ(zoom->damping(), 500);
    EXPECT_FLOAT_EQ(zoom->epsilon(), 0.04f);
    // The curve holds a value of its own even while the type is a spring, and that default is
    // pinned too.
    EXPECT_EQ(zoom->curve(), kHTAnimationCurveEaseIn);
    auto fade = root->centerSuspendSettings()->appFadeSettings();
    EXPECT_EQ(fade->animationType(), HTAnimationSettings::kBasicAnimation);
    EXPECT_DOUBLE_EQ(fade->duration(), 0.45);
    EXPECT_EQ(fade->curve(), kHTAnimationCurveEaseInOut);
    EXPECT_EQ(root->folderOpenSettings()->outerFolderFadeSettings()->curve(), 1u);
    EXPECT_EQ(root->folderCloseSettings()->outerFolderFadeSettings()->curve(), 1u);
}

// The family's first screen lists its eight leaves; each leaf's screen shows the sections of its
// whole chain in order, with the crossfade and morph sections hidden while they follow the zoom.
TEST(HTRootAnimationSettingsTest, ScreenWalk)
{
    auto root = rootAnimation();
    auto screens = screensFor(root);
    EXPECT_EQ(screens->title(), "Icon Animations");
    // The comparison covers titles, rows and their order, so moving a row to another section fails
    // as surely as removing it. An empty title stands for a section without a heading.
    EXPECT_EQ(seenSections(*screens),
              (std::vector<HTSeenSection>{{"", {"Reduced Motion"}},
                                          {"", {"Unlock"}},
                                          {"Launch/Suspend Animations",
                                           {"Center Launch", "Center Suspend", "Crossfade Launch", "Crossfade Suspend"}},
                                          {"Folder Animations", {"Folder Open", "Folder Close"}},
                                          {"", {"Restore Defaults"}}}));
    // Only section titles are compared for the leaves, and each empty string counts as one
    // untitled section. The crossfade and folder leaves list "Crossfade Animation" but no "Morph
    // Animation", because by default only the morph follows the zoom.
    const struct {
        const char* row;
        const char* title;
        std::vector<std::string> sections;
    } leaves[] = {
        {"Reduced Motion", "", {"Reduced Motion Crossfade", ""}},
        {"Unlock", "Unlock", {"", "Icon Zoom Animation", "", "", "", ""}},
        {"Center Launch", "Center Zoom", {"", "Icon Zoom Animation", "", "", "", "App Zoom Animation", "", "App Fade", ""}},
        {"Center Suspend", "Center Zoom", {"", "Icon Zoom Animation", "", "", "", "App Zoom Animation", "", "App Fade", ""}},
        {"Crossfade Launch", "Crossfade Zoom", {"Icon Zoom Animation", "", "", "Crossfade Animation", "Outer Folder Fade", ""}},
        {"Crossfade Suspend", "Crossfade Zoom", {"Icon Zoom Animation", "", "", "Crossfade Animation", "Outer Folder Fade", ""}},
        {"Folder Open", "", {"Icon Zoom Animation", "", "", "Crossfade Animation", "Outer Folder Fade", "Inner Folder Fade", ""}},
        {"Folder Close", "", {"Icon Zoom Animation", "", "", "Crossfade Animation", "Outer Folder Fade", "Inner Folder Fade", ""}},
    };
    for (const auto& leaf : leaves) {
        SCOPED_TRACE(leaf.row);
        // The checks after this read the screen that the row opens, so the test stops here if the
        // row is missing or cannot be selected.
        ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle(leaf.row)));
        EXPECT_EQ(screens->title(), leaf.title);
        std::vector<std::string> titles;
        for (const auto& section : seenSections(*screens))
            titles.push_back(section.title);
        EXPECT_EQ(titles, leaf.sections);
        // Goes back to the family's first screen, where the next leaf's row is looked up; without
        // this the search would run on the leaf's own screen.
        screens->popScreen();
    }
}

// The centre row is typed to a half row within 1 to 5; the hop rows show only with a distance
// effect, and the spring-only sections hide while the central animation is basic.
TEST(HTRootAnimationSettingsTest, CenterZoomRows)
{
    auto suspend = rootAnimation()->centerSuspendSettings();
    auto screens = screensFor(suspend);
    auto centerRow = screens->visibleRowWithTitle<TNSEditFloatRow>("Coordinate of center row");
    ASSERT_TRUE(centerRow);
    // Typed numbers go to the nearest half: 3.3 doubled is 6.6, which rounds to 7 and gives 3.5,
    // while 2.74 doubled is 5.48, which rounds to 5 and gives 2.5. Numbers out of range are
    // accepted and limited, not refused, so 0.2 is stored as 1 and 7 as 5.
    for (const auto& [typed, stored] : {std::pair{"3.3", 3.5f}, {"0.2", 1.0f}, {"7", 5.0f}, {"2.74", 2.5f}}) {
        EXPECT_TRUE(centerRow->enterText(typed)) << typed;
        EXPECT_FLOAT_EQ(suspend->centerRowCoordinate(), stored) << typed;
    }
    EXPECT_TRUE(screens->visibleRowWithTitle("Mass for first \"hop\""));
    // Zero means no distance effect. The hop rows go, but the row that sets the effect stays, and
    // so does the dock mass, which does not depend on it.
    suspend->setDistanceEffect(0);
    EXPECT_FALSE(screens->visibleRowWithTitle("Mass for first \"hop\""));
    EXPECT_FALSE(screens->visibleRowWithTitle("Hop mass acceleration"));
    EXPECT_TRUE(screens->visibleRowWithTitle("Distance effect"));
    EXPECT_TRUE(screens->visibleRowWithTitle("Dock mass"));
    // The basic type hides even the two rows that outlived the change above, since they belong to
    // the spring.
    suspend->centralAnimationSettings()->setAnimationType(HTAnimationSettings::kBasicAnimation);
    EXPECT_FALSE(screens->visibleRowWithTitle("Dock mass"));
    EXPECT_FALSE(screens->visibleRowWithTitle("Distance effect"));

    // This comes from a second tree, so the changes made to the suspend settings above do not
    // reach it.
    auto launch = rootAnimation()->crossfadeLaunchSettings();
    auto crossfade = screensFor(launch);
    EXPECT_TRUE(crossfade->visibleRowWithTitle("Morph on zoom spring"));
    // Reads the visible sections anew at each call, so the result reflects the setters run just
    // before it.
    auto sectionTitles = [&] {
        std::vector<std::string> titles;
        for (const auto& section : seenSections(*crossfade))
            titles.push_back(section.title);
        return titles;
    };
    // With its own settings the morph section appears right after the crossfade section at index
    // 3, hence index 4. Once the crossfade follows the zoom its section goes, and the morph moves
    // up to 3.
    launch->setMorphWithZoom(false);
    EXPECT_EQ(sectionTitles()[4], "Morph Animation");
    launch->setCrossfadeWithZoom(true);
    EXPECT_EQ(sectionTitles()[3], "Morph Animation") << "the crossfade section hides";
}

// A copy is separate: changing it leaves the tree's settings alone.
TEST(HTRootAnimationSettingsTest, CopyIsSeparate)
{
    auto central = rootAnimation()->centerSuspendSettings()->centralAnimationSettings();
    auto copy = central->copy();
    // The original must keep its mass of 2 after this, while the copy still carries the stiffness
    // of 600 it was made with.
    copy->setMass(5);
    EXPECT_FLOAT_EQ(central->mass(), 2);
    EXPECT_FLOAT_EQ(copy->stiffness(), 600);
}

} // namespace
