#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenHintManager.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = PWGestureRecognizerState;

// The recognizer on a screen-filling view of its own window; the states it reports are recorded.
class HTSlideToUnlockFailureRecognizerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
        const FNRect bounds = PWScreen::mainScreen()->bounds();
        window_->setFrame(bounds);
        window_->setWindowLevel(100000);
        view_ = std::make_shared<PWView>(bounds);
        window_->addSubview(view_);
        window_->setHidden(false);
        view_->addGestureRecognizer(recognizer_);
        recognizer_->addTargetAction(view_, [this](const auto& recognizer) { states_.push_back(recognizer->state()); });
    }
    // One finger down at the start, through the moves, and up unless told.
    void swipe(const std::vector<FNPoint>& moves, bool lift = true)
    {
        finger_ = injector_.touchDownAtPoint(kStart);
        runUntilIdle();
        for (const FNPoint& move : moves) {
            injector_.moveTouchToPoint(finger_, {kStart.x + move.x, kStart.y + move.y});
            runUntilIdle();
        }
        if (lift) {
            injector_.liftTouch(finger_);
            runUntilIdle();
        }
    }

    static constexpr FNPoint kStart{100, 300};
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWView> view_;
    std::shared_ptr<HTSlideToUnlockFailureRecognizer> recognizer_ = std::make_shared<HTSlideToUnlockFailureRecognizer>();
    PWTouchInjector injector_;
    int finger_ = 0;
    std::vector<State> states_;
};

// With the default band (65 points) and angles (30 degrees): where a finger may go and where it
// strays, and how the recognizer ends.
TEST_F(HTSlideToUnlockFailureRecognizerTest, MovesInAndOutOfTheAllowedArea)
{
    const struct {
        const char* name;
        std::vector<FNPoint> moves;
        std::vector<State> states;
    } cases[] = {
        {"forward within the band", {{100, 40}}, {}},
        {"forward beyond the wedge", {{100, 130}}, {State::Began, State::Ended}},
        {"forward up beyond the wedge", {{100, -130}}, {State::Began, State::Ended}},
        {"backward out of the band", {{-10, 70}}, {State::Began, State::Ended}},
        {"far backward within the band", {{-90, 0}}, {}},
        {"out and back in", {{100, 130}, {100, 0}}, {State::Began, State::Ended}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        states_.clear();
        swipe(test.moves);
        EXPECT_EQ(states_, test.states);
        EXPECT_EQ(recognizer_->state(), State::Possible);
    }
}

// A second finger (a passcode key reached while sliding) makes the recognizer give way.
TEST_F(HTSlideToUnlockFailureRecognizerTest, SecondFingerGivesWay)
{
    swipe({}, false);
    const int second = injector_.touchDownAtPoint({200, 300});
    runUntilIdle();
    EXPECT_EQ(recognizer_->state(), State::Failed);
    injector_.liftTouches({finger_, second});
    runUntilIdle();
}

// A narrower band from the tunables holds at once.
TEST_F(HTSlideToUnlockFailureRecognizerTest, SettingsChangesTakeEffect)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->slideToUnlockFailureRecognizerSettings();
    settings->setMaxAllowableVerticalOffset(20);
    EXPECT_EQ(recognizer_->maxAllowableVerticalOffset(), 20u);
    swipe({{-10, 30}});
    EXPECT_EQ(states_, (std::vector<State>{State::Began, State::Ended}));
    settings->setEnabled(false);
    EXPECT_FALSE(recognizer_->isEnabled());
}

// Only the lock screen's hint recognizers may hold it back.
TEST_F(HTSlideToUnlockFailureRecognizerTest, OnlyHintRecognizersPreventIt)
{
    EXPECT_TRUE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<HTLockScreenHintTapGestureRecognizer>()));
    EXPECT_TRUE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<HTLockScreenHintPanGestureRecognizer>()));
    EXPECT_FALSE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<PWTapGestureRecognizer>()));
}

} // namespace
