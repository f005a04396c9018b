#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "aggregation/AGClient.h"
#include "hearthwallpaper/HTFWallpaperConfiguration.h"
#include "hearthwallpaper/HTFWallpaperOptions.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "hearthfoundation/HTFWallpaperParallaxSettings.h"
#include "settings/HTAppParallaxSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWInterpolatingMotionEffect.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestHand.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperObserver.h"
#include "wallpaper/HTWallpaperPreviewSnapshotCache.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {

// What a live wallpaper told its delegate, in order.
struct FlickerEvents : HTFFlickerWallpaperViewDelegate {
    std::vector<int> states;
    std::vector<bool> interacting;
    std::vector<std::pair<std::shared_ptr<PWGestureRecognizer>, std::shared_ptr<PWGestureRecognizer>>> replaced;
    void flickerWallpaperViewPlaybackStateDidChange(HTFFlickerWallpaperView& view) override
    {
        states.push_back(view.flickerPlaybackState());
    }
    void flickerWallpaperViewIsInteractingDidChange(HTFFlickerWallpaperView& view) override
    {
        interacting.push_back(view.isFlickerInteracting());
    }
    void flickerWallpaperViewDidReplaceGestureRecognizerWithGestureRecognizer(HTFFlickerWallpaperView&,
                                                                            const std::shared_ptr<PWGestureRecognizer>& old,
                                                                            const std::shared_ptr<PWGestureRecognizer>& made) override
    {
        replaced.emplace_back(old, made);
    }
};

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
    // Boots with a red lock and a blue home picture and vends a live lock wallpaper of the red one,
    // playing the video given (the demo video unless told otherwise).
    std::shared_ptr<HTFFlickerWallpaperView> bootWithLiveWallpaper(std::optional<std::string> video = std::nullopt,
                                                                   bool supportsCropping = true)
    {
        device_.write("/live.mov", video.value_or(device_.read(kDemoLiveWallpaperVideoPath)));
        bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
        auto still = controller_->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(0);
        auto options = HTFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            "", 0, 1, supportsCropping, FNRect{}, true, true, 1.5);
        return std::dynamic_pointer_cast<HTFFlickerWallpaperView>(controller_->vendWallpaperViewForConfigurationForVariantShared(
            HTFWallpaperConfiguration::videoConfiguration(still->wallpaperImage(), "file:///live.mov", options), 0, false));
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

// Each wallpaper view slides its picture with the device's tilt by its variant's parallax tunables
// times the picture's factor, follows those tunables as they change, and a picture without
// parallax does not slide.
TEST_F(HTWallpaperViewsTest, PicturesSlideByTheirVariantsParallaxTunables)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    auto parallax = HTPrototypeController::sharedInstance()->rootSettings()->parallaxSettings();
    // The horizontal slide each way of a view's picture; none without one.
    const auto slideX = [](const std::shared_ptr<HTFWallpaperView>& view) -> std::optional<double> {
        if (!view || !view->contentView())
            return std::nullopt;
        for (const auto& effect : view->contentView()->motionEffects())
            if (effect->type() == PWInterpolatingMotionEffect::Type::TiltAlongHorizontalAxis)
                return effect->maximumRelativeValue().tx;
        return std::nullopt;
    };
    auto lock = controller_->lockscreenWallpaperView();
    auto home = controller_->homescreenWallpaperView();
    ASSERT_TRUE(lock && home);
    ASSERT_TRUE(lock->parallaxEnabled());
    const auto& lockGroup = *parallax->lockscreenWallpaperSettings();
    EXPECT_EQ(slideX(lock), lockGroup.slidePixelsX() * lockGroup.slideDirectionX() * 0.5 * lock->parallaxFactor());

    parallax->homescreenWallpaperSettings()->setSlidePixelsX(30);
    parallax->homescreenWallpaperSettings()->setSlideDirectionX(-1);
    EXPECT_EQ(slideX(home), -15 * home->parallaxFactor());
    EXPECT_EQ(slideX(lock), lockGroup.slidePixelsX() * lockGroup.slideDirectionX() * 0.5 * lock->parallaxFactor())
        << "the lock screen's picture slides by its own group";

    parallax->homescreenWallpaperSettings()->setSlideEnabled(false);
    EXPECT_FALSE(slideX(home));
    parallax->homescreenWallpaperSettings()->setSlideEnabled(true);

    // A picture chosen without parallax.
    setWallpaperPicture(*controller_, {0, 1, 0, 1}, 3);
    runUntilIdle();
    auto shown = controller_->sharedWallpaperView() ? controller_->sharedWallpaperView() : controller_->homescreenWallpaperView();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->parallaxEnabled());
    EXPECT_FALSE(slideX(shown));
}

