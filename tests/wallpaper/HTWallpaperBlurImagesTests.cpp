#include "compositing/GXImage.h"
#include "device/HTEventRoutingHelpers.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "hearthwallpaper/HTFWallpaperSettings.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestHand.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "tunables/TNSSliderRow.h"
#include "tunables/TNSettingsController.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "wallpaper/HTWallpaperTestSupport.h"
#include "wallpaper/_HTFakeBlurView.h"

#include <gtest/gtest.h>

namespace {

class HTWallpaperBlurImagesTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        controller_ = HTWallpaperController::sharedInstance();
    }
    std::shared_ptr<HTWallpaperController> controller_;
};

} // namespace

// The light foreground blur is made once per home wallpaper; its contents rectangle maps a
// wallpaper-relative rectangle into the picture's unit space, and a new home picture drops it.
TEST_F(HTWallpaperBlurImagesTest, LightForegroundBlurAndItsContentsRect)
{
    auto image = controller_->homescreenLightForegroundBlurImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(controller_->homescreenLightForegroundBlurImage(), image);
    const FNRect container = controller_->wallpaperContainerView()->bounds();
    auto whole = controller_->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(container);
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->origin.x, 0, 1e-6);
    EXPECT_NEAR(whole->size.width, 1, 1e-6);
    auto half = controller_->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
        FNRect::make(container.midX(), 0, container.width() / 2, container.height()));
    EXPECT_NEAR(half->origin.x, 0.5, 1e-6);
    setWallpaperPicture(*controller_, {0.2, 0.6, 0.3, 1}, HTFWallpaperLocationHomeScreen, "green");
    runUntilIdle();
    auto changed = controller_->homescreenLightForegroundBlurImage();
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, image);
}

// A composite of a rectangle is cropped from the blurred wallpaper at the screen's scale; a zoom
// enlarges it about the centre.
TEST_F(HTWallpaperBlurImagesTest, CompositeImageOfRectangle)
{
    int style = 3;
    auto image = controller_->_getImageInRectWithZoomFactorForVariantStyle(FNRect::make(0, 0, 100, 50), 1, 1, &style);
    ASSERT_TRUE(image);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->pixelHeight(), 100);
    EXPECT_EQ(image->pixelAt(5, 5).alpha, 1);
    int zoomedStyle = 3;
    auto zoomed = controller_->_getImageInRectWithZoomFactorForVariantStyle(FNRect::make(0, 0, 100, 50), 1.5, 1,
                                                                           &zoomedStyle);
    // The top of the sky moves out of the rectangle, so its top row is lighter.
    EXPECT_GT(zoomed->pixelAt(5, 1).red, image->pixelAt(5, 1).red);
}

// A blanked screen hides the wallpaper, unless it is required.
TEST_F(HTWallpaperBlurImagesTest, BlankedScreenHidesTheWallpaper)
{
    HTSetScreenBlanked(true);
    EXPECT_TRUE(controller_->sharedWallpaperView()->isHidden());
    HTSetScreenBlanked(false);
    EXPECT_FALSE(controller_->sharedWallpaperView()->isHidden());
}

// A live wallpaper plays on unlock only when stopped; locking leaves its flicker mode.
TEST_F(HTWallpaperBlurImagesTest, LiveWallpaperOnLockAndUnlock)
{
    EXPECT_TRUE(controller_->updateFlickerWallpaperForUnlockedState());
    auto image = controller_->sharedWallpaperView()->displayedImage();
    auto live = HTFWallpaperConfiguration::videoConfiguration(
        image, "file:///live.mov",
        HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            "", 1, 1, true, FNRect{}, true, true, 0));
    auto view = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(
        controller_->vendWallpaperViewForConfigurationForVariantShared(live, 0, true));
    controller_->setSharedWallpaperView(view);
    EXPECT_EQ(controller_->flickerWallpaperView(), view);
    EXPECT_TRUE(controller_->updateFlickerWallpaperForUnlockedState());
    EXPECT_TRUE(view->isInFlickerMode());
    controller_->updateFlickerWallpaperForLockedState();
    EXPECT_FALSE(view->isInFlickerMode());
    // Pressed long enough, it starts to play.
    HTTestHand finger(view->flickerGestureRecognizer(), {{100, 200}});
    advance(HTFFlickerWallpaperView::kPressDuration + 0.01);
    ASSERT_NE(view->flickerPlaybackState(), 0);
    EXPECT_FALSE(controller_->updateFlickerWallpaperForUnlockedState());
    EXPECT_FALSE(view->isInFlickerMode());
}

