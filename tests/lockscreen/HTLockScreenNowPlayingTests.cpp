#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "device/HTBacklightController.h"
#include "device/HTMediaController.h"
#include "device/VolumeControl.h"
#include "lockscreen/HTLockScreenDrag.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenNowPlayingPluginController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "medialink/MQMediaLink.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "power/PXPersistentTimer.h"
#include "statusbar/HTMainStatusBarStateProvider.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "support/HTTestKeypad.h"
#include "support/HTTestLockScreen.h"
#include "support/HTTestLockState.h"
#include "support/HTViewShows.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The artwork's side on the lock screen, and its distance from the top of the lock page.
constexpr double kArtworkSide = 240;
constexpr double kArtworkTop = 150;

// A cover as a player hands it over: a PNG of a red field with a yellow disc.
FNData coverPNG(int side)
{
    GXContext context({double(side), double(side)}, 1, true);
    context.fill({0.8, 0.1, 0.1, 1});
    context.fillCircle({side / 2.0, side / 2.0}, side / 4.0, {0.95, 0.85, 0.2, 1});
    return context.image()->pngData();
}

// The cover's red on a rendered screen, at a point given in points.
bool coverRedAt(const std::shared_ptr<GXImage>& screen, FNPoint point)
{
    const GXColor colour = screen->pixelAt(int(point.x * screen->scale()), int(point.y * screen->scale()));
    return colour.red > 0.7 && colour.green < 0.2 && colour.blue < 0.2;
}

// Music plays on the demo phone, which is then locked: the lock screen follows the playback.
class HTLockScreenNowPlayingTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        launch("com.varnel.Music");
        remote()->setNowPlayingApplicationPID(app("com.varnel.Music")->pid());
        remote()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Evening Rain")}}));
        setPlaying(true);
        manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_TRUE(lockScreen()->lockScreenView());
    }
    static std::shared_ptr<HTMediaController> media() { return HTMediaController::sharedInstance(); }
    static std::shared_ptr<MQMediaLinkSimulation> remote() { return MQMediaLinkSimulation::sharedInstance(); }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    void setPlaying(bool playing)
    {
        remote()->setNowPlayingApplicationIsPlaying(playing);
        runUntilIdle();
    }
    void setActivity(int status)
    {
        remote()->setApplicationActivity(std::make_shared<MQApplicationActivity>(status));
        runUntilIdle();
    }
    static bool pluginShown()
    {
        const auto& controller = lockScreen()->nowPlayingController();
        return controller && controller->isNowPlayingPluginActive();
    }
    static bool controlsHidden() { return lockScreen()->lockScreenView()->mediaControlsHidden(); }
    // The now-playing plug-in's code is its bundle's: a test sees it as the lock screen does, a
    // plug-in with a view holding the title and the artwork.
    struct ArtPlugin {
        std::shared_ptr<HTAwayViewPluginController> controller;
        std::shared_ptr<PWView> view() const { return controller->view(); }
        template <typename View>
        std::shared_ptr<View> subview() const
        {
            for (const auto& subview : controller->view()->subviews())
                if (auto found = std::dynamic_pointer_cast<View>(subview))
                    return found;
            return nullptr;
        }
        std::shared_ptr<PWLabel> titleLabel() const { return subview<PWLabel>(); }
        std::shared_ptr<PWImageView> artworkView() const { return subview<PWImageView>(); }
        // The placeholder is a rounded tile, clear at its corners; artwork fills its square.
        bool showsArtworkPlaceholder() const
        {
            auto image = artworkView() ? artworkView()->image() : nullptr;
            return image && image->bitmap() && image->bitmap()->pixelAt(0, 0).alpha < 0.5;
        }
        ArtPlugin* operator->() { return this; }
        explicit operator bool() const
        {
            return controller && lockScreen()->pluginController()->activePluginBundleName() == std::optional<std::string>("NowPlayingArtLockScreen");
        }
    };
    static constexpr double kFadeDuration = 0.3;
    static ArtPlugin artPlugin()
    {
        return {lockScreen()->pluginController()->displayedPlugin()};
    }
    // The screen as a person sees it, and the colour at the middle of the artwork on it.
    static GXColor colourAtArtworkCentre(const std::shared_ptr<GXImage>& screen, const std::shared_ptr<PWView>& artwork)
    {
        const FNRect frame = artwork->convertRectToView(artwork->bounds(), nullptr);
        const double scale = screen->scale();
        return screen->pixelAt(int((frame.origin.x + frame.size.width / 2) * scale),
                               int((frame.origin.y + frame.size.height * 0.15) * scale));
    }
};

} // namespace

