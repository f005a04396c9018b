#include "aggregation/AGClient.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "hearthfoundation/HTWallpaperDefaults.h"
#include "hearthwallpaper/HTFFlickerWallpaperView.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "settings/HTFlickerWallpaperSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "support/HTTestLockScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/_PWGlintyStringView.h"
#include "wallpaper/HTWallpaperTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kIdleReason = "HTLockScreenPlayingFlickerIdleTimerDisabledReason";
constexpr const char* kPlayCountKey = "com.varnel.hearth.flickerwallpaper.playcount";

// The demo phone whose lock-screen wallpaper is live (the demo video beside its picture), locked
// with the screen on.
class HTLockScreenLiveWallpaperTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        device_.write("/home/Library/Hearth/LockBackground.png", wallpaperPicture({0.2, 0.45, 0.7, 1}));
        device_.write("/home/Library/Hearth/LockBackground.mov", device_.read(kDemoLiveWallpaperVideoPath));
        boot();
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
        runTransitions();
        ASSERT_TRUE(lockScreen());
        ASSERT_TRUE(view());
        view()->layoutIfNeeded();
        ASSERT_TRUE(live());
        ASSERT_EQ(view()->flickerGestureRecognizer(), live()->flickerGestureRecognizer());
    }
    static std::shared_ptr<HTLockScreenViewController> lockScreen()
    {
        return HTTestLockScreen();
    }
    static std::shared_ptr<HTLockScreenView> view() { return lockScreen()->lockScreenView(); }
    static std::shared_ptr<HTFFlickerWallpaperView> live()
    {
        return std::dynamic_pointer_cast<HTFFlickerWallpaperView>(HTWallpaperController::sharedInstance()->flickerWallpaperView());
    }
    static std::shared_ptr<HTFlickerWallpaperSettings> settings()
    {
        return HTPrototypeController::sharedInstance()->rootSettings()->flickerWallpaperSettings();
    }
    static FNPoint pictureMiddle()
    {
        const FNRect zone = view()->_flickerGestureZone();
        return view()->convertPointToView({zone.midX(), zone.midY()}, nullptr);
    }
    // A finger put on the picture and held long enough to press it.
    int press()
    {
        const int finger = fingers_.touchDownAtPoint(pictureMiddle());
        runUntilIdle();
        advance(HTFFlickerWallpaperView::kPressDuration + 0.01);
        runUntilIdle();
        return finger;
    }
    void lift(int finger)
    {
        fingers_.liftTouch(finger);
        runUntilIdle();
    }
    // Pressed and held until it plays.
    int pressUntilPlaying()
    {
        const int finger = press();
        advance(HTFFlickerWallpaperView::kLoadDuration + HTFFlickerWallpaperView::kStartDuration + 0.01);
        runUntilIdle();
        return finger;
    }
    void playToTheEnd()
    {
        advance(kDemoLiveWallpaperVideoDuration + HTFFlickerWallpaperView::kSettleDuration + 0.1);
        runUntilIdle();
    }
    static bool faded() { return view()->slideToUnlockView()->alpha() == 0; }
    static bool idleHeld() { return HTBacklightController::sharedInstance()->idleTimerDisabledReasons().count(kIdleReason) > 0; }
    static bool scrolls() { return view()->scrollView()->isScrollEnabled(); }

    PWTouchInjector fingers_;
};

} // namespace

// A finger held on the picture plays it: the idle timer is held from the loading on, the texts
// fade and scrolling stops while it plays; the end of the video gives everything back at once.
TEST_F(HTLockScreenLiveWallpaperTest, APressPlaysTheWallpaper)
{
    ASSERT_FALSE(faded());
    const int finger = press();
    EXPECT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStateLoading);
    EXPECT_TRUE(idleHeld());
    EXPECT_FALSE(faded()) << "nothing fades before it plays";
    advance(HTFFlickerWallpaperView::kLoadDuration + HTFFlickerWallpaperView::kStartDuration + 0.01);
    runUntilIdle();
    ASSERT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying);
    EXPECT_TRUE(faded());
    EXPECT_FALSE(scrolls());
    EXPECT_TRUE(idleHeld());
    ASSERT_TRUE(live()->displayedVideoFrame()) << "the video's frames show over the still";
    advance(1.0);
    runUntilIdle();
    HTRenderScreenToTestImage("lock-screen-live-wallpaper-playing", 0.5);

    playToTheEnd();
    EXPECT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStateStill);
    EXPECT_FALSE(faded());
    EXPECT_TRUE(scrolls());
    EXPECT_FALSE(idleHeld());
    EXPECT_FALSE(live()->displayedVideoFrame());
    lift(finger);
    HTRenderScreenToTestImage("lock-screen-live-wallpaper-still", 0.5);
}

