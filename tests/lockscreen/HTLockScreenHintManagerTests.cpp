#include "support/HTShellTestCase.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/HTDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "managedconfig/MNProfileConnection.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestPlugins.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A list whose scrolling conflicts with the hints, standing for a registered notification list.
class ScrollingList : public HTCoordinatedPresenting {
public:
    long coordinatedPresentingControllerIdentifier() const override { return 4; }
    unsigned hintEdge() const override { return HTRectEdgeBottom; }
    double hintDisplacement() const override { return 0; }
    bool isPresentingControllerTransitioning() const override { return false; }
    void beginPresentationWithTouchLocation(FNPoint, PresentationBegunHandler handler) override
    {
        if (handler)
            handler();
    }
    void updateTransitionWithTouchLocationVelocity(FNPoint, FNPoint) override {}
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint, bool, Completion completion) override
    {
        if (completion)
            completion(true);
    }
    void abortAnimatedTransition() override {}
    bool supportsRegistration() const override { return true; }
    HTGestureSet conflictingGestures() const override { return {scrolling}; }
    const std::shared_ptr<PWPanGestureRecognizer> scrolling = std::make_shared<PWPanGestureRecognizer>();
};

// The booted phone, locked: the hint arbiter finds the shell's own notification centre (1, top,
// 30) and control centre (3, bottom, -25) and the lock screen's own controllers.
class HTLockScreenHintManagerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        bootLocked();
        auto controller = HTTestLockScreen();
        view_ = controller->lockScreenView();
        ASSERT_TRUE(view_);
        manager_ = controller->hintManager();
        ASSERT_TRUE(manager_);
        ASSERT_TRUE(notificationCentre());
        ASSERT_TRUE(controlCentre());
        size_ = view_->bounds().size;
        runUntilIdle();
    }

    static double now() { return FNClock::current().uptime(); }
    static std::shared_ptr<HTNotificationCenterController> notificationCentre()
    {
        return HTNotificationCenterController::sharedInstanceIfExists();
    }
    static std::shared_ptr<HTControlCenterController> controlCentre() { return HTControlCenterController::sharedInstanceIfExists(); }
    bool isActive(const std::shared_ptr<HTCoordinatedPresenting>& controller) const
    {
        return controller && manager_->activeController() == controller;
    }
    // How far the notification centre's sheet is out.
    static double centreOut()
    {
        auto centre = notificationCentre();
        return centre->isVisible() ? centre->viewController()->contentFrame().maxY() : 0;
    }
    // A finger down at the point, held for the seconds, lifted; then the hint runs out.
    void touch(FNPoint point, double held)
    {
        injector_.perform({{0, Action::Down, point}, {held, Action::Up, point}});
    }
    void settle()
    {
        for (int frame = 0; frame < 120; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
    }

    using Action = PWTouchInjector::Action;
    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<HTLockScreenHintManager> manager_;
    FNSize size_;
    PWTouchInjector injector_;
};

} // namespace

// A touch lifted within 0.1 s at the top is a tap hint of the shell's notification centre: its
// sheet comes out by the centre's displacement and goes back, and the transition ends. At the
// bottom the control centre takes the tap and runs out in 0.2 s scaled by its displacement over
// the largest (25/30 on a phone).
TEST_F(HTLockScreenHintManagerTest, TapHintsGoOutAndBackInTime)
{
    const double x = std::round(size_.width / 2);
    const struct {
        const char* name;
        std::shared_ptr<HTCoordinatedPresenting> controller;
        FNPoint point;
        double scale;
    } cases[] = {
        {"notification centre", notificationCentre(), {x, 10}, 1},
        {"control centre", controlCentre(), {x, size_.height - 10}, 25.0 / 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        touch(c.point, 0.05);
        const double tapped = now();
        EXPECT_TRUE(isActive(c.controller));
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateTapped);
        double furthest = 0;
        while (manager_->gestureState() == HTLockScreenHintGestureStateTapped && now() - tapped < 1) {
            advance(1.0 / 240);
            runUntilIdle();
            if (c.controller == notificationCentre())
                furthest = std::max(furthest, centreOut());
        }
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingTap);
        // The notification centre's sheet is first presented, so its run out starts later.
        if (c.controller == controlCentre()) {
            EXPECT_NEAR(now() - tapped, 0.2 * c.scale, 0.006);
        }
        if (c.controller == notificationCentre()) {
            EXPECT_NEAR(furthest, 30, 1.5) << "out by its displacement";
        }
        settle();
        EXPECT_FALSE(c.controller->isPresentingControllerTransitioning());
        EXPECT_FALSE(notificationCentre()->isVisible());
        EXPECT_FALSE(controlCentre()->isVisible());
        EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
}

