#include "hearthwallpaper/HTFWallpaperCommon.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperControllerCoordinator.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperLegibilitySettingsProvider.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperStyleInfo.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Geometry : HTWallpaperObserver {
    int changes = 0;
    void wallpaperGeometryDidChangeForVariant(int) override { ++changes; }
};

struct LegibilityDelegate : HTFLegibilitySettingsProviderDelegate {
    int told = 0;
    void providerLegibilitySettingsChanged(const std::shared_ptr<HTFLegibilitySettingsProvider>&) override { ++told; }
};

class HTWallpaperCoordinationTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        controller_ = HTWallpaperController::sharedInstance();
        controller_->setVariant(1);
        runUntilIdle();
        HTWallpaperControllerCoordinator::layoutProvider() = [this] { return layout_; };
        HTWallpaperController::environment().homeScreenRotationStyle = [this] { return rotationStyle_; };
        HTWallpaperController::environment().foregroundApplicationsTranslucency = [this] { return foreground_; };
    }
    int homeStyle() const { return controller_->homescreenStyleInfo()->styleTransitionState().startStyle; }

    std::shared_ptr<HTWallpaperController> controller_;
    HTWallpaperControllerCoordinator::Layout layout_;
    int rotationStyle_ = 1;
    std::vector<bool> foreground_;
};

} // namespace

// Only the primary application's requests show; priority 2 over 1; a request for another
// application is kept until it becomes primary; no identifier answers NO.
TEST_F(HTWallpaperCoordinationTest, PrimaryApplicationDecidesTheHomeStyle)
{
    layout_ = {{"com.varnel.notes", "com.varnel.Maps"}, "com.varnel.notes"};
    EXPECT_TRUE(controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(3, "com.varnel.notes", 1, nullptr));
    EXPECT_EQ(homeStyle(), 3);
    EXPECT_TRUE(controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(8, "com.varnel.notes", 2, nullptr));
    EXPECT_EQ(homeStyle(), 8);
    controller_->removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory("com.varnel.notes", 2, nullptr);
    EXPECT_EQ(homeStyle(), 3);

    EXPECT_FALSE(controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(14, "com.example.trailmap", 1, nullptr));
    EXPECT_EQ(homeStyle(), 3);
    layout_ = {{"com.example.trailmap"}, "com.example.trailmap"};
    controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(3, "com.varnel.notes", 1, nullptr);
    EXPECT_EQ(homeStyle(), 14);

    EXPECT_FALSE(controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(3, std::nullopt, 9, nullptr));
    EXPECT_TRUE(controller_->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(2, "anything", 9, nullptr));
    EXPECT_EQ(controller_->homescreenStyleInfo()->highestValidPriority(), 9);
    EXPECT_FALSE(controller_->shouldDelayHomescreenStyleUpdates());
    const auto& colors = controller_->coordinator()->defaultBackgroundColorsWhileHosting();
    ASSERT_TRUE(colors.count("com.example.trailmap"));
    EXPECT_TRUE(colors.at("com.example.trailmap")->isEqual(PWColor::colorWithWhiteAlpha(0, 1).get()));
}

// With rotation style 0 nothing rotates; the switcher's source shuts out the home screen and the
// applications until it gives the source back; the same orientation changes nothing.
TEST_F(HTWallpaperCoordinationTest, OrientationSources)
{
    auto geometry = std::make_shared<Geometry>();
    controller_->addObserverForVariant(geometry, 1);
    rotationStyle_ = 0;
    controller_->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(1, 3, false);
    EXPECT_EQ(controller_->activeOrientationSource(), 1);
    EXPECT_EQ(controller_->orientation(), 1);

    rotationStyle_ = 1;
    controller_->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(3, 4, false);
    EXPECT_EQ(controller_->orientation(), 4);
    EXPECT_EQ(geometry->changes, 1);
    controller_->orientationSourceWillAnimateRotationToInterfaceOrientationDuration(1, 1, 0);
    EXPECT_EQ(controller_->orientation(), 4);
    controller_->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(0, 4, true);
    controller_->orientationSourceWillAnimateRotationToInterfaceOrientationDuration(1, 1, 0);
    EXPECT_EQ(controller_->orientation(), 1);
    EXPECT_EQ(controller_->wallpaperContainerView()->transform(), FNAffineTransform::identity());
    EXPECT_EQ(geometry->changes, 2);
    controller_->willAnimateRotationToInterfaceOrientationDuration(1, 0);
    EXPECT_EQ(geometry->changes, 2);
}

