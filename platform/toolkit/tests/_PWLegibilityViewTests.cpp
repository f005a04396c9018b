#include "toolkit/_PWLegibilityView.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

namespace {

// A 10-point white square in the middle of a clear 20-point image.
std::shared_ptr<PWImage> squareImage()
{
    GXContext context({20, 20}, 1);
    context.fillRect(FNRect::make(5, 5, 10, 10), GXColor{1, 1, 1, 1});
    return PWImage::imageWithBitmap(context.image());
}

} // namespace

// Flattening keeps the shape and paints it; the legibility shadow is the shape blurred past
// its edge in the settings' shadow colour, stronger with the strength.
TEST(_PWLegibilityViewTest, FlatImagesAndShadowsKeepTheShape)
{
    auto image = squareImage();
    auto flat = image->_flatImageWithColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->bitmap()->pixelAt(10, 10), (GXColor{1, 0, 0, 1}));
    EXPECT_EQ(flat->bitmap()->pixelAt(1, 1).alpha, 0);

    auto settings = std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1));
    auto weak = image->_imageForLegibilitySettingsStrength(settings, 0.1);
    auto strong = image->_imageForLegibilitySettingsStrength(settings, 0.25);
    ASSERT_TRUE(weak && strong);
    EXPECT_GT(strong->bitmap()->pixelAt(4, 10).alpha, 0);
    EXPECT_GT(strong->bitmap()->pixelAt(10, 10).alpha, weak->bitmap()->pixelAt(10, 10).alpha);
    EXPECT_EQ(strong->bitmap()->pixelAt(10, 10).red, 0);
    EXPECT_EQ(PWImage::imageWithSizeScale({4, 4}, 1)->_flatImageWithColor(PWColor::colorWithWhiteAlpha(1, 1)), nullptr);
}

// The view makes the shadow from its image unless one is given, remakes it for new settings, and
// can hide the image while keeping the shadow.
TEST(_PWLegibilityViewTest, ShadowFollowsImageAndSettings)
{
    auto dark = std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1));
    auto view = std::make_shared<_PWLegibilityView>(dark, 0.25);
    EXPECT_EQ(view->shadowImage(), nullptr);
    view->setImage(squareImage());
    auto made = view->shadowImage();
    ASSERT_TRUE(made);
    view->updateForChangedSettings(std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(1, 1)));
    ASSERT_TRUE(view->shadowImage());
    EXPECT_NE(view->shadowImage(), made);
    EXPECT_EQ(view->shadowImage()->bitmap()->pixelAt(10, 10).red, 1);

    auto given = squareImage();
    view->setImageShadowImage(squareImage(), given);
    view->updateForChangedSettings(dark);
    EXPECT_EQ(view->shadowImage(), given);
    EXPECT_EQ(view->sizeThatFits({}), (FNSize{20, 20}));

    view->setHidesImage(true);
    view->setFrame(FNRect::make(0, 0, 20, 20));
    view->layoutIfNeeded();
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_FALSE(view->subviews()[0]->isHidden());
    EXPECT_TRUE(view->subviews()[1]->isHidden());
}

// A shadow made here is kept while what it is made from stays (a colour or hiding the image does
// not blur it again) and is made again when its strength changes; no strength makes none.
TEST(_PWLegibilityViewTest, ShadowIsMadeAgainOnlyForWhatItIsMadeFrom)
{
    auto dark = std::make_shared<_PWLegibilitySettings>(2, PWColor::colorWithWhiteAlpha(0, 1));
    auto view = std::make_shared<_PWLegibilityView>(dark, 0.25, squareImage());
    const auto made = view->shadowImage();
    ASSERT_TRUE(made);
    view->setImageColor(PWColor::colorWithWhiteAlpha(1, 1));
    view->setHidesImage(true);
    view->updateForChangedSettings(dark);
    EXPECT_EQ(view->shadowImage(), made);

    view->setStrength(0);
    EXPECT_EQ(view->shadowImage(), nullptr);
    view->setStrength(0.1);
    ASSERT_TRUE(view->shadowImage());
    EXPECT_LT(view->shadowImage()->bitmap()->pixelAt(10, 10).alpha, made->bitmap()->pixelAt(10, 10).alpha);
}
