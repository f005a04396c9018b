#include "toolkit/PWColor.h"

#include <gtest/gtest.h>

// Each colour reads only in its own space, and a failed reading leaves the outputs alone.
TEST(PWColor, ReadsInItsOwnSpaceOnly)
{
    auto red = PWColor::colorWithRedGreenBlueAlpha(1, 0, 0.5, 0.25);
    double r = -1, g = -1, b = -1, a = -1, w = -1;
    EXPECT_FALSE(red->getWhiteAlpha(&w, &a));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(a, -1);
    ASSERT_TRUE(red->getRedGreenBlueAlpha(&r, &g, &b, &a));
    EXPECT_EQ((std::vector<double>{r, g, b, a}), (std::vector<double>{1, 0, 0.5, 0.25}));

    auto grey = PWColor::colorWithWhiteAlpha(0.4, 0.6);
    r = -1;
    EXPECT_FALSE(grey->getRedGreenBlueAlpha(&r, nullptr, nullptr, nullptr));
    EXPECT_EQ(r, -1);
    ASSERT_TRUE(grey->getWhiteAlpha(&w, nullptr));
    EXPECT_EQ(w, 0.4);
}

// Colours are equal (and hash alike) by space and components; white is not the same as grey RGB.
TEST(PWColor, EqualityBySpaceAndComponents)
{
    auto white = PWColor::colorWithWhiteAlpha(1, 1);
    EXPECT_TRUE(white->isEqual(PWColor::colorWithWhiteAlpha(1, 1).get()));
    EXPECT_EQ(white->hash(), PWColor::colorWithWhiteAlpha(1, 1)->hash());
    EXPECT_FALSE(white->isEqual(PWColor::colorWithWhiteAlpha(1, 0.5).get()));
    EXPECT_FALSE(white->isEqual(PWColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1).get()));
    EXPECT_FALSE(white->isEqual(nullptr));
    EXPECT_TRUE(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.3, 1)
                    ->isEqual(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.3, 1).get()));
    EXPECT_FALSE(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.3, 1)
                     ->isEqual(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.4, 1).get()));
}