// Playing shows the plug-in and the media controls with it; a pause keeps both 480 s, on a timer
// of the power service that survives sleep, then both go.
TEST_F(HTLockScreenNowPlayingTest, PauseKeepsThePluginForEightMinutes)
{
    EXPECT_TRUE(pluginShown());
    EXPECT_EQ(lockScreen()->pluginController()->activePluginBundleName(), "NowPlayingArtLockScreen");
    EXPECT_FALSE(controlsHidden());
    EXPECT_TRUE(lockScreen()->lockScreenView()->pluginView());

    setPlaying(false);
    ASSERT_TRUE(media()->isPaused());
    const auto& timer = lockScreen()->nowPlayingController()->disableTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->serviceIdentifier(), "com.varnel.hearth.nowplaying");
    advance(479);
    runUntilIdle();
    EXPECT_TRUE(pluginShown());
    advance(2);
    runUntilIdle();
    EXPECT_FALSE(pluginShown());
    EXPECT_TRUE(controlsHidden());
    EXPECT_EQ(lockScreen()->lockScreenView()->pluginView(), nullptr);
}

// Resuming within the 480 s cancels the disable; a later pause starts the whole wait again.
TEST_F(HTLockScreenNowPlayingTest, ResumingCancelsTheDisable)
{
    setPlaying(false);
    advance(400);
    setPlaying(true);
    EXPECT_FALSE(lockScreen()->nowPlayingController()->disableTimer());
    advance(100);
    runUntilIdle();
    EXPECT_TRUE(pluginShown());
    setPlaying(false);
    advance(479);
    runUntilIdle();
    EXPECT_TRUE(pluginShown());
    EXPECT_FALSE(controlsHidden());
    advance(2);
    runUntilIdle();
    EXPECT_FALSE(pluginShown());
}

// The paused application ending its activity takes the plug-in away at once; so does playback
// that stops with no track left to resume.
TEST_F(HTLockScreenNowPlayingTest, EndsAtOnceWithoutAPause)
{
    setActivity(1);
    setPlaying(false);
    EXPECT_TRUE(pluginShown()) << "the activity still runs";
    setActivity(3);
    EXPECT_FALSE(pluginShown());
    EXPECT_TRUE(controlsHidden());
    EXPECT_FALSE(lockScreen()->nowPlayingController()->disableTimer());

    setPlaying(true);
    EXPECT_TRUE(pluginShown());
    remote()->setNowPlayingInfo(FNValue());
    setPlaying(false);
    ASSERT_FALSE(media()->isPaused());
    EXPECT_FALSE(pluginShown());
}

// The plug-in shows the title of what plays, and the next track's title as the track changes.
TEST_F(HTLockScreenNowPlayingTest, ThePluginFollowsTheTrack)
{
    auto plugin = artPlugin();
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->titleLabel());
    EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Evening Rain"));
    remote()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Morning Tide")}}));
    runUntilIdle();
    EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Morning Tide"));
    EXPECT_GT(plugin->titleLabel()->frame().size.width, 0);
}

