#include "gestures/HTPolygon.h"
#include "gestures/HTTouchTemplate.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A right hand on a screen whose y axis points down: the thumb low on the left, the fingers
// arched upward.
const std::vector<FNPoint> kRightHand = {{120, 30}, {0, 200}, {230, 90}, {60, 60}, {180, 40}};

std::vector<FNPoint> mirrored(const std::vector<FNPoint>& points)
{
    std::vector<FNPoint> out;
    for (const FNPoint& p : points)
        out.push_back({-p.x, p.y});
    return out;
}

std::vector<FNPoint> moved(const std::vector<FNPoint>& points, double degrees, double scale, FNPoint offset)
{
    const double angle = degrees * std::numbers::pi / 180;
    std::vector<FNPoint> out;
    for (const FNPoint& p : points)
        out.push_back({scale * (p.x * std::cos(angle) - p.y * std::sin(angle)) + offset.x,
                       scale * (p.x * std::sin(angle) + p.y * std::cos(angle)) + offset.y});
    return out;
}

void expectPoints(const std::vector<FNPoint>& actual, const std::vector<FNPoint>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(actual[index].x, expected[index].x, 1e-3) << index;
        EXPECT_NEAR(actual[index].y, expected[index].y, 1e-3) << index;
    }
}

// The order of a polygon's points: the ends of the arc first and last, a point up to 20 units on
// the minority side tolerated, ties on the axis with the later input first.
TEST(HTPolygonTest, PointsAreOrderedAlongTheArc)
{
    struct Case {
        const char* name;
        std::vector<FNPoint> input;
        std::vector<FNPoint> sorted;
    };
    const Case cases[] = {
        {"two points", {{10, 10}, {0, 0}}, {{10, 10}, {0, 0}}},
        {"a line", {{50, 0}, {0, 0}, {100, 0}}, {{0, 0}, {50, 0}, {100, 0}}},
        {"a line from its other end", {{100, 0}, {0, 0}, {50, 0}}, {{100, 0}, {50, 0}, {0, 0}}},
        {"a tie on the axis", {{0, 0}, {100, 0}, {50, 30}, {50, -15}}, {{100, 0}, {50, -15}, {50, 30}, {0, 0}}},
        {"too far on the minority side", {{0, 0}, {100, 0}, {50, 30}, {50, -25}}, {{0, 0}, {50, -25}, {100, 0}, {50, 30}}},
        {"one point", {{7, 8}}, {{7, 8}}},
        {"all at one place", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}, {5, 5}, {5, 5}}},
        {"a right hand", kRightHand, {{0, 200}, {60, 60}, {120, 30}, {180, 40}, {230, 90}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        expectPoints(HTPolygon(test.input).points(), test.sorted);
    }
}

// The thumb of a right hand comes first and weighs half; mirrored, the hand is left-handed with
// the thumb last; the centroids follow the weights.
TEST(HTPolygonTest, HandednessAndWeights)
{
    HTPolygon right(kRightHand);
    EXPECT_FALSE(right._isLeftHanded());
    EXPECT_EQ(right._thumbIndex(), 0u);
    EXPECT_EQ(right._weights(), (std::vector<double>{0.5, 1, 1, 1, 1}));
    EXPECT_NEAR(right._centroid().x, 118, 1e-9);
    EXPECT_NEAR(right._weightedCentroid().x, (0.5 * 0 + 60 + 120 + 180 + 230) / 4.5, 1e-9);

    HTPolygon left(mirrored(kRightHand));
    EXPECT_TRUE(left._isLeftHanded());
    EXPECT_EQ(left._thumbIndex(), 4u);
    EXPECT_EQ(left.points().back(), (FNPoint{0, 200}));
    EXPECT_FLOAT_EQ(left._weightAtIndex(4), 0.5f);

    // Mirroring in place gives the other hand with the thumb's weight moved along.
    right._flipHorizontally();
    EXPECT_TRUE(right._isLeftHanded());
    EXPECT_EQ(right._weights(), (std::vector<double>{1, 1, 1, 1, 0.5}));
    EXPECT_NEAR(right._meanFingertipRowAngle(), left._meanFingertipRowAngle(), 1e-6);
}