// An opaque application in front rotating leaves the wallpaper; a translucent one turns it.
TEST_F(HTWallpaperCoordinationTest, ApplicationsInFrontRotateOnlyWhenTranslucent)
{
    foreground_ = {false};
    controller_->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(3, 0.3, 1);
    runUntilIdle();
    EXPECT_EQ(controller_->orientation(), 1);
    foreground_ = {false, true};
    controller_->activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(3, 0.3, 1);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(controller_->orientation(), 3);
    EXPECT_FALSE(controller_->sharedWallpaperView()->isRotating());
}

// Colours and contrast come from the variant's view; empty rectangles fall back to the overall
// average and a boxes contrast of 0; both variants answer alike with one shared view.
TEST_F(HTWallpaperCoordinationTest, ColoursAndLegibility)
{
    auto overall = controller_->averageColorForVariant(1);
    ASSERT_TRUE(overall);
    EXPECT_TRUE(controller_->averageColorInRectForVariant(FNRect{}, 1)->isEqual(overall.get()));
    EXPECT_FALSE(controller_->averageColorInRectForVariant(FNRect::make(0, 0, 40, 40), 1)->isEqual(overall.get()));
    float within = 7, between = 7;
    EXPECT_EQ(controller_->contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(FNRect{}, &within, &between, 1), 0);
    EXPECT_EQ(within, 7);
    EXPECT_GT(controller_->contrastForVariant(1), 0);
    EXPECT_EQ(controller_->legibilitySettingsForVariant(0), controller_->legibilitySettingsForVariant(1));
    // The dusk picture is dark: style 2, which the shared helper turns into the style-0 settings.
    EXPECT_EQ(controller_->legibilitySettingsForVariant(1)->style(), 2);
    EXPECT_EQ(HTLegibilitySettingsForWallpaperVariant(1), _PWLegibilitySettings::sharedInstanceForStyle(0));

    auto provider = std::make_shared<HTWallpaperLegibilitySettingsProvider>(1);
    auto delegate = std::make_shared<LegibilityDelegate>();
    controller_->_handleWallpaperChangedForVariant(1);
    EXPECT_EQ(delegate->told, 0);
    provider->setDelegate(delegate);
    provider->setDelegate(delegate);
    controller_->_handleWallpaperChangedForVariant(1);
    controller_->_handleWallpaperChangedForVariant(0);
    EXPECT_EQ(delegate->told, 1);
    EXPECT_EQ(provider->legibilitySettings(), controller_->legibilitySettingsForVariant(1));
}

// Blur generation follows the registered blur views: the home screen's own (the dock's) keep the
// home picture generating; once the lock screen has a picture of its own, its first blur view
// turns generation on for it and dropping the last turns it off.
TEST_F(HTWallpaperCoordinationTest, BlurGenerationFollowsRegisteredViews)
{
    ASSERT_FALSE(controller_->blurViewsForVariant(1).empty());
    EXPECT_TRUE(controller_->sharedWallpaperView()->generatesBlurredImages());
    setWallpaperPicture(*controller_, {0.8, 0.2, 0.2, 1}, HTFWallpaperLocationLockScreen, "red");
    runUntilIdle();
    auto lock = controller_->lockscreenWallpaperView();
    ASSERT_TRUE(lock);
    EXPECT_TRUE(controller_->homescreenWallpaperView()->generatesBlurredImages());
    EXPECT_FALSE(lock->generatesBlurredImages());
    auto blur = controller_->_newFakeBlurViewForVariantStyle(0, 3);
    EXPECT_TRUE(lock->generatesBlurredImages());
    blur.reset();
    EXPECT_FALSE(lock->generatesBlurredImages());
}