// Rebuilds report the kind of wallpaper to the usage counters.
TEST_F(HTWallpaperViewsTest, RebuildsReportUsage)
{
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({1, 0, 0, 1}));
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.wallpaper.shared"), 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.wallpaper.lockscreen.type"), 1);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.flickerwallpaper.enabled"), 0);
    EXPECT_EQ(AGClientScalars().count("com.varnel.hearth.wallpaper.homescreen.identifier"), 0u) << "unnamed";

    // A new home picture taken in from disk rebuilds the home wallpaper alone: no longer shared.
    device_.write("/home/Library/Hearth/HomeBackground.png", wallpaperPicture({0, 0, 1, 1}));
    controller_->wallpaperConfigurationManager()->reloadFromDisk();
    runUntilIdle();
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.wallpaper.shared"), 0);
    EXPECT_EQ(AGClientValueForScalarKey("com.varnel.hearth.wallpaper.homescreen.type"), 1);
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

// A live wallpaper pressed for a moment loads, starts, shows its video's frames over the still
// each at its time and settles back to the still; a second press while it plays is only
// interaction; rasterized only while still.
TEST_F(HTWallpaperViewsTest, LiveWallpaperPlaysOnAPress)
{
    auto view = bootWithLiveWallpaper();
    ASSERT_TRUE(view);
    auto events = std::make_shared<FlickerEvents>();
    view->setFlickerDelegate(events);
    EXPECT_TRUE(view->wantsRasterization());

    {
        HTTestHand finger(view->flickerGestureRecognizer(), {{100, 200}});
        advance(HTFFlickerWallpaperView::kPressDuration / 2);
        EXPECT_TRUE(events->states.empty()) << "a touch is not yet a press";
        advance(HTFFlickerWallpaperView::kPressDuration / 2 + 0.01);
        EXPECT_EQ(events->states, (std::vector<int>{1}));
        EXPECT_FALSE(view->wantsRasterization());
        EXPECT_FALSE(view->displayedVideoFrame()) << "nothing shows before it plays";
        advance(HTFFlickerWallpaperView::kLoadDuration + HTFFlickerWallpaperView::kStartDuration + 0.01);
        EXPECT_EQ(events->states, (std::vector<int>{1, 2, 3, 4}));
        finger.liftAll();
    }
    EXPECT_EQ(events->interacting, (std::vector<bool>{true, false}));
    EXPECT_EQ(view->flickerPlaybackState(), 4) << "the video plays on without the finger";
    EXPECT_NEAR(view->videoDuration(), kDemoLiveWallpaperVideoDuration, 1e-6);
    ASSERT_TRUE(view->displayedVideoFrame());
    EXPECT_EQ(view->displayedVideoFrame()->pixelWidth(), 375) << "the video's own frames";
    EXPECT_NE(view->displayedVideoFrame(), view->displayedImage());
    {
        HTTestHand again(view->flickerGestureRecognizer(), {{120, 220}});
        advance(HTFFlickerWallpaperView::kPressDuration + 0.01);
        again.liftAll();
    }
    EXPECT_EQ(events->interacting, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(events->states.size(), 4u) << "a press while it plays does not restart it";
    // The frames change as the clock goes: a new one each twelfth of a second.
    std::vector<std::uint64_t> shown;
    for (int i = 0; i < 6; ++i) {
        shown.push_back(view->displayedVideoFrame()->pixelDigest());
        advance(1.0 / 12);
    }
    EXPECT_EQ(std::set<std::uint64_t>(shown.begin(), shown.end()).size(), shown.size());
    // The video started 0.4 s in and lasts its length from there.
    advance(kDemoLiveWallpaperVideoDuration - 0.5 - 6.0 / 12);
    EXPECT_EQ(events->states.back(), 4);
    EXPECT_TRUE(view->displayedVideoFrame());
    advance(0.3);
    EXPECT_EQ(events->states.back(), 5);
    EXPECT_FALSE(view->displayedVideoFrame()) << "settling shows the still again";
    advance(HTFFlickerWallpaperView::kSettleDuration);
    EXPECT_EQ(events->states, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_TRUE(view->wantsRasterization());
}

// A live wallpaper that cannot be cropped plays in the rewind style: only while the finger
// stays, its last frame held under it; the finger lifted runs the frames shown back, each as long
// as it showed, before the still comes back.
TEST_F(HTWallpaperViewsTest, RewindStylePlaysWhileHeldAndRunsBack)
{
    auto view = bootWithLiveWallpaper(std::nullopt, false);
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->useRewindPlaybackStyle());
    auto events = std::make_shared<FlickerEvents>();
    view->setFlickerDelegate(events);
    std::vector<std::uint64_t> forward;
    {
        HTTestHand finger(view->flickerGestureRecognizer(), {{100, 200}});
        advance(HTFFlickerWallpaperView::kPressDuration + HTFFlickerWallpaperView::kLoadDuration +
                HTFFlickerWallpaperView::kStartDuration + 0.02);
        ASSERT_EQ(view->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying);
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(view->displayedVideoFrame());
            forward.push_back(view->displayedVideoFrame()->pixelDigest());
            advance(1.0 / 12);
        }
        EXPECT_FALSE(view->isRewinding());
        finger.liftAll();
    }
    EXPECT_TRUE(view->isRewinding());
    EXPECT_EQ(view->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying) << "running back is still playing";
    std::vector<std::uint64_t> back;
    back.push_back(view->displayedVideoFrame()->pixelDigest());
    advance(1.0 / 24);
    for (int i = 0; i < 5; ++i) {
        advance(1.0 / 12);
        ASSERT_TRUE(view->displayedVideoFrame());
        back.push_back(view->displayedVideoFrame()->pixelDigest());
    }
    EXPECT_EQ(back, std::vector<std::uint64_t>(forward.rbegin(), forward.rend())) << "the frames shown, backwards";
    advance(1.0 / 12);
    EXPECT_EQ(events->states.back(), HTFFlickerPlaybackStateSettling);
    EXPECT_FALSE(view->displayedVideoFrame());
    advance(HTFFlickerWallpaperView::kSettleDuration);
    EXPECT_EQ(events->states, (std::vector<int>{1, 2, 3, 4, 5, 0}));

    // Held past the end, the last frame stays until the finger goes; then the whole video runs back.
    {
        HTTestHand finger(view->flickerGestureRecognizer(), {{100, 200}});
        advance(HTFFlickerWallpaperView::kPressDuration + HTFFlickerWallpaperView::kLoadDuration +
                HTFFlickerWallpaperView::kStartDuration + kDemoLiveWallpaperVideoDuration + 1.0);
        EXPECT_EQ(view->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying);
        ASSERT_TRUE(view->displayedVideoFrame());
        const std::uint64_t last = view->displayedVideoFrame()->pixelDigest();
        advance(0.5);
        EXPECT_EQ(view->displayedVideoFrame()->pixelDigest(), last);
        finger.liftAll();
    }
    advance(kDemoLiveWallpaperVideoDuration - 0.2);
    EXPECT_TRUE(view->isRewinding());
    advance(0.3);
    EXPECT_EQ(view->flickerPlaybackState(), HTFFlickerPlaybackStateSettling);
}

