#include "workspace/HTUnlockedShellTestCase.h"
#include "support/HTTestImages.h"

#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "device/HTPowerDownController.h"
#include "device/HTPowerDownView.h"
#include "core/HTShapeView.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHSystemService.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The unlocked demo phone with the power-down slider brought up by holding its lock button, and
// a finger for the slider.
class HTPowerDownTest : public HTUnlockedShellTestCase {
protected:
    static constexpr int kConsumerPage = 0x0C;
    static constexpr int kLockUsage = 0x30;

    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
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
// go there, the view blacks out and the shell powers down, shutting down 4 s later.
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
    const std::size_t before = shutdowns();
    advance(4.1);
    EXPECT_EQ(shutdowns(), before + 1);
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

// The metrics of the demo phone, a taller phone than 480 points.
TEST_F(HTPowerDownTest, PhoneMetrics)
{
    HTPowerDownViewMetrics metrics;
    HTGetPowerDownViewMetrics(&metrics, 1);
    EXPECT_EQ(metrics.sliderOriginX, 0);
    EXPECT_EQ(metrics.sliderOriginY, 48);
    EXPECT_EQ(metrics.cancelButtonSize, 72);
    EXPECT_EQ(metrics.cancelButtonBottomMargin, 60);
    EXPECT_EQ(metrics.cancelLabelFontSize, 13);
    EXPECT_EQ(metrics.cancelLabelBaselineBottomMargin, 40);
    EXPECT_THROW(HTGetPowerDownViewMetrics(nullptr, 1), FNInternalInconsistencyException);
}
