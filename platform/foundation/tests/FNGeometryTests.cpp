/*
 * Checks the geometry value types through exact results: transforms applied to rectangles and
 * points, edge containment, and text written by the FNStringFrom functions and parsed back.
 */
#include "foundation/FNGeometry.h"

#include <gtest/gtest.h>

#include <numbers>

// Rotating a rectangle gives the bounds of its rotated corners, so a quarter turn swaps the sides.
TEST(FNGeometry, TransformedRectangleIsTheBoundsOfItsCorners)
{
    const FNRect screen = FNRect::make(0, 0, 375, 667);
    // The quarter turn maps (x, y) to (-y, x), so corner (375, 667) lands on (-667, 375) and the
    // bounds start at x = -667. The checks allow 1e-9 because pi / 2 is rounded and its cosine is
    // not exactly zero.
    const FNRect turned = FNAffineTransform::rotation(std::numbers::pi / 2).apply(screen);
    EXPECT_NEAR(turned.origin.x, -667, 1e-9);
    EXPECT_NEAR(turned.origin.y, 0, 1e-9);
    EXPECT_NEAR(turned.size.width, 667, 1e-9);
    EXPECT_NEAR(turned.size.height, 375, 1e-9);
    // The receiver applies first: (1, 1) moves to (11, 1), then doubles to (22, 2). Scaling first
    // would give (12, 2).
    const FNAffineTransform moveThenScale =
        FNAffineTransform::translation(10, 0).concatenating(FNAffineTransform::scale(2, 2));
    EXPECT_EQ(moveThenScale.apply(FNPoint{1, 1}), (FNPoint{22, 2}));
    // The left and top edges belong to the rectangle; x = 10 on the right does not.
    EXPECT_TRUE(FNRect::make(0, 0, 10, 10).containsPoint({9.5, 0}));
    EXPECT_FALSE(FNRect::make(0, 0, 10, 10).containsPoint({10, 0}));
    EXPECT_EQ(FNStringFromRect(FNRect::make(0, 0, 375, 667.5)), "{{0, 0}, {375, 667.5}}");
}

// The texts of points, sizes and rectangles read back; anything else is refused.
TEST(FNGeometry, ReadsTheTextsBack)
{
    EXPECT_EQ(FNPointFromString("{0.1878, -0.0023}"), (FNPoint{0.1878, -0.0023}));
    EXPECT_EQ(FNPointFromString(FNStringFromPoint({3, 4.5})), (FNPoint{3, 4.5}));
    EXPECT_EQ(FNSizeFromString(" {1.05,1.05} "), (FNSize{1.05, 1.05}));
    EXPECT_EQ(FNRectFromString("{{-0.025, -0.025}, {1.05, 1.05}}"), FNRect::make(-0.025, -0.025, 1.05, 1.05));
    EXPECT_EQ(FNRectFromString(FNStringFromRect(FNRect::make(0, 0, 1, 1))), FNRect::make(0, 0, 1, 1));
    // Both parsers get every text, so none may be a valid point or a valid rectangle.
    for (const char* bad : {"", "{1}", "{1, 2", "1, 2", "{1, 2} x", "{a, 2}", "{1, inf}", "{{0, 0}, {1}}", "{{0, 0} {1, 1}}",
                            "{{0, 0}, {1, 1}"}) {
        EXPECT_FALSE(FNPointFromString(bad)) << bad;
        EXPECT_FALSE(FNRectFromString(bad)) << bad;
    }
}