// Letting go while it plays brings the texts back 0.3 s later, not at once; a new press within
// those 0.3 s keeps them away.
TEST_F(HTLockScreenLiveWallpaperTest, TheTextsComeBackAMomentAfterTheFinger)
{
    lift(pressUntilPlaying());
    advance(0.29);
    runUntilIdle();
    EXPECT_TRUE(faded());
    advance(0.02);
    runUntilIdle();
    EXPECT_FALSE(faded());

    // Pressed again and let go; pressed once more within the delay.
    lift(press());
    ASSERT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying) << "still the first playback";
    EXPECT_TRUE(faded());
    advance(0.1);
    const int again = fingers_.touchDownAtPoint(pictureMiddle());
    advance(0.1);
    runUntilIdle();
    advance(0.2);
    runUntilIdle();
    EXPECT_TRUE(faded()) << "the pending return was given up";
    lift(again);
}

// The tunables: without the loop fade the texts never fade; without scroll cancelling the lock
// screen keeps scrolling.
TEST_F(HTLockScreenLiveWallpaperTest, TheTunablesChooseWhatGivesWay)
{
    struct Case {
        bool fades;
        bool cancelsScroll;
    };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "fades " << c.fades << " cancels scroll " << c.cancelsScroll);
        settings()->setFlickerLoopFadesOutUI(c.fades);
        settings()->setKnollCancelsScroll(c.cancelsScroll);
        const int finger = pressUntilPlaying();
        ASSERT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStatePlaying);
        EXPECT_EQ(faded(), c.fades);
        EXPECT_EQ(scrolls(), !c.cancelsScroll);
        lift(finger);
        playToTheEnd();
        EXPECT_FALSE(faded());
        EXPECT_TRUE(scrolls());
    }
}

// Plays are counted per day in the local defaults, and reported coarsely: the first of the day 1,
// the tenth 10; a play on a later day starts again at 1.
TEST_F(HTLockScreenLiveWallpaperTest, PlaysAreCountedPerDay)
{
    HTWallpaperDefaults& defaults = *HTDefaults::localDefaults()->wallpaperDefaults();
    lift(pressUntilPlaying());
    EXPECT_EQ(defaults.flickerWallpaperPlayCount(), 1);
    EXPECT_EQ(AGClientValueForScalarKey(kPlayCountKey), 1);
    playToTheEnd();

    defaults.setFlickerWallpaperPlayCount(8);
    for (int play = 9; play <= 10; ++play) {
        lift(pressUntilPlaying());
        playToTheEnd();
    }
    EXPECT_EQ(defaults.flickerWallpaperPlayCount(), 10);
    EXPECT_EQ(AGClientValueForScalarKey(kPlayCountKey), 10);

    defaults.setDateFlickerWallpaperLastPlayed(FNDate::now().dateByAddingTimeInterval(-2 * 86400));
    lift(pressUntilPlaying());
    EXPECT_EQ(defaults.flickerWallpaperPlayCount(), 1);
    EXPECT_EQ(AGClientValueForScalarKey(kPlayCountKey), 1);
}

// The press is off while anyone holds it off: two holders and one letting go leave it off; a
// holder that holds nothing changes nothing; a missing holder is a programming error.
TEST_F(HTLockScreenLiveWallpaperTest, TheGestureStaysOffWhileHeldOff)
{
    lockScreen()->_setFlickerGestureDisabledForRequester(true, "passcodePage");
    lockScreen()->_setFlickerGestureDisabledForRequester(true, "HTLostMode");
    EXPECT_EQ(view()->flickerGestureRecognizer(), nullptr);
    lockScreen()->_setFlickerGestureDisabledForRequester(false, "passcodePage");
    EXPECT_EQ(view()->flickerGestureRecognizer(), nullptr);
    lockScreen()->_setFlickerGestureDisabledForRequester(false, "nobody");
    EXPECT_EQ(view()->flickerGestureRecognizer(), nullptr);
    lift(press());
    EXPECT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStateStill) << "a press does nothing while off";
    lockScreen()->_setFlickerGestureDisabledForRequester(false, "HTLostMode");
    EXPECT_EQ(view()->flickerGestureRecognizer(), live()->flickerGestureRecognizer());
    EXPECT_THROW(lockScreen()->_setFlickerGestureDisabledForRequester(true, nullptr), FNInternalInconsistencyException);
}

// A drag of the lock screen takes the press away before it plays; the picture stays still.
TEST_F(HTLockScreenLiveWallpaperTest, ADragCancelsThePress)
{
    const FNPoint start = pictureMiddle();
    const int finger = fingers_.touchDownAtPoint(start);
    runUntilIdle();
    for (int step = 1; step <= 10; ++step) {
        advance(1.0 / 60);
        fingers_.moveTouchToPoint(finger, {start.x + 8 * step, start.y});
        runUntilIdle();
    }
    advance(HTFFlickerWallpaperView::kPressDuration);
    runUntilIdle();
    EXPECT_EQ(live()->flickerPlaybackState(), HTFFlickerPlaybackStateStill);
    EXPECT_FALSE(idleHeld());
    lift(finger);
    advance(1);
    runUntilIdle();
}

// Unlocking while it plays waits for the end of the video before the wallpaper goes still.
TEST_F(HTLockScreenLiveWallpaperTest, AnUnlockWaitsForThePlaybackToEnd)
{
    lift(pressUntilPlaying());
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(live()->isInFlickerMode()) << "still playing: not yet the still";
    playToTheEnd();
    EXPECT_TRUE(live()->isInFlickerMode());
}