// A video that cannot be read plays nothing: the press goes back to the still with a log line.
TEST_F(HTWallpaperViewsTest, AnUnreadableLiveWallpaperVideoPlaysNothing)
{
    auto view = bootWithLiveWallpaper("not a video");
    ASSERT_TRUE(view);
    auto events = std::make_shared<FlickerEvents>();
    view->setFlickerDelegate(events);
    HTTestHand finger(view->flickerGestureRecognizer(), {{100, 200}});
    advance(HTFFlickerWallpaperView::kPressDuration + HTFFlickerWallpaperView::kLoadDuration + 0.02);
    finger.liftAll();
    EXPECT_EQ(events->states, (std::vector<int>{1, 0}));
    EXPECT_FALSE(view->displayedVideoFrame());
    EXPECT_TRUE(view->wantsRasterization());
    EXPECT_TRUE(logged("Live wallpaper video file:///live.mov cannot be played (not a video"));
}

// An unlocked (still-mode) wallpaper ignores presses; each return to the locked mode brings a
// fresh recognizer, announced with the one it replaces.
TEST_F(HTWallpaperViewsTest, LiveWallpaperModesAndRecognizers)
{
    auto view = bootWithLiveWallpaper();
    ASSERT_TRUE(view);
    auto events = std::make_shared<FlickerEvents>();
    view->setFlickerDelegate(events);
    const auto first = view->flickerGestureRecognizer();
    view->switchToFlickerMode(true);
    {
        HTTestHand finger(first, {{100, 200}});
        advance(1);
        finger.liftAll();
    }
    EXPECT_TRUE(events->states.empty());
    view->switchToFlickerMode(false);
    ASSERT_EQ(events->replaced.size(), 1u);
    EXPECT_EQ(events->replaced[0].first, first);
    EXPECT_EQ(events->replaced[0].second, view->flickerGestureRecognizer());
    EXPECT_NE(view->flickerGestureRecognizer(), first);
    view->switchToFlickerMode(false);
    EXPECT_EQ(events->replaced.size(), 1u) << "no change of mode, no new recognizer";
}

// A video beside the lock picture makes the lock wallpaper live, its picture the still; choosing
// a still picture takes the video away with the live wallpaper.
TEST_F(HTWallpaperViewsTest, AVideoBesideThePictureMakesItLive)
{
    device_.write("/home/Library/Hearth/LockBackground.mov", "not decoded");
    bootWith(wallpaperPicture({1, 0, 0, 1}), wallpaperPicture({0, 0, 1, 1}));
    auto configuration = controller_->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(0);
    ASSERT_TRUE(configuration->videoURL());
    EXPECT_EQ(*configuration->videoURL(), "file:///home/Library/Hearth/LockBackground.mov");
    auto live = std::dynamic_pointer_cast<HTFFlickerWallpaperView>(controller_->flickerWallpaperView());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->displayedImage(), configuration->wallpaperImage());

    setWallpaperPicture(*controller_, {0, 1, 0, 1}, 1);
    runUntilIdle();
    EXPECT_FALSE(FNFileManager::defaultManager()->fileExistsAtPath("/home/Library/Hearth/LockBackground.mov"));
    EXPECT_FALSE(controller_->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(0)->videoURL());
    EXPECT_FALSE(controller_->flickerWallpaperView());
}
