#include "compositing/GXImage.h"
#include "compositing/GXLayerRenderer.h"
#include "foundation/FNFileIO.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "homescreen/HTIconController.h"

#include <gtest/gtest.h>

namespace {

class HTWallpaperRenderingTest : public HTShellTestCase {};

} // namespace

// The booted phone's home screen shows the demo wallpaper: rendered to a PNG beside the build,
// its pixels are the picture's (sky at the top, hills at the bottom); a blurred home style
// softens the sun's edge.
TEST_F(HTWallpaperRenderingTest, HomeScreenWithItsWallpaperRendersToPNG)
{
    boot();
    runUntilIdle();
    auto controller = HTWallpaperController::sharedInstance();
    controller->setVariant(1);
    runUntilIdle();
    ASSERT_TRUE(controller->sharedWallpaperView());
    // The wallpaper alone, without the icons and the dock over it.
    HTIconController::sharedInstance()->contentView()->setHidden(true);

    auto image = PWScreenRenderImage(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    const std::string path = TSBinaryDirectory() + "/wallpaper-home-screen.png";
    std::string error;
    ASSERT_TRUE(image->writePNGToHostPath(path, &error)) << error;
    auto reread = GXImage::imageWithData(*FNDataWithContentsOfFileAtHostPath(path), 2);
    ASSERT_TRUE(reread);
    const GXColor sky = reread->pixelAt(375, 2);
    EXPECT_NEAR(sky.red, 24 / 255.0, 0.03);
    EXPECT_NEAR(sky.blue, 82 / 255.0, 0.03);
    const GXColor ground = reread->pixelAt(375, 1320);
    EXPECT_LT(ground.red, 0.15);

    // The sun's left edge: sharp in the picture, soft under a blur style.
    const int y = 735;
    const double sharp = std::fabs(reread->pixelAt(405, y).red - reread->pixelAt(425, y).red);
    controller->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 9, 1, nullptr);
    runUntilIdle();
    auto blurred = PWScreenRenderImage(2);
    ASSERT_TRUE(blurred->writePNGToHostPath(TSBinaryDirectory() + "/wallpaper-home-screen-blurred.png"));
    const double soft = std::fabs(blurred->pixelAt(405, y).red - blurred->pixelAt(425, y).red);
    EXPECT_GT(sharp, 0.2);
    EXPECT_LT(soft, sharp * 0.8);
}