// A menu-button tap on the lit lock screen hides the media controls and the next brings them
// back; while they show, the clock makes way (but not the status bar) and the volume display stays
// away for what plays.
TEST_F(HTLockScreenNowPlayingTest, MenuTapTogglesTheMediaControls)
{
    const auto hiddenCategories = [] { return VolumeControl::sharedVolumeControl()->alwaysHiddenCategories(); };
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    ASSERT_NE(lockScreen()->mediaControlsViewController(), nullptr);
    EXPECT_EQ(lockScreen()->lockScreenView()->mediaControlsView(), lockScreen()->mediaControlsViewController()->view());
    EXPECT_DOUBLE_EQ(lockScreen()->_effectiveOpacityForVisibleDateView(), 0);
    EXPECT_DOUBLE_EQ(lockScreen()->_effectiveVisibleStatusBarAlpha(), 1);
    lockScreen()->lockScreenView()->layoutIfNeeded();
    HTRenderScreenToTestImage("lock-screen-media-controls-phone", 0.5);

    EXPECT_TRUE(lockScreen()->handleMenuButtonTap());
    EXPECT_FALSE(lockScreen()->isShowingMediaControls());
    EXPECT_TRUE(pluginShown()) << "only the controls go";
    EXPECT_DOUBLE_EQ(lockScreen()->_effectiveOpacityForVisibleDateView(), 1);
    EXPECT_FALSE(hiddenCategories().count("Audio/Video"));

    EXPECT_TRUE(lockScreen()->handleMenuButtonTap());
    EXPECT_TRUE(lockScreen()->isShowingMediaControls());
    EXPECT_TRUE(hiddenCategories().count("Audio/Video"));
    EXPECT_DOUBLE_EQ(lockScreen()->_effectiveOpacityForVisibleDateView(), 0);
}

// A dark lock screen keeps the controls ready; the menu press that lights it (source 5) is not
// also a toggle: the first tap after it is swallowed, the second toggles.
TEST_F(HTLockScreenNowPlayingTest, TheWakingMenuPressIsNotAToggle)
{
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(lockScreen()->isShowingMediaControls());
    EXPECT_FALSE(lockScreen()->mediaControlsViewController()->persistentUpdatesEnabled());
    lockScreen()->handleMenuButtonTap();
    EXPECT_TRUE(lockScreen()->isShowingMediaControls()) << "no toggling in the dark";

    lockScreen()->startLockScreenFadeInAnimationForSource(5);
    lockScreen()->setInScreenOffModeForAutoUnlock(false, false);
    EXPECT_TRUE(lockScreen()->mediaControlsViewController()->persistentUpdatesEnabled());
    lockScreen()->handleMenuButtonTap();
    EXPECT_TRUE(lockScreen()->isShowingMediaControls()) << "the waking press was swallowed";
    lockScreen()->handleMenuButtonTap();
    EXPECT_FALSE(lockScreen()->isShowingMediaControls());

    // A lift to wake (source 9) shows the lock screen without its controls.
    lockScreen()->handleMenuButtonTap();
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    lockScreen()->startLockScreenFadeInAnimationForSource(9);
    EXPECT_FALSE(lockScreen()->isShowingMediaControls());
}

// The real home button, press and release, then the wait that tells a single press from a double:
// on the lit lock screen each press toggles the controls; the press that lights a dark screen only
// lights it, and the next press toggles again.
TEST_F(HTLockScreenNowPlayingTest, HomePressesOnTheLockScreenToggleTheMediaControls)
{
    const auto press = [this] {
        HTClickHomeButton();
        FNRunLoopTesting::advanceTimeForTesting(0.5);
        runUntilIdle();
    };
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    press();
    ASSERT_TRUE(manager()->isUILocked());
    EXPECT_FALSE(lockScreen()->isShowingMediaControls()) << "a press on the lit screen hides them";
    press();
    EXPECT_TRUE(lockScreen()->isShowingMediaControls()) << "and the next brings them back";

    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    press();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    ASSERT_TRUE(manager()->isUILocked());
    EXPECT_FALSE(lockScreen()->isShowingMediaControls()) << "the woken screen drops them and the tap is swallowed";
    press();
    EXPECT_TRUE(lockScreen()->isShowingMediaControls()) << "the press after the waking one toggles";
}

