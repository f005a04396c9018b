#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTApplication.h"
#include "device/HTMediaController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenNowPlayingPluginController.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTNowPlayingArtPluginController.h"
#include "medialink/MQMediaLink.h"
#include "power/PXPersistentTimer.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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
    static std::shared_ptr<HTLockScreenViewController> lockScreen() { return manager()->lockScreenViewController(); }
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
    auto plugin = std::dynamic_pointer_cast<HTNowPlayingArtPluginController>(lockScreen()->pluginController()->displayedPlugin());
    ASSERT_TRUE(plugin);
    ASSERT_TRUE(plugin->titleLabel());
    EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Evening Rain"));
    remote()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, FNValue("Morning Tide")}}));
    runUntilIdle();
    EXPECT_EQ(plugin->titleLabel()->text(), std::optional<std::string>("Morning Tide"));
    EXPECT_GT(plugin->titleLabel()->frame().size.width, 0);
}
