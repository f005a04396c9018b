#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestImages.h"

#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNTimer.h"
#include "device/HTPowerDownController.h"
#include "device/HTPowerDownView.h"
#include "core/HTShapeView.h"
#include "keelson/KLSInputSimulation.h"
#include "ports/MPClient.h"
#include "services/HTMachServices.h"
#include "services/HTServicePeers.h"
#include "support/HTTestCarScreen.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemService.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The unlocked demo phone (or another device) with the power-down slider brought up by holding its
// lock button, and a finger for the slider.
class HTPowerDownTest : public HTUnlockedShellTestCase {
protected:
    static constexpr int kConsumerPage = 0x0C;
    static constexpr int kLockUsage = 0x30;

    explicit HTPowerDownTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        holdLockButton();
    }
    void holdLockButton()
    {
        auto& input = *KLSServerSimulation::sharedInstance()->input();
        input.injectButtonDown(kConsumerPage, kLockUsage, "main");
        runUntilIdle();
        advance(2.6);
        input.injectButtonUp(kConsumerPage, kLockUsage, "main");
        runTransitions();
        // The controls fade in 0.15 s after the view.
        advance(1);
        runTransitions();
    }
    std::shared_ptr<HTPowerDownView> view() const
    {
        auto controller = hearth()->powerDownController();
        return controller ? controller->powerDownView() : nullptr;
    }
    FNPoint knobCentre() const
    {
        auto slider = view()->actionSlider();
        const FNRect knob = slider->convertRectToView(slider->knobFrame(), nullptr);
        return {knob.origin.x + knob.size.width / 2, knob.origin.y + knob.size.height / 2};
    }
    double travel() const
    {
        auto slider = view()->actionSlider();
        return slider->trackFrame().size.width - 2 * _PWActionSlider::kKnobInset - slider->knobFrame().size.width;
    }
    std::size_t shutdowns() const
    {
        const auto& requests = SHSystemService::sharedInstance()->requestsForTesting();
        return std::size_t(std::ranges::count_if(
            requests, [](const auto& request) { return request.kind == SHSystemService::Request::Shutdown; }));
    }
    bool gone() const { return !hearth()->isPowerDownAlertFrontmost() && !HTWorkspaceActiveAlert(); }
    // The six metrics for the orientation.
    static void expectMetrics(int orientation, const HTPowerDownViewMetrics& expected)
    {
        HTPowerDownViewMetrics metrics;
        HTGetPowerDownViewMetrics(&metrics, orientation);
        EXPECT_EQ(metrics.sliderOriginX, expected.sliderOriginX) << orientation;
        EXPECT_EQ(metrics.sliderOriginY, expected.sliderOriginY) << orientation;
        EXPECT_EQ(metrics.cancelButtonSize, expected.cancelButtonSize) << orientation;
        EXPECT_EQ(metrics.cancelButtonBottomMargin, expected.cancelButtonBottomMargin) << orientation;
        EXPECT_EQ(metrics.cancelLabelFontSize, expected.cancelLabelFontSize) << orientation;
        EXPECT_EQ(metrics.cancelLabelBaselineBottomMargin, expected.cancelLabelBaselineBottomMargin) << orientation;
    }

    PWTouchInjector finger_;
};

} // namespace

// Held, the lock button brings the slider up over the home screen with its controls in and the
// 30 s timer running; the screen shows it (PNG).
TEST_F(HTPowerDownTest, HoldShowsTheSlider)
{
    ASSERT_TRUE(hearth()->isPowerDownAlertFrontmost());
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->alpha(), 1);
    EXPECT_EQ(view()->actionSlider()->alpha(), 1);
    EXPECT_EQ(view()->actionSlider()->trackWidthProportion(), 1);
    EXPECT_TRUE(view()->isAutoDismissTimerRunning());
    // The demo phone is 667 points high: the large cancel button.
    EXPECT_EQ(view()->cancelButton()->bounds().size, (FNSize{72, 72}));
    HTRenderScreenToTestImage("power-down-shown", 1);
}

