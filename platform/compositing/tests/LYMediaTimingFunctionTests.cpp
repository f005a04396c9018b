#include "compositing/LYMediaTimingFunction.h"

#include <gtest/gtest.h>

#include <string>

// The named curves have their control points; an unknown name has none.
TEST(LYMediaTimingFunction, NamedCurves)
{
    const struct {
        const char* name;
        FNPoint first;
        FNPoint second;
    } cases[] = {
        {kLYMediaTimingFunctionLinear, {0, 0}, {1, 1}},
        {kLYMediaTimingFunctionEaseIn, {0.42, 0}, {1, 1}},
        {kLYMediaTimingFunctionEaseOut, {0, 0}, {0.58, 1}},
        {kLYMediaTimingFunctionEaseInEaseOut, {0.42, 0}, {0.58, 1}},
        {kLYMediaTimingFunctionDefault, {0.25, 0.1}, {0.25, 1}},
    };
    for (const auto& c : cases) {
        auto function = LYMediaTimingFunction::functionWithName(c.name);
        ASSERT_TRUE(function) << c.name;
        EXPECT_EQ(function->getControlPointAtIndex(1), c.first) << c.name;
        EXPECT_EQ(function->getControlPointAtIndex(2), c.second) << c.name;
        EXPECT_TRUE(function->isEqual(LYMediaTimingFunction::functionWithControlPoints(c.first.x, c.first.y, c.second.x,
                                                                                        c.second.y).get()));
    }
    EXPECT_EQ(LYMediaTimingFunction::functionWithName("bouncy"), nullptr);
}

// Solving the curve for a time fraction, against values from a fine bisection of the curve; the
// last curve is flat in the middle, where Newton's method has no slope to follow.
TEST(LYMediaTimingFunction, SolvesForInput)
{
    const struct {
        double x1, y1, x2, y2, input, output;
    } cases[] = {
        {0, 0, 1, 1, 0.3, 0.3},
        {0.42, 0, 1, 1, 0.5, 0.31535681257253945},
        {0, 0, 0.58, 1, 0.25, 0.37813813082510966},
        {0.1878, 0.0023, 0.5399, 0.963, 0.3, 0.3414013147432212},
        {0.25, 0.1, 0.25, 1, 0.5, 0.802403387584857},
        {1, 0, 0, 1, 0.5, 0.5},
        {0.42, 0, 0.58, 1, 0, 0},
        {0.42, 0, 0.58, 1, 1.5, 1},
    };
    for (const auto& c : cases) {
        auto function = LYMediaTimingFunction::functionWithControlPoints(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(function->_solveForInput(c.input), c.output, 1e-9) << function->description() << " at " << c.input;
    }
}