// The media controls stand where the big clock stands, so the status bar shows the time while
// they show and leaves it out again when home presses hide them.
TEST_F(HTLockScreenNowPlayingTest, TheStatusBarShowsTheTimeWhileTheMediaControlsShow)
{
    const auto timeOn = [] { return HTMainStatusBarStateProvider::sharedInstance()->isTimeEnabled(); };
    const auto press = [this] {
        HTClickHomeButton();
        FNRunLoopTesting::advanceTimeForTesting(0.5);
        runUntilIdle();
    };
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    EXPECT_TRUE(lockScreen()->shouldShowLockStatusBarTime());
    EXPECT_TRUE(timeOn());
    press();
    ASSERT_FALSE(lockScreen()->isShowingMediaControls());
    EXPECT_FALSE(lockScreen()->shouldShowLockStatusBarTime());
    EXPECT_FALSE(timeOn()) << "the clock is back";
    press();
    ASSERT_TRUE(lockScreen()->isShowingMediaControls());
    EXPECT_TRUE(timeOn());
    lockScreen()->lockScreenView()->layoutIfNeeded();
    HTRenderScreenToTestImage("lock-screen-media-controls-time-phone", 0.5);

    // Nothing playing: the plug-in and its controls go, and the time with them.
    remote()->setNowPlayingInfo(FNValue());
    setPlaying(false);
    ASSERT_FALSE(pluginShown());
    ASSERT_FALSE(lockScreen()->isShowingMediaControls());
    EXPECT_FALSE(timeOn());
    // Unlocked, the home screen's bar shows the time again.
    manager()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    EXPECT_TRUE(timeOn());
}

// Without anything playing there is nothing to toggle.
TEST_F(HTLockScreenNowPlayingTest, NothingPlayingNothingToggles)
{
    remote()->setNowPlayingInfo(FNValue());
    setPlaying(false);
    ASSERT_FALSE(pluginShown());
    ASSERT_FALSE(lockScreen()->isShowingMediaControls());
    lockScreen()->handleMenuButtonTap();
    EXPECT_FALSE(lockScreen()->isShowingMediaControls());
    EXPECT_TRUE(lockScreen()->lockScreenView()->mediaControlsHidden());
}

// Over the lit lock screen the now-playing plug-in fades out as playback ends and in as it starts
// again, the media controls moving with it; over a dark screen it comes at once.
TEST_F(HTLockScreenNowPlayingTest, ThePluginFadesInAndOutOverALitScreen)
{
    const auto plugin = [] { return artPlugin().controller; };
    auto shown = plugin();
    ASSERT_TRUE(shown);
    auto shownView = shown->view();
    const auto& controls = lockScreen()->lockScreenView()->mediaControlsView();
    ASSERT_TRUE(controls);
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    // The lock screen came up with the music playing: the plug-in fades in with it.
    EXPECT_LT(shownView->presentationAlpha(), 0.1);
    advance(kFadeDuration);
    runUntilIdle();
    ASSERT_DOUBLE_EQ(shownView->presentationAlpha(), 1);

    remote()->setNowPlayingInfo(FNValue());
    setPlaying(false);
    ASSERT_FALSE(pluginShown());
    advance(kFadeDuration / 2);
    EXPECT_GT(shownView->presentationAlpha(), 0.1) << "half way out";
    EXPECT_LT(shownView->presentationAlpha(), 0.9);
    EXPECT_GT(controls->presentationAlpha(), 0.1);
    EXPECT_LT(controls->presentationAlpha(), 0.9);
    EXPECT_TRUE(shownView->superview()) << "still on the lock screen while it fades";
    advance(kFadeDuration);
    runUntilIdle();
    EXPECT_FALSE(shownView->superview());
    EXPECT_EQ(lockScreen()->lockScreenView()->pluginView(), nullptr);
    EXPECT_DOUBLE_EQ(controls->presentationAlpha(), 0);

    remote()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Evening Rain")}}));
    setPlaying(true);
    ASSERT_TRUE(pluginShown());
    auto back = plugin();
    ASSERT_TRUE(back);
    EXPECT_EQ(lockScreen()->lockScreenView()->pluginView(), back->view());
    advance(kFadeDuration / 2);
    EXPECT_GT(back->view()->presentationAlpha(), 0.1) << "half way in";
    EXPECT_LT(back->view()->presentationAlpha(), 0.9);
    EXPECT_GT(lockScreen()->lockScreenView()->mediaControlsView()->presentationAlpha(), 0.1);
    EXPECT_LT(lockScreen()->lockScreenView()->mediaControlsView()->presentationAlpha(), 0.9);
    HTRenderScreenToTestImage("lock-screen-now-playing-fading-in", 0.5);
    advance(kFadeDuration);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(back->view()->presentationAlpha(), 1);
    EXPECT_DOUBLE_EQ(lockScreen()->lockScreenView()->mediaControlsView()->presentationAlpha(), 1);
    EXPECT_FALSE(lockScreen()->lockScreenView()->mediaControlsHidden());

    // In the dark the change is the plain one.
    remote()->setNowPlayingInfo(FNValue());
    setPlaying(false);
    advance(1);
    runUntilIdle();
    HTBacklightController::sharedInstance()->setBacklightFactorSource(0, 0);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    remote()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Evening Rain")}}));
    setPlaying(true);
    ASSERT_TRUE(pluginShown());
    EXPECT_DOUBLE_EQ(plugin()->view()->presentationAlpha(), 1) << "no fade in the dark";
}

