#include "animations/HTAlertTransitionTestCase.h"

#include "animations/HTUILockscreenSlideAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "controlcenter/HTControlCenterController.h"
#include "lockscreen/HTLockScreenClippedSlideController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {

// The notes application running, then the phone locked over it.
class HTLockscreenSlideTest : public HTAlertTransitionTestCase {
protected:
    void SetUp() override
    {
        HTAlertTransitionTestCase::SetUp();
        launch(kNotes);
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
        lock = HTTestLockScreen();
        ASSERT_TRUE(lock && lock->lockScreenView());
    }
    // The lock screen occludes notes, which is deactivated for events under it; the unlock lets
    // the applications it activates ignore that occlusion, and so does this.
    void letNotesThroughTheLock()
    {
        auto scene = app(kNotes)->mainScene();
        auto settings = scene->settings()->copy();
        settings->addIgnoreOcclusionReason("unlocking");
        SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
        runUntilIdle();
    }
    // Unlocking into notes with the activation flag given (none: -1).
    std::shared_ptr<HTUILockscreenSlideAnimationController> unlockInto(int flag, std::vector<std::string> more = {})
    {
        letNotesThroughTheLock();
        auto request = alertRequest(nullptr, lock);
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
            auto notes = HTWorkspaceApplication::entityForApplication(app(kNotes));
            if (flag >= 0)
                notes->setFlagForActivationSetting(GWSettingFlagYes, flag);
            context.setEntityForLayoutRole(notes, HTLayoutRolePrimary);
            for (const auto& identifier : more)
                context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(identifier)), HTLayoutRoleSide);
        });
        return std::make_shared<HTUILockscreenSlideAnimationController>(request);
    }

    std::shared_ptr<HTLockScreenViewController> lock;
};

} // namespace

// Returning to the lock screen waits for nothing: the lock view slides with a fake status bar
// and the slide's end is the transition's.
TEST_F(HTLockscreenSlideTest, ReturningWaitsForNothing)
{
    auto controller = run(std::make_shared<HTUILockscreenSlideAnimationController>(alertRequest(lock, nullptr)));
    EXPECT_EQ(controller->transitionStyle(), 1);
    EXPECT_EQ(lastRecord().committedDuration, 0.4);
    const auto& slide = controller->lockscreenClippedSlideController();
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->shouldSlideLockScreenView());
    EXPECT_TRUE(slide->wantsFakeStatusBar());
    step(0.39);
    EXPECT_FALSE(controller->isComplete());
    step(0.02);
    EXPECT_TRUE(controller->isComplete());
    EXPECT_TRUE(controller->finishedSliding());
    EXPECT_FALSE(controller->lockscreenClippedSlideController());
}

// Unlocking into an application launched from the control centre closes the centre, slides the
// lock view and takes the activating applications as candidates; half-way the application shows
// in the lower half.
TEST_F(HTLockscreenSlideTest, FromTheControlCentre)
{
    auto controls = HTControlCenterController::sharedInstance();
    controls->presentAnimated(false);
    runUntilIdle();
    auto controller = run(unlockInto(HTActivationSettingFromCC));
    EXPECT_TRUE(controller->fromCC());
    EXPECT_FALSE(controller->fromNC());
    EXPECT_EQ(controller->transitionStyle(), 0);
    EXPECT_TRUE(controller->lockscreenClippedSlideController()->shouldSlideLockScreenView());
    EXPECT_EQ(controller->appsNeedingContextHosting(), std::vector<std::string>{kNotes});
    EXPECT_TRUE(controls->isPresented()); // its dismissal is animated
    step(0.2);
    HTRenderScreenToTestImage("mid-lock-screen-slide", 1);
    step(0.5);
    EXPECT_FALSE(controls->isPresented());
    EXPECT_TRUE(controller->isComplete());
}

