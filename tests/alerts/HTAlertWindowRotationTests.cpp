#include "support/HTShellTestCase.h"

#include "core/HTHUDController.h"
#include "core/HTHUDView.h"
#include "core/HTUIController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "support/HTTestImages.h"
#include "toolkit/PWView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo tablet locked, the lock screen the main screen's active alert.
class HTAlertWindowRotationTest : public HTShellTestCase {
protected:
    HTAlertWindowRotationTest() : HTShellTestCase("demo-tablet") {}
    void turn(int orientation)
    {
        KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
        runTransitions();
        advance(1);
        runTransitions();
    }
};

} // namespace

// Turned while locked, the alerts turn and the volume display turns with them, upright for the
// person holding the tablet; the home screen's content is shown again once the turn has ended.
TEST_F(HTAlertWindowRotationTest, TheHeadsUpDisplayTurnsWithTheLockScreen)
{
    boot();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    auto hud = HTHUDController::sharedHUDController();
    hud->presentHUDView(HTHUDView::withHUDViewLevel(1));
    runUntilIdle();
    ASSERT_TRUE(hud->visibleOrFadingHUDView());
    ASSERT_TRUE(hud->hudContentView());
    EXPECT_NEAR(hud->hudContentView()->transform().b, 0, 1e-9);
    turn(3);
    ASSERT_TRUE(hud->hudContentView());
    EXPECT_NEAR(std::fabs(hud->hudContentView()->transform().b), 1, 1e-9) << "a quarter turn";
    HTRenderScreenToTestImage("alert-window-turned-hud", 1);
    auto ui = HTUIController::sharedInstance();
    ASSERT_TRUE(ui->contentView());
    EXPECT_FALSE(ui->contentView()->isHidden());
}