// A finger half-way dims the backlight to 0.525 and darkens by half (PNG); at the end 0.05; let
// go there, the view blacks out and the shell powers down, shutting down within 4 s.
TEST_F(HTPowerDownTest, SlideToPowerOff)
{
    ASSERT_TRUE(view());
    const FNPoint start = knobCentre();
    const int finger = finger_.touchDownAtPoint(start);
    runUntilIdle();
    EXPECT_FALSE(view()->isAutoDismissTimerRunning());
    finger_.moveTouchToPoint(finger, {start.x + travel() / 2, start.y});
    runUntilIdle();
    EXPECT_NEAR(view()->actionSlider()->slideValue(), 0.5, 1e-6);
    EXPECT_NEAR(HTGetRequestedBacklightFactor(), 0.525f, 1e-5);
    EXPECT_NEAR(view()->darkeningUnderlayView()->alpha(), 0.5, 1e-6);
    HTRenderScreenToTestImage("power-down-half-way", 1);
    finger_.moveTouchToPoint(finger, {start.x + travel() + 20, start.y});
    runUntilIdle();
    EXPECT_NEAR(HTGetRequestedBacklightFactor(), 0.05f, 1e-5);
    finger_.liftTouch(finger);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(view()->darkeningOverlayView()->alpha(), 1);
    EXPECT_TRUE(hearth()->isPoweringDown());
    // The backlight stays down for the shut-down.
    EXPECT_NEAR(HTGetRequestedBacklightFactor(), 0.05f, 1e-5);
    // The system is asked once: when the last application has ended (the mailer runs in the
    // background), and not again by the 4 s fallback.
    advance(4.1);
    runUntilIdle();
    EXPECT_EQ(shutdowns(), 1u);
}

// A slide let go short of the end brings the backlight back and restarts the 30 s timer; when it
// runs out the shell is told of the cancel and the slider goes, nothing powered down.
TEST_F(HTPowerDownTest, CancelledSlideRestartsTheTimer)
{
    ASSERT_TRUE(view());
    advance(20);
    const FNPoint start = knobCentre();
    const int finger = finger_.touchDownAtPoint(start);
    finger_.moveTouchToPoint(finger, {start.x + travel() / 2, start.y});
    runUntilIdle();
    finger_.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(HTGetRequestedBacklightFactor(), 1.0f);
    EXPECT_TRUE(view()->isAutoDismissTimerRunning());
    advance(29.5);
    runUntilIdle();
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    advance(1);
    runTransitions();
    EXPECT_TRUE(gone());
    EXPECT_FALSE(hearth()->isPoweringDown());
    EXPECT_EQ(hearth()->powerDownController(), nullptr);
}

