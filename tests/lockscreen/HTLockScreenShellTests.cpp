#include "support/HTHomeButtonPresses.h"
#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "compositing/GXImage.h"
#include "device/HTBacklightController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTMainAlertManager.h"
#include "core/HTPolicyAggregator.h"
#include "login/HTUserSessionController.h"
#include "usermanagement/UZUser.h"
#include "usermanagement/UZUserManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class HTLockScreenTabletBootTest : public HTShellTestCase {
protected:
    HTLockScreenTabletBootTest() : HTShellTestCase("demo-tablet") {}
};

// The demo tablet boots to its lock screen, drawn over the lock-screen wallpaper.
TEST_F(HTLockScreenTabletBootTest, BootsToTheDrawnLockScreen)
{
    boot();
    runTransitions();
    auto manager = HTLockScreenManager::sharedInstance();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
    auto image = HTRenderScreenToTestImage("lock-screen-tablet-boot", 1);
    ASSERT_TRUE(image);
    // Not one flat colour: the wallpaper and the lock screen's content are drawn.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->pixelHeight(); y += 37)
        for (int x = 0; x < image->pixelWidth(); x += 41) {
            const GXColor c = image->pixelAt(x, y);
            colours.insert(static_cast<std::uint32_t>(c.red * 255) << 16 | static_cast<std::uint32_t>(c.green * 255) << 8 |
                           static_cast<std::uint32_t>(c.blue * 255));
        }
    EXPECT_GT(colours.size(), 8u);
    // The status bar shows over the lock screen: its battery, white, at the top right.
    int bright = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = image->pixelWidth() - 60; x < image->pixelWidth(); ++x) {
            const GXColor c = image->pixelAt(x, y);
            bright += c.red > 0.9 && c.green > 0.9 && c.blue > 0.9;
        }
    EXPECT_GT(bright, 10) << "no status bar over the lock screen";
}

// A demo device, the phone or the tablet, that boots to its lock screen as it ships.
class HTEndedShellTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    HTEndedShellTest() : HTShellTestCase(GetParam()) { allowAutoLock(); }
};

// An ended shell leaves nothing of itself behind, with its lock screen still up or put away: the
// lock screen (an alert stacked by the alert manager, each holding the other), the workspace, its
// alert manager and window, and the session controller with the policy aggregator and the user
// manager it asked, and that manager's user, are all freed.
TEST_P(HTEndedShellTest, FreesItsLockScreenAlertsAndSession)
{
    struct Case {
        const char* name;
        bool unlock;
    };
    const Case cases[] = {{"locked", false}, {"unlocked", true}};
    boot();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        runTransitions();
        auto manager = HTLockScreenManager::sharedInstance();
        if (test.unlock)
            manager->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        ASSERT_EQ(manager->isUILocked(), !test.unlock);
        if (!test.unlock) {
            ASSERT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
        }
        auto session = hearth()->userSessionController();
        ASSERT_TRUE(session);
        // Asking whether the user may log out has the session controller and the display's
        // policy aggregator take each other.
        session->canLogout();
        struct Kept {
            const char* what;
            std::weak_ptr<FNObject> object;
        };
        std::vector<Kept> kept = {{"lock screen", manager->lockScreenViewControllerIfExists()},
                                  {"workspace", HTMainWorkspace::sharedInstance()},
                                  {"alert manager", HTWorkspaceAlertManager()},
                                  {"session controller", session},
                                  {"policy aggregator", session->_policyAggregator()},
                                  {"user manager", UZUserManager::sharedManager()},
                                  {"current user", UZUserManager::sharedManager()->currentUser()}};
        // The alert window is there while an alert is up.
        if (!test.unlock)
            kept.push_back({"alert window", HTWorkspaceAlertManager()->alertWindow()});
        for (const Kept& each : kept)
            ASSERT_FALSE(each.object.expired()) << each.what;
        session.reset();
        manager.reset();
        reboot();
        for (const Kept& each : kept)
            EXPECT_TRUE(each.object.expired()) << each.what << " outlived its shell";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, HTEndedShellTest, testing::Values("demo-phone", "demo-tablet"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "demo-phone" ? "Phone" : "Tablet";
                         });

// The lock button darkens the tablet's lock screen: the event system is told to send
// no orientation events; a press of the home button lights it and they are asked for again.
TEST_F(HTLockScreenTabletBootTest, TheDarkLockScreenAsksForNoOrientationEvents)
{
    boot();
    runTransitions();
    auto orientation = KLSServerSimulation::sharedInstance()->orientation();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    HTPressLockButton();
    runTransitions();
    ASSERT_FALSE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_FALSE(orientation->eventsEnabled());
    EXPECT_FALSE(orientation->eventsClient());

    HTClickHomeButton();
    runTransitions();
    ASSERT_TRUE(HTBacklightController::sharedInstance()->screenIsOn());
    EXPECT_TRUE(orientation->eventsEnabled());
    EXPECT_EQ(orientation->eventsClient(), "com.varnel.hearth");
}

using HTLockScreenOverSplitScreenTest = HTSplitScreenTestCase;

// Locking the tablet with an application lying over another takes the one lying over away under
// the lock screen; the one beneath stays, and is there again after the unlock.
TEST_F(HTLockScreenOverSplitScreenTest, LockingTakesAnOverlaidSideApplicationAway)
{
    show("com.varnel.notes", "com.varnel.clockapp");
    ASSERT_EQ(identifierIn(HTLayoutRoleSide), "com.varnel.clockapp");
    auto manager = HTLockScreenManager::sharedInstance();
    manager->lockUIFromSourceWithOptions(1, FNValue());
    settle();
    ASSERT_TRUE(manager->isUILocked());
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), "com.varnel.notes");
    manager->unlockUIFromSourceWithOptions(0, FNValue());
    settle();
    EXPECT_FALSE(manager->isUILocked());
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), "com.varnel.notes");
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), "");
}

class HTLockScreenAutoLockTest : public HTShellTestCase {};

// The demo phone, allowed to lock itself, locks when left idle past its auto-lock time.
TEST_F(HTLockScreenAutoLockTest, PhoneLocksWhenIdle)
{
    allowAutoLock();
    boot();
    runTransitions();
    auto manager = HTLockScreenManager::sharedInstance();
    manager->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(manager->isUILocked());
    for (int second = 0; second < 600 && !manager->isUILocked(); ++second) {
        advance(1);
        runUntilIdle();
    }
    EXPECT_TRUE(manager->isUILocked());
    EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
    EXPECT_TRUE(log_.contains("IDLE TIMER"));
}

} // namespace
