#include "hearthfoundation/HTFCommon.h"

#include <gtest/gtest.h>

// Flags compare as truth values, not as numbers.
TEST(HTFCommon, BoolEquals)
{
    struct Case {
        long a, b;
        bool equal;
    } cases[] = {{0, 0, true}, {1, 1, true}, {2, 1, true}, {-1, 5, true}, {0, 1, false}, {3, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HTFBoolEquals(c.a, c.b), c.equal) << c.a << " " << c.b;
}
