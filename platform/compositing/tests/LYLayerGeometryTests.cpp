#include "compositing/LYLayerGeometry.h"

#include "compositing/LYBasicAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYTransform3D.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen-sized root holding a band 100 high at y 250, holding a card at the band's top left.
class LYLayerGeometryTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_->setBounds(FNRect::make(0, 0, 320, 568));
        root_->setPosition({160, 284});
        band_->setBounds(FNRect::make(0, 0, 320, 100));
        band_->setPosition({160, 300});
        band_->_setSuperlayer(root_);
        card_->setBounds(FNRect::make(0, 0, 100, 50));
        card_->setPosition({50, 25});
        card_->_setSuperlayer(band_);
    }
    void TearDown() override { FNRunLoopTesting::resetForTesting(); }

    FNVirtualClockScope clock_;
    std::shared_ptr<LYLayer> root_ = std::make_shared<LYLayer>();
    std::shared_ptr<LYLayer> band_ = std::make_shared<LYLayer>();
    std::shared_ptr<LYLayer> card_ = std::make_shared<LYLayer>();
};

} // namespace

// Rectangles go up to the root and down into another branch through positions, bounds origins,
// transforms and the sublayer transform of a layer between.
TEST_F(LYLayerGeometryTest, ConvertsThroughTheTree)
{
    const FNRect card = FNRect::make(0, 0, 100, 50);
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, nullptr, false), FNRect::make(0, 250, 100, 50));
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, root_.get(), false), FNRect::make(0, 250, 100, 50));
    EXPECT_EQ(LYLayerConvertRectToLayer(*root_, FNRect::make(0, 250, 100, 50), card_.get(), false), card);

    band_->setBounds(FNRect::make(0, 20, 320, 100));
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, nullptr, false), FNRect::make(0, 230, 100, 50));
    band_->setBounds(FNRect::make(0, 0, 320, 100));
    card_->setTransform(LYTransform3D::scale(2, 2, 1));
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, nullptr, false), FNRect::make(-50, 225, 200, 100));
    card_->setTransform(LYTransform3D::identity());
    band_->setSublayerTransform(LYTransform3D::translation(0, -40, 0));
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, nullptr, false), FNRect::make(0, 210, 100, 50));
}

// With presentation the conversion sees where a moving superlayer is on screen now; the model
// answers where it will rest.
TEST_F(LYLayerGeometryTest, PresentationSeesAMovingSuperlayer)
{
    auto slide = LYBasicAnimation::animationWithKeyPath(kLYLayerPositionKeyPath);
    slide->setFromValue(FNPoint{160, 100});
    slide->setToValue(FNPoint{160, 300});
    slide->setDuration(1);
    band_->addAnimationForKey(slide, "slide");
    const FNRect card = FNRect::make(0, 0, 100, 50);
    const FNRect shown = LYLayerConvertRectToLayer(*card_, card, nullptr, true);
    EXPECT_NEAR(shown.origin.y, 50, 1e-6);
    EXPECT_EQ(LYLayerConvertRectToLayer(*card_, card, nullptr, false), FNRect::make(0, 250, 100, 50));
}
