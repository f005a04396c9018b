/*
 * Plays timed finger steps into a shown window and checks how a divider-resize recognizer answers,
 * on a virtual clock. A stub delegate supplies the geometry and limits, the injector delivers the
 * touches, and the recognizer reports through target actions that the fixture turns into a list of
 * state names. The tests compare that list, the recognizer's state and its measurements with
 * numbers worked out from a divider at x = 160. Where a test plays several gestures they share one
 * recognizer, so the fingers must be up and the recognizer back at Possible before the next
 * begins.
 */
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"

#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "gestures/HTSystemGestureManager.h"
#include "layout/HTSnakebiteDebugWindow.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = PWTouchInjector::Action;
using Step = PWTouchInjector::Step;

// A divider in the middle of the 320-point-wide view, its single-touch areas 72 points high around
// y = 300, as the gesture manager answers for a pinned side application.
struct DividerDelegate : HTSceneResizeSnakebiteGestureRecognizerDelegate {
    // A fraction of the view's width, not points: 0.5 × 320 puts the divider at x = 160, which the
    // touch positions in the tests are chosen around.
    float divider = 0.5f;
    long orientation = 1;
    double minimumDuration = 0.25;
    bool waitForInvalid = false;
    bool singleOnly = false;
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override
    {
        return nullptr;
    }
    float locationOfDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return divider; }
    float sceneResizeGestureRecognizerLocationForViewOffset(const Recognizer&, float offset) override
    {
        // Must stay the inverse of the location-to-offset conversion below, with the same 320:
        // offset 160 gives 0.5, and 0.5 gives 160 again.
        return offset / 320;
    }
    float sceneResizeGestureRecognizerViewOffsetForLocation(const Recognizer&, float location) override
    {
        return location * 320;
    }
    // Centred on y = 300, the area runs from 264 to 336, which is why the table's touch at y = 250
    // misses it.
    float heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 72; }
    float heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) override { return 72; }
    long interfaceOrientationForSceneResizeGestureRecognizer(const Recognizer&) override { return orientation; }
    double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override
    {
        return minimumDuration;
    }
    float minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) override { return 20; }
    float verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(const Recognizer&) override { return 300; }
    bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        const Recognizer&, float distance) override
    {
        // Only a positive distance may wait. The touch at 190 in the waiting test lands 30 points
        // right of the divider and depends on this.
        return waitForInvalid && distance > 0;
    }
    bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(const Recognizer&) override
    {
        return singleOnly;
    }
};

std::string stateName(PWGestureRecognizerState state)
{
    return HTStringForGestureRecognizerState(static_cast<long>(state));
}

// The recognizer on a view filling a shown window of the 320 × 568 stand-in screen; its actions are logged by state,
// repeated changes once.
class HTSceneResizeSnakebiteGestureRecognizerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The frame equals the window's bounds, so injected window points can be read directly as
        // view points.
        view_->setFrame(window_->bounds());
        window_->addSubview(view_);
        window_->setHidden(false);
        recognizer_->setDelegate(delegate_);
        recognizer_->addTargetAction(target_, [this](const std::shared_ptr<PWGestureRecognizer>& r) {
            const std::string name = stateName(r->state());
            // Only neighbouring repeats are dropped, so a list left over from an earlier gesture
            // could swallow the first state of the next; tests clear it between gestures.
            if (log_.empty() || log_.back() != name)
                log_.push_back(name);
        });
        view_->addGestureRecognizer(recognizer_);
    }

    void liftAll()
    {
        // Finger numbers keep rising from one gesture to the next, so the loop looks for those
        // still down instead of assuming 1 and 2. The touch table puts down 22 in all, well under
        // the bound.
        for (int finger = 1; finger < 100; ++finger)
            if (panel_.touchForFinger(finger))
                panel_.liftTouch(finger);
    }

    // Declared first, so it is built before the recognizer, window and injector and destroyed
    // after them; they live wholly in virtual time.
    FNVirtualClockScope clock_;
    std::vector<std::string> log_;
    std::shared_ptr<FNObject> target_ = std::make_shared<FNObject>();
    std::shared_ptr<DividerDelegate> delegate_ = std::make_shared<DividerDelegate>();
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> recognizer_ =
        std::make_shared<HTSceneResizeSnakebiteGestureRecognizer>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> view_ = std::make_shared<PWView>();
    PWTouchInjector panel_;
};

} // namespace

