#include "hearthfoundation/HTFOrientation.h"

#include <gtest/gtest.h>

// Portrait and landscape are each one axis; unknown orientations are on neither.
TEST(HTFOrientationTest, OrthogonalOnlyAcrossTheAxes)
{
    struct Case {
        long first;
        long second;
        bool orthogonal;
    };
    for (const Case& c : {Case{1, 2, false}, Case{3, 4, false}, Case{1, 3, true}, Case{4, 2, true}, Case{1, 1, false},
                          Case{0, 3, false}, Case{5, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        EXPECT_EQ(HTFOrientationIsOrthogonalToOrientation(c.first, c.second), c.orthogonal);
    }
}
