#include "gestures/PWGestureRecognizerTransformAnalyzer.h"

#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Touches on a window at the screen's origin, each moved once from one point to another.
class PWGestureRecognizerTransformAnalyzerTest : public testing::Test {
protected:
    struct Move {
        FNPoint from;
        FNPoint to;
    };
    PWTouchSet touches(const std::vector<Move>& moves)
    {
        PWTouchSet set;
        for (const Move& move : moves) {
            auto touch = std::make_shared<PWTouch>(window_, move.from, 0);
            touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, move.to, 0.01);
            set.push_back(touch);
        }
        return set;
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    PWGestureRecognizerTransformAnalyzer analyzer_;
};

// Raw values of one event: moving, turning and spreading hands; a touch on the centroid turns
// and spreads nothing.
TEST_F(PWGestureRecognizerTransformAnalyzerTest, RawValues)
{
    struct Case {
        const char* name;
        std::vector<Move> moves;
        FNPoint translation;
        float magnitude;
        FNPoint absolute;
        float scale;
        float rotation;
    };
    const Case cases[] = {
        {"one finger", {{{10, 10}, {13, 6}}}, {3, -4}, 5, {3, 4}, 0, 0},
        {"turning", {{{0, -2}, {0, 0}}, {{100, 2}, {100, 0}}}, {0, 0}, 0, {0, 2}, 0, 2},
        {"spreading", {{{0, 0}, {-2, 0}}, {{100, 0}, {102, 0}}}, {0, 0}, 0, {2, 0}, 2, 0},
        {"one on the centroid", {{{0, 0}, {0, 3}}, {{50, 0}, {50, 3}}, {{100, 0}, {100, 3}}}, {0, 3}, 3, {0, 3}, 0, 0},
        {"none", {}, {0, 0}, 0, {0, 0}, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        analyzer_.reset();
        const auto info = analyzer_.analyzeTouches(touches(test.moves));
        EXPECT_NEAR(info->translation().x, test.translation.x, 1e-5);
        EXPECT_NEAR(info->translation().y, test.translation.y, 1e-5);
        EXPECT_NEAR(info->translationMagnitude(), test.magnitude, 1e-5);
        EXPECT_NEAR(info->absoluteTranslation().x, test.absolute.x, 1e-5);
        EXPECT_NEAR(info->absoluteTranslation().y, test.absolute.y, 1e-5);
        EXPECT_NEAR(info->scale(), test.scale, 1e-5);
        EXPECT_NEAR(info->rotation(), test.rotation, 1e-5);
        EXPECT_FALSE(std::isnan(analyzer_.smoothedInfo()->scale()) || std::isnan(analyzer_.smoothedInfo()->rotation()));
    }
}

// The smoothed record takes 0.4 of each event; the component that outweighs the others by more
// than 1.4 times dominates, and the weights tilt the balance.
TEST_F(PWGestureRecognizerTransformAnalyzerTest, SmoothingAndDominance)
{
    analyzer_.analyzeTouches(touches({{{10, 10}, {13, 6}}}));
    EXPECT_FLOAT_EQ(analyzer_.smoothedInfo()->translationMagnitude(), 2.0f);
    EXPECT_EQ(analyzer_.dominantComponent(), PWGestureRecognizerTransformAnalyzer::Translation);
    analyzer_.reset();
    EXPECT_EQ(analyzer_.smoothedInfo()->translationMagnitude(), 0);

    // Turning by 2 each time: the smoothed rotation 0.8, 1.28, 1.568 passes 1.4 on the third.
    const std::vector<Move> turn = {{{0, -2}, {0, 0}}, {{100, 2}, {100, 0}}};
    analyzer_.analyzeTouches(touches(turn));
    EXPECT_FLOAT_EQ(analyzer_.smoothedInfo()->rotation(), 0.8f);
    analyzer_.analyzeTouches(touches(turn));
    EXPECT_EQ(analyzer_.dominantComponent(), PWGestureRecognizerTransformAnalyzer::None);
    analyzer_.analyzeTouches(touches(turn));
    EXPECT_EQ(analyzer_.dominantComponent(), PWGestureRecognizerTransformAnalyzer::Rotation);

    // A spread of 10 and a move of 10: neither wins until the pinch weighs twice.
    const std::vector<Move> both = {{{0, 0}, {-10, 10}}, {{100, 0}, {110, 10}}};
    analyzer_.reset();
    analyzer_.analyzeTouches(touches(both));
    EXPECT_EQ(analyzer_.dominantComponent(), PWGestureRecognizerTransformAnalyzer::None);
    analyzer_.setPinchingWeight(2);
    analyzer_.reset();
    analyzer_.analyzeTouches(touches(both));
    EXPECT_EQ(analyzer_.dominantComponent(), PWGestureRecognizerTransformAnalyzer::Pinching);

    PWGestureRecognizerTransformAnalyzer still;
    still.analyzeTouches({});
    EXPECT_EQ(still.dominantComponent(), PWGestureRecognizerTransformAnalyzer::None);
}

// The centroid counts only the touches still down when asked to.
TEST_F(PWGestureRecognizerTransformAnalyzerTest, CentroidOfActiveTouches)
{
    auto set = touches({{{0, 0}, {0, 0}}, {{100, 0}, {100, 0}}, {{200, 30}, {200, 30}}});
    set[2]->_setPhase(PWTouchPhase::Ended);
    EXPECT_EQ(HTTouchesCentroidInSceneReferenceSpace(set, false), (FNPoint{100, 10}));
    EXPECT_EQ(HTTouchesCentroidInSceneReferenceSpace(set, true), (FNPoint{50, 0}));
    EXPECT_EQ(HTTouchesCentroidInSceneReferenceSpace({}, true), (FNPoint{0, 0}));
}

} // namespace
