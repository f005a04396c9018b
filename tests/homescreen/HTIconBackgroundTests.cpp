#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "homescreen/icons/HTDarkeningImageView.h"
#include "homescreen/icons/HTFolderIconBackgroundView.h"
#include "homescreen/icons/HTIconBlurryBackgroundView.h"
#include "homescreen/icons/HTIconImageView.h"
#include "homescreen/icons/_HTIconWallpaperBackgroundProvider.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "wallpaper/HTWallpaperController.h"

#include "homescreen/HTIconImageTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

GXColor rgbaOf(const std::shared_ptr<PWColor>& color)
{
    GXColor rgba;
    EXPECT_TRUE(color && color->getRedGreenBlueAlpha(&rgba.red, &rgba.green, &rgba.blue, &rgba.alpha));
    return rgba;
}

// The boost raises low values towards the ceiling and cuts values above it.
TEST(HTIconBackgroundColorTest, BoostRaisesAndCuts)
{
    EXPECT_DOUBLE_EQ(_HTIconWallpaperBackgroundProvider::_boostedValue(0.9, 0.75, 0.15), 0.75);
    EXPECT_NEAR(_HTIconWallpaperBackgroundProvider::_boostedValue(0.45, 0.75, 0.15), 0.474, 1e-9);
    EXPECT_DOUBLE_EQ(_HTIconWallpaperBackgroundProvider::_boostedValue(0.3, 0.75, 0), 0.3);
}

// The solid colour is the boosted tint over white: opacity 0.8 with the defaults; a grey or black
// wallpaper gets the fixed blue hue, a coloured one keeps its hue.
TEST(HTIconBackgroundColorTest, SolidColorFromTheAverageColor)
{
    auto made = std::make_shared<HTIconColorSettings>();
    made->setDefaultValues();
    const HTIconColorSettings& settings = *made;
    for (auto grey : {PWColor::colorWithWhiteAlpha(0.5, 1), PWColor::colorWithRedGreenBlueAlpha(0, 0, 0, 1)}) {
        const GXColor solid = rgbaOf(_HTIconWallpaperBackgroundProvider::_solidColorForAverageColor(grey, settings));
        EXPECT_NEAR(solid.alpha, 0.8, 1e-6);
        EXPECT_GT(solid.blue, solid.green);
        EXPECT_GT(solid.green, solid.red);
    }
    const GXColor fromRed = rgbaOf(_HTIconWallpaperBackgroundProvider::_solidColorForAverageColor(
        PWColor::colorWithRedGreenBlueAlpha(0.8, 0.1, 0.1, 1), settings));
    EXPECT_GT(fromRed.red, fromRed.blue);
    EXPECT_NEAR(fromRed.green, fromRed.blue, 1e-6);
}

// A background that counts what the provider tells it.
class HTCountingBackgroundView : public HTIconBlurryBackgroundView {
public:
    using HTIconBlurryBackgroundView::HTIconBlurryBackgroundView;
    void setWallpaperBackgroundRectForContentsWithFallbackColor(const std::optional<FNRect>& rect,
                                                                const std::shared_ptr<GXImage>& contents,
                                                                const std::shared_ptr<PWColor>& color) override
    {
        ++updates;
        HTIconBlurryBackgroundView::setWallpaperBackgroundRectForContentsWithFallbackColor(rect, contents, color);
    }
    int updates = 0;
};

// Backgrounds over the booted demo phone's home-screen wallpaper.
class HTIconBackgroundTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        HTWallpaperController::sharedInstance()->setVariant(1);
        runUntilIdle();
    }
    std::shared_ptr<_HTIconWallpaperBackgroundProvider> provider()
    {
        return _HTIconWallpaperBackgroundProvider::sharedInstance();
    }
    std::shared_ptr<HTIconColorSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings();
    }
};