// The media service hands the player's artwork (picture and size) only to a query that asks for
// it; the title comes either way.
TEST_F(HTLockScreenNowPlayingTest, ArtworkComesOnlyWhenAskedFor)
{
    remote()->setNowPlayingArtwork(coverPNG(8), 8, 8);
    for (bool withArtwork : {false, true}) {
        FNValue answer;
        MQMediaLinkGetNowPlayingInfoWithOptionalArtwork(8, 8, withArtwork, FNQueue::main(), [&](const FNValue& info) { answer = info; });
        runUntilIdle();
        EXPECT_EQ(answer[kMQMediaLinkNowPlayingInfoTitle].stringValue(), "Evening Rain");
        EXPECT_EQ(answer.contains(kMQMediaLinkNowPlayingInfoArtworkData), withArtwork);
        EXPECT_EQ(answer.contains(kMQMediaLinkNowPlayingInfoArtworkDataWidth), withArtwork);
        EXPECT_EQ(answer[kMQMediaLinkNowPlayingInfoArtworkDataHeight].integerValue(), withArtwork ? 8 : 0);
    }
    remote()->setNowPlayingArtwork({}, 0, 0);
    EXPECT_FALSE(remote()->nowPlayingInfo().contains(kMQMediaLinkNowPlayingInfoArtworkData));
    EXPECT_FALSE(remote()->nowPlayingInfo().contains(kMQMediaLinkNowPlayingInfoArtworkDataWidth));
    EXPECT_EQ(remote()->nowPlayingInfo()[kMQMediaLinkNowPlayingInfoTitle].stringValue(), "Evening Rain");
}