// Which touches start a divider gesture and how each ends; "held" is the state while the fingers
// are still down after the last step.
TEST_F(HTSceneResizeSnakebiteGestureRecognizerTest, TouchTable)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Failed sends no action, so a failure shows only in the held state: the third finger
        // leaves "Began" as the last entry although the recognizer has failed.
        std::vector<std::string> actions;
        PWGestureRecognizerState held;
    };
    using S = PWGestureRecognizerState;
    // With the divider at 160, fingers at 130 and 190 straddle it, while 170 and 230 are also 60
    // apart but both lie to its right. Pairs at 200 and 201 test either side of the upper limit
    // across. Single touches at 179 and 181 are 19 and 21 off, either side of the delegate's 20.
    const std::vector<Case> cases = {
        {"two fingers 40 apart across", {{0, Action::Down, {140, 100}}, {0.02, Action::Down, {180, 100}}}, {}, S::Failed},
        {"two fingers 60 apart across", {{0, Action::Down, {130, 100}}, {0.02, Action::Down, {190, 160}}}, {"Began"}, S::Began},
        {"two fingers 101 apart vertically", {{0, Action::Down, {130, 100}}, {0.02, Action::Down, {190, 201}}}, {}, S::Failed},
        {"two fingers 200 apart", {{0, Action::Down, {60, 100}}, {0.02, Action::Down, {260, 100}}}, {"Began"}, S::Began},
        {"two fingers 201 apart", {{0, Action::Down, {60, 100}}, {0.02, Action::Down, {261, 100}}}, {}, S::Failed},
        {"two fingers on the same side", {{0, Action::Down, {170, 100}}, {0.02, Action::Down, {230, 100}}}, {}, S::Failed},
        {"second finger too late", {{0, Action::Down, {130, 100}}, {0.2, Action::Down, {190, 100}}}, {}, S::Failed},
        {"fingers cross",
         {{0, Action::Down, {130, 100}},
          {0.02, Action::Down, {190, 100}},
          {0.05, Action::Move, {180, 100}, 0},
          {0.08, Action::Move, {220, 100}, 0}},
         {"Began", "Changed", "Cancelled"},
         S::Cancelled},
        {"one finger 19 off", {{0, Action::Down, {179, 300}}}, {"Began"}, S::Began},
        {"one finger 21 off", {{0, Action::Down, {181, 300}}, {0.2, Action::Move, {182, 300}}}, {}, S::Failed},
        {"one finger 19 off above the area", {{0, Action::Down, {179, 250}}, {0.2, Action::Move, {180, 250}}}, {}, S::Failed},
        {"a third finger",
         {{0, Action::Down, {130, 100}}, {0.02, Action::Down, {190, 100}}, {0.05, Action::Down, {300, 100}}},
         {"Began"},
         S::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        panel_.perform(c.steps);
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(log_, c.actions);
        EXPECT_EQ(stateName(recognizer_->state()), stateName(c.held));
        liftAll();
        // Gives the recognizer time to reset once the fingers are up; the check that follows keeps
        // one case's state from leaking into the next.
        FNRunLoopTesting::advanceTimeForTesting(1);
        EXPECT_EQ(recognizer_->state(), S::Possible);
    }
}

