#include "compositing/LYLayer.h"

#include "compositing/GXImage.h"

#include <functional>

#include <gtest/gtest.h>

// A new layer draws live at scale 1, as the callers that turn rasterizing on rely on.
TEST(LYLayer, StartsLiveAtScaleOne)
{
    LYLayer layer;
    EXPECT_FALSE(layer.shouldRasterize());
    EXPECT_EQ(layer.rasterizationScale(), 1.0);
}

namespace {

std::shared_ptr<GXImage> pictureOfWidth(int width)
{
    return GXImage::imageWithSize({double(width), 1}, 1);
}

} // namespace

// Contents given by a maker are made once, at the first look, and stay what it made.
TEST(LYLayer, MakesContentsAtTheFirstLookOnly)
{
    LYLayer layer;
    int made = 0;
    const auto picture = pictureOfWidth(3);
    layer.setContentsMaker([&] {
        ++made;
        return picture;
    });
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(layer.hasContentsMaker());
    EXPECT_EQ(layer.contents(), picture);
    EXPECT_EQ(layer.contents(), picture);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(layer.hasContentsMaker());
}

// Whatever is set last wins: a maker that has not run is dropped by set contents or by another
// maker, and a maker replaces contents already there.
TEST(LYLayer, LastContentsOrMakerSetWins)
{
    const auto first = pictureOfWidth(1), second = pictureOfWidth(2);
    int made = 0;
    const auto makerOf = [&made](std::shared_ptr<GXImage> picture) {
        return [&made, picture] {
            ++made;
            return picture;
        };
    };
    struct Case {
        const char* name;
        std::function<void(LYLayer&)> steps;
        std::shared_ptr<GXImage> shown;
        int made;
    };
    const Case cases[] = {
        {"contents over a maker", [&](LYLayer& layer) { layer.setContentsMaker(makerOf(first)); layer.setContents(second); }, second, 0},
        {"maker over a maker", [&](LYLayer& layer) { layer.setContentsMaker(makerOf(first)); layer.setContentsMaker(makerOf(second)); }, second, 1},
        {"maker over contents", [&](LYLayer& layer) { layer.setContents(first); layer.setContentsMaker(makerOf(second)); }, second, 1},
        {"nothing over a maker", [&](LYLayer& layer) { layer.setContentsMaker(makerOf(first)); layer.setContents(nullptr); }, nullptr, 0},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        made = 0;
        LYLayer layer;
        step.steps(layer);
        EXPECT_EQ(layer.contents(), step.shown);
        EXPECT_EQ(made, step.made);
    }
}

// A maker that looks at the layer's contents itself sees none, rather than running again.
TEST(LYLayer, MakerLookingAtItsOwnLayerSeesNoContents)
{
    LYLayer layer;
    const auto picture = pictureOfWidth(4);
    std::shared_ptr<GXImage> seen = picture;
    layer.setContentsMaker([&] {
        seen = layer.contents();
        return picture;
    });
    EXPECT_EQ(layer.contents(), picture);
    EXPECT_EQ(seen, nullptr);
}
