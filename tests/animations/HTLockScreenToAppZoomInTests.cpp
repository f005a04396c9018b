#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUIAnimationLockScreenToAppZoomIn.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <string>

namespace {

constexpr const char* kLockToAppNotes = "com.varnel.notes";

// How the unlock comes in: the picture's scale at the start, the lock screen's alpha at a sixth
// of a second and the picture's alpha at a quarter.
struct HTLockToAppZoomRow {
    const char* name;
    bool reduceMotion;
    double startScale;
    double lockAlphaMin, lockAlphaMax;
    double alphaMin, alphaMax;
};

// The phone locked over the home screen, and an application asked for: the unlock zooms into it.
class HTLockScreenToAppZoomInTest : public HTAlertTransitionTestCase, public testing::WithParamInterface<HTLockToAppZoomRow> {
protected:
    void TearDown() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWAccessibilityReduceMotionKey); }
    // Asks for the application while locked and runs the clock until the zoom runs.
    std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> unlockIntoNotes()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        lockView = HTLockScreenManager::sharedInstance()->lockScreenViewController()->view();
        EXPECT_TRUE(HTWorkspaceActivateApplication(app(kLockToAppNotes)));
        runUntilIdle();
        std::shared_ptr<HTUIAnimationLockScreenToAppZoomIn> zoom;
        for (int tick = 0; tick < 200 && !(zoom && zoom->animating()); ++tick) {
            auto transaction = std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(workspace->currentTransaction());
            zoom = std::dynamic_pointer_cast<HTUIAnimationLockScreenToAppZoomIn>(transaction ? transaction->animationController() : nullptr);
            if (!(zoom && zoom->animating()))
                step(0.005);
        }
        return zoom;
    }
    std::shared_ptr<PWView> lockView;
};

// The picture comes in from five times its size and transparent, and reaches the screen in 0.5 s
// while the lock screen fades in a third of a second; with reduced motion it only fades, the lock
// screen in the same fade. Either ends with the application in front and the status bar back.
TEST_P(HTLockScreenToAppZoomInTest, ZoomsOrFadesIn)
{
    const auto& row = GetParam();
    FNUserDefaults::globalDomain()->setBoolForKey(row.reduceMotion, kPWAccessibilityReduceMotionKey);
    auto zoom = unlockIntoNotes();
    ASSERT_TRUE(zoom);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), zoom->containerView());
    EXPECT_NEAR(view->presentationTransform().a, row.startScale, 0.05);
    EXPECT_NEAR(view->presentationAlpha(), 0, 0.05);
    EXPECT_TRUE(statusBarHiddenFor("HTUIAnimationLockScreenToAppZoomIn"));
    step(1.0 / 6.0);
    EXPECT_GT(lockView->presentationAlpha(), row.lockAlphaMin);
    EXPECT_LT(lockView->presentationAlpha(), row.lockAlphaMax);
    step(0.25 - 1.0 / 6.0);
    EXPECT_GT(view->presentationAlpha(), row.alphaMin);
    EXPECT_LT(view->presentationAlpha(), row.alphaMax);
    if (row.reduceMotion)
        EXPECT_TRUE(view->presentationTransform().isIdentity());
    else
        EXPECT_GT(view->presentationTransform().a, 1.01);
    // The wallpaper leaves its lock-screen look with the zoom, not once the lock screen has gone.
    EXPECT_EQ(HTWallpaperController::sharedInstance()->variant(), 1);
    HTRenderScreenToTestImage(std::string("lock-to-app-zoom-quarter-") + (row.reduceMotion ? "faded" : "zoomed"), 0.5);
    runTransitions();
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_TRUE(zoom->finishedZooming());
    EXPECT_TRUE(zoom->finishedCrossfadingToHostView());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kLockToAppNotes));
    EXPECT_FALSE(statusBarHiddenFor("HTUIAnimationLockScreenToAppZoomIn"));
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(view->transform().isIdentity());
    HTRenderScreenToTestImage(std::string("lock-to-app-zoom-end-") + (row.reduceMotion ? "faded" : "zoomed"), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Motion, HTLockScreenToAppZoomInTest,
                         testing::Values(HTLockToAppZoomRow{"zoom", false, 5, 0.2, 0.8, 0.2, 0.9},
                                         HTLockToAppZoomRow{"fade", true, 1, 0.05, 0.95, 0.05, 0.95}),
                         [](const testing::TestParamInfo<HTLockToAppZoomRow>& info) { return std::string(info.param.name); });

} // namespace
