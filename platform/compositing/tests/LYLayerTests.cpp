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

// The properties few layers set start at their defaults, hold what is set, and a change to one
// layer leaves every other layer at its defaults (they share one copy until they differ).
TEST(LYLayer, RarelySetPropertiesKeepToTheirLayer)
{
    struct Case {
        const char* name;
        std::function<void(LYLayer&)> set;
        std::function<bool(const LYLayer&)> isDefault;
    };
    const GXColor black{0, 0, 0, 1}, red{1, 0, 0, 1};
    const FNRect unit = FNRect::make(0, 0, 1, 1), half = FNRect::make(0, 0, 0.5, 0.5);
    const Case cases[] = {
        {"shadow", [&](LYLayer& l) { l.setShadowColor(red); l.setShadowRadius(8); l.setShadowOffset({0, 2}); },
         [&](const LYLayer& l) { return l.shadowColor() == black && l.shadowRadius() == 3 && l.shadowOffset() == FNSize{0, 0}; }},
        {"shadow path", [&](LYLayer& l) { l.setShadowPath(LYLayer::ShadowPath{half, 2}); },
         [](const LYLayer& l) { return !l.shadowPath(); }},
        {"border colour", [&](LYLayer& l) { l.setBorderColor(red); }, [&](const LYLayer& l) { return l.borderColor() == black; }},
        {"contents' part", [&](LYLayer& l) { l.setContentsRect(half); l.setContentsCenter(half); },
         [&](const LYLayer& l) { return l.contentsRect() == unit && l.contentsCenter() == unit; }},
        {"mask", [](LYLayer& l) { l.setMask(std::make_shared<LYLayer>()); }, [](const LYLayer& l) { return !l.mask(); }},
        {"names and filters",
         [](LYLayer& l) { l.setName("zoom"); l.setMagnificationFilter("nearest"); l.setCompositingFilter(kLYFilterPlusL); },
         [](const LYLayer& l) { return l.name().empty() && l.magnificationFilter() == "linear" && l.compositingFilter().empty(); }},
        {"sublayer transform", [](LYLayer& l) { l.setSublayerTransform(LYTransform3D::scale(2, 2)); },
         [](const LYLayer& l) { return l.sublayerTransform() == LYTransform3D::identity(); }},
        {"outline", [](LYLayer& l) { l.setFillColor(std::nullopt); l.setFillRule(kLYFillRuleEvenOdd); l.setContentsScale(2); },
         [&](const LYLayer& l) { return l.fillColor() == black && l.fillRule() == kLYFillRuleNonZero && l.contentsScale() == 1; }},
        {"distance field",
         [&](LYLayer& l) { l.setRenderMode(kLYDistanceFieldRenderModeStroke); l.setForegroundColor(red); l.setLineWidth(2); l.setInvertsShape(true); },
         [&](const LYLayer& l) { return l.renderMode().empty() && l.foregroundColor() == black && l.lineWidth() == 0 && !l.invertsShape(); }},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        LYLayer changed, untouched;
        EXPECT_TRUE(change.isDefault(changed));
        change.set(changed);
        EXPECT_FALSE(change.isDefault(changed));
        EXPECT_TRUE(change.isDefault(untouched));
        EXPECT_TRUE(change.isDefault(LYLayer()));
    }
}
