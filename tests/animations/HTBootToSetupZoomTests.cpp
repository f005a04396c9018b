#include "workspace/HTUnlockedShellTestCase.h"

#include "alerts/HTAlertItemsController.h"
#include "animations/HTUIBootToUserSetupAppZoomInAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNUserDefaults.h"
#include "layout/HTSceneLayoutAnimationWrapperView.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// How the setup application comes in a quarter of a second into its zoom.
struct HTSetupZoomRow {
    const char* name;
    bool reduceMotion;
    double startScale;
    double scaleMin, scaleMax;
};

// The demo phone asked for the setup application as the first transition of a boot asks for it.
class HTBootToSetupZoomTest : public HTUnlockedShellTestCase, public testing::WithParamInterface<HTSetupZoomRow> {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey); }
    void step(double seconds)
    {
        advance(seconds);
        runUntilIdle();
    }
    // Asks for setup and runs the clock until its zoom runs (the application is launched first).
    std::shared_ptr<HTUIBootToUserSetupAppZoomInAnimationController> bootIntoSetup()
    {
        auto setup = HTApplicationController::sharedInstance()->setupApplication();
        EXPECT_TRUE(setup);
        if (!setup)
            return nullptr;
        auto entity = HTWorkspaceApplication::entityForApplication(setup);
        entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromBoot);
        auto workspace = HTMainWorkspace::sharedInstance();
        EXPECT_TRUE(workspace->executeTransitionRequest(workspace->createRequestForApplicationActivationOptions(entity, 0)));
        runUntilIdle();
        std::shared_ptr<HTUIBootToUserSetupAppZoomInAnimationController> zoom;
        for (int tick = 0; tick < 400 && !(zoom && zoom->animating()); ++tick) {
            auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
            zoom = std::dynamic_pointer_cast<HTUIBootToUserSetupAppZoomInAnimationController>(transaction ? transaction->animationController()
                                                                                                       : nullptr);
            if (!(zoom && zoom->animating()))
                step(0.005);
        }
        return zoom;
    }
};

// Setup comes in from five times its size over white and reaches the screen in 0.5 s while the
// picture of the screen it covers fades in a third of a second; with reduced motion it only
// fades in. Every zoom of the process shows in the one window above the lock screen.
TEST_P(HTBootToSetupZoomTest, ZoomsOrFadesInOverWhite)
{
    const auto& row = GetParam();
    FNUserDefaults::globalDomain()->setBoolForKey(row.reduceMotion, kPWAccessibilityReduceMotionKey);
    auto zoom = bootIntoSetup();
    ASSERT_TRUE(zoom);
    auto wrapper = zoom->layoutAnimationWrapperView();
    auto snapshot = zoom->snapshotView();
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(wrapper->superview(), zoom->containerView());
    EXPECT_EQ(snapshot->superview(), zoom->containerView());
    auto window = zoom->containerView()->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowLevel(), PWHearthLockScreenWindowLevel + 1);
    EXPECT_FALSE(window->isHidden());
    EXPECT_NEAR(wrapper->presentationTransform().a, row.startScale, 0.05);
    EXPECT_NEAR(wrapper->presentationAlpha(), 0, 0.05);

    step(0.25);
    EXPECT_GT(wrapper->presentationTransform().a, row.scaleMin);
    EXPECT_LT(wrapper->presentationTransform().a, row.scaleMax);
    EXPECT_GT(wrapper->presentationAlpha(), 0.1);
    EXPECT_LT(wrapper->presentationAlpha(), 0.99);
    EXPECT_NEAR(snapshot->presentationAlpha(), 0.25, 0.15);
    EXPECT_TRUE(HTRenderScreenToTestImage(std::string("boot-to-setup-") + row.name + "-quarter", 0.5));

    // The zoom lands at 0.5 s; the reduced-motion fade takes its own settings' time.
    if (!row.reduceMotion) {
        step(0.3);
        EXPECT_TRUE(wrapper->presentationTransform().isIdentity());
        EXPECT_NEAR(wrapper->presentationAlpha(), 1, 0.01);
        EXPECT_NEAR(snapshot->presentationAlpha(), 0, 0.01);
        EXPECT_TRUE(HTRenderScreenToTestImage("boot-to-setup-zoomed", 0.5));
    }

    runTransitions();
    EXPECT_EQ(HTMainWorkspace::sharedInstance()->currentTransaction(), nullptr);
    EXPECT_TRUE(wrapper->transform().isIdentity());
    EXPECT_EQ(wrapper->alpha(), 1);
    EXPECT_EQ(snapshot->alpha(), 0);
    EXPECT_TRUE(window->isHidden());
    // Alerts wait half a second more, while the screen settles in its orientation.
    auto items = HTAlertItemsController::sharedInstance();
    auto reasons = items->forcePendingReasons();
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), "orientation fixup from HTUIBootToUserSetupAppZoomInAnimationController"),
              reasons.end());
    step(0.5);
    reasons = items->forcePendingReasons();
    EXPECT_EQ(std::find(reasons.begin(), reasons.end(), "orientation fixup from HTUIBootToUserSetupAppZoomInAnimationController"),
              reasons.end());
}

INSTANTIATE_TEST_SUITE_P(Motion, HTBootToSetupZoomTest,
                         testing::Values(HTSetupZoomRow{"zoom", false, 5, 1.01, 4.99}, HTSetupZoomRow{"fade", true, 1, 0.99, 1.01}),
                         [](const testing::TestParamInfo<HTSetupZoomRow>& info) { return std::string(info.param.name); });

} // namespace
