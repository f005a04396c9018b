#include "support/HTShellTestCase.h"

#include "core/HTDefaults.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "foundation/FNNotificationCenter.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Action = PWTouchInjector::Action;

// A controller a hint reveals, standing for a centre: it records each call with the time.
class RecordingPresenter : public HTCoordinatedPresenting {
public:
    struct Call {
        std::string name;
        FNPoint point;
        double time;
    };
    RecordingPresenter(long identifier, unsigned edge, double displacement)
        : identifier_(identifier), edge_(edge), displacement_(displacement)
    {
    }
    long coordinatedPresentingControllerIdentifier() const override { return identifier_; }
    unsigned hintEdge() const override { return edge_; }
    double hintDisplacement() const override { return displacement_; }
    bool isPresentingControllerTransitioning() const override { return transitioning_; }
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override
    {
        record("begin", location);
        transitioning_ = true;
        if (handler)
            handler();
    }
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint) override { record("update", location); }
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool, Completion completion) override
    {
        record("end", velocity);
        transitioning_ = false;
        if (completion)
            completion(true);
    }
    void abortAnimatedTransition() override { record("abort", {0, 0}); }
    bool supportsRegistration() const override { return true; }
    void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<HTPresentingDelegate> presentingDelegate() const override { return delegate_.lock(); }
    HTGestureSet conflictingGestures() const override { return conflicting; }

    const Call* last(const std::string& name) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    std::vector<Call> calls;
    HTGestureSet conflicting;

private:
    void record(const std::string& name, FNPoint point) { calls.push_back({name, point, FNClock::current().uptime()}); }
    const long identifier_;
    const unsigned edge_;
    const double displacement_;
    bool transitioning_ = false;
    std::weak_ptr<HTPresentingDelegate> delegate_;
};

// The booted phone, locked, with stand-ins for the notification centre (1, top, 30) and the
// control centre (3, bottom, -25) registered with the lock screen's hint arbiter.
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
        manager_->addCoordinatedPresentingController(notificationCentre_);
        manager_->addCoordinatedPresentingController(controlCentre_);
        size_ = view_->bounds().size;
        runUntilIdle();
    }

    static double now() { return FNClock::current().uptime(); }
    // A finger down at the point, held for the seconds, lifted; then the hint runs out.
    void touch(FNPoint point, double held)
    {
        injector_.perform({{0, Action::Down, point}, {held, Action::Up, point}});
    }

    std::shared_ptr<HTLockScreenView> view_;
    std::shared_ptr<HTLockScreenHintManager> manager_;
    std::shared_ptr<RecordingPresenter> notificationCentre_ = std::make_shared<RecordingPresenter>(1, HTRectEdgeTop, 30);
    std::shared_ptr<RecordingPresenter> controlCentre_ = std::make_shared<RecordingPresenter>(3, HTRectEdgeBottom, -25);
    FNSize size_;
    PWTouchInjector injector_;
};

} // namespace

// A touch lifted within 0.1 s is a tap hint: the controller goes out by its displacement in
// 0.2 s and back to its edge in 0.405 s, scaled by its displacement over the largest (the
// notification centre's 30); the control centre on a phone takes 25/30 of those times. The
// transition then ends with the velocity towards the edge.
TEST_F(HTLockScreenHintManagerTest, TapHintsGoOutAndBackInTime)
{
    struct Case {
        std::shared_ptr<RecordingPresenter> presenter;
        FNPoint point;
        FNPoint hinted;
        FNPoint edge;
        double scale;
    };
    const double x = std::round(size_.width / 2);
    for (const Case& c : {Case{notificationCentre_, {x, 10}, {x, 30}, {x, 0}, 1},
                          Case{controlCentre_, {x, size_.height - 10}, {x, size_.height - 25}, {x, size_.height}, 25.0 / 30}}) {
        SCOPED_TRACE(c.presenter->coordinatedPresentingControllerIdentifier());
        c.presenter->calls.clear();
        const double start = now();
        touch(c.point, 0.05);
        const double tapped = now();
        EXPECT_EQ(manager_->activeController(), c.presenter);
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateTapped);
        ASSERT_TRUE(c.presenter->last("begin"));
        EXPECT_EQ(c.presenter->last("begin")->point, c.edge);
        EXPECT_EQ(c.presenter->last("update")->point, c.hinted);
        advance(0.2 * c.scale + 0.001);
        runUntilIdle();
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingTap);
        EXPECT_EQ(c.presenter->last("update")->point, c.edge);
        EXPECT_NEAR(c.presenter->last("update")->time - tapped, 0.2 * c.scale, 0.002);
        EXPECT_FALSE(c.presenter->last("end"));
        advance(0.405 * c.scale + 0.001);
        runUntilIdle();
        ASSERT_TRUE(c.presenter->last("end"));
        EXPECT_NEAR(c.presenter->last("end")->time - tapped, 0.605 * c.scale, 0.003);
        EXPECT_EQ(c.presenter->last("end")->point, (FNPoint{c.edge.x, c.edge.y - 1}));
        EXPECT_LT(tapped - start, 0.1);
        // The machine rests in EndingTap until the centre reports itself dismissed.
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingTap);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTNotificationCenterControllerDidDismissNotification);
    }
}

