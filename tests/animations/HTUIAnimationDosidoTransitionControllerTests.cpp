#include "support/HTDemoDevice.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTReducedMotionDosidoAnimator.h"
#include "animations/HTSlideOverDosidoAnimator.h"
#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNUserDefaults.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWAccessibility.h"

#include <gtest/gtest.h>

namespace {

// The demo phone with Notes in front; a second application is brought up over it.
class HTUIAnimationDosidoTransitionControllerTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
        ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    }
    std::shared_ptr<HTUIAnimationDosidoTransitionController> startSwap(const std::string& bundleIdentifier)
    {
        workspace->requestTransitionWithBuilder([&](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)),
                                               HTLayoutRolePrimary);
            });
        });
        runUntilIdle();
        return findInCurrentTransaction<HTUIAnimationDosidoTransitionController>();
    }
    static bool statusBarHiddenBySwap()
    {
        for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
            if (assertion->reason() == "HTUIAnimationDosidoTransitionController" && assertion->statusBarHidden())
                return true;
        return false;
    }
};

} // namespace

// One application replacing another slides over it to the left in the swap's own window; the
// status bar stays hidden until the arriving application is live, and the swap then ends.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, SwapSlidesTheArrivingApplicationOver)
{
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    ASSERT_TRUE(std::dynamic_pointer_cast<HTSlideOverDosidoAnimator>(swap->dosidoAnimator()));
    EXPECT_EQ(swap->dosidoAnimator()->direction(), HTDosidoDirectionLeft);
    EXPECT_EQ(swap->containerView()->window(), std::static_pointer_cast<PWWindow>(HTUIAnimationDosidoTransitionController::transitionWindow()));
    EXPECT_EQ(HTUIAnimationDosidoTransitionController::transitionWindow()->debugName(), "DosiDoTransitionWindow");
    EXPECT_TRUE(statusBarHiddenBySwap());
    runTransitions();
    EXPECT_TRUE(swap->dosidoDidComplete());
    EXPECT_TRUE(swap->finishedActivating());
    EXPECT_TRUE(swap->isComplete());
    EXPECT_FALSE(swap->isFailed());
    EXPECT_FALSE(swap->dosidoAnimator());
    EXPECT_FALSE(statusBarHiddenBySwap());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}

// Under reduced motion the two applications cross-fade instead.
TEST_F(HTUIAnimationDosidoTransitionControllerTest, ReducedMotionCrossFades)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto swap = startSwap(kPuzzler);
    ASSERT_TRUE(swap);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTReducedMotionDosidoAnimator>(swap->dosidoAnimator()));
    runTransitions();
    EXPECT_TRUE(swap->isComplete());
    EXPECT_FALSE(swap->isFailed());
    EXPECT_EQ(HTWorkspaceCurrentApplication(), app(kPuzzler));
}