// The cancel button takes the slider away.
TEST_F(HTPowerDownTest, CancelButton)
{
    ASSERT_TRUE(view());
    auto button = view()->cancelButton();
    const FNRect frame = button->convertRectToView(button->bounds(), nullptr);
    finger_.tapAtPoint({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_TRUE(gone());
    EXPECT_FALSE(hearth()->isPoweringDown());
}

// The home button held five seconds over the slider takes it away and closes every application;
// held less, nothing happens.
TEST_F(HTPowerDownTest, HomeHeldOverTheSliderClosesEveryApplication)
{
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(0x0C, 0x40, "main");
    runUntilIdle();
    ASSERT_TRUE(hearth()->menuButtonTimer());
    EXPECT_DOUBLE_EQ(hearth()->menuButtonTimer()->fireDate() - FNClock::current().uptime(), 5.0);
    advance(4.9);
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    advance(0.2);
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_TRUE(gone());
    EXPECT_FALSE(hearth()->isPoweringDown());
    const auto ended = KLSServerSimulation::sharedInstance()->callsNamedForTesting(
        "KLSTerminateApplicationGroupForReasonAndReportWithDescription");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().arguments, (std::vector<FNValue>{FNValue(2), FNValue(5), FNValue(true), FNValue("power down shortcut")}));
    input.injectButtonUp(0x0C, 0x40, "main");
    runUntilIdle();
}

// The metrics of the demo phone, a taller phone than 480 points.
TEST_F(HTPowerDownTest, PhoneMetrics)
{
    expectMetrics(1, {0, 48, 72, 60, 13, 40});
    EXPECT_THROW(HTGetPowerDownViewMetrics(nullptr, 1), FNInternalInconsistencyException);
}

// Locked by another process while the slider is up (the lock button belongs to the slider then):
// the alert goes without powering down and the device locks. Held again on the locked phone, the
// lock button brings a new slider over the lock screen, which stays: it once restored the home
// screen's icons there, which locks the interface again and so took the slider straight down.
TEST_F(HTPowerDownTest, LockingTakesTheSliderAway)
{
    ASSERT_TRUE(hearth()->isPowerDownAlertFrontmost());
    auto peer = HTStartEntitledDaemon("com.varnel.remote-lock")->auditToken();
    auto pending = MPClient(peer).send(kHTMainServiceName, MPRequestBuilder(2000036).int32(0).build());
    ASSERT_EQ(pending.sendResult, kMPSuccess);
    std::optional<MPReply> reply;
    for (int turn = 0; turn < 200 && !reply; ++turn) {
        runUntilIdle();
        reply = pending.wait(turn ? 0.005 : 0);
    }
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_FALSE(hearth()->isPowerDownAlertFrontmost());
    EXPECT_FALSE(HTWorkspaceIsAlertActiveOrPending(hearth()->powerDownController()));
    EXPECT_FALSE(hearth()->isPoweringDown());
    EXPECT_FALSE(FNHoldRegistry::isHeld("status bar hidden", "showing power down")) << FNHoldRegistry::description();
    advance(35);
    runTransitions();
    EXPECT_EQ(shutdowns(), 0u);
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    HTRenderScreenToTestImage("power-down-locked-away", 1);

    // Held on the locked phone, the slider comes up over the lock screen and stays (PNG).
    holdLockButton();
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    advance(5);
    runTransitions();
    EXPECT_TRUE(hearth()->isPowerDownAlertFrontmost());
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->alpha(), 1);
    HTRenderScreenToTestImage("power-down-over-lock-screen", 1);
}

namespace {

// A phone whose main screen is 480 points high (320 x 480).
class HTPowerDownShortPhoneTest : public HTPowerDownTest {
protected:
    void SetUp() override
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description);
        FNValue::Array screens = *(*description)["Screens"].asArray();
        for (auto& screen : screens)
            if (screen["Identifier"].stringValue() == "main") {
                screen.set("Width", 320);
                screen.set("Height", 480);
            }
        description->set("Screens", FNValue(screens));
        HTDescribeDevice(*description);
        HTPowerDownTest::SetUp();
    }
};

// The demo tablet, whose main screen is 1366 points high.
class HTPowerDownTabletTest : public HTPowerDownTest {
protected:
    HTPowerDownTabletTest() : HTPowerDownTest("demo-tablet") {}
};

} // namespace

// At 480 points: the 62-point cancel button (the small image), 50 points above the bottom, the
// slider 45 from the top (PNG).
TEST_F(HTPowerDownShortPhoneTest, SmallMetrics)
{
    ASSERT_EQ(PWScreen::mainScreen()->bounds().size, (FNSize{320, 480}));
    ASSERT_TRUE(view());
    expectMetrics(1, {0, 45, 62, 50, 13, 30});
    EXPECT_EQ(view()->cancelButton()->bounds().size, (FNSize{62, 62}));
    EXPECT_EQ(view()->cancelButton()->frame().maxY(), 480 - 50);
    EXPECT_EQ(view()->actionSlider()->frame().origin.y, 45);
    HTRenderScreenToTestImage("power-down-480", 2);
}

// On the large tablet: the slider 90 points down in portrait, 82 in either landscape, the
// 72-point button 54 above the bottom (PNG).
TEST_F(HTPowerDownTabletTest, TabletMetrics)
{
    ASSERT_TRUE(hearth()->isPowerDownAlertFrontmost());
    ASSERT_TRUE(view());
    expectMetrics(1, {0, 90, 72, 54, 13, 34});
    for (int orientation : {3, 4})
        expectMetrics(orientation, {0, 82, 72, 54, 13, 34});
    EXPECT_EQ(view()->cancelButton()->bounds().size, (FNSize{72, 72}));
    EXPECT_EQ(view()->actionSlider()->frame().origin.y, 90);
    EXPECT_EQ(view()->cancelButton()->frame().maxY(), view()->bounds().maxY() - 54);
    HTRenderScreenToTestImage("power-down-tablet", 1);
}