// The plug-in shows the artwork of what plays on the lock screen, the placeholder while there is
// none, and follows the player putting artwork in and taking it out.
TEST_F(HTLockScreenNowPlayingTest, ThePluginShowsTheArtworkOrItsPlaceholder)
{
    advance(kFadeDuration);
    runUntilIdle();
    auto plugin = artPlugin();
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->artworkView());
    EXPECT_TRUE(plugin->showsArtworkPlaceholder()) << "the player gave no artwork";
    ASSERT_TRUE(plugin->artworkView()->image());
    const auto placeholder = plugin->artworkView()->image();

    remote()->setNowPlayingArtwork(coverPNG(480), 480, 480);
    runUntilIdle();
    lockScreen()->lockScreenView()->layoutIfNeeded();
    EXPECT_FALSE(plugin->showsArtworkPlaceholder());
    ASSERT_TRUE(plugin->artworkView()->image());
    ASSERT_TRUE(plugin->artworkView()->image()->bitmap());
    EXPECT_EQ(plugin->artworkView()->image()->bitmap()->pixelWidth(), 480);
    const FNRect frame = plugin->artworkView()->convertRectToView(plugin->artworkView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(frame.size.width, kArtworkSide);
    EXPECT_DOUBLE_EQ(frame.size.height, frame.size.width);
    auto screen = HTRenderScreenToTestImage("lock-screen-now-playing-artwork", 1);
    ASSERT_TRUE(screen);
    const GXColor cover = colourAtArtworkCentre(screen, plugin->artworkView());
    EXPECT_GT(cover.red, 0.7);
    EXPECT_LT(cover.green, 0.2);
    EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Evening Rain")) << "the title stays";

    remote()->setNowPlayingArtwork({}, 0, 0);
    runUntilIdle();
    EXPECT_TRUE(plugin->showsArtworkPlaceholder());
    EXPECT_EQ(plugin->artworkView()->image()->size().width, placeholder->size().width);
    screen = HTRenderScreenToTestImage("lock-screen-now-playing-artwork-placeholder", 1);
    ASSERT_TRUE(screen);
    const GXColor tile = colourAtArtworkCentre(screen, plugin->artworkView());
    EXPECT_LT(std::abs(tile.red - tile.blue), 0.1) << "a grey tile, not the red cover";
}

// Artwork is another process's picture: what cannot be read, or is not what its size claims, is
// refused with a log line and the placeholder shows; the title and the plug-in stay.
TEST_F(HTLockScreenNowPlayingTest, BadArtworkShowsThePlaceholder)
{
    const FNData good = coverPNG(16);
    FNData cut(good.begin(), good.begin() + good.size() / 2);
    const struct {
        const char* what;
        FNData data;
        int width;
        int height;
    } cases[] = {
        {"not a picture", FNData{'j', 'u', 'n', 'k'}, 16, 16},
        {"a picture cut short", cut, 16, 16},
        {"a size that is not the picture's", good, 32, 32},
        {"no size", good, 0, 0},
    };
    const auto refusals = [] {
        const auto log = FNLogQueryAllMessages();
        return std::count_if(log.begin(), log.end(),
                             [](const FNLogMessage& line) { return line.message.rfind("Now-playing artwork refused: ", 0) == 0; });
    };
    auto plugin = artPlugin();
    ASSERT_TRUE(plugin);
    for (const auto& bad : cases) {
        remote()->setNowPlayingArtwork(good, 16, 16);
        runUntilIdle();
        ASSERT_FALSE(plugin->showsArtworkPlaceholder()) << bad.what;
        const auto refusedBefore = refusals();
        FNValue info = remote()->nowPlayingInfo();
        info.set(kMQMediaLinkNowPlayingInfoArtworkData, FNValue(bad.data));
        info.set(kMQMediaLinkNowPlayingInfoArtworkDataWidth, FNValue(bad.width));
        info.set(kMQMediaLinkNowPlayingInfoArtworkDataHeight, FNValue(bad.height));
        remote()->setNowPlayingInfo(info);
        runUntilIdle();
        EXPECT_TRUE(plugin->showsArtworkPlaceholder()) << bad.what;
        EXPECT_TRUE(plugin->artworkView()->image()) << bad.what;
        EXPECT_EQ(refusals(), refusedBefore + 1) << bad.what;
        EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Evening Rain")) << bad.what;
        EXPECT_TRUE(pluginShown()) << bad.what;
    }
}

