#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"

#include "bulletins/HTBulletinWindowController.h"
#include "controlcenter/HTControlCenterController.h"
#include "foundation/FNValue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// A centre pulled from its edge of the screen, and what it holds the bulletin window busy for.
struct HTCentrePull {
    const char* name;
    bool fromTheBottom;
    const char* busyReason;
    std::function<bool()> transitioning;
};

class HTCentrePulledDuringTheUnlockTest : public HTShellTestCase, public testing::WithParamInterface<HTCentrePull> {};

} // namespace

// A finger slides the lock screen away and, while the unlock still animates (the lock screen's
// window going with it), another pulls a centre from its edge: the centre hears the whole pull,
// ends its transition, and leaves the bulletin window ready.
TEST_P(HTCentrePulledDuringTheUnlockTest, EndsItsTransition)
{
    boot();
    runTransitions();
    auto manager = HTLockScreenManager::sharedInstance();
    if (!manager->isUILocked()) {
        manager->lockUIFromSourceWithOptions(0, FNValue::dictionary({{HTUILockOptionsForceLockKey, true}}));
        runTransitions();
    }
    HTClickHomeButton();
    advance(0.5);
    runTransitions();
    ASSERT_TRUE(manager->isUILocked());

    const auto size = PWScreen::mainScreen()->bounds().size;
    PWTouchInjector panel;
    const int slide = panel.touchDownAtPoint({size.width * 0.1, size.height / 2});
    for (int step = 1; step <= 12; ++step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(slide, {size.width * (0.1 + 0.7 * step / 12), size.height / 2});
        runUntilIdle();
    }
    panel.liftTouch(slide);
    runUntilIdle();

    const bool bottom = GetParam().fromTheBottom;
    const double x = size.width * 0.3;
    const int pull = panel.touchDownAtPoint({x, bottom ? size.height - 2 : 2});
    runUntilIdle();
    for (int step = 1; step <= 22; ++step) {
        advance(1.0 / 60);
        panel.moveTouchToPoint(pull, {x, bottom ? size.height - 2 - 10.0 * step : 2 + 18.0 * step});
        runUntilIdle();
    }
    EXPECT_FALSE(manager->isUILocked());
    panel.liftTouch(pull);
    for (int frame = 0; frame < 180; ++frame) {
        advance(1.0 / 60);
        runUntilIdle();
    }
    runTransitions();
    EXPECT_FALSE(GetParam().transitioning());
    EXPECT_FALSE(HTBulletinWindowController::sharedInstance()->_isBusyForReason(GetParam().busyReason));
}

INSTANTIATE_TEST_SUITE_P(
    Centres, HTCentrePulledDuringTheUnlockTest,
    testing::Values(HTCentrePull{"ControlCentre", true, "Control Center Reveal",
                                 [] { return HTControlCenterController::sharedInstance()->isTransitioning(); }},
                    HTCentrePull{"NotificationCentre", false, HTNotificationCenterControllerBusyForHideShowList,
                                 [] {
                                     auto centre = HTNotificationCenterController::sharedInstanceIfExists();
                                     return centre && centre->isTransitioning();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });
