#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

// Where the portrait corner (10, 20) of a 375 x 667 reference lands in each orientation's space,
// and that every conversion comes back to where it started.
TEST(PWWindowConversion, PointsMoveBetweenOrientationSpaces)
{
    const FNSize reference{375, 667};
    struct Case {
        int orientation;
        FNPoint point;
    };
    const Case cases[] = {{1, {10, 20}}, {2, {365, 647}}, {3, {20, 365}}, {4, {647, 10}}};
    for (const Case& c : cases) {
        EXPECT_EQ(PWWindowConvertPointFromOrientationToOrientation({10, 20}, 1, c.orientation, reference), c.point)
            << c.orientation;
        for (int other = 1; other <= 4; ++other) {
            const FNPoint there = PWWindowConvertPointFromOrientationToOrientation(c.point, c.orientation, other, reference);
            EXPECT_EQ(PWWindowConvertPointFromOrientationToOrientation(there, other, c.orientation, reference), c.point)
                << c.orientation << " " << other;
        }
    }
}

// The whole portrait space becomes the whole landscape space, sides exchanged; a landscape
// rectangle goes to the other landscape space turned half round.
TEST(PWWindowConversion, RectanglesMoveBetweenOrientationSpaces)
{
    const FNSize reference{375, 667};
    EXPECT_EQ(PWWindowConvertRectFromOrientationToOrientation(FNRect::make(0, 0, 375, 667), 1, 3, reference),
              FNRect::make(0, 0, 667, 375));
    EXPECT_EQ(_PWWindowConvertRectFromOrientationToOrientation(FNRect::make(0, 0, 100, 375), 3, 4, reference),
              FNRect::make(567, 0, 100, 375));
}
