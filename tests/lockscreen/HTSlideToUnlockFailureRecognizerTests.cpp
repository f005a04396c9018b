#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenHintManager.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "lockscreen/HTSlideToUnlockFailureRecognizer.h"
#include "lockscreen/HTSlideToUnlockTriangleView.h"
#include "settings/HTLockScreenSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSlideToUnlockFailureRecognizerSettings.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

// With the debug switch on, a touch sequence shows the allowed area in the relative view: the
// yellow band twice the offset high about the start, a wedge above and below it reaching to the
// edge ahead, as high as 30 degrees lets them climb; the area goes when the sequence ends.
TEST_F(HTSlideToUnlockFailureRecognizerTest, DebugSwitchDrawsTheAllowedArea)
{
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->lockScreenSettings()->slideToUnlockFailureRecognizerSettings();
    swipe({{10, 0}}, false);
    EXPECT_FALSE(recognizer_->debugHorizontalView()) << "off by default";
    injector_.liftTouch(finger_);
    runUntilIdle();

    settings->setViewDebugArea(true);
    swipe({{10, 0}}, false);
    const auto band = recognizer_->debugHorizontalView();
    const auto up = recognizer_->debugInclineUpView();
    const auto down = recognizer_->debugInclineDownView();
    ASSERT_TRUE(band && up && down);
    const double width = view_->bounds().size.width;
    EXPECT_EQ(band->superview(), view_);
    EXPECT_EQ(band->frame(), FNRect::make(0, kStart.y - 65, width, 130));
    EXPECT_DOUBLE_EQ(band->alpha(), 0.5);
    const double w = width - kStart.x;
    const double h = w * std::tan(30 * std::numbers::pi / 180);
    EXPECT_NEAR(down->frame().minY(), kStart.y + 65, 1e-9);
    EXPECT_NEAR(down->frame().height(), h, 1e-9);
    EXPECT_NEAR(up->frame().maxY(), kStart.y - 65, 1e-9);
    EXPECT_EQ(up->frame().minX(), kStart.x);
    EXPECT_NEAR(up->frame().width(), w, 1e-9);
    // The lower wedge fills the corner ahead at the band's edge, not the one behind.
    auto picture = down->layer()->contents();
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->pixelAt(picture->pixelWidth() - 2, 1).alpha, 0.5);
    EXPECT_LT(picture->pixelAt(1, picture->pixelHeight() - 2).alpha, 0.1);

    injector_.liftTouch(finger_);
    runUntilIdle();
    EXPECT_FALSE(recognizer_->debugHorizontalView());
    EXPECT_FALSE(band->superview());
    EXPECT_FALSE(up->superview());
}

// Only the lock screen's hint recognizers may hold it back.
TEST_F(HTSlideToUnlockFailureRecognizerTest, OnlyHintRecognizersPreventIt)
{
    EXPECT_TRUE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<HTLockScreenHintTapGestureRecognizer>()));
    EXPECT_TRUE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<HTLockScreenHintPanGestureRecognizer>()));
    EXPECT_FALSE(recognizer_->canBePreventedByGestureRecognizer(std::make_shared<PWTapGestureRecognizer>()));
}

} // namespace