// The artwork over the lock screen only shows what plays: a finger slides the lock screen across
// from on the artwork or beside it, and the slide unlocks as it does with nothing playing.
TEST_F(HTLockScreenNowPlayingTest, AFingerSlidesTheLockScreenAcrossTheArtwork)
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const struct {
        const char* where;
        bool onTheArtwork;
        FNPoint start;
    } starts[] = {
        {"on the artwork", true, {}},
        {"below the artwork", false, {0.1 * screen.width(), 0.7 * screen.height()}},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.where);
        if (!manager()->isUILocked()) {
            manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        ASSERT_TRUE(manager()->isUILocked());
        advance(kFadeDuration);
        runUntilIdle();
        auto plugin = artPlugin();
        ASSERT_TRUE(plugin);
        ASSERT_DOUBLE_EQ(plugin->view()->presentationAlpha(), 1);
        lockScreen()->lockScreenView()->layoutIfNeeded();
        FNPoint from = start.start;
        if (start.onTheArtwork) {
            const FNRect artwork = plugin->artworkView()->convertRectToView(plugin->artworkView()->bounds(), nullptr);
            from = {artwork.minX() + 10, artwork.midY()};
        }
        PWTouchInjector fingers;
        HTDragFingerSideways(fingers, from, 0.7 * screen.width());
        runTransitions();
        advance(2);
        runTransitions();
        EXPECT_FALSE(manager()->isUILocked()) << "the slide from (" << from.x << ", " << from.y << ") did not unlock";
    }
}

namespace {

// The demo phone booted with the passcode "1234" and unlocked with it; music with its cover then
// plays on as the lock button locks the phone, and the home button lights the lock screen again.
class HTLockScreenNowPlayingPasscodeTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        allowAutoLock();
        boot();
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        lightTheScreen();
        slideToThePasscodePage();
        typePasscode();
        ASSERT_FALSE(manager()->isUILocked());

        auto music = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Music");
        ASSERT_TRUE(HTWorkspaceActivateApplication(music));
        runTransitions();
        auto remote = MQMediaLinkSimulation::sharedInstance();
        remote->setNowPlayingApplicationPID(music->pid());
        remote->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Evening Rain")}}));
        remote->setNowPlayingArtwork(coverPNG(480), 480, 480);
        remote->setNowPlayingApplicationIsPlaying(true);
        runUntilIdle();

        HTPressLockButton();
        runTransitions();
        ASSERT_TRUE(manager()->isUILocked());
        lightTheScreen();
        ASSERT_EQ(lockScreen()->pluginController()->activePluginBundleName(), std::optional<std::string>("NowPlayingArtLockScreen"));
    }
    static std::shared_ptr<HTLockScreenManager> manager() { return HTLockScreenManager::sharedInstance(); }
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return HTTestLockScreen(manager()); }
    static std::shared_ptr<HTLockScreenView> lockView() { return lockScreen()->lockScreenView(); }
    static std::shared_ptr<HTUIPasscodeLockViewWithKeypad> keypad()
    {
        return std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(lockView()->passcodeView());
    }
    // The artwork's picture and its title in the plug-in's view, as a person finds them on the screen.
    template <typename View>
    static std::shared_ptr<View> pluginPart()
    {
        auto plugin = lockScreen()->pluginController()->displayedPlugin();
        if (!plugin || !plugin->isViewLoaded())
            return nullptr;
        for (const auto& subview : plugin->view()->subviews())
            if (auto part = std::dynamic_pointer_cast<View>(subview))
                return part;
        return nullptr;
    }
    static std::shared_ptr<PWImageView> artwork() { return pluginPart<PWImageView>(); }
    static std::shared_ptr<PWLabel> titleLabel() { return pluginPart<PWLabel>(); }
    void lightTheScreen()
    {
        HTClickHomeButton();
        advance(1);
        runTransitions();
        ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    }
    void slideToThePasscodePage()
    {
        const FNRect screen = PWScreen::mainScreen()->bounds();
        PWTouchInjector fingers;
        HTDragFingerSideways(fingers, {screen.width() / 4, screen.height() / 2}, screen.width() / 2);
        runTransitions();
        ASSERT_EQ(lockView()->currentPage(), HTLockScreenPagePasscode);
    }
    void typePasscode()
    {
        ASSERT_TRUE(keypad());
        HTTapKeypadDigits(keypad(), "1234");
        runUntilIdle();
        advance(1);
        runTransitions();
    }
};

} // namespace