// A pinned side application's divider wants a held or moved finger: a quick still tap fails, a
// held one or a quick slide ends.
TEST_F(HTSceneResizeSnakebiteGestureRecognizerTest, SingleTouchMustLastOrMove)
{
    struct Case {
        const char* what;
        double lift;
        double to;
        std::vector<std::string> actions;
    };
    // The limits are 0.25 s and 20 points, and meeting one is enough: 0.2 s with 19 points meets
    // neither and never reports "Ended", 0.3 s with 5 points passes on time, and 0.2 s with 25
    // points passes on distance.
    const std::vector<Case> cases = {
        {"quick tap, 19 points", 0.2, 179, {"Began", "Changed"}},
        {"held tap", 0.3, 165, {"Began", "Changed", "Ended"}},
        {"quick slide of 25", 0.2, 185, {"Began", "Changed", "Ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        panel_.perform({{0, Action::Down, {160, 300}}, {0.1, Action::Move, {c.to, 300}}, {c.lift, Action::Up, {c.to, 300}}});
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_EQ(log_, c.actions);
        EXPECT_EQ(recognizer_->state(), PWGestureRecognizerState::Possible);
    }
}

// The reported divider position, speed and distances follow the tracked finger.
TEST_F(HTSceneResizeSnakebiteGestureRecognizerTest, TrackingStatistics)
{
    float position = 0, velocity = 0, distance = 0, absolute = 0;
    auto probe = std::make_shared<FNObject>();
    // A second target beside the logging one; it overwrites the four values at each action, so
    // after a sequence they hold what the last action reported.
    recognizer_->addTargetAction(probe, [&](const std::shared_ptr<PWGestureRecognizer>&) {
        position = recognizer_->dividerPosition();
        velocity = recognizer_->velocity();
        distance = recognizer_->distanceTraveledFromInitialLocation();
        absolute = recognizer_->absoluteDistanceTraveled();
    });
    panel_.perform({{0, Action::Down, {170, 300}}, {0.1, Action::Move, {270, 300}}, {0.2, Action::Move, {220, 300}}});
    EXPECT_TRUE(recognizer_->beganTrackingNearDivider());
    EXPECT_FLOAT_EQ(position, 220.0f / 320);
    // The last step goes from 270 to 220 in 0.1 s, so −50 / 0.1 = −500 points per second; the sign
    // gives the direction.
    EXPECT_FLOAT_EQ(velocity, -500);
    // Net travel from the landing point, not from the divider: 220 − 170 = 50. The absolute figure
    // adds both legs, 100 + 50 = 150.
    EXPECT_FLOAT_EQ(distance, 50);
    EXPECT_FLOAT_EQ(absolute, 150);

    // Two fingers report their midpoint.
    panel_.liftTouch(1);
    FNRunLoopTesting::advanceTimeForTesting(1);
    // The trailing 1 counts from zero within this list, so it moves the finger that landed at 210.
    // The midpoint goes from (110 + 210) / 2 = 160 to (110 + 310) / 2 = 210, a distance of 50.
    panel_.perform({{0, Action::Down, {110, 100}}, {0.02, Action::Down, {210, 120}}, {0.1, Action::Move, {310, 120}, 1}});
    EXPECT_FLOAT_EQ(position, 210.0f / 320);
    EXPECT_FLOAT_EQ(distance, 50);
    // Finger 1 belonged to the first gesture, so this pair is 2 and 3, and 2 is the one resting at
    // x = 110.
    EXPECT_EQ(recognizer_->_leftTouch(), panel_.touchForFinger(2));
}

// An overlay side application lets a finger that lands too far over the primary wait and start
// once it reaches the divider; in landscape left the view's y is the interface's x.
TEST_F(HTSceneResizeSnakebiteGestureRecognizerTest, WaitingTouchAndOrientation)
{
    delegate_->waitForInvalid = true;
    delegate_->singleOnly = true;
    // At 190 the finger is 30 off, beyond the limit of 20; at 175 it is 15 off and the gesture
    // starts.
    panel_.perform({{0, Action::Down, {190, 300}}, {0.05, Action::Move, {175, 300}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"Began"}));
    panel_.liftTouch(1);
    FNRunLoopTesting::advanceTimeForTesting(1);

    // (x, y) reads as (H − y, x): y = 408 of the 568-high view is 160 across, on the divider.
    log_.clear();
    delegate_->orientation = 4;
    // With waiting off the touch must be accepted as it lands. Its raw x of 300 would be 140 off
    // the divider, so a start proves that the coordinates were turned; that 300 becomes the
    // interface's y, the centre of the single-touch area.
    delegate_->waitForInvalid = false;
    panel_.perform({{0, Action::Down, {300, 408}}});
    EXPECT_EQ(log_, (std::vector<std::string>{"Began"}));
    EXPECT_FLOAT_EQ(recognizer_->dividerPosition(), 0.5f);
}

// Debug regions: one window for the process, around the divider, gone with the gesture.
TEST_F(HTSceneResizeSnakebiteGestureRecognizerTest, DebugRegions)
{
    recognizer_->_drawDebugRegions();
    auto window = HTSnakebiteDebugWindow::sharedIfExists();
    ASSERT_TRUE(window);
    recognizer_->_drawDebugRegions();
    EXPECT_EQ(HTSnakebiteDebugWindow::sharedIfExists(), window);
    EXPECT_EQ(window->windowLevel(), 10000);
    // From −40 to 360, the region reaches 200 points to either side of the divider at 160.
    EXPECT_EQ(window->dividerView()->frame().origin.x, -40);
    EXPECT_EQ(window->dividerView()->frame().size.width, 400);
    EXPECT_TRUE(window->waitingTouchView()->isHidden());
    panel_.perform({{0, Action::Down, {130, 100}}});
    EXPECT_FALSE(window->waitingTouchView()->isHidden());
    // Measured from the finger at 130, the second finger's region starts 50 points away and ends
    // at 330, 200 points away, in line with the spreads accepted in the touch table.
    EXPECT_EQ(window->otherFingerTouchableAreaView()->frame().origin.x, 180);
    EXPECT_EQ(window->otherFingerTouchableAreaView()->frame().size.width, 150);
    // Nothing runs the loop or advances the clock before the next check, so the window has to go
    // while the lift itself is handled.
    panel_.liftTouch(1);
    EXPECT_FALSE(HTSnakebiteDebugWindow::sharedIfExists());
}
