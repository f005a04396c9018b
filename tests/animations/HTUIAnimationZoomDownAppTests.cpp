#include "support/HTDemoDevice.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "animations/HTAnimationStepper.h"
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTUIAnimationZoomDownAppToHome.h"
#include "applications/HTDeactivationSettings.h"
#include "foundation/FNUserDefaults.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWMutableSettings.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "toolkit/PWAccessibility.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <gtest/gtest.h>

namespace {

// The demo phone with Notes launched and in front; its return home is followed on the clock.
class HTUIAnimationZoomDownAppTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch(kNotes);
        ASSERT_EQ(HTWorkspaceCurrentApplication(), app(kNotes));
    }
    // A request from Notes to the home screen, and a transaction running the zoom as its child.
    std::shared_ptr<HTWorkspaceTransitionRequest> homeRequest(std::shared_ptr<GWSettings> deactivation = nullptr)
    {
        auto request = workspace->createRequestWithOptions(0);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto leaving = HTWorkspaceApplication::entityForApplication(app(kNotes));
            if (deactivation)
                leaving->applyDeactivationSettings(deactivation);
            context.setPreviousEntityForLayoutRole(leaving, HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        });
        return request;
    }
    std::shared_ptr<HTWorkspaceTransaction> run(const std::shared_ptr<HTUIAnimationController>& zoom)
    {
        auto transaction = std::make_shared<HTWorkspaceTransaction>(zoom->transitionContextProvider()
                                                                        ? std::static_pointer_cast<HTWorkspaceTransitionRequest>(
                                                                              zoom->transitionContextProvider())
                                                                        : nullptr);
        transaction->addChildTransaction(zoom);
        transaction->begin();
        return transaction;
    }
    void runClock(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            advance(0.25);
            runUntilIdle();
        }
    }
};

} // namespace

// Home from an application in front: the picture zooms back into the icon shown on the page
// (the crossfade animator from its zoomed pose), with the real status bar hidden meanwhile; the
// zoom ends and the controller cleans up.
TEST_F(HTUIAnimationZoomDownAppTest, HomeZoomsDownIntoTheIcon)
{
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    EXPECT_EQ(zoom->deactivatingApp()->application(), app(kNotes));
    auto transaction = run(zoom);
    ASSERT_EQ(zoom->_animationState(), HTUIAnimationStateRunning);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTCrossfadeIconZoomAnimator>(zoom->iconAnimator()));
    EXPECT_TRUE(zoom->viewToAnimate());
    bool hidden = false;
    for (const auto& assertion : HTAppStatusBarSettingsAssertion::validAssertions())
        hidden = hidden || (assertion->reason() == "HTUIAnimationZoomDownAppToHome" && assertion->statusBarHidden());
    EXPECT_TRUE(hidden);
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
    EXPECT_EQ(zoom->_animationState(), HTUIAnimationStateCleanedUp);
    EXPECT_FALSE(zoom->viewToAnimate());
    EXPECT_TRUE(HTAppStatusBarSettingsAssertion::validAssertions().empty() ||
                HTAppStatusBarSettingsAssertion::validAssertions().back()->reason() != "HTUIAnimationZoomDownAppToHome");
}

// The deactivation's duration and delay replace the defaults; a delay makes the zoom use the live
// view rather than a picture taken at the start.
TEST_F(HTUIAnimationZoomDownAppTest, SettingsFromTheDeactivation)
{
    struct Row {
        std::optional<double> duration;
        std::optional<double> delay;
        double expectedDuration;
        double expectedDelay;
        bool snapshot;
    };
    const Row rows[] = {{{}, {}, 0.4, 0.0, true}, {0.9, {}, 0.9, 0.0, true}, {{}, 0.25, 0.4, 0.25, false}};
    for (const auto& row : rows) {
        auto settings = std::make_shared<GWMutableSettings>();
        if (row.duration)
            settings->setObjectForSetting(FNValue(*row.duration), HTDeactivationSettingAppAnimationDuration);
        if (row.delay)
            settings->setObjectForSetting(FNValue(*row.delay), HTDeactivationSettingAppAnimationDelay);
        auto zoom = std::make_shared<HTUIAnimationZoomDownApp>(homeRequest(settings));
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->duration(), row.expectedDuration);
        EXPECT_DOUBLE_EQ(zoom->animationSettings()->delay(), row.expectedDelay);
        EXPECT_EQ(zoom->prefersLayerHostSnapshot(), row.snapshot);
    }
}

// The gesture-driven form: stepped by the finger's fraction, it finishes whichever way the finger
// lets go, and the transaction then completes.
TEST_F(HTUIAnimationZoomDownAppTest, SteppedZoomFinishesEitherWay)
{
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
        zoom->enableSteppingWithAnimationSettings(zoom->animationSettings());
        auto transaction = run(zoom);
        ASSERT_TRUE(zoom->isStepped());
        for (float fraction : {0.1f, 0.35f, 0.6f}) {
            zoom->setStepPercentage(fraction);
            runUntilIdle();
            EXPECT_FLOAT_EQ(zoom->stepPercentage(), fraction);
        }
        EXPECT_FALSE(zoom->isFinishedAnimating());
        if (forward)
            zoom->finishSteppingForwardToEnd();
        else
            zoom->finishSteppingBackwardToStart();
        runClock(10);
        EXPECT_TRUE(zoom->isFinishedAnimating());
        EXPECT_TRUE(transaction->isComplete());
    }
}

// Reduced motion takes the fade animator, and the return home still ends.
TEST_F(HTUIAnimationZoomDownAppTest, IconAnimatorByReducedMotion)
{
    FNUserDefaults::globalDomain()->setBoolForKey(true, kPWAccessibilityReduceMotionKey);
    auto zoom = std::make_shared<HTUIAnimationZoomDownAppToHome>(homeRequest());
    auto transaction = run(zoom);
    EXPECT_TRUE(std::dynamic_pointer_cast<HTIconFadeAnimator>(zoom->iconAnimator()));
    runClock(10);
    EXPECT_TRUE(zoom->isComplete());
    EXPECT_FALSE(zoom->isFailed());
}
