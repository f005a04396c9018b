#include "HTCCPanelTestCase.h"

#include "controlcenter/HTCCBrightnessSectionController.h"
#include "controlcenter/HTCCMediaControlsSectionController.h"
#include "controlcenter/HTControlCenterContainerView.h"
#include "hearthui/HTUIControlCenterSlider.h"
#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "medialink/MQMediaLink.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "support/HTTestImages.h"
#include "toolkit/PWButton.h"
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
