/*
 * Drives the touch-template recognizers with simulated hands and checks when they begin, how far
 * they report having moved, and how they end. A hand is built on one recognizer from its starting
 * points, then moved or lifted, and the recognizer's state is read after the step. Motion is
 * signed: up and left count as negative, so a finished slide up stands at -1. The pan cone, pinch
 * gains and completion decision are also checked by direct calls with plain numbers, with no hand
 * involved. Table cases make a new recognizer per row, because state, cumulative motion and
 * sequence number carry over between steps.
 */
#include "gestures/HTTouchTemplateGestureRecognizer.h"

#include "support/HTTestHand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using State = PWGestureRecognizerState;

const std::vector<FNPoint> kFourFingers = {{200, 750}, {300, 750}, {400, 750}, {500, 750}};
// An arc rather than a row: y grows downwards, so the middle finger at y 0 is the highest and the
// first, at 268, the lowest.
const std::vector<FNPoint> kFiveFingers = {{0, 268}, {80, 81}, {189, 0}, {318, 8}, {452, 111}};
// Far too spread for any template.
const std::vector<FNPoint> kStrangeHand = {{0, 0}, {900, 0}, {0, 900}, {900, 900}};

using Hand = HTTestHand;

// Hands moving steadily: the motion at which a recognizer leaves the possible state, and how.
TEST(HTTouchTemplateGestureRecognizerTest, HandsBeginOrFail)
{
    struct Case {
        const char* name;
        // A factory rather than an instance, so that one table can mix recognizer classes and
        // still start its rows in a fresh state.
        std::function<std::shared_ptr<HTTouchTemplateGestureRecognizer>()> make;
        std::vector<FNPoint> hand;
        FNPoint step;
        // Counts the moves before the deciding one: 4 means the fifth move changes the state. For
        // the hand without a template, touching down is attempt one and nine moves make ten, so
        // the tenth move brings the eleventh refusal.
        int movesInPossible;
        State then;
    };
    auto slideUp = [] { return std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>(); };
    auto switchApp = [] { return std::make_shared<HTSwitchAppSystemGestureRecognizer>(); };
    const Case cases[] = {
        {"four fingers up begin at 5", slideUp, kFourFingers, {0, -1}, 4, State::Began},
        {"five fingers up begin at 4", slideUp, kFiveFingers, {0, -1}, 3, State::Began},
        // Refused from the fifth move on: the eleventh refusal fails.
        {"four fingers down fail", slideUp, kFourFingers, {0, 1}, 14, State::Failed},
        {"four fingers sideways switch", switchApp, kFourFingers, {-1, 0}, 4, State::Began},
        // The first delivery is the first attempt.
        {"no template matches", slideUp, kStrangeHand, {0, -1}, 9, State::Failed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto recognizer = test.make();
        Hand hand(recognizer, test.hand);
        for (int move = 0; move < test.movesInPossible; ++move) {
            hand.move(test.step);
            ASSERT_EQ(recognizer->state(), State::Possible) << "move " << move + 1;
            EXPECT_EQ(recognizer->cumulativePercentage(), 0);
        }
        hand.move(test.step);
        EXPECT_EQ(recognizer->state(), test.then);
        if (test.then == State::Began) {
            // The move that begins the gesture contributes no motion itself; counting starts from
            // the next one, so a begun gesture starts at zero without a jump.
            EXPECT_EQ(recognizer->cumulativeMotion(), 0);
            EXPECT_EQ(recognizer->cumulativePercentage(), 0);
            hand.move(test.step);
            EXPECT_EQ(recognizer->state(), State::Changed);
            // The steps run along one axis, so adding x and y gives the signed motion of a single
            // move: {0, -1} yields -1 divided by the animation distance.
            EXPECT_FLOAT_EQ(recognizer->cumulativePercentage(),
                            (test.step.x + test.step.y) / recognizer->animationDistance());
        }
    }
}

// The slide up's progress is clamped to the whole distance, and a release at speed completes.
TEST(HTTouchTemplateGestureRecognizerTest, ProgressStaysWithinTheDistance)
{
    auto recognizer = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
    Hand hand(recognizer, kFourFingers);
    // Thirty moves of 5 points make 150 points of upward travel, enough to reach the clamp even
    // though the moves up to the beginning don't count.
    for (int move = 0; move < 30; ++move)
        hand.move({0, -5});
    EXPECT_FLOAT_EQ(recognizer->cumulativePercentage(), -1);
    EXPECT_EQ(recognizer->projectedCompletionTypeForInterval(0.1), 1);
    // Read before the lift, because the reset that follows the lift raises the number by one.
    const auto sequence = recognizer->sequenceNumber();
    // Ended with every finger up, it is reset at once for the next gesture.
    hand.lift(4);
    EXPECT_EQ(recognizer->state(), State::Possible);
    EXPECT_EQ(recognizer->sequenceNumber(), sequence + 1);
    EXPECT_EQ(recognizer->cumulativeMotion(), 0);
}

// Lifting fingers of a begun gesture: it goes on while three or more were tracked and some stay;
// possible again means ended and reset with every finger up.
TEST(HTTouchTemplateGestureRecognizerTest, LiftingFingers)
{
    struct Case {
        const char* name;
        // Fingers lifted per step, parallel to the states expected after them. One at a time, the
        // lifts from five, four and three tracked fingers leave the gesture changed; the lift from
        // two to one ends it, and the last finger up resets it.
        std::vector<std::size_t> lifts;
        std::vector<State> states;
    };
    const Case cases[] = {
        {"one at a time", {1, 1, 1, 1, 1}, {State::Changed, State::Changed, State::Changed, State::Ended, State::Possible}},
        {"two then three", {2, 3}, {State::Changed, State::Possible}},
        {"all at once", {5}, {State::Possible}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto recognizer = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
        Hand hand(recognizer, kFiveFingers);
        for (int move = 0; move < 6; ++move)
            hand.move({0, -2});
        // The gesture must be past its beginning here, since the lifts are meant to test a running
        // gesture and not a hand still undecided.
        ASSERT_EQ(recognizer->state(), State::Changed);
        for (std::size_t index = 0; index < test.lifts.size(); ++index) {
            hand.lift(test.lifts[index]);
            // Ended with the fingers up, the toolkit resets the recognizer to possible.
            EXPECT_EQ(recognizer->state(), test.states[index]) << "lift " << index;
            // A new recognizer counts from 1, so 2 proves that exactly one reset took place; the
            // ended state with a finger still down has not reset yet.
            EXPECT_EQ(recognizer->sequenceNumber(), test.states[index] == State::Possible ? 2u : 1u);
        }
    }
}

// The pan's motion for one event's translation: projected on the axis within its cone.
TEST(HTTouchTemplateGestureRecognizerTest, PanMotionCone)
{
    struct Case {
        const char* name;
        bool horizontal;
        double degrees;
        double motion;
    };
    // Already scaled to the 10-point translation, so these are expected motions and not bare
    // cosines.
    const double cos40 = std::cos(40 * std::numbers::pi / 180) * 10;
    const double cos55 = std::cos(55 * std::numbers::pi / 180) * 10;
    const Case cases[] = {
        {"switch: straight right", true, 0, 10},
        {"switch: 40 degrees", true, 40, cos40},
        {"switch: 50 degrees", true, 50, 0},
        {"switch: straight left", true, 180, -10},
        {"switch: 130 degrees", true, 130, 0},
        {"slide up: straight up", false, -90, -10},
        {"slide up: 55 degrees off up", false, -35, -cos55},
        {"slide up: 65 degrees off up", false, -25, 0},
        {"slide up: down", false, 90, 10},
    };
    const HTPolygon hand(kFourFingers);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<HTTouchTemplateGestureRecognizer> recognizer;
        if (test.horizontal)
            recognizer = std::make_shared<HTSwitchAppSystemGestureRecognizer>();
        else
            recognizer = std::make_shared<HTSwitcherSlideUpSystemGestureRecognizer>();
        PWGestureRecognizerTransformAnalyzerInfo info;
        const double angle = test.degrees * std::numbers::pi / 180;
        // Screen angles: y grows downwards, so -90 degrees points up. At -35 degrees the
        // translation is about {8.19, -5.74}; the slide up keeps the vertical part, -5.74, which
        // is -cos55.
        info._setTranslation({10 * std::cos(angle), 10 * std::sin(angle)});
        EXPECT_NEAR(recognizer->incrementalGestureMotionForCandidateWithTransformAnalyzerInfo(hand, info), test.motion,
                    1e-4);
    }
}

// The pinch's motion: none while the hand slides more than it pinches; small hands count more.
TEST(HTTouchTemplateGestureRecognizerTest, PinchMotion)
{
    EXPECT_DOUBLE_EQ(HTTouchTemplatePinchGestureRecognizer::_computeHandSizeCompensationGain(125), 2);
    EXPECT_DOUBLE_EQ(HTTouchTemplatePinchGestureRecognizer::_computeHandSizeCompensationGain(0), 1);
    EXPECT_DOUBLE_EQ(HTTouchTemplatePinchGestureRecognizer::_computeNonlinearSpeedGain(1.5), 1);
    EXPECT_NEAR(HTTouchTemplatePinchGestureRecognizer::_computeNonlinearSpeedGain(8), std::pow(4, 0.1), 1e-12);

    struct Case {
        const char* name;
        double factor;
        FNPoint step;
        State then;
    };
    const Case cases[] = {
        {"closing in", 0.97, {0, 0}, State::Began},
        {"spreading", 1.03, {0, 0}, State::Possible},
        {"sliding while closing", 0.99, {20, 0}, State::Possible},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto recognizer = std::make_shared<HTScrunchSystemGestureRecognizer>();
        // Same as kFiveFingers except for the first finger, which sits at y 368 instead of 268.
        Hand hand(recognizer, {{0, 368}, {80, 81}, {189, 0}, {318, 8}, {452, 111}});
        // Stops at the first change of state, because a further move would turn a fresh Began into
        // Changed and hide it.
        for (int move = 0; move < 8 && recognizer->state() == State::Possible; ++move)
            hand.move(test.step, test.factor);
        EXPECT_EQ(recognizer->state(), test.then);
        // Picks out the sliding case. There the hand shrinks by 1 percent a move, under 5 points
        // across its 452-point width, while it travels 20, so no pinch motion may build up.
        if (test.factor < 1 && test.then == State::Possible) {
            EXPECT_EQ(recognizer->cumulativeMotion(), 0);
        }
    }
}

// Whether releasing completes: the projected motion against half the distance and the peak.
TEST(HTTouchTemplateGestureRecognizerTest, Projection)
{
    struct Case {
        const char* name;
        float distance, cumulative, smoothed, envelope;
        // The sense asked for: with -1, a cumulative motion of 40 is refused while -40 completes.
        int directionality;
        int type;
    };
    // Being past half is not enough. In the first row 200 exceeds half of 350, which is 175, yet
    // backward motion of -20 and a peak of 300 deny completion; in the third, 40 exceeds 25 but
    // lies below the peak of 45.
    const Case cases[] = {
        {"short of half", 350, 200, -20, 300, 0, -1},
        {"past half at speed", 350, 200, 10, 200, 0, 1},
        {"fallen back from the peak", 50, 40, 0, 45, 0, -1},
        {"crossing back over zero", 50, 10, -10, 30, 0, -1},
        {"wrong sense", 50, 40, 0, 40, -1, -1},
        {"upward when upward is asked", 50, -40, -1, -40, -1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(HTTouchTemplateGestureRecognizer::projectedCompletionType(
                      test.distance, test.cumulative, test.smoothed, test.envelope, test.directionality, 0.1),
                  test.type);
    }
}

} // namespace
