#include "HTCCPanelTestCase.h"

#include "controlcenter/HTCCBrightnessSectionController.h"
#include "controlcenter/HTCCMediaControlsSectionController.h"
#include "audio/AQSystemController.h"
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "hearthui/HTUIControlCenterSlider.h"
#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "medialink/MQMediaLink.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWSlider.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWVisualEffectView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An open panel whose brightness slider a finger drags.
class HTCCBrightnessTest : public HTCCPanelTestCase {
protected:
    explicit HTCCBrightnessTest(const std::string& device = "demo-phone") : HTCCPanelTestCase(device) {}
    static std::shared_ptr<HTCCBrightnessSectionController> section()
    {
        return std::dynamic_pointer_cast<HTCCBrightnessSectionController>(contentView()->brightnessSection());
    }
    static std::shared_ptr<KLSDisplaySimulation> display() { return KLSServerSimulation::sharedInstance()->display(); }
    // The thumb's middle on the screen.
    static FNPoint thumbPoint()
    {
        auto thumb = section()->slider()->thumbView();
        const FNRect frame = controls()->_controlCenterWindow()->convertRectFromView(thumb->bounds(), thumb.get());
        return {frame.midX(), frame.midY()};
    }
    // The slider's travel: the points a finger moves it from one end to the other.
    static double travel()
    {
        auto slider = section()->slider();
        return slider->trackRectForBounds(slider->bounds()).size.width - PWSlider::kThumbDiameter;
    }
    void step() { advance(0.02); runUntilIdle(); }
    static bool adjusting() { return controls()->viewController()->containerView()->isAdjustingBrightness(); }
};

class HTCCBrightnessTabletTest : public HTCCBrightnessTest {
protected:
    HTCCBrightnessTabletTest() : HTCCBrightnessTest("demo-tablet") {}
};

} // namespace

// A finger dragging the thumb sets the brightness as it goes, in one display transaction, with a
// start and an end event (the panel's dimming lifted meanwhile); the level is the user's after.
TEST_F(HTCCBrightnessTest, DragSetsTheBrightnessInOneTransaction)
{
    KLSDisplayBrightnessSet(0.5f, 1);
    openPanel();
    ASSERT_TRUE(section());
    EXPECT_FLOAT_EQ(section()->slider()->value(), 0.5f);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-brightness", 2));

    const int begun = display()->brightnessTransactionsBegunCount();
    HTCCUsageEvents usage;
    PWTouchInjector fingers;
    const FNPoint start = thumbPoint();
    const int finger = fingers.touchDownAtPoint(start);
    step();
    EXPECT_TRUE(adjusting());
    for (int moved = 1; moved <= 4; ++moved) {
        fingers.moveTouchToPoint(finger, {start.x + moved * 10, start.y});
        step();
    }
    EXPECT_EQ(display()->openBrightnessTransactionCount(), 1);
    fingers.liftTouch(finger);
    step();
    EXPECT_NEAR(KLSDisplayBrightnessGetCurrent(), 0.5 + 40 / travel(), 1e-4);
    EXPECT_NEAR(display()->systemBrightness(), 0.5 + 40 / travel(), 1e-4) << "the transaction's end keeps the level";
    EXPECT_EQ(display()->brightnessTransactionsBegunCount(), begun + 1);
    EXPECT_EQ(display()->openBrightnessTransactionCount(), 0);
    EXPECT_EQ(usage.events, (std::vector<std::string>{"brightness on", "brightness off"}));
    EXPECT_FALSE(adjusting());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-brightness-dragged", 2));
}

// A change made elsewhere moves the slider, but not while a finger holds it; a still tap starts
// and ends its events (so the dimming comes back) and opens no transaction.
TEST_F(HTCCBrightnessTest, OutsideChangesAndAStillTap)
{
    openPanel();
    KLSDisplayBrightnessSet(0.2f, 1);
    runUntilIdle();
    EXPECT_FLOAT_EQ(section()->slider()->value(), 0.2f);

    PWTouchInjector fingers;
    const FNPoint start = thumbPoint();
    int finger = fingers.touchDownAtPoint(start);
    step();
    fingers.moveTouchToPoint(finger, {start.x + 20, start.y});
    step();
    const float held = section()->slider()->value();
    KLSDisplayBrightnessSet(0.9f, 1);
    runUntilIdle();
    EXPECT_FLOAT_EQ(section()->slider()->value(), held) << "the drag is not overridden";
    fingers.liftTouch(finger);
    step();

    const int begun = display()->brightnessTransactionsBegunCount();
    HTCCUsageEvents usage;
    finger = fingers.touchDownAtPoint(thumbPoint());
    step();
    fingers.liftTouch(finger);
    step();
    EXPECT_EQ(usage.events, (std::vector<std::string>{"brightness on", "brightness off"}));
    EXPECT_FALSE(adjusting());
    EXPECT_EQ(display()->brightnessTransactionsBegunCount(), begun);
}

