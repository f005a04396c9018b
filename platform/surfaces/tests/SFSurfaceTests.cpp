#include "surfaces/SFSurface.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "ports/MPPort.h"

#include <gtest/gtest.h>

namespace {

// A surface is found from a right to its port while it lives; a right to another port, a dead
// right and none find nothing, and sizes past the bound are refused.
TEST(SFSurfaceTest, LookedUpOnlyByItsOwnLivePort)
{
    auto surface = SFSurface::surfaceWithPixelSize(4, 3);
    ASSERT_TRUE(surface);
    auto right = surface->createMachPort();
    EXPECT_EQ(SFSurface::lookupFromMachPort(right), surface);
    auto other = MPPort::make();
    EXPECT_FALSE(SFSurface::lookupFromMachPort(other->makeSendRight()));
    EXPECT_FALSE(SFSurface::lookupFromMachPort(nullptr));
    surface.reset();
    EXPECT_TRUE(right->isDead());
    EXPECT_FALSE(SFSurface::lookupFromMachPort(right));

    for (auto [width, height] : {std::pair{0, 1}, std::pair{1, -1}, std::pair{SFSurface::kMaximumSide + 1, 1}})
        EXPECT_FALSE(SFSurface::surfaceWithPixelSize(width, height)) << width << "x" << height;
    EXPECT_TRUE(SFSurface::surfaceWithPixelSize(SFSurface::kMaximumSide, 1));
}

// What the creator drew shows in a copy at the scale asked; drawing after the copy leaves it alone.
TEST(SFSurfaceTest, CopyKeepsThePixelsOfItsMoment)
{
    auto surface = SFSurface::surfaceWithPixelSize(6, 4);
    {
        GXContext context(surface->drawingImage(), GXContext::InPlace{});
        context.fill({1, 0, 0, 1});
    }
    auto copy = surface->copyImageWithScale(2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->scale(), 2);
    EXPECT_EQ(copy->pixelWidth(), 6);
    {
        GXContext context(surface->drawingImage(), GXContext::InPlace{});
        context.fill({0, 0, 1, 1});
    }
    EXPECT_NEAR(copy->pixelAt(3, 2).red, 1, 0.01);
    EXPECT_NEAR(surface->copyImageWithScale(1)->pixelAt(3, 2).blue, 1, 0.01);
}

} // namespace