// Turning, scaling and moving keep the measures in step; a plain array holds five points at most.
TEST(HTPolygonTest, TransformsAndLimits)
{
    HTPolygon hand(kRightHand);
    const double angle = hand._meanFingertipRowAngle();
    const double radius = hand._meanRadius();
    hand._rotate(0.5);
    EXPECT_NEAR(hand._meanFingertipRowAngle(), angle + 0.5, 1e-5);
    hand._scale(2);
    EXPECT_NEAR(hand._meanRadius(), 2 * radius, 1e-6);
    const FNPoint before = hand._weightedCentroid();
    hand._translate({10, -5});
    EXPECT_NEAR(hand._weightedCentroid().x, before.x + 10, 1e-9);
    EXPECT_NEAR(hand._weightedCentroid().y, before.y - 5, 1e-9);
    EXPECT_EQ(HTPolygon({{0, 0}})._meanRadius(), 0);
    EXPECT_EQ(HTPolygon({{0, 0}, {3, 4}})._baseOrientation(), std::atan2(4.0, 3.0));

    const FNPoint six[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_THROW(HTPolygon::withPointsPointCount(six, 6), FNInternalInconsistencyException);
    EXPECT_EQ(HTPolygon::withPointsPointCount(six, 5)->pointCount(), 5u);
    std::vector<std::size_t> visited;
    hand.enumeratePointsUsingBlock([&visited](FNPoint, std::size_t index, bool* stop) {
        visited.push_back(index);
        *stop = index == 2;
    });
    EXPECT_EQ(visited, (std::vector<std::size_t>{0, 1, 2}));
    hand.enumeratePointsUsingBlock(nullptr);
    const HTPolygon dot({{1, 2}});
    EXPECT_EQ(dot.description(), FNFormat("<HTPolygon:%p points=((1.000000, 2.000000)) leftHanded=NO thumbIndex: 0>",
                                          static_cast<const void*>(&dot)));
}

// Matching a candidate hand: the count decides first, then the morph's weighted distance from
// the template; the scale step stops at two thirds and one and a half.
TEST(HTTouchTemplateTest, Matching)
{
    HTTouchTemplate pose(kRightHand);
    struct Case {
        const char* name;
        std::vector<FNPoint> candidate;
        HTTouchTemplateMatchState result;
    };
    const Case cases[] = {
        {"the pose itself", kRightHand, HTTouchTemplateMatchStateMatch},
        {"turned, larger and moved", moved(kRightHand, 30, 1.2, {300, 400}), HTTouchTemplateMatchStateMatch},
        {"the other hand", mirrored(kRightHand), HTTouchTemplateMatchStateMatch},
        {"three times the size", moved(kRightHand, 0, 3, {0, 0}), HTTouchTemplateMatchStateNoMatch},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::shared_ptr<HTPolygon> morph;
        EXPECT_EQ(pose.matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
                      HTPolygon(test.candidate), HTTouchTemplateMatchTransformAll, 1.0f, &morph),
                  test.result);
        ASSERT_TRUE(morph);
    }

    // Twice the size is brought down by two thirds only.
    std::shared_ptr<HTPolygon> morph;
    pose.matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
        HTPolygon(moved(kRightHand, 0, 2, {0, 0})), HTTouchTemplateMatchTransformAll, 1.0f, &morph);
    EXPECT_NEAR(morph->_meanRadius(), pose._meanRadius() * 4 / 3, 1e-3);

    // One finger fewer may still become a match; one more never does, and leaves no morph.
    std::vector<FNPoint> four(kRightHand.begin(), kRightHand.begin() + 4);
    std::vector<FNPoint> six = kRightHand;
    six.push_back({300, 300});
    std::shared_ptr<HTPolygon> untouched;
    EXPECT_EQ(pose.matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
                  HTPolygon(four), HTTouchTemplateMatchTransformAll, 1.0f, &untouched),
              HTTouchTemplateMatchStatePossible);
    EXPECT_EQ(pose.matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(
                  HTPolygon(six), HTTouchTemplateMatchTransformAll, 1.0f, &untouched),
              HTTouchTemplateMatchStateNoMatch);
    EXPECT_FALSE(untouched);
    EXPECT_EQ(HTStringForTouchTemplateMatchState(0), "possible");
    EXPECT_EQ(HTStringForTouchTemplateMatchState(2), "noMatch");
    EXPECT_EQ(HTStringForTouchTemplateMatchState(3), std::nullopt);
}

// The error weighs each point by its weight squared: the thumb (0.5) a quarter of a finger.
TEST(HTTouchTemplateTest, ThumbCountsAQuarter)
{
    HTTouchTemplate pose(kRightHand);
    struct Case {
        const char* name;
        std::size_t movedPoint;
        HTTouchTemplateMatchState result;
    };
    // 100 units off: sqrt(0.25 * 100² / 4.25) = 24.3 for the thumb, sqrt(100² / 4.25) = 48.5 for a
    // finger, against a tolerance of 27.5.
    const Case cases[] = {{"thumb", 0, HTTouchTemplateMatchStateMatch}, {"index", 1, HTTouchTemplateMatchStateNoMatch}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<FNPoint> points = pose.points();
        points[test.movedPoint].y += 100;
        EXPECT_EQ(pose.matchesPolygonMatchTransformsAllowedAcceptanceFactorOutMorphedCandidate(HTPolygon(points), 0, 0.5f),
                  test.result);
    }
}

} // namespace