// A finger held past 0.1 s turns into a press: the centre springs out by its displacement and
// stays while the finger rests, then slides back to its edge in 0.25 s and the sequence ends.
TEST_F(HTLockScreenHintManagerTest, AHeldFingerPressesAndSlidesBack)
{
    const double x = std::round(size_.width / 2);
    const int finger = injector_.touchDownAtPoint({x, 10});
    advance(0.05);
    runUntilIdle();
    EXPECT_EQ(centreOut(), 0) << "not before the tap period";
    advance(0.06);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressing);
    EXPECT_TRUE(isActive(notificationCentre()));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressed);
    EXPECT_NEAR(centreOut(), 30, 1.5);
    injector_.liftTouch(finger);
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingPress);
    advance(0.24);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingPress);
    advance(0.02);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
    settle();
    EXPECT_FALSE(notificationCentre()->isVisible());
}

// The press begins at once and the tap period's timer fires exactly at the period's end; whether
// the clock's subtraction then comes out a hair under 0.1 s depends on when the finger went down,
// so presses are tried at many start times: each must become a press, none may spin the run loop.
TEST_F(HTLockScreenHintManagerTest, APressHeldToTheTapPeriodsEndBecomesAPressWhenItBegan)
{
    const double x = std::round(size_.width / 2);
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE(attempt);
        advance(0.1 + attempt * 0.00731);
        runUntilIdle();
        const int finger = injector_.touchDownAtPoint({x, size_.height - 10});
        advance(0.1);
        runUntilIdle();
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressing);
        injector_.liftTouch(finger);
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    }
}

// Controllers are tried in the order 1, 2, 6, 3, 4, 5; only one strictly earlier takes over. A
// touch in the middle of the lock page belongs to the lock-screen view; neither centre moves.
TEST_F(HTLockScreenHintManagerTest, PriorityOrder)
{
    struct Case {
        long first;
        long second;
        int answer;
    };
    for (const Case& c : {Case{1, 2, 1}, Case{2, 6, 1}, Case{6, 3, 1}, Case{3, 4, 1}, Case{4, 5, 1}, Case{5, 3, -1},
                          Case{3, 6, -1}, Case{2, 2, 0}, Case{7, 8, 0}, Case{1, 9, 1}, Case{9, 5, -1}}) {
        SCOPED_TRACE(FNFormat("%ld %ld", c.first, c.second));
        EXPECT_EQ(HTLockScreenHintManager::compareIdentifiers(c.first, c.second), c.answer);
    }
    touch({size_.width / 2, size_.height / 2}, 0.05);
    EXPECT_FALSE(isActive(notificationCentre()));
    EXPECT_FALSE(isActive(controlCentre()));
    settle();
    EXPECT_FALSE(notificationCentre()->isVisible());
    EXPECT_FALSE(controlCentre()->isVisible());
}

// The lock screen's own controllers take part as the table finds them, registered or not: the
// camera's slide-up controller answers for the camera grabber's corner, ahead of the control
// centre whose zone stops short of it.
TEST_F(HTLockScreenHintManagerTest, TheCameraCornerBelongsToTheCamera)
{
    auto controller = HTTestLockScreen();
    auto camera = controller->lockScreenCameraController();
    auto grabber = view_->cameraGrabberView();
    if (!camera || !grabber)
        GTEST_SKIP() << "no lock-screen camera on this device";
    EXPECT_EQ(manager_->controllerForIdentifier(2), camera);
    EXPECT_EQ(manager_->controllerForIdentifier(1), notificationCentre());
    EXPECT_EQ(manager_->controllerForIdentifier(3), controlCentre());
    EXPECT_EQ(manager_->controllerForIdentifier(4), controller->notificationController());
    EXPECT_EQ(manager_->controllerForIdentifier(5), view_);
    EXPECT_EQ(manager_->controllerForIdentifier(7), nullptr);
    const FNRect frame = grabber->superview()->convertRectToView(grabber->frame(), view_.get());
    touch({frame.midX(), frame.midY()}, 0.05);
    EXPECT_FALSE(isActive(controlCentre()));
    settle();
    EXPECT_FALSE(controlCentre()->isVisible());
}

