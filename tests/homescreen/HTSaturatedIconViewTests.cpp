// The monochrome, overlay-blended icon of a demo-phone application over a blurred background.
#include "homescreen/HTHomeScreenAtRestTestCase.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"
#include "compositing/LYFilter.h"
#include "compositing/LYLayer.h"
#include "homescreen/icons/HTSaturatedIconView.h"
#include "iconmodel/HTIconSupport.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using HTSaturatedIconViewTest = HTHomeScreenAtRestTestCase;

// Made for an application it shows that application's home-screen image at 0.9, greyed and
// overlay-blended, and fits the image whatever size is offered; an unknown identifier gives an
// empty view that fits nothing.
TEST_F(HTSaturatedIconViewTest, ShowsTheApplicationsImageGreyedAtNinetyPercent)
{
    auto view = HTSaturatedIconView::withApplicationIconFormat("com.varnel.notes", kHTIconImageFormatHomeScreen);
    ASSERT_NE(view->image(), nullptr);
    EXPECT_EQ(view->alpha(), 0.9);
    EXPECT_EQ(view->sizeThatFits({500, 3}), view->image()->size());
    EXPECT_GT(view->image()->size().width, 0);
    ASSERT_EQ(view->layer()->filters().size(), 1u);
    EXPECT_EQ(view->layer()->filters().front()->type(), kLYFilterColorMonochrome);
    EXPECT_EQ(view->layer()->filters().front()->inputAmount(), 1.0);
    EXPECT_EQ(view->layer()->compositingFilter(), kLYFilterOverlayBlendMode);
    EXPECT_TRUE(view->layer()->shouldRasterize());
    EXPECT_FALSE(view->layer()->allowsGroupOpacity());

    auto none = HTSaturatedIconView::withApplicationIconFormat("com.example.nothing", kHTIconImageFormatHomeScreen);
    EXPECT_EQ(none->image(), nullptr);
    EXPECT_EQ(none->sizeThatFits({60, 60}), (FNSize{0, 0}));
}

// Over a coloured, blurred background the icon takes its colour from beneath: where it lies the
// picture keeps the background's hue (red over red, blue over blue), only lighter or darker.
TEST_F(HTSaturatedIconViewTest, TakesItsColourFromTheBlurBeneath)
{
    auto backdrop = std::make_shared<PWView>(FNRect::make(0, 0, 240, 120));
    auto red = std::make_shared<PWView>(FNRect::make(0, 0, 120, 120));
    red->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.8, 0.1, 0.1, 1));
    auto blue = std::make_shared<PWView>(FNRect::make(120, 0, 120, 120));
    blue->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.2, 0.8, 1));
    backdrop->addSubview(red);
    backdrop->addSubview(blue);
    auto blur = std::make_shared<_PWBackdropView>(backdrop->bounds(), _PWBackdropViewSettings::settingsForPrivateStyle(2030));
    backdrop->addSubview(blur);
    auto onRed = HTSaturatedIconView::withApplicationIconFormat("com.varnel.notes", kHTIconImageFormatHomeScreen);
    auto onBlue = HTSaturatedIconView::withApplicationIconFormat("com.varnel.notes", kHTIconImageFormatHomeScreen);
    const FNSize size = onRed->sizeThatFits({});
    onRed->setFrame(FNRect::make(60 - size.width / 2, 60 - size.height / 2, size.width, size.height));
    onBlue->setFrame(FNRect::make(180 - size.width / 2, 60 - size.height / 2, size.width, size.height));
    backdrop->addSubview(onRed);
    backdrop->addSubview(onBlue);
    auto image = HTRenderViewToTestImage(backdrop, "saturated-icon-over-blur", 2);
    ASSERT_TRUE(image);
    const GXColor r = image->pixelAt(120, 120);
    const GXColor b = image->pixelAt(360, 120);
    EXPECT_GT(r.red, r.green + 0.2);
    EXPECT_GT(r.red, r.blue + 0.2);
    EXPECT_GT(b.blue, b.red + 0.2);
    EXPECT_GT(b.blue, b.green + 0.2);
}

} // namespace
