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
#include "settings/HTUnlockSettings.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<HTRootAnimationSettings> rootAnimation()
{
    return _PWSettings::withDefaultValues<HTRootSettings>()->rootAnimationSettings();
}

// The icon animators' springs as the tree gives them by default.
TEST(HTRootAnimationSettingsTest, CentralSpringsTable)
{
    auto root = rootAnimation();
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
        SCOPED_TRACE(c.name);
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
    EXPECT_FLOAT_EQ(root->centerLaunchSettings()->dockMass(), 1);
    EXPECT_DOUBLE_EQ(root->centerLaunchSettings()->appHeadStart(), -0.1);
    EXPECT_DOUBLE_EQ(root->centerSuspendSettings()->appHeadStart(), 0.15);

    auto launch = root->crossfadeLaunchSettings();
    EXPECT_EQ(launch->effectiveCrossfadeAnimationSettings(), launch->crossfadeSettings());
    EXPECT_EQ(launch->effectiveMorphAnimationSettings(), launch->centralAnimationSettings());
    launch->setCrossfadeWithZoom(true);
    launch->setMorphWithZoom(false);
    EXPECT_EQ(launch->effectiveCrossfadeAnimationSettings(), launch->centralAnimationSettings());
    EXPECT_EQ(launch->effectiveMorphAnimationSettings(), launch->morphSettings());

    EXPECT_DOUBLE_EQ(root->folderOpenSettings()->innerFolderFadeSettings()->delay(), 0.3);
    EXPECT_DOUBLE_EQ(root->folderCloseSettings()->outerFolderFadeSettings()->delay(), 0.15);
}

// A copy is separate: changing it leaves the tree's settings alone.
TEST(HTRootAnimationSettingsTest, CopyIsSeparate)
{
    auto central = rootAnimation()->centerSuspendSettings()->centralAnimationSettings();
    auto copy = central->copy();
    copy->setMass(5);
    EXPECT_FLOAT_EQ(central->mass(), 2);
    EXPECT_FLOAT_EQ(copy->stiffness(), 600);
}

} // namespace