// A finger held past 0.1 s turns into a press: the controller springs out by its displacement
// and stays while the finger rests, then slides back to its edge in 0.25 s and the sequence ends.
TEST_F(HTLockScreenHintManagerTest, AHeldFingerPressesAndSlidesBack)
{
    const double x = std::round(size_.width / 2);
    const int finger = injector_.touchDownAtPoint({x, 10});
    advance(0.05);
    runUntilIdle();
    EXPECT_FALSE(notificationCentre_->last("update")) << "not before the tap period";
    advance(0.06);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressing);
    EXPECT_EQ(notificationCentre_->last("update")->point, (FNPoint{x, 30}));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressed);
    EXPECT_FALSE(notificationCentre_->last("end"));
    injector_.liftTouch(finger);
    const double lifted = now();
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateEndingPress);
    EXPECT_EQ(notificationCentre_->last("update")->point, (FNPoint{x, 0}));
    advance(0.251);
    runUntilIdle();
    ASSERT_TRUE(notificationCentre_->last("end"));
    EXPECT_NEAR(notificationCentre_->last("end")->time - lifted, 0.25, 0.002);
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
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
        const int finger = injector_.touchDownAtPoint({x, 10});
        advance(0.1);
        runUntilIdle();
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePressing);
        injector_.liftTouch(finger);
        advance(0.3);
        runUntilIdle();
        EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    }
}

// Controllers are tried in the order 1, 2, 6, 3, 4, 5; only one strictly earlier takes over.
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
    // A touch in the middle of the lock page belongs to the lock-screen view, whose own tap
    // bounces it; neither centre hears of it.
    touch({size_.width / 2, size_.height / 2}, 0.05);
    EXPECT_TRUE(notificationCentre_->calls.empty());
    EXPECT_TRUE(controlCentre_->calls.empty());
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
    ASSERT_EQ(manager_->activeController(), controlCentre_);
    monitor->injectBiometricEvent(HTUIBiometricEventFingerOn);
    runUntilIdle();
    EXPECT_TRUE(manager_->isFingerOnPlinth());
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
    injector_.liftTouch(finger);
    advance(1);
    runUntilIdle();

    controlCentre_->calls.clear();
    touch(bottom, 0.3);
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(controlCentre_->calls.empty());

    monitor->injectBiometricEvent(HTUIBiometricEventFingerOff);
    EXPECT_FALSE(manager_->isFingerOnPlinth());
    touch(bottom, 0.05);
    EXPECT_FALSE(controlCentre_->calls.empty());
    monitor->setFingerDetectEnabledRequester(false, "test");
}

// Taking the view away in the middle of a hint ends the controller's transition with velocity
// (1, -1) for a top or bottom edge, and leaves no gesture installed.
TEST_F(HTLockScreenHintManagerTest, ANilViewMidHintEndsTheTransition)
{
    touch({size_.width / 2, 10}, 0.05);
    ASSERT_EQ(manager_->activeController(), notificationCentre_);
    manager_->setLockScreenView(nullptr);
    ASSERT_TRUE(notificationCentre_->last("end"));
    EXPECT_EQ(notificationCentre_->last("end")->point, (FNPoint{1, -1}));
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_TRUE(manager_->gestures().empty());
    EXPECT_EQ(manager_->tapGesture(), nullptr);
    for (const auto& recognizer : view_->gestureRecognizers())
        EXPECT_EQ(dynamic_cast<HTLockScreenHintTapGestureRecognizer*>(recognizer.get()), nullptr);
    advance(1);
    runUntilIdle();
}

// A list whose scrolling conflicts with the hints stops scrolling while a finger slides the
// control centre up: the slide goes on, and its lift still ends the control centre's transition.
TEST_F(HTLockScreenHintManagerTest, AConflictingScrollEndingMidSlideLeavesTheSlide)
{
    auto list = std::make_shared<RecordingPresenter>(4, HTRectEdgeBottom, 0);
    auto scrolling = std::make_shared<PWPanGestureRecognizer>();
    list->conflicting.insert(scrolling);
    manager_->addCoordinatedPresentingController(list);
    const double x = std::round(size_.width / 2);
    const int finger = injector_.touchDownAtPoint({x, size_.height - 5});
    for (int step = 1; step <= 6; ++step) {
        advance(0.016);
        injector_.moveTouchToPoint(finger, {x, size_.height - 5 - 20.0 * step});
        runUntilIdle();
    }
    ASSERT_EQ(manager_->gestureState(), HTLockScreenHintGestureStatePanning);
    ASSERT_EQ(manager_->activeController(), controlCentre_);
    manager_->presentingControllerConflictingGestureDidEnd(list.get(), scrolling);
    EXPECT_EQ(manager_->activeController(), controlCentre_);
    advance(0.016);
    injector_.moveTouchToPoint(finger, {x, size_.height - 150});
    injector_.liftTouch(finger);
    runUntilIdle();
    EXPECT_TRUE(controlCentre_->last("end"));
    EXPECT_EQ(manager_->gestureState(), HTLockScreenHintGestureStateNone);
    EXPECT_EQ(manager_->activeController(), nullptr);
    advance(1);
    runUntilIdle();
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

