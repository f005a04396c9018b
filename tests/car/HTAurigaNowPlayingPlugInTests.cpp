#include "support/HTCarShellTestCase.h"
#include "support/HTTestImages.h"

#include "car/HTAurigaNowPlayingController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "compositing/GXImage.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "medialink/MQMediaLink.h"
#include "mediaui/MYCarNowPlayingView.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTWorkspaceActivation.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPlugInMusic = "com.varnel.Music";
constexpr const char* kPlugInMaps = "com.varnel.Maps";

// The demo phone with Music playable on the car and in front on the phone when the car is
// plugged in.
class HTAurigaNowPlayingPlugInTest : public HTCarShellTestCase {
protected:
    void plugInWithMusicInFront()
    {
        writePlist("/Applications/Music.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
        bootUnlockedWithCarMaps();
        ASSERT_TRUE(HTWorkspaceActivateApplication(app(kPlugInMusic)));
        runTransitions();
        HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
        ASSERT_EQ(car()->actualTopDisplay(), app(kPlugInMusic));
    }
    static std::shared_ptr<HTApplication> app(const char* bundleIdentifier)
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
    }
    static bool claimsNowPlayingFocus()
    {
        for (const auto& assertion : car()->focusController()->assertions())
            if (assertion->name() == "aurigaNowPlaying")
                return true;
        return false;
    }
};

} // namespace

// Whole shell: a device whose media service offers the car no now-playing view leaves the car on
// its launcher, no empty window over it: a tap on Maps' car icon opens Maps on the car.
TEST_F(HTAurigaNowPlayingPlugInTest, NowPlayingThatCannotShowLeavesTheLauncherTouchable)
{
    ASSERT_NO_FATAL_FAILURE(HTDescribeDeviceWithoutViewServices());
    ASSERT_NO_FATAL_FAILURE(plugInWithMusicInFront());
    EXPECT_FALSE(car()->nowPlayingController()->isActive());
    EXPECT_FALSE(car()->isShowingNowPlaying());
    ASSERT_TRUE(car()->nowPlayingWindow());
    EXPECT_TRUE(car()->nowPlayingWindow()->isHidden());
    EXPECT_FALSE(car()->nowPlayingWindow()->isUserInteractionEnabled());
    EXPECT_FALSE(claimsNowPlayingFocus());
    EXPECT_FALSE(car()->iconController()->isHidden());
    HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-no-now-playing-view");

    ASSERT_NO_FATAL_FAILURE(tapCarIcon(kPlugInMaps));
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), app(kPlugInMaps));
}

// Whole shell: the demo phone's media service gives the car its now-playing view, so with Music
// in front at plug-in the car shows what plays (PNG) and the launcher's icons step aside.
TEST_F(HTAurigaNowPlayingPlugInTest, TheDemoPhoneShowsWhatPlaysOnTheCar)
{
    MQMediaLinkSimulation::sharedInstance()->setNowPlayingInfo(
        FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, "Harbour Lights"}}));
    ASSERT_NO_FATAL_FAILURE(plugInWithMusicInFront());
    runTransitions();
    EXPECT_TRUE(car()->nowPlayingController()->isActive());
    EXPECT_TRUE(car()->isShowingNowPlaying());
    EXPECT_FALSE(car()->nowPlayingWindow()->isHidden());
    EXPECT_TRUE(claimsNowPlayingFocus());
    EXPECT_TRUE(car()->iconController()->isHidden());
    auto served = std::dynamic_pointer_cast<MYCarNowPlayingView>(car()->nowPlayingController()->service()->view());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->controls()->titleLabel()->text(), "Harbour Lights");
    EXPECT_GT(served->bounds().size.width, 0);
    auto image = HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-now-playing-at-plug-in");
    ASSERT_TRUE(image);
}

// Whole shell: a media service slow to give its view holds the car's now-playing presentation for
// at most 10 s from the plug-in, says so, and the view still shows when it comes.
TEST_F(HTAurigaNowPlayingPlugInTest, ASlowMediaServiceHoldsThePresentationForTenSeconds)
{
    writePlist("/Applications/Music.app/Entitlements.plist",
               FNValue::dictionary({{"com.varnel.developer.playable-content", true}}));
    bootUnlockedWithCarMaps();
    ASSERT_TRUE(HTWorkspaceActivateApplication(app(kPlugInMusic)));
    runTransitions();
    HTSUIRemoteViewService::sharedInstance()->setReplyDelay(20);
    HTPlugInCarDisplay();
    runUntilIdle();
    ASSERT_TRUE(car());
    auto controller = car()->nowPlayingController();
    ASSERT_TRUE(controller);
    const char* timedOut = "Delayed presentation timed out [com.varnel.MusicUIService -> "
                           "MusicUIServiceCarDisplayBrowsableContentViewController].";
    EXPECT_TRUE(controller->isDelayingPresentation());
    advance(9.9);
    runUntilIdle();
    EXPECT_TRUE(controller->isDelayingPresentation());
    EXPECT_FALSE(log_.contains(timedOut));
    advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(controller->isDelayingPresentation());
    EXPECT_TRUE(log_.contains(timedOut));
    EXPECT_FALSE(controller->isActive());
    advance(10);
    runTransitions();
    EXPECT_TRUE(controller->isActive());
    EXPECT_TRUE(car()->isShowingNowPlaying());
}
