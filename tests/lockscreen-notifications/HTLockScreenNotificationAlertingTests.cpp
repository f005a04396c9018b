/*
 * Checks when a bulletin on the locked phone sounds, sounds again, wakes the screen or stays
 * quiet. After a table of the inertness rules, the tests publish sounding bulletins and then drive
 * simulated time, motion, power and input. Results are read from the sound controller, the
 * backlight, the power assertions and the list's re-alert timers. Order matters throughout:
 * settings meant to be present at boot are made before lock(), and the run loop is drained before
 * a result is read.
 */
#include "bulletins/HTBulletinSoundController.h"
#include "core/HTDefaults.h"
#include "device/HTBacklightController.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenActionContextFactory.h"
#include "motion/MOMotionSimulation.h"
#include "postwall/POSettingsGateway.h"
#include "postwall/POSound.h"
#include "power/PMSPowerSimulation.h"
#include "power/PXPersistentTimer.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"

namespace {

class HTLockScreenNotificationAlertingTest : public HTLockScreenListTestCase {
protected:
    // Ends the sound that is playing now, so that a later playing() answers for a re-alert and not
    // for the first sound.
    static void silence(const std::shared_ptr<POBulletin>& bulletin)
    {
        HTBulletinSoundController::sharedInstance()->killSoundForBulletin(bulletin);
    }
    // The user's do-not-disturb switch, as the settings write it to the bulletin server.
    static void switchQuietMode(bool on)
    {
        // The gateway serves for one write and is then invalidated. The run loop is drained so
        // that the change has been delivered when the caller goes on.
        auto gateway = std::make_shared<POSettingsGateway>(FNQueue::main());
        gateway->setBehaviorOverrideStatusSource(on ? POBehaviorOverrideStatusOn : POBehaviorOverrideStatusOff, 0);
        gateway->invalidate();
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    // The screen goes dark; a sounding bulletin then neither lights it nor sounds.
    void expectABulletinLeavesTheScreenDark()
    {
        const auto backlight = HTBacklightController::sharedInstance();
        // Factor 0 turns the screen off, which the ASSERT below confirms. Without it, a screen
        // that was already on would say nothing about the bulletin waking it.
        backlight->setBacklightFactorSource(0, 0);
        runUntilIdle();
        ASSERT_TRUE(manager()->isUILocked());
        ASSERT_FALSE(backlight->screenIsOn());
        EXPECT_TRUE(list()->quietModeEnabled());
        auto quiet = sounding("quiet");
        publish(quiet);
        // Leaves a second for a delayed wake or sound to show itself before both are ruled out.
        advance(1);
        EXPECT_FALSE(backlight->screenIsOn()) << "quiet mode keeps the screen dark";
        EXPECT_FALSE(playing(quiet));
    }
    // Reads every persistent timer that is scheduled, not just those the list holds, so an exact
    // comparison also rules out strays.
    static std::vector<std::string> realertServices()
    {
        std::vector<std::string> names;
        for (const auto& timer : PXPersistentTimer::scheduledTimers())
            names.push_back(timer->serviceIdentifier());
        return names;
    }
};

// Answers the list's questions from plain fields, so a rule can be tried without building a
// bulletin. The table sets the first three fields, and pocket stays false throughout.
struct Playability : HTUIQuietModePlayability {
    bool inert = false, critical = false, quiet = false, pocket = false;
    bool inertWhenLocked() const override { return inert; }
    bool isCritical() const override { return critical; }
    bool overridesQuietMode() const override { return quiet; }
    bool overridesPocketMode() const override { return pocket; }
};

// A behaviour of 0 makes the list treat ordinary items as inert while this plug-in is active, as
// the "silent plug-in" row shows.
class QuietPlugin : public HTAwayViewPluginController {
public:
    int notificationBehavior() const override { return 0; }
};

} // namespace

// Which items stay silent on the lock screen, first rule first.
TEST_F(HTLockScreenNotificationAlertingTest, InertnessTable)
{
    lock();
    struct Case {
        const char* what;
        Playability item;
        bool quietMode, silentPlugin, inert;
    };
    const auto make = [](bool inert, bool critical, bool quiet) {
        Playability p;
        p.inert = inert, p.critical = critical, p.quiet = quiet;
        return p;
    };
    // The rows show which rule wins. Inert when locked beats critical, and critical beats both
    // quiet mode and a silent plug-in. In the plug-in row quiet mode is off and the item overrides
    // it, so the plug-in alone makes the item inert: overriding quiet mode does not help there.
    const Case cases[] = {
        {"inert when locked, even critical", make(true, true, true), false, false, true},
        {"critical in quiet mode", make(false, true, false), true, true, false},
        {"ordinary in quiet mode", make(false, false, false), true, false, true},
        {"overrides quiet mode", make(false, false, true), true, false, false},
        {"silent plug-in", make(false, false, true), false, true, true},
        {"ordinary", make(false, false, false), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls the observer method directly, with 1 for quiet and 0 for normal, so each row sets
        // its own state without the server.
        list()->observerNoteAlertBehaviorOverridesChanged(*list()->observer(), c.quietMode ? 1 : 0);
        list()->setActivePlugin(c.silentPlugin ? std::make_shared<QuietPlugin>() : nullptr);
        EXPECT_EQ(list()->shouldTreatItemAsInert(c.item), c.inert);
        // In each row sound is the exact opposite of inertness, so the two answers must be changed
        // together.
        EXPECT_EQ(list()->shouldPlaySoundForItem(c.item), !c.inert);
    }
    list()->setActivePlugin(nullptr);
    // The last row left quiet mode off, so a true answer below can only have come through the
    // server.
    POServer::sharedInstance()->setAlertBehaviorOverrides(1);
    runUntilIdle();
    EXPECT_TRUE(list()->quietModeEnabled()) << "the server's quiet mode reaches the list";
}

// Quiet mode switched on before the lock screen's list starts keeps bulletins quiet all the same:
// on before a boot that comes up locked, on while unlocked and then locked, and on over the
// locked phone.
TEST_F(HTLockScreenNotificationAlertingTest, QuietModeOnBeforeABootThatLocks)
{
    // Has to come before lock(), because lock() does the boot.
    switchQuietMode(true);
    lock();
    expectABulletinLeavesTheScreenDark();
}

TEST_F(HTLockScreenNotificationAlertingTest, QuietModeOnBeforeTheLock)
{
    lock();
    // lock() leaves the phone locked, so it is unlocked first. The switch then changes with no
    // lock screen up, and the second lock has to pick up the state that was set earlier.
    manager()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(manager()->isUILocked());
    switchQuietMode(true);
    manager()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    expectABulletinLeavesTheScreenDark();
}

TEST_F(HTLockScreenNotificationAlertingTest, QuietModeOnOverTheLockScreen)
{
    lock();
    switchQuietMode(true);
    expectABulletinLeavesTheScreenDark();
}

// A bulletin with two re-alerts sounds again at 120 and 240 seconds; a button press in between
// kills both; a newer bulletin's re-alerts replace the older one's.
TEST_F(HTLockScreenNotificationAlertingTest, RealertsUntilAButton)
{
    lock();
    auto first = sounding("1");
    // Two re-alerts mean two timers, numbered from 1 in their service identifiers.
    first->setRealertCount(2);
    publish(first);
    EXPECT_TRUE(playing(first));
    EXPECT_EQ(realertServices(), (std::vector<std::string>{"com.varnel.hearth.awaylist.realert-1", "com.varnel.hearth.awaylist.realert-2"}));
    silence(first);
    // Time runs from the publishing: 119 seconds is just short of the first re-alert, 1.5 more
    // makes 120.5 and passes it, and another 120 makes 240.5 and passes the second. The sound is
    // killed before each wait, so playing() can only mean a new one.
    advance(119);
    runUntilIdle();
    EXPECT_FALSE(playing(first));
    advance(1.5);
    runUntilIdle();
    EXPECT_TRUE(playing(first)) << "first re-alert";
    silence(first);
    advance(120);
    runUntilIdle();
    EXPECT_TRUE(playing(first)) << "second re-alert";
    // A timer that has fired leaves the list, so nothing remains after the second.
    EXPECT_TRUE(list()->realertTimers().empty());

    // Another sender, so this bulletin does not coalesce with the first.
    auto second = sounding("2", "bob@example.com");
    second->setRealertCount(2);
    publish(second);
    silence(second);
    // Posts the notification itself and not a press, which tests the list's reaction alone. Real
    // presses are injected in a later test.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLockButtonPressedNotification);
    EXPECT_TRUE(list()->realertTimers().empty());
    // Goes past 240 seconds, so both cancelled re-alerts would have sounded by now.
    advance(300);
    runUntilIdle();
    EXPECT_FALSE(playing(second)) << "the button killed its re-alerts";

    auto third = sounding("3", "carol@example.com");
    third->setRealertCount(1);
    publish(third);
    auto fourth = sounding("4", "dan@example.com");
    fourth->setRealertCount(1);
    publish(fourth);
    // Two bulletins with one re-alert each would make two timers. Just one is left, and its user
    // info names bulletin "4".
    ASSERT_EQ(list()->realertTimers().size(), 1u);
    EXPECT_EQ(list()->realertTimers()[0]->userInfo().stringValue(), "4");
    ASSERT_TRUE(POServer::sharedInstance()->withdrawBulletinWithID("3"));
    runUntilIdle();
    EXPECT_EQ(list()->realertTimers().size(), 1u) << "removing the older bulletin leaves the newer re-alerts";
}

// Screen off in a pocket: the sound plays at once, the screen stays off and the device is held
// awake until it is taken out, or for ten seconds at most.
TEST_F(HTLockScreenNotificationAlertingTest, PocketHoldsTheWake)
{
    lock();
    const auto backlight = HTBacklightController::sharedInstance();
    // The screen must be dark before the pocket state is reported, since the test is about whether
    // a bulletin wakes it.
    backlight->setBacklightFactorSource(0, 0);
    runUntilIdle();
    ASSERT_FALSE(backlight->screenIsOn());
    const auto power = PMSPowerSimulation::sharedInstance();
    MOMotionSimulation::sharedInstance()->reportPocketState(kMOPocketStateInPocket);
    runUntilIdle();

    auto first = sounding("1");
    publish(first);
    EXPECT_TRUE(playing(first));
    EXPECT_FALSE(backlight->screenIsOn());
    // The assertion's name ends in the bulletin's identifier, so each waiting bulletin can be
    // looked up separately.
    ASSERT_TRUE(power->assertionNamed("com.varnel.hearth.pocketNotification.1").has_value());
    EXPECT_EQ(power->assertionNamed("com.varnel.hearth.pocketNotification.1")->type, "NoIdleSleepAssertion");
    // Three seconds is well inside the ten-second hold, so taking the phone out still wakes the
    // screen and releases the assertion.
    advance(3);
    MOMotionSimulation::sharedInstance()->reportPocketState(kMOPocketStateOutOfPocket);
    runUntilIdle();
    EXPECT_TRUE(backlight->screenIsOn()) << "out of the pocket, the screen wakes";
    EXPECT_FALSE(power->assertionNamed("com.varnel.hearth.pocketNotification.1").has_value());

    backlight->setBacklightFactorSource(0, 0);
    runUntilIdle();
    // Lying face down holds the wake just as a pocket does. This round lets the time run out.
    MOMotionSimulation::sharedInstance()->reportPocketState(kMOPocketStateFaceDown);
    runUntilIdle();
    publish(sounding("2", "bob@example.com"));
    ASSERT_TRUE(power->assertionNamed("com.varnel.hearth.pocketNotification.2").has_value());
    // Just past the limit of ten seconds: the assertion is gone and the pending wake with it, so
    // taking the phone out afterwards does nothing.
    advance(10.5);
    runUntilIdle();
    EXPECT_FALSE(power->assertionNamed("com.varnel.hearth.pocketNotification.2").has_value());
    MOMotionSimulation::sharedInstance()->reportPocketState(kMOPocketStateOutOfPocket);
    runUntilIdle();
    EXPECT_FALSE(backlight->screenIsOn()) << "too late: the screen stays off";
}

// Each of the device's buttons, and the ringer switch, pressed as its user presses it, silences
// the re-alerts waiting for a bulletin.
TEST_F(HTLockScreenNotificationAlertingTest, TheDevicesButtonsSilenceRealerts)
{
    lock();
    struct Case {
        const char* what;
        int page, usage;
        // True for a switch that sends a single key event, false for a button that is pressed and
        // released.
        bool key;
    };
    const Case cases[] = {
        {"lock button", 0x0C, 0x30, false},
        {"home button", 0x0C, 0x40, false},
        {"volume up", 0x0C, 0xE9, false},
        {"ringer switch", 0x0B, 0x2E, true},
    };
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    int arrival = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A press in the previous round may have unlocked the phone, and the list is needed again.
        // The lock asks for the screen to stay on.
        if (!manager()->isUILocked()) {
            manager()->lockUIFromSourceWithOptions(1, FNValue::dictionary({{HTUILockOptionsUseScreenOffModeKey, false}}));
            runTransitions();
        }
        // A new identifier and sender each round keep this bulletin from coalescing with those
        // still listed from earlier rounds.
        const std::string name = std::to_string(++arrival);
        auto waiting = sounding("b" + name, "caller" + name + "@example.com");
        waiting->setRealertCount(2);
        publish(waiting);
        // Exactly two also shows that no timer from an earlier round is left.
        ASSERT_EQ(list()->realertTimers().size(), 2u);
        silence(waiting);
        if (c.key) {
            input.injectKeyEvent(c.page, c.usage, false, 0, "main");
        } else {
            input.injectButtonDown(c.page, c.usage, "main");
            runUntilIdle();
            // Held for 0.05 seconds, a short press, with the run loop drained in between so that
            // down and up arrive as separate events.
            advance(0.05);
            input.injectButtonUp(c.page, c.usage, "main");
        }
        runUntilIdle();
        EXPECT_TRUE(list()->realertTimers().empty());
        // Longer than the 240 seconds of the second re-alert, so neither can still be due.
        advance(250);
        runUntilIdle();
        EXPECT_FALSE(playing(waiting));
        // Back as it was for the next press.
        if (c.key)
            input.injectKeyEvent(c.page, c.usage, true, 0, "main");
        runUntilIdle();
    }
}

// With the smart cover closed over the locked phone a bulletin still sounds but wakes no screen,
// and a row's action is not left pending behind the passcode.
TEST_F(HTLockScreenNotificationAlertingTest, AClosedCoverKeepsTheScreenDark)
{
    // Set before lock() so that the shell boots with the cover allowed to lock the phone.
    HTDefaults::localDefaults()->securityDefaults()->setAllowLockAndUnlockWithCase(true);
    lock();
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectSmartCoverChange(true);
    runTransitions();
    const auto backlight = HTBacklightController::sharedInstance();
    // Turned off explicitly, so the test does not depend on whether closing the cover has already
    // darkened the screen.
    backlight->setBacklightFactorSource(0, 0);
    runUntilIdle();
    ASSERT_TRUE(manager()->isUILocked());
    ASSERT_FALSE(backlight->screenIsOn());

    auto first = sounding("1");
    // Unlike quiet mode, the cover holds back only the light, so the same publish must give a
    // sound and a dark screen.
    publish(first);
    EXPECT_TRUE(playing(first)) << "the sound plays";
    EXPECT_FALSE(backlight->screenIsOn()) << "under the cover the screen stays off";
    const auto context = HTLockScreenActionContextFactory::sharedInstance()->lockScreenActionContextForBulletinWithOriginPluginActionsAllowed(
        first, 4, true);
    // Hands the list a context for the published bulletin, as if a row's action now waited for an
    // unlock. With the cover closed the list must not keep it, so its own context stays null.
    list()->noteUnlockActionChanged(context);
    EXPECT_EQ(list()->lockScreenActionContext(), nullptr) << "no action waits under the cover";
}
