#include "animations/HTAlertTransitionTestCase.h"
#include "support/HTShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIBootToHomescreenAnimationController.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "support/HTTestImages.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The home screen's unscatter on the demo phone, measured in 0.05 s steps.
constexpr double kBootUnscatterTime = 0.85;
constexpr const char* kBootAlertHoldReason = "orientation fixup from HTUIBootToHomescreenAnimationController";

std::shared_ptr<HTUIAnimationController> bootTransitionAnimation()
{
    auto apps = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    return apps ? apps->animationController() : nullptr;
}

bool bootAlertsHeld()
{
    const auto reasons = HTAlertItemsController::sharedInstance()->forcePendingReasons();
    return std::find(reasons.begin(), reasons.end(), kBootAlertHoldReason) != reasons.end();
}

bool iconsFlying()
{
    const auto& root = HTIconController::sharedInstance()->_rootFolderController();
    return root && root->iconAnimator() != nullptr;
}

// The demo phone started as its user sees it: behind the boot picture the display server keeps,
// or without one, to the home screen.
class HTBootToHomeTest : public HTShellTestCase, public testing::WithParamInterface<bool> {
protected:
    static std::shared_ptr<KLSDisplaySimulation> display() { return KLSServerSimulation::sharedInstance()->display(); }
};

// Behind the picture, it fades over 1 s and the icons fly in only after 0.75 s; without it they fly
// at once; the transition ends with the icons at rest, and alerts wait half a second more.
TEST_P(HTBootToHomeTest, ThePictureFadesAndTheIconsFlyIn)
{
    const bool behindOverlay = GetParam();
    std::shared_ptr<KLSDisplayRenderOverlay> overlay;
    if (behindOverlay)
        overlay = display()->showRenderOverlay("boot", "main");
    bootIntoFirstTransition();
    auto animation = bootTransitionAnimation();
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->className(), "HTUIBootToHomescreenAnimationController");
    EXPECT_EQ(std::dynamic_pointer_cast<HTUIBootToHomescreenAnimationController>(animation)->persistentSnapshotOverlay(), overlay);
    if (overlay) {
        EXPECT_TRUE(overlay->isDismissed());
        EXPECT_DOUBLE_EQ(overlay->dismissalDuration(), 1.0);
    }
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    const std::string name = std::string("boot-to-home-") + (behindOverlay ? "behind-overlay" : "plain");
    // The icons wait scattered, then fly; the transition ends when they are home.
    double end = 0;
    bool pictured = false;
    while (HTMainWorkspace::sharedInstance()->currentTransaction() && end < 5) {
        EXPECT_TRUE(iconsFlying()) << end;
        if (!pictured && end >= (behindOverlay ? 0.9 : 0.15)) {
            pictured = true;
            EXPECT_TRUE(HTRenderScreenToTestImage(name + "-flying", 0.5));
        }
        advance(0.05);
        end += 0.05;
        runUntilIdle();
    }
    EXPECT_FALSE(iconsFlying());
    // The flight itself takes the same time: behind the picture it starts 0.75 s later.
    EXPECT_NEAR(end, (behindOverlay ? 0.75 : 0) + kBootUnscatterTime, 0.051);
    EXPECT_TRUE(HTRenderScreenToTestImage(name + "-at-rest", 0.5));
    EXPECT_TRUE(bootAlertsHeld());
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(bootAlertsHeld());
}

// A boot transition cut short while the icons still wait behind the picture ends as a finished one:
// the home screen's icons at rest, no picture left on the display (one the server put up meanwhile
// included) and alerts held for half a second.
TEST_F(HTBootToHomeTest, ACancelledBootStillEndsOnTheHomeScreen)
{
    display()->showRenderOverlay("boot", "main");
    bootIntoFirstTransition();
    auto animation = bootTransitionAnimation();
    ASSERT_TRUE(animation);
    advance(0.3);
    runUntilIdle();
    display()->showRenderOverlay("later", "main");
    ASSERT_TRUE(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"));
    ASSERT_TRUE(iconsFlying());
    EXPECT_TRUE(animation->failWithReason("boot cut short"));
    runUntilIdle();
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(iconsFlying());
    EXPECT_EQ(KLSDisplayRenderOverlay::existingOverlayForDisplay("main"), nullptr);
    EXPECT_TRUE(bootAlertsHeld());
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(bootAlertsHeld());
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
    EXPECT_TRUE(HTRenderScreenToTestImage("boot-to-home-cut-short", 0.5));
}

// The boot to home commits the whole flight: behind a picture its 0.75 s wait and the 0.5 s
// flight, without one the flight alone.
class HTBootToHomeCommitTest : public HTAlertTransitionTestCase {};

TEST_F(HTBootToHomeCommitTest, CommitsTheWaitAndTheFlight)
{
    for (const bool behindOverlay : {true, false}) {
        SCOPED_TRACE(behindOverlay);
        if (behindOverlay)
            KLSServerSimulation::sharedInstance()->display()->showRenderOverlay("boot", "main");
        run(std::make_shared<HTUIBootToHomescreenAnimationController>(workspace->createRequestWithOptions(0)));
        ASSERT_TRUE(lastRecord().committedDuration);
        EXPECT_DOUBLE_EQ(*lastRecord().committedDuration, behindOverlay ? 1.25 : 0.5);
        EXPECT_DOUBLE_EQ(*lastRecord().committedDelay, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Overlay, HTBootToHomeTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "BehindTheBootPicture" : "WithoutOne"; });

} // namespace
