#include "hearthuiservices/HTUIBackgroundStyle.h"
#include "hearthuiservices/HTUIGeometry.h"

#include <gtest/gtest.h>

// Lengths land on the pixel grid of the scale: down, up or to the nearest pixel; a scale that is
// not positive keeps whole points.
TEST(HTUIGeometry, RoundingToThePixelGridTable)
{
    struct Case {
        double value, scale, floor, ceil, round;
    };
    const Case cases[] = {
        {82.6125, 2, 82.5, 83, 82.5},   {82.8, 2, 82.5, 83, 83},       {10.1, 3, 10, 31.0 / 3, 10},
        {-1.3, 2, -1.5, -1, -1.5},      {7.25, 1, 7, 8, 7},            {7.6, 0, 7, 8, 8},
        {4, 2, 4, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(HTFloatFloorForScale(c.value, c.scale), c.floor) << c.value << " @" << c.scale;
        EXPECT_DOUBLE_EQ(HTFloatCeilForScale(c.value, c.scale), c.ceil) << c.value << " @" << c.scale;
        EXPECT_DOUBLE_EQ(HTFloatRoundForScale(c.value, c.scale), c.round) << c.value << " @" << c.scale;
    }
}

// The wallpaper style behind each background style index; unknown ones are opaque.
TEST(HTUIGeometry, BackgroundStyleForStyleIndexTable)
{
    const int expected[][2] = {{0, 1}, {1, 0}, {2, 9}, {3, 12}, {4, 14}, {5, 19}, {6, 13}, {7, 1}, {-1, 1}};
    for (const auto& [index, style] : expected)
        EXPECT_EQ(HTBackgroundStyleForStyleIndex(index), style) << index;
}
