#include "foundation/FNLog.h"
#include "hearthwallpaper/HTFAnalyticsScalars.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "support/HTShellTestCase.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Changes : HTWallpaperObserver {
    std::vector<int> did;
    void wallpaperDidChangeForVariant(int variant) override { did.push_back(variant); }
};

class HTWallpaperViewsTest : public HTShellTestCase {
protected:
    void bootWith(const std::string& lock, const std::string& home)
    {
        device_.write("/home/Library/Hearth/LockBackground.png", lock);
        device_.write("/home/Library/Hearth/HomeBackground.png", home);
        boot();
        runUntilIdle();
        controller_ = HTWallpaperController::sharedInstance();
        controller_->addObserverForVariant(changes_, 0);
        controller_->addObserverForVariant(changes_, 1);
    }
    std::shared_ptr<HTWallpaperController> controller_;
    std::shared_ptr<Changes> changes_ = std::make_shared<Changes>();
};

bool logged(const std::string& text)
{
    auto messages = FNLogQueryAllMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const FNLogMessage& m) { return m.message.find(text) != std::string::npos; });
}

} // namespace

// Two identical pictures share one view; making them differ replaces it by two views and reports
// both variants changed.
TEST_F(HTWallpaperViewsTest, SharedViewSplitsWhenPicturesDiffer)
{
    bootWith(wallpaperPicture({0, 1, 0, 1}), wallpaperPicture({0, 1, 0, 1}));
    ASSERT_TRUE(controller_->sharedWallpaperView());
    EXPECT_TRUE(controller_->sharedWallpaperView()->sharesContentsAcrossVariants());
    device_.write("/home/Library/Hearth/HomeBackground.png", wallpaperPicture({1, 1, 0, 1}));
    controller_->wallpaperConfigurationManager()->reloadFromDisk();
    EXPECT_FALSE(controller_->sharedWallpaperView());
    ASSERT_TRUE(controller_->lockscreenWallpaperView() && controller_->homescreenWallpaperView());
    EXPECT_EQ(changes_->did, (std::vector<int>{0, 1}));
    EXPECT_NEAR(controller_->averageColorForVariant(1) ? controller_->homescreenWallpaperView()->displayedImage()->pixelAt(3, 3).green : 0,
                1, 0.01);
}

// A rebuild with nothing changed keeps the views and tells nobody, but still marks the previews
// stale and keeps the settings applied.
TEST_F(HTWallpaperViewsTest, UnchangedRebuildKeepsViews)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    auto lock = controller_->lockscreenWallpaperView();
    controller_->setHomescreenWallpaperScale(1.1);
    controller_->previewCache()->homeScreenSnapshot();
    EXPECT_EQ(controller_->previewCache()->invalidatedLocations() & 2, 0);
    controller_->wallpaperCacheWasResetExternally();
    EXPECT_EQ(controller_->lockscreenWallpaperView(), lock);
    EXPECT_TRUE(changes_->did.empty());
    EXPECT_EQ(controller_->previewCache()->invalidatedLocations(), 3);
    EXPECT_DOUBLE_EQ(controller_->homescreenWallpaperView()->zoomFactor(), 1.1);
}

// A damaged picture on disk keeps the wallpaper shown, is set aside with a log line, and the
// shell writes nothing over it.
TEST_F(HTWallpaperViewsTest, DamagedPictureKeepsTheShownWallpaper)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    auto home = controller_->homescreenWallpaperView();
    device_.write("/home/Library/Hearth/HomeBackground.png", "\x89PNG\r\n\x1a\n damaged");
    controller_->wallpaperConfigurationManager()->reloadFromDisk();
    EXPECT_EQ(controller_->homescreenWallpaperView(), home);
    EXPECT_NEAR(home->displayedImage()->pixelAt(1, 1).blue, 1, 0.01);
    EXPECT_TRUE(logged("keeping the last good wallpaper"));
    EXPECT_FALSE(device_.exists("/home/Library/Hearth/HomeBackground.png"));
    EXPECT_TRUE(device_.exists("/home/Library/Hearth/HomeBackground.png.unreadable"));
    EXPECT_TRUE(changes_->did.empty());
}

// Vending by configuration type: stills, procedural, live (rewinding without cropping), none for
// unknown types; parallax only above the epsilon.
TEST_F(HTWallpaperViewsTest, VendingByConfiguration)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    auto still = controller_->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(0);
    auto options = HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        "7", 0, 1, false, FNRect{}, true, true, 1.5);
    auto live = HTFWallpaperConfiguration::videoConfiguration(still->wallpaperImage(), "file:///live.mov", options);
    auto view = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(
        controller_->vendWallpaperViewForConfigurationForVariantShared(live, 0, false));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->useRewindPlaybackStyle());
    EXPECT_FALSE(view->parallaxEnabled());
    EXPECT_EQ(view->wallpaperName(), "7");
    EXPECT_TRUE(controller_->vendWallpaperViewForConfigurationForVariantShared(still, 0, false)->parallaxEnabled());
    auto unknown = std::make_shared<HTFWallpaperConfiguration>(9, nullptr, nullptr);
    EXPECT_FALSE(controller_->vendWallpaperViewForConfigurationForVariantShared(unknown, 0, false));
    EXPECT_TRUE(controller_->vendWallpaperViewForConfigurationForVariantShared(
        HTFWallpaperConfiguration::proceduralConfiguration("gradient", FNValue()), 1, false));
}

// Rebuilds report the kind of wallpaper to the usage counters.
TEST_F(HTWallpaperViewsTest, RebuildsReportUsage)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({1, 0, 0, 1}));
    EXPECT_EQ(HTFAnalyticsValueForScalarKey("com.varnel.hearth.wallpaper.shared"), 1);
    EXPECT_EQ(HTFAnalyticsValueForScalarKey("com.varnel.hearth.wallpaper.lockscreen.type"), 1);
    EXPECT_EQ(HTFAnalyticsValueForScalarKey("com.varnel.hearth.flickerwallpaper.enabled"), 0);
    EXPECT_FALSE(HTFAnalyticsValueForScalarKey("com.varnel.hearth.wallpaper.homescreen.identifier"));
}

// Thumbnail requests answer on the main queue with the variant's thumbnail.
TEST_F(HTWallpaperViewsTest, ThumbnailRequests)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    std::optional<FNData> answer;
    bool called = false;
    controller_->wallpaperServerFetchThumbnailDataForVariantCompletionHandler(1, [&](std::optional<FNData> data) {
        called = true;
        answer = std::move(data);
    });
    EXPECT_FALSE(called);
    runUntilIdle();
    ASSERT_TRUE(answer);
    auto thumbnail = GXImage::imageWithData(*answer);
    ASSERT_TRUE(thumbnail);
    EXPECT_LT(thumbnail->pixelWidth(), 200);
    EXPECT_NEAR(thumbnail->pixelAt(2, 2).blue, 1, 0.02);
}