// A phone in portrait darkens behind the slider (vibrant by default); a tablet never does.
TEST_F(HTCCBrightnessTest, PhoneDarkensBehindTheSlider)
{
    openPanel();
    EXPECT_TRUE(section()->_shouldDarkenBackground());
    auto vibrant = section()->vibrantDarkenLayer();
    auto tinted = section()->tintingDarkenLayer();
    EXPECT_TRUE((vibrant && !vibrant->isHidden()) || (tinted && !tinted->isHidden()));
    EXPECT_EQ(section()->_yOffsetFromCenterForSlider(), 0);
}

TEST_F(HTCCBrightnessTabletTest, TabletDrawsNoDarkening)
{
    openPanel();
    ASSERT_TRUE(section());
    EXPECT_FALSE(section()->_shouldDarkenBackground());
    for (const auto& layer : {std::static_pointer_cast<PWView>(section()->vibrantDarkenLayer()), section()->tintingDarkenLayer()})
        EXPECT_TRUE(!layer || layer->isHidden());
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-tablet-brightness", 2));
}

namespace {

// The media controls' section of an open panel, whose transport buttons a finger taps.
class HTCCMediaControlsTest : public HTCCBrightnessTest {
protected:
    explicit HTCCMediaControlsTest(const std::string& device = "demo-phone") : HTCCBrightnessTest(device) {}
    static std::shared_ptr<HTCCMediaControlsSectionController> media()
    {
        return std::dynamic_pointer_cast<HTCCMediaControlsSectionController>(contentView()->mediaControlsSection());
    }
    // Taps the middle of a control of the media controls.
    void tapControl(long controlType)
    {
        auto button = media()->systemMediaViewController()->buttonForControlType(controlType);
        ASSERT_TRUE(button);
        const FNRect frame = controls()->_controlCenterWindow()->convertRectFromView(button->bounds(), button.get());
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({frame.midX(), frame.midY()});
        step();
        fingers.liftTouch(finger);
        step();
    }
};

class HTCCMediaControlsTabletTest : public HTCCMediaControlsTest {
protected:
    HTCCMediaControlsTabletTest() : HTCCMediaControlsTest("demo-tablet") {}
};

} // namespace

// A finger on previous, play and next counts each as a usage event under its name and sends its
// command to what plays now; a control the section has no name for counts nothing. The title is
// what the media service says plays.
TEST_F(HTCCMediaControlsTest, TransportTapsPostTheirNames)
{
    MQMediaLinkSimulation::sharedInstance()->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, "Harbour Lights"}}));
    openPanel();
    ASSERT_TRUE(media());
    auto controlsView = media()->systemMediaViewController()->view();
    EXPECT_EQ(controlsView->frame(), media()->view()->bounds()) << "the controls fill the section";
    EXPECT_EQ(media()->systemMediaViewController()->titleLabel()->text(), "Harbour Lights");
    const auto sentBefore = MQMediaLinkSimulation::sharedInstance()->callsNamed("sendCommand").size();
    HTCCUsageEvents usage;
    for (long type : {MYUSystemMediaControlTypePrevious, MYUSystemMediaControlTypePlayPause, MYUSystemMediaControlTypeNext})
        tapControl(type);
    EXPECT_EQ(usage.events, (std::vector<std::string>{"prev on", "play on", "next on"}));
    EXPECT_EQ(MQMediaLinkSimulation::sharedInstance()->callsNamed("sendCommand").size(), sentBefore + 3);
    media()->systemMediaViewController()->receiveTapOnControlType(7);
    runUntilIdle();
    EXPECT_EQ(usage.events.size(), 3u) << "type 7 has no name: nothing posted";
    EXPECT_TRUE(HTRenderScreenToTestImage("control-centre-phone-media", 2));
}