// A folder background shows its rect of the blurred wallpaper; turning folder blurs off shows the
// solid colour at once, while a close-box background keeps blurring.
TEST_F(HTIconBackgroundTest, FolderBackgroundsBlurUntilTurnedOff)
{
    ASSERT_NE(provider()->blurImage(), nullptr);
    auto folder = HTFolderIconBackgroundView::withDefaultSize();
    auto closeBox = std::make_shared<HTIconBlurryBackgroundView>(FNRect::make(0, 0, 30, 30));
    folder->setWallpaperRelativeCenter({160, 400});
    closeBox->setWallpaperRelativeCenter({160, 400});
    EXPECT_TRUE(folder->isBlurring());
    EXPECT_EQ(folder->layer()->contents(), provider()->blurImage());
    EXPECT_LT(folder->layer()->contentsRect().width(), 1.0);
    EXPECT_EQ(folder->layer()->cornerRadius(), HTIconImageView::cornerRadius());

    auto blurred = renderedForInspection(folder, "icon-background-blurred", 2);
    const FNRect part = folder->layer()->contentsRect();
    const auto& blur = *provider()->blurImage();
    const GXColor expected = blur.pixelAt(int((part.midX()) * blur.pixelWidth()), int(part.midY() * blur.pixelHeight()));
    expectPixel(*blurred, {30, 30}, expected, 0.06);

    settings()->setBlurryFolderIcons(false);
    EXPECT_FALSE(folder->isBlurring());
    EXPECT_EQ(folder->layer()->contents(), nullptr);
    EXPECT_EQ(folder->backgroundColor(), provider()->solidColor());
    EXPECT_TRUE(closeBox->isBlurring());
    auto solid = renderedForInspection(folder, "icon-background-solid", 2);
    expectPixel(*solid, {30, 30}, rgbaOf(provider()->solidColor()));
    settings()->setBlurryFolderIcons(true);
    EXPECT_TRUE(folder->isBlurring());
}

// Only the home-screen wallpaper moves the backgrounds, and the same centre twice tells the
// provider once.
TEST_F(HTIconBackgroundTest, OnlyHomeScreenChangesAndNewCentresUpdate)
{
    auto view = std::make_shared<HTCountingBackgroundView>(FNRect::make(0, 0, 40, 40));
    const int joined = view->updates;
    provider()->wallpaperDidChangeForVariant(0);
    provider()->wallpaperGeometryDidChangeForVariant(0);
    EXPECT_EQ(view->updates, joined);
    provider()->wallpaperDidChangeForVariant(1);
    EXPECT_EQ(view->updates, joined + 1);

    view->setWallpaperRelativeCenter({100, 100});
    view->setWallpaperRelativeCenter({100, 100});
    EXPECT_EQ(view->updates, joined + 2);
}

// A background that leaves the provider keeps its picture, and gets the current one on return.
TEST_F(HTIconBackgroundTest, SuppressedUpdatesResumeAtOnce)
{
    auto view = HTFolderIconBackgroundView::withDefaultSize();
    view->setSuppressesExternalUpdates(true);
    settings()->setBlurryFolderIcons(false);
    EXPECT_TRUE(view->isBlurring());
    view->setSuppressesExternalUpdates(false);
    EXPECT_FALSE(view->isBlurring());
    settings()->setBlurryFolderIcons(true);
}

// Backgrounds take no subviews.
TEST(HTIconBlurryBackgroundViewTest, SubviewsAreRefused)
{
    auto view = std::make_shared<HTIconBlurryBackgroundView>(FNRect::make(0, 0, 10, 10));
    EXPECT_THROW(view->addSubview(std::make_shared<PWView>()), FNInternalInconsistencyException);
}

// A white disc on a clear square: opaque in the middle, clear at the corners.
std::shared_ptr<PWImage> whiteDisc()
{
    GXContext context({20, 20}, 1);
    context.fillCircle({10, 10}, 8, {1, 1, 1, 1});
    return PWImage::imageWithBitmap(context.image());
}

// Darkening covers only the opaque pixels, clamps brightness, and draws nothing for the same
// image and brightness.
TEST(HTDarkeningImageViewTest, DarkensOpaquePixelsOnly)
{
    auto view = std::make_shared<HTDarkeningImageView>(FNRect::make(0, 0, 20, 20));
    auto disc = whiteDisc();
    const struct {
        float brightness;
        double shown;
    } cases[] = {{0.5f, 0.5}, {1.5f, 1.0}, {-1.0f, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        view->setImageBrightness(disc, c.brightness);
        auto image = renderedForInspection(view, "darkening-" + std::to_string(int(c.brightness * 10)));
        expectPixel(*image, {10, 10}, {c.shown, c.shown, c.shown, 1});
        expectPixel(*image, {0.5, 0.5}, {0, 0, 0, 0});
    }
    EXPECT_EQ(view->brightness(), 0.0f);
    const auto shown = view->image();
    view->setImageBrightness(disc, 0.0f);
    EXPECT_EQ(view->image(), shown);
    view->setBrightness(1.0f);
    EXPECT_EQ(view->image(), disc);
    EXPECT_NE(view->description().find("{brightness=1.000000 image=<PWImage"), std::string::npos) << view->description();
}

// A resizable image stays resizable, with the same caps, when darkened.
TEST(HTDarkeningImageViewTest, ResizableImagesStayResizable)
{
    auto view = std::make_shared<HTDarkeningImageView>();
    view->setImageBrightness(whiteDisc()->resizableImageWithCapInsets({9, 9, 9, 9}), 0.5f);
    EXPECT_EQ(view->image()->capInsets(), (FNEdgeInsets{9, 9, 9, 9}));
}

} // namespace
