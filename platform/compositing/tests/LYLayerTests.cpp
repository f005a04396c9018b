#include "compositing/LYLayer.h"

#include <gtest/gtest.h>

// A new layer draws live at scale 1, as the callers that turn rasterizing on rely on.
TEST(LYLayer, StartsLiveAtScaleOne)
{
    LYLayer layer;
    EXPECT_FALSE(layer.shouldRasterize());
    EXPECT_EQ(layer.rasterizationScale(), 1.0);
}