// The description names the orientation, both style tables and the priority requests.
TEST_F(HTWallpaperBlurImagesTest, DescriptionNamesTheTables)
{
    controller_->setWallpaperStyleForPriorityForVariantWithAnimationFactory(3, 9, 1, nullptr);
    const std::string text = controller_->description();
    for (const char* part : {"interfaceOrientation", "HomeScreen", "LockScreen", "StyleInfo", "Switcher", "Blur -> Blur (0.00)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
}

// Tuning the medium blur draws the blur views again with it; the switcher's styles take their
// blur from the switcher's own tunables.
TEST_F(HTWallpaperBlurImagesTest, TunedMediumBlurIsDrawnAgain)
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto wallpaper = root->wallpaperSettings();
    EXPECT_FLOAT_EQ(HTWallpaperBackdropParametersForStyle(13, nullptr).blurRadius, wallpaper->mediumBlurRadius());
    EXPECT_FLOAT_EQ(HTWallpaperBackdropParametersForStyle(26, nullptr).blurRadius, 60);
    EXPECT_FLOAT_EQ(HTWallpaperBackdropParametersForStyle(30, nullptr).saturationDeltaFactor, 1.8f);

    auto blur = std::dynamic_pointer_cast<_HTFakeBlurView>(controller_->_newFakeBlurViewForVariantStyle(1, 13));
    ASSERT_TRUE(blur);
    blur->requestStyle(13);
    runUntilIdle();
    auto before = blur->imageView()->image();
    ASSERT_TRUE(before);
    auto screens = std::make_shared<TNSettingsController>(wallpaper, HTFWallpaperSettings::settingsControllerModule());
    EXPECT_EQ(screens->title(), "Wallpaper");
    auto radius = screens->visibleRowWithTitle<TNSSliderRow>("Blur Radius");
    ASSERT_TRUE(radius);
    ASSERT_TRUE(radius->setValue(40.0));
    runUntilIdle();
    EXPECT_FLOAT_EQ(HTWallpaperBackdropParametersForStyle(13, nullptr).blurRadius, 40);
    auto after = blur->imageView()->image();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);

    ASSERT_TRUE(screens->selectRow(screens->visibleRowWithTitle("Restore Defaults")));
    EXPECT_FLOAT_EQ(wallpaper->mediumBlurRadius(), 12);
}

// A blur view that goes (the lock screen's, at each unlock) leaves its image to the next view of
// its variant and style, rows painted and all, while nobody else holds it; a new picture for the
// variant, or a change to its geometry, lets it go and the next view's blur is made afresh.
TEST_F(HTWallpaperBlurImagesTest, LeavingBlurViewsImageServesTheNextUntilItsInputsChange)
{
    struct Case {
        const char* what;
        int variant;
        int style;
        std::function<void(HTWallpaperController&)> change;
    };
    const Case cases[] = {
        {"a new lock screen picture", 0, 10,
         [](HTWallpaperController& controller) {
             setWallpaperPicture(controller, {0.7, 0.2, 0.2, 1}, HTFWallpaperLocationLockScreen, "red");
         }},
        {"the home screen turned", 1, 13,
         [](HTWallpaperController& controller) { controller.willAnimateRotationToInterfaceOrientationDuration(3, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<HTFWallpaperView> source;
        const auto shown = [&]() -> std::weak_ptr<PWImage> {
            auto blur = std::dynamic_pointer_cast<_HTFakeBlurView>(controller_->_newFakeBlurViewForVariantStyle(c.variant, c.style));
            blur->requestStyle(c.style);
            runUntilIdle();
            source = controller_->_sourceForFakeBlurView(*blur);
            return blur->imageView()->image();
        };
        const std::weak_ptr<PWImage> first = shown();
        ASSERT_FALSE(first.expired());
        ASSERT_TRUE(source);
        const unsigned renders = source->blurRenderCountForTesting();
        EXPECT_EQ(shown().lock(), first.lock());
        EXPECT_EQ(source->blurRenderCountForTesting(), renders);

        c.change(*controller_);
        runUntilIdle();
        EXPECT_TRUE(first.expired());
        const std::weak_ptr<PWImage> afresh = shown();
        EXPECT_FALSE(afresh.expired());
        EXPECT_EQ(shown().lock(), afresh.lock());
    }
}
