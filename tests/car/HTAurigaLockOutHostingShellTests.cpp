/*
 * Drives a simulated thermal lock-out over a running car application and checks who hosts the
 * layout window's scene before, during and after it. The fixture's two static helpers chain: one
 * finds the scene manager of the car's display, the other goes from its window to that scene's
 * host manager. The test fetches the host and window once, before the heat, so every later check
 * asks the same objects.
 */
#include "car/HTAurigaLockOutViewController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "layout/HTSceneLayoutWindow.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTTestImages.h"
#include "thermal/THThermal.h"
#include "toolkit/PWViewRendering.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <gtest/gtest.h>

namespace {

class HTAurigaLockOutHostingShellTest : public HTCarShellTestCase {
protected:
    // Dereferences car() unchecked, so call it only once the car is plugged in.
    static std::shared_ptr<HTSceneManager> carSceneManager()
    {
        return HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(car()->sessionConfiguration()->display());
    }
    // A missing manager, window, window scene or registered scene each gives null, which the test
    // reports as a failed assertion, not a crash.
    static std::shared_ptr<SHSceneContextHostManager> layoutWindowHost()
    {
        auto manager = carSceneManager();
        auto window = manager ? manager->window() : nullptr;
        auto scene = window && window->_scene() ? SHSceneManager::sharedInstance()->sceneWithIdentifier(window->_scene()->identifier())
                                                : nullptr;
        return scene ? scene->contextHostManager() : nullptr;
    }
};

} // namespace

// While an overheated phone locks the car out, the lock-out hosts the car's layout window, so the
// car application under it stands off the car screen; once the phone cools the lock-out lets go
// and the application shows again.
TEST_F(HTAurigaLockOutHostingShellTest, LockOutHostsTheLayoutWindowUntilItEnds)
{
    bootUnlockedWithCarMaps();
    ASSERT_TRUE(plugInCarAndOpenMaps());
    auto window = carSceneManager()->window();
    ASSERT_TRUE(window);
    auto host = layoutWindowHost();
    ASSERT_TRUE(host) << "the layout window draws into no scene";
    // The starting state: with no requester here, the one found later must have come with the
    // lock-out.
    EXPECT_FALSE(host->hostingRequester());
    EXPECT_FALSE(window->isHidden()) << "Maps shows on the car";

    THThermalSimulateLevel(30);
    runTransitions();
    // The lock-out message slides in.
    advance(1);
    runUntilIdle();
    ASSERT_EQ(car()->lockOutMode(), HTAurigaLockOutModeThermal);
    auto lockOut = car()->lockOutViewController();
    ASSERT_TRUE(lockOut);
    EXPECT_EQ(host->hostingRequester(), lockOut->layoutWindowHostRequester());
    // rfind with position 0 can match only at the start, so this is a prefix test; whatever
    // follows 0x is left open.
    EXPECT_EQ(lockOut->layoutWindowHostRequester().rfind("HTAurigaLockOutViewController-0x", 0), 0u);
    EXPECT_TRUE(window->isHidden()) << "the application still stands under the lock-out";
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-thermal-lock-out-over-maps"));

    THThermalSimulateLevel(0);
    runTransitions();
    // The start-up animation into Maps runs its course.
    for (int step = 0; step < 20 && lockOut->startupAnimation(); ++step) {
        advance(0.25);
        runUntilIdle();
    }
    EXPECT_FALSE(lockOut->startupAnimation());
    EXPECT_EQ(car()->lockOutMode(), HTAurigaLockOutModeNone);
    EXPECT_FALSE(host->hostingRequester()) << "the lock-out still hosts the layout window";
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(car()->effectiveTopDisplay(),
              HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps"));
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-maps-after-thermal-lock-out"));
}