// What plays, as the player tells the media service: its artwork, title and artist, where it is
// and how long it runs; playing, the play button shows pause and the scrubber moves on with the
// clock. A finger dragging the scrubber sends the player there; one on the volume slider sets the
// media volume, which follows a change made elsewhere.
TEST_F(HTCCMediaControlsTest, ShowsWhatPlaysAndTakesTheScrubberAndVolume)
{
    auto remote = MQMediaLinkSimulation::sharedInstance();
    GXContext cover(FNSize{72, 72}, 1, true);
    cover.fill(GXColor{0.9, 0.45, 0.1, 1});
    const FNData artwork = cover.takeImage()->pngData();
    remote->setNowPlayingInfo(FNValue::dictionary({{kMQMediaLinkNowPlayingInfoTitle, "Harbour Lights"},
                                                   {kMQMediaLinkNowPlayingInfoArtist, "The Tidewaters"},
                                                   {kMQMediaLinkNowPlayingInfoDuration, 200.0},
                                                   {kMQMediaLinkNowPlayingInfoElapsedTime, 30.0},
                                                   {kMQMediaLinkNowPlayingInfoPlaybackRate, 1.0}}));
    remote->setNowPlayingArtwork(artwork, 72, 72);
    remote->setNowPlayingApplicationIsPlaying(true);
    AQSystemController::sharedInstance()->setVolumeToForCategory(0.25f, MYUSystemMediaControlsViewController::kVolumeCategory);
    openPanel();
    ASSERT_TRUE(media());
    auto controls = media()->systemMediaViewController();
    EXPECT_EQ(controls->detailLabel()->text(), "The Tidewaters");
    ASSERT_TRUE(controls->artworkView()->image());
    EXPECT_TRUE(controls->isPlaying());
    EXPECT_EQ(controls->elapsedLabel()->text(), "0:30");
    EXPECT_EQ(controls->remainingLabel()->text(), "-2:50");
    EXPECT_FLOAT_EQ(controls->volumeSlider()->value(), 0.25f);
    EXPECT_TRUE(HTRenderScreenToTestImage("control-centre-media-playing", 2));
    const auto playing = controls->buttonForControlType(MYUSystemMediaControlTypePlayPause)->imageForState(PWControlStateNormal);

    // Ten seconds on, the scrubber has moved with the song.
    for (int second = 0; second < 10; ++second) {
        advance(1);
        runUntilIdle();
    }
    EXPECT_EQ(controls->elapsedLabel()->text(), "0:40");
    EXPECT_NEAR(controls->scrubber()->value(), 40, 0.5);

    // The player pauses: the button shows play again and the time stands still.
    remote->setNowPlayingApplicationIsPlaying(false);
    runUntilIdle();
    EXPECT_FALSE(controls->isPlaying());
    EXPECT_NE(controls->buttonForControlType(MYUSystemMediaControlTypePlayPause)->imageForState(PWControlStateNormal)->bitmap()->pixelDigest(),
              playing->bitmap()->pixelDigest());
    advance(5);
    runUntilIdle();
    EXPECT_EQ(controls->elapsedLabel()->text(), "0:40");

    // A finger drags the scrubber a quarter of its travel on and lets go: the player is sent there.
    auto window = this->controls()->_controlCenterWindow();
    auto drag = [&](const std::shared_ptr<PWSlider>& slider, double fraction) {
        auto thumb = slider->thumbView();
        const FNRect frame = window->convertRectFromView(thumb->bounds(), thumb.get());
        const double travel = slider->trackRectForBounds(slider->bounds()).size.width - PWSlider::kThumbDiameter;
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint({frame.midX(), frame.midY()});
        step();
        for (int part = 1; part <= 4; ++part) {
            fingers.moveTouchToPoint(finger, {frame.midX() + travel * fraction * part / 4, frame.midY()});
            step();
        }
        fingers.liftTouch(finger);
        step();
    };
    const auto sent = remote->callsNamed("sendCommand").size();
    drag(controls->scrubber(), 0.25);
    const auto commands = remote->callsNamed("sendCommand");
    ASSERT_EQ(commands.size(), sent + 1);
    ASSERT_EQ(commands.back().arguments.size(), 2u);
    EXPECT_EQ(commands.back().arguments[0].integerValue(), kMQMediaLinkCommandChangePlaybackPosition);
    EXPECT_NEAR(commands.back().arguments[1][kMQMediaLinkOptionPlaybackPosition].doubleValue(), 40 + 200 * 0.25, 2);
    EXPECT_EQ(controls->elapsedLabel()->text(), "1:30");

    // The volume slider sets the media volume; the buttons' change elsewhere moves the slider.
    drag(controls->volumeSlider(), 0.5);
    float volume = 0;
    ASSERT_TRUE(AQSystemController::sharedInstance()->getVolumeForCategory(&volume, MYUSystemMediaControlsViewController::kVolumeCategory));
    EXPECT_NEAR(volume, 0.75f, 0.02f);
    AQSystemController::sharedInstance()->setVolumeToForCategory(0.1f, MYUSystemMediaControlsViewController::kVolumeCategory);
    runUntilIdle();
    EXPECT_FLOAT_EQ(controls->volumeSlider()->value(), 0.1f);
}

TEST_F(HTCCMediaControlsTabletTest, TabletShowsTheControlsBesideTheButtons)
{
    openPanel();
    ASSERT_TRUE(media());
    EXPECT_GT(media()->view()->bounds().size.width, 3 * MYUSystemMediaControlsViewController::kButtonSpacing);
    HTCCUsageEvents usage;
    tapControl(MYUSystemMediaControlTypePlayPause);
    EXPECT_EQ(usage.events, (std::vector<std::string>{"play on"}));
    EXPECT_TRUE(HTRenderScreenToTestImage("control-centre-tablet-media", 1));
}