// The artwork stands where it always stood on the lock page and slides away with that page as a
// finger brings the passcode page in: it never shows over the keypad, and the keys take the code.
TEST_F(HTLockScreenNowPlayingPasscodeTest, TheArtworkLeavesWithTheLockPage)
{
    advance(1);
    runUntilIdle();
    lockView()->layoutIfNeeded();
    auto picture = artwork();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(HTViewShows(picture));
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const FNRect onTheLockPage = HTViewScreenFrame(picture);
    EXPECT_EQ(onTheLockPage, FNRect::make((screen.width() - kArtworkSide) / 2, kArtworkTop, kArtworkSide, kArtworkSide));
    // The title reads under it, on the screen.
    auto title = titleLabel();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), std::optional<std::string>("Evening Rain"));
    const FNRect titleFrame = HTViewScreenFrame(title);
    EXPECT_GE(titleFrame.minY(), onTheLockPage.maxY());
    EXPECT_GT(titleFrame.height(), 0);
    EXPECT_GE(titleFrame.minX(), 0);
    EXPECT_LE(titleFrame.maxX(), screen.width());
    // Above the disc in the middle of the cover: its red.
    const FNPoint onTheCover{onTheLockPage.midX(), onTheLockPage.minY() + 0.15 * onTheLockPage.height()};
    auto before = HTRenderScreenToTestImage("lock-screen-now-playing-passcode-before", 1);
    ASSERT_TRUE(before);
    EXPECT_TRUE(coverRedAt(before, onTheCover)) << "the lock page shows the cover";

    // Half way across, finger still down, the artwork has moved as far as the page.
    PWTouchInjector fingers;
    const FNPoint start{screen.width() / 4, screen.height() / 2};
    const double offsetBefore = lockView()->scrollView()->contentOffset().x;
    const int finger = fingers.touchDownAtPoint(start);
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        fingers.moveTouchToPoint(finger, {start.x + screen.width() / 4 * step / 10, start.y});
    }
    runUntilIdle();
    lockView()->layoutIfNeeded();
    const double moved = offsetBefore - lockView()->scrollView()->contentOffset().x;
    ASSERT_GT(moved, 10) << "the page follows the finger";
    EXPECT_NEAR(HTViewScreenFrame(picture).minX(), onTheLockPage.minX() + moved, 0.5);
    for (int step = 11; step <= 20; ++step) {
        advance(1.0 / 60);
        fingers.moveTouchToPoint(finger, {start.x + screen.width() / 4 * step / 10, start.y});
    }
    advance(0.2);
    fingers.liftTouch(finger);
    for (int frame = 0; frame < 60; ++frame)
        advance(1.0 / 60);
    runTransitions();
    ASSERT_EQ(lockView()->currentPage(), HTLockScreenPagePasscode);
    ASSERT_TRUE(keypad());
    ASSERT_TRUE(HTViewShows(keypad()->numberPad()));

    lockView()->layoutIfNeeded();
    EXPECT_FALSE(HTViewsShowOverlapping(picture, keypad()->numberPad())) << "the artwork stands at "
                                                                          << HTViewScreenFrame(picture).minX() << ", "
                                                                          << HTViewScreenFrame(picture).minY();
    EXPECT_FALSE(HTViewsShowOverlapping(lockView()->pluginView(), keypad()));
    for (const auto& part : lockView()->pluginView()->subviews())
        EXPECT_FALSE(HTViewsShowOverlapping(part, lockView())) << part->className() << " of the plug-in is on the passcode page";
    auto after = HTRenderScreenToTestImage("lock-screen-now-playing-passcode-after", 1);
    ASSERT_TRUE(after);
    EXPECT_FALSE(coverRedAt(after, onTheCover)) << "the cover shows over the passcode page";

    typePasscode();
    EXPECT_FALSE(manager()->isUILocked()) << "the keys took the passcode";
}