// A finger landing on the sensor cancels a control-centre gesture; with a finger resting there,
// no control-centre gesture begins; lifting it allows them again.
TEST_F(HTLockScreenHintManagerTest, AFingerOnTheSensorStopsTheControlCentre)
{
    auto monitor = HTUIBiometricEventMonitor::sharedInstance();
    monitor->setFingerDetectEnabledRequester(true, "test");
    const FNPoint bottom{size_.width / 2, size_.height - 10};
    const int finger = injector_.touchDownAtPoint(bottom);
    advance(0.2);
    runUntilIdle();
    ASSERT_TRUE(isActive(controlCentre()));
    monitor->injectBiometricEvent(HTUIBiometricEventFingerOn);
    runUntilIdle();
    EXPECT_TRUE(manager_->isFingerOnPlinth());
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
    injector_.liftTouch(finger);
    settle();

    injector_.touchDownAtPoint(bottom);
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(isActive(controlCentre()));
    injector_.liftTouch(finger + 1);
    settle();

    monitor->injectBiometricEvent(HTUIBiometricEventFingerOff);
    EXPECT_FALSE(manager_->isFingerOnPlinth());
    touch(bottom, 0.05);
    EXPECT_TRUE(isActive(controlCentre()));
    settle();
    monitor->setFingerDetectEnabledRequester(false, "test");
}

// Taking the view away in the middle of a hint ends the centre's transition and leaves no
// gesture installed.
TEST_F(HTLockScreenHintManagerTest, ANilViewMidHintEndsTheTransition)
{
    touch({size_.width / 2, 10}, 0.05);
    ASSERT_TRUE(isActive(notificationCentre()));
    manager_->setLockScreenView(nullptr);
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_TRUE(manager_->gestures().empty());
    EXPECT_EQ(manager_->tapGesture(), nullptr);
    for (const auto& recognizer : view_->gestureRecognizers())
        EXPECT_EQ(dynamic_cast<HTLockScreenHintTapGestureRecognizer*>(recognizer.get()), nullptr);
    settle();
    EXPECT_FALSE(notificationCentre()->isVisible());
}

// A list whose scrolling conflicts with the hints stops scrolling while a finger slides the
// control centre up: the slide goes on, and its lift still ends the control centre's transition.
TEST_F(HTLockScreenHintManagerTest, AConflictingScrollEndingMidSlideLeavesTheSlide)
{
    auto list = std::make_shared<ScrollingList>();
    manager_->addCoordinatedPresentingController(list);
    const double x = std::round(size_.width / 2);
    const int finger = injector_.touchDownAtPoint({x, size_.height - 5});
    for (int step = 1; step <= 6; ++step) {
        advance(0.016);
        injector_.moveTouchToPoint(finger, {x, size_.height - 5 - 20.0 * step});
        runUntilIdle();
    }
    ASSERT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePanning);
    ASSERT_TRUE(isActive(controlCentre()));
    manager_->presentingControllerConflictingGestureDidEnd(list.get(), list->scrolling);
    EXPECT_TRUE(isActive(controlCentre()));
    advance(0.016);
    injector_.moveTouchToPoint(finger, {x, size_.height - 150});
    injector_.liftTouch(finger);
    settle();
    EXPECT_FALSE(controlCentre()->isTransitioning());
    EXPECT_TRUE(controlCentre()->isPresented());
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
}

// The hint steps reach the log only while the lock-screen default asks for it, read again when
// its change is announced: off, a tap logs nothing; on, it logs the state changes it makes.
TEST_F(HTLockScreenHintManagerTest, HintLoggingFollowsTheLockScreenDefault)
{
    const double x = std::round(size_.width / 2);
    const auto tapOnce = [&] {
        touch({x, 10}, 0.05);
        advance(1);
        runUntilIdle();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidDismissNotification);
        runUntilIdle();
    };
    for (const bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        HTDefaults::localDefaults()->lockScreenDefaults()->setLockScreenHintLoggingEnabled(enabled);
        FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.lockScreenHintsPrefsChanged");
        runUntilIdle();
        log_.clear();
        tapOnce();
        EXPECT_EQ(log_.contains("Transitioning from 'HTLockScreenHintGestureStateNone' to 'HTLockScreenHintGestureStateTapped'"),
                  enabled);
        EXPECT_EQ(log_.contains("Resetting gesture sequence"), enabled);
    }
}


// A finger slid up from the lock screen's bottom edge brings the control centre out only where it
// may open: not once a policy refuses it on the lock screen, whatever the lock screen allows.
TEST_F(HTLockScreenHintManagerTest, ASlideUpBringsTheControlCentreOnlyWhereItMayOpen)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed while locked" : "refused while locked");
        auto profile = MNProfileConnection::sharedConnection();
        profile->setEffectiveValueForSetting(FNValue(allowed), MNFeatureLockScreenControlCenterAllowed);
        profile->notePasscodePolicyChanged();
        runUntilIdle();
        ASSERT_EQ(controlCentre()->allowShowTransition(), allowed);
        std::vector<PWTouchInjector::Step> slide{{0, Action::Down, {size_.width / 2, size_.height - 5}}};
        for (int frame = 1; frame <= 12; ++frame)
            slide.push_back({frame / 60.0, Action::Move, {size_.width / 2, size_.height - 5 - frame * 30.0}});
        slide.push_back({13 / 60.0, Action::Up, {size_.width / 2, size_.height - 5 - 360}});
        injector_.perform(slide);
        settle();
        EXPECT_EQ(controlCentre()->isVisible(), allowed);
        EXPECT_FALSE(notificationCentre()->isVisible());
        controlCentre()->dismissAnimated(false);
        settle();
        ASSERT_FALSE(controlCentre()->isVisible());
    }
}

