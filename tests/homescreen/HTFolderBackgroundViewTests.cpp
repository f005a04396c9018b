#include "HTIconListTestSupport.h"

#include "compositing/LYLayer.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/folders/HTFolderBackgroundView.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperEffectSnapshotCache.h"
#include "wallpaper/HTWallpaperEffectView.h"

#include <gtest/gtest.h>

namespace {

// The plate's radii and mask per kind of device.
struct HTFolderBackgroundCase {
    const char* name;
    const char* device;
    int width;
    int height;
    double inset;
    double base;
    double maskSide;
};

class HTFolderBackgroundSizeTest : public HTIconListDeviceTestCase,
                                   public testing::WithParamInterface<HTFolderBackgroundCase> {
protected:
    HTFolderBackgroundSizeTest() : HTIconListDeviceTestCase(GetParam().device) {}
};

} // namespace

// Phones inset content by 38 and animate with 35, tablets 55 and 53, tablets taller than 1024
// points 79 and 77 with their own, larger mask.
TEST_P(HTFolderBackgroundSizeTest, RadiiAndMaskFollowTheDevice)
{
    const HTFolderBackgroundCase& c = GetParam();
    if (c.width)
        resizeMainScreen(c.width, c.height);
    EXPECT_DOUBLE_EQ(HTFolderBackgroundView::cornerRadiusToInsetContent(), c.inset);
    EXPECT_DOUBLE_EQ(HTFolderBackgroundView::_baseCornerRadius(), c.base);
    const FNSize size = HTFolderBackgroundView::folderBackgroundSize();
    EXPECT_DOUBLE_EQ(size.width, c.maskSide);
    EXPECT_DOUBLE_EQ(size.height, c.maskSide);
}

INSTANTIATE_TEST_SUITE_P(Devices, HTFolderBackgroundSizeTest,
                         testing::Values(HTFolderBackgroundCase{"phone", "demo-phone", 0, 0, 38, 35, 270},
                                         HTFolderBackgroundCase{"tablet", "demo-tablet", 768, 1024, 55, 53, 270},
                                         HTFolderBackgroundCase{"large_tablet", "demo-tablet", 0, 0, 79, 77, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A folder background over the booted demo phone's wallpaper.
class HTFolderBackgroundViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runUntilIdle();
        view = HTFolderBackgroundView::withFrame(FNRect::make(0, 0, 270, 270));
        view->layoutIfNeeded();
    }
    void TearDown() override
    {
        for (const char* key : {kPWAccessibilityEnhanceBackgroundContrastKey, kPWMotionEffectsSupportedKey})
            FNUserDefaults::globalDomain()->removeObjectForKey(key);
    }
    static void setContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
        FNNotificationCenter::defaultCenter()->postNotificationName(
            PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification);
    }

    std::shared_ptr<HTFolderBackgroundView> view;
};

} // namespace

// While it animates the blur is a rounded rectangle whose radius shrinks to nothing as the folder
// magnifies; afterwards the mask cuts it again and it has no radius of its own.
TEST_F(HTFolderBackgroundViewTest, AnimationRadiusFollowsTheMagnification)
{
    const auto backdrop = view->backdropView();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->superview(), view);
    EXPECT_EQ(backdrop->frame(), view->bounds());
    view->willAnimate();
    EXPECT_TRUE(backdrop->layer()->masksToBounds());
    struct Case {
        double fraction;
        double radius;
    } cases[] = {{0, 35}, {0.5, 17.5}, {1, 0}};
    for (const Case& c : cases) {
        view->adjustCornerRadiusForMagnificationFraction(c.fraction);
        EXPECT_DOUBLE_EQ(backdrop->layer()->cornerRadius(), c.radius) << c.fraction;
    }
    view->didAnimate();
    EXPECT_DOUBLE_EQ(backdrop->layer()->cornerRadius(), 0);
    EXPECT_FALSE(backdrop->layer()->masksToBounds());
    EXPECT_TRUE(backdrop->maskImageView());
    HTRenderViewToTestImage(view, "folder-background", 2);
}

// Increase contrast puts a grey plate of the animation radius over a hidden blur, dark (style 14)
// over a dark wallpaper's legibility; turned off, the plate goes and the blur shows again.
TEST_F(HTFolderBackgroundViewTest, IncreaseContrastShowsAGreyPlate)
{
    const auto backdrop = view->backdropView();
    ASSERT_TRUE(backdrop);
    EXPECT_FALSE(view->accessibilityBackgroundView());
    setContrast(true);
    const auto plate = view->accessibilityBackgroundView();
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->superview(), view);
    EXPECT_DOUBLE_EQ(plate->layer()->cornerRadius(), 35);
    EXPECT_TRUE(backdrop->isHidden());
    EXPECT_EQ(backdrop->startStyle(), 12);
    view->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(1));
    EXPECT_TRUE(view->_shouldUseDarkBackground());
    EXPECT_EQ(backdrop->startStyle(), 14);
    view->setLegibilitySettings(_PWLegibilitySettings::sharedInstanceForStyle(2));
    EXPECT_EQ(backdrop->startStyle(), 12);
    setContrast(false);
    EXPECT_FALSE(view->accessibilityBackgroundView());
    EXPECT_FALSE(plate->superview());
    EXPECT_FALSE(backdrop->isHidden());
}

// Without motion effects the plate is a snapshot of the blurred wallpaper cut by the mask.
TEST_F(HTFolderBackgroundViewTest, WithoutMotionEffectsAPreDrawnSnapshot)
{
    FNUserDefaults::globalDomain()->setBoolForKey(false, kPWMotionEffectsSupportedKey);
    auto still = HTFolderBackgroundView::withFrame(FNRect::make(0, 0, 270, 270));
    still->layoutIfNeeded();
    EXPECT_FALSE(still->backdropView());
    ASSERT_TRUE(still->backgroundImageView());
    ASSERT_TRUE(still->backgroundImageView()->image());
    EXPECT_DOUBLE_EQ(still->backgroundImageView()->image()->size().width, 270);
    HTRenderViewToTestImage(still, "folder-background-snapshot", 2);
}

namespace {

// A shell whose platform has no motion effects, so the plate is a pre-drawn snapshot.
class HTFolderBackgroundWarmupTest : public HTShellTestCase {
protected:
    void SetUp() override { FNUserDefaults::globalDomain()->setBoolForKey(false, kPWMotionEffectsSupportedKey); }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey(kPWMotionEffectsSupportedKey); }
    static bool plateIsReady()
    {
        return HTWallpaperEffectSnapshotCache::sharedInstance()->mappedImageKeys().count("wallpaperEffectSnapshotCache-folderBackground") == 1;
    }
};

} // namespace

// The plate's snapshot is drawn while the shell starts, before any folder opens, and drawn again
// when the home-screen wallpaper changes (which forgets the old one).
TEST_F(HTFolderBackgroundWarmupTest, ThePlateIsReadyAtStartAndAfterAWallpaperChange)
{
    boot();
    runUntilIdle();
    EXPECT_TRUE(plateIsReady());
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->_handleWallpaperChangedForVariant(1);
    EXPECT_TRUE(plateIsReady());
    // The lock-screen wallpaper's change leaves the home screen's plate alone.
    wallpaper->_handleWallpaperChangedForVariant(0);
    EXPECT_TRUE(plateIsReady());
}