// From the notification list the slide takes the centre's time and its dismissal moves it; the
// grabbers hidden meanwhile come back at the clean-up.
TEST_F(HTLockscreenSlideTest, FromTheNotificationListTheCentreDrivesIt)
{
    auto centre = HTNotificationCenterController::sharedInstance();
    centre->presentAnimated(false);
    runUntilIdle();
    ASSERT_TRUE(centre->isVisible());
    auto controller = run(unlockInto(HTActivationSettingFromBulletinList));
    EXPECT_TRUE(controller->fromNC());
    EXPECT_EQ(lastRecord().committedDuration, HTNotificationCenterController::transitionAnimationDuration());
    runUntilIdle();
    EXPECT_TRUE(lock->lockScreenView()->isTopGrabberHidden());
    step(HTNotificationCenterController::transitionAnimationDuration() / 2);
    EXPECT_FALSE(controller->finishedSliding());
    step(HTNotificationCenterController::transitionAnimationDuration());
    EXPECT_FALSE(centre->isVisible());
    EXPECT_TRUE(controller->isComplete());
    EXPECT_FALSE(lock->lockScreenView()->isTopGrabberHidden());
}

// An application launched with a launch-image name slides as a picture unless it asked to
// animate without one.
TEST_F(HTLockscreenSlideTest, LaunchImageSlidesStatic)
{
    auto request = alertRequest(nullptr, lock);
    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        auto notes = HTWorkspaceApplication::entityForApplication(app(kNotes));
        notes->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromCC);
        notes->setObjectForActivationSetting(FNValue("Default"), HTActivationSettingLaunchImageName);
        context.setEntityForLayoutRole(notes, HTLayoutRolePrimary);
    });
    letNotesThroughTheLock();
    auto controller = run(std::make_shared<HTUILockscreenSlideAnimationController>(request));
    EXPECT_TRUE(controller->appsNeedingContextHosting().empty());
    step(1);
    EXPECT_TRUE(controller->isComplete());
}

// The slide ends only once the application it unlocks into takes events: while the lock screen
// still occludes it, the slide holds at its end.
TEST_F(HTLockscreenSlideTest, WaitsForTheApplicationUnderTheLock)
{
    ASSERT_TRUE(app(kNotes)->mainScene()->settings()->isOccluded());
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateDeactivatedEventsOnly);
    auto request = alertRequest(nullptr, lock);
    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(HTWorkspaceApplication::entityForApplication(app(kNotes)), HTLayoutRolePrimary);
    });
    auto controller = run(std::make_shared<HTUILockscreenSlideAnimationController>(request));
    step(1);
    EXPECT_TRUE(controller->finishedSliding());
    EXPECT_FALSE(controller->isComplete());
    letNotesThroughTheLock();
    EXPECT_EQ(app(kNotes)->activationState(), HTActivationStateActivated);
    EXPECT_TRUE(controller->isComplete());
}

// Neither or both alerts being the lock screen is a programming error.
TEST_F(HTLockscreenSlideTest, NeedsExactlyOneLockScreen)
{
    EXPECT_THROW(HTUILockscreenSlideAnimationController(alertRequest(makeAlert(), makeAlert())), FNInternalInconsistencyException);
    EXPECT_THROW(HTUILockscreenSlideAnimationController(alertRequest(lock, lock)), FNInternalInconsistencyException);
}

// A controller let go of after its clean-up does not take away the fake bar a later transition
// shows, and describes itself with its fields.
TEST_F(HTLockscreenSlideTest, CleansUpOnce)
{
    auto controller = run(std::make_shared<HTUILockscreenSlideAnimationController>(alertRequest(lock, nullptr)));
    EXPECT_NE(controller->description().find("transitionStyle = 1"), std::string::npos);
    step(1);
    ASSERT_TRUE(controller->isComplete());
    HTUIController::sharedInstance()->configureFakeHearthStatusBarWithDefaultStyleRequestForStyle(1);
    controller.reset();
    runUntilIdle();
    EXPECT_TRUE(fakeBar()->superview());
}