// What the lock screen lets out, by controller, with no plug-in and with an active plug-in that
// refuses one thing at a time: each refusal closes only its own controller. A controller the lock
// screen does not know is never let out, and the notification list only where a touch lands on a
// cell with an action.
TEST_F(HTLockScreenHintManagerTest, EachControllerIsLetOutByItsOwnRule)
{
    auto lockScreen = HTTestLockScreen();
    auto camera = lockScreen->lockScreenCameraController();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(view_->cameraGrabberView() && !view_->isCameraGrabberHidden());
    HTTestPlugins plugins;
    plugins.installLockScreenPlugin("Gate", {{"pluginPriority", 1}});
    const FNPoint middle = view_->convertPointToView({size_.width / 2, size_.height / 2}, nullptr);
    const struct {
        const char* refusal; // The plug-in's answer that is NO; none: no plug-in.
        bool centre, control, cam, page;
    } cases[] = {
        {nullptr, true, true, true, true},
        {"allowsNotificationCenter", false, true, true, true},
        {"allowsControlCenter", true, false, true, true},
        {"allowsLockScreenCamera", true, true, false, true},
        {"allowsLockScreenHint", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal ? c.refusal : "no plug-in");
        if (c.refusal) {
            plugins.answer("Gate.lockbundle", c.refusal, FNValue(false));
            lockScreen->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("Gate", FNValue(), nullptr);
            runUntilIdle();
            ASSERT_EQ(lockScreen->activeLockScreenPluginController(), plugins.made("Gate"));
        }
        const auto enabled = [&](const HTCoordinatedPresenting& controller) {
            return lockScreen->isPresentationEnabledForPresentingControllerLocationInWindow(controller, middle);
        };
        EXPECT_EQ(enabled(*notificationCentre()), c.centre);
        EXPECT_EQ(enabled(*controlCentre()), c.control);
        EXPECT_EQ(enabled(*camera), c.cam);
        EXPECT_EQ(enabled(*view_), c.page);
        EXPECT_EQ(lockScreen->isBounceEnabledForPresentingControllerLocationInWindow(*view_, middle), c.page);
        // The list has nothing to act on; a stranger is no controller of the lock screen's.
        EXPECT_FALSE(enabled(*lockScreen->notificationController()));
        EXPECT_FALSE(enabled(ScrollingList()));
        if (c.refusal) {
            lockScreen->disableLockScreenBundleWithNameDeactivationContextAuxiliaryDeactivationAnimationBlock("Gate", FNValue(), nullptr);
            runUntilIdle();
            ASSERT_FALSE(lockScreen->activeLockScreenPluginController());
            plugins.answer("Gate.lockbundle", c.refusal, FNValue());
        }
    }
    // A touch in the middle of the page under a plug-in refusing hints gives no hint.
    plugins.answer("Gate.lockbundle", "allowsLockScreenHint", FNValue(false));
    lockScreen->enableLockScreenBundleWithNameActivationContextAuxiliaryActivationAnimationBlock("Gate", FNValue(), nullptr);
    runUntilIdle();
    const int finger = injector_.touchDownAtPoint({size_.width / 2, size_.height / 2});
    advance(0.2);
    runUntilIdle();
    EXPECT_EQ(manager_->activeController(), nullptr);
    injector_.liftTouch(finger);
    settle();
}

// A press at the top brings the notification centre partly out; the finger pulling down from
// there carries the same centre all the way open.
TEST_F(HTLockScreenHintManagerTest, APressAtTheTopThenAPullOpensTheCentre)
{
    const double x = std::round(size_.width / 2);
    const int finger = injector_.touchDownAtPoint({x, 10});
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(isActive(notificationCentre()));
    ASSERT_TRUE(notificationCentre()->isVisible());
    for (int frame = 1; frame <= 16; ++frame) {
        injector_.moveTouchToPoint(finger, {x, 10 + frame * 30.0});
        advance(1.0 / 60);
        runUntilIdle();
    }
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePanning);
    EXPECT_GT(centreOut(), 300);
    injector_.liftTouch(finger);
    settle();
    EXPECT_EQ(notificationCentre()->presentedState(), HTNotificationCenterController::Presented);
    notificationCentre()->dismissAnimated(false);
    settle();
}
