#include "alerts/HTAlert.h"
#include "applications/HTApplication.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTPostedNotifications.h"
#include "foundation/FNNotificationCenter.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "support/HTShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <string>
#include <vector>

namespace {

// The event-routing server's calls and the helpers' notifications on a freshly started server.
class HTEventRoutingHelpersTest : public testing::Test {
protected:
    void SetUp() override { server->resetForTesting(); }

    std::vector<KLSServerCall> calls(std::string_view name) const { return server->callsNamedForTesting(name); }
    std::vector<FNValue> blankCalls() const
    {
        std::vector<FNValue> values;
        for (const KLSServerCall& call : calls("KLSDisplayServicesSetScreenBlanked"))
            values.push_back(call.arguments.at(0));
        return values;
    }

    FNVirtualClockScope clock;
    FNLogCapture log;
    std::shared_ptr<KLSServerSimulation> server = KLSServerSimulation::sharedInstance();
};

} // namespace

// Factors are clamped into [0, 1] before they are kept and sent, and each goes to the server with
// the fade duration and the controller's pass-through flag.
TEST_F(HTEventRoutingHelpersTest, FactorsAreClamped)
{
    EXPECT_EQ(HTGetRequestedBacklightFactor(), -1);
    struct Case {
        float requested;
        float sent;
    };
    for (const Case& test : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(test.requested);
        server->clearCallsForTesting();
        HTSetBacklightFactorWithFadeDuration(test.requested, 0.25, false, nullptr);
        EXPECT_EQ(HTGetRequestedBacklightFactor(), test.sent);
        EXPECT_EQ(HTGetAppliedBacklightFactor(), test.sent);
        const KLSServerCall sent{"KLSHIDServicesSetBacklightFactorWithFadeDuration", {test.sent, 0.25f, 1}};
        EXPECT_EQ(calls("KLSHIDServicesSetBacklightFactorWithFadeDuration"), std::vector<KLSServerCall>{sent});
        FNRunLoopTesting::advanceTimeForTesting(1);
    }
    HTSetBacklightFactorWithFadeDuration(0.8f, 0, true, nullptr);
    EXPECT_EQ(calls("KLSHIDServicesSetBacklightFactorWithFadeDurationSilently").size(), 1u);
    HTSetBacklightFactorImmediately(0.5f, 0);
    EXPECT_EQ(calls("KLSHIDServicesSetBacklightFactorWithFadeDuration").back().arguments,
              (std::vector<FNValue>{0.5f, 0.0f, 0}));
}

// The first request is always sent, even of the factor the applied state starts from; asking for
// the applied factor again only runs the completion, later, and sends nothing.
TEST_F(HTEventRoutingHelpersTest, TheSameFactorAgainOnlyRunsTheCompletion)
{
    HTSetBacklightFactorWithFadeDuration(0, 0, false, nullptr);
    EXPECT_EQ(calls("KLSHIDServicesSetBacklightFactorWithFadeDuration").size(), 1u);
    FNRunLoopTesting::runUntilIdleForTesting();
    server->clearCallsForTesting();
    bool completed = false;
    HTSetBacklightFactorWithFadeDuration(0, 0.5, false, [&] { completed = true; });
    EXPECT_FALSE(completed);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(server->callsForTesting().empty());
}

// When the screen is blanked: at the end of a fade to 0, at once for a switch to 0, and
// unblanked as soon as a factor above 0 leaves 0.
TEST_F(HTEventRoutingHelpersTest, BlanksAtTheEndOfAFadeToZero)
{
    HTPostedNotifications posted{HTBlankScreenStateChangeNotification};
    HTSetBacklightFactorWithFadeDuration(1, 0, false, nullptr);
    EXPECT_EQ(blankCalls(), (std::vector<FNValue>{false}));
    FNRunLoopTesting::runUntilIdleForTesting();

    HTSetBacklightFactorWithFadeDuration(0, 0.5, false, nullptr);
    FNRunLoopTesting::advanceTimeForTesting(0.49);
    EXPECT_FALSE(HTIsScreenBlanked());
    FNRunLoopTesting::advanceTimeForTesting(0.01);
    EXPECT_TRUE(HTIsScreenBlanked());
    EXPECT_TRUE(server->display()->isScreenBlanked());

    HTSetBacklightFactorWithFadeDuration(0.5f, 0.5, false, nullptr);
    EXPECT_FALSE(HTIsScreenBlanked());
    HTSetBacklightFactorWithFadeDuration(0, 0, false, nullptr);
    EXPECT_TRUE(HTIsScreenBlanked());
    EXPECT_EQ(blankCalls(), (std::vector<FNValue>{false, true, false, true}));
    EXPECT_EQ(posted.count(HTBlankScreenStateChangeNotification), 4u);
}

// A request in the middle of a fade hands the running fade's completion back first; the new
// completion follows when its own fade ends.
TEST_F(HTEventRoutingHelpersTest, SupersededCompletionsComeFirst)
{
    std::vector<std::string> completions;
    HTSetBacklightFactorWithFadeDuration(1, 0, false, nullptr);
    HTSetBacklightFactorWithFadeDuration(0.05f, 0.5, false, [&] { completions.push_back("dim"); });
    FNRunLoopTesting::advanceTimeForTesting(0.2);
    EXPECT_TRUE(completions.empty());
    HTSetBacklightFactorWithFadeDuration(1, 0.3, false, [&] { completions.push_back("undim"); });
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_EQ(completions, std::vector<std::string>{"dim"});
    FNRunLoopTesting::advanceTimeForTesting(0.3);
    EXPECT_EQ(completions, (std::vector<std::string>{"dim", "undim"}));
}

// The HID lock state and the pocket-touch expectation reach the server only when they change; the
// HID lock starts out locked, as the server does.
TEST_F(HTEventRoutingHelpersTest, StatesAreSentOnChangeOnly)
{
    HTSetHIDUILockedState(true);
    HTSetHIDUILockedState(false);
    HTSetHIDUILockedState(false);
    HTSetPocketTouchesExpected(false);
    HTSetPocketTouchesExpected(true);
    HTSetPocketTouchesExpected(true);
    EXPECT_EQ(server->callsForTesting(),
              (std::vector<KLSServerCall>{{"KLSHIDServicesSetHIDUILockedState", {false, false}},
                                          {"KLSHIDServicesSetPocketTouchesExpected", {true}}}));
}

namespace {

// The shell booted on a demo device, its lock screen and alerts in place.
class HTEventRoutingShellTest : public HTShellTestCase {
protected:
    explicit HTEventRoutingShellTest(const std::string& device = "demo-phone") : HTShellTestCase(device) {}
    void SetUp() override
    {
        KLSServerSimulation::sharedInstance()->resetForTesting();
        boot();
        KLSServerSimulation::sharedInstance()->clearCallsForTesting();
    }
    std::vector<KLSServerCall> calls(std::string_view name) const
    {
        return KLSServerSimulation::sharedInstance()->callsNamedForTesting(name);
    }
};

class HTEventRoutingTabletTest : public HTEventRoutingShellTest {
protected:
    HTEventRoutingTabletTest() : HTEventRoutingShellTest("demo-tablet") {}
};

// An alert that the user holds to the face, upright only.
class HTFaceContactAlert : public HTAlert {
public:
    bool expectsFaceContact() const override { return true; }
};

} // namespace

// The minimum brightness fades over the device class's time when animated, at once otherwise.
TEST_F(HTEventRoutingShellTest, MinimumBrightnessFadesByDeviceClass)
{
    HTSetMinimumBrightnessLevel(0.2f, true);
    HTSetMinimumBrightnessLevel(0.3f, false);
    EXPECT_EQ(calls("KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration"),
              (std::vector<KLSServerCall>{{"KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration", {0.2f, 0.4f}},
                                          {"KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration", {0.3f, 0.0f}}}));
}

TEST_F(HTEventRoutingTabletTest, MinimumBrightnessFadesByDeviceClass)
{
    HTSetMinimumBrightnessLevel(0.2f, true);
    EXPECT_EQ(calls("KLSHIDServicesSetMinimumBrightnessLevelWithFadeDuration").at(0).arguments,
              (std::vector<FNValue>{0.2f, 0.5f}));
}

// An unblank while the backlight controller waits for a layer commit clears the blanked flag at
// once but reaches the server only after the run loop's turn; a blank meanwhile unblanks first.
TEST_F(HTEventRoutingShellTest, UnblankWaitsForTheNextCommit)
{
    auto controller = HTBacklightController::sharedInstance();
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
    runUntilIdle();
    KLSServerSimulation::sharedInstance()->clearCallsForTesting();

    // The unlock path for a locked, dark screen.
    controller->turnOnScreenFullyWithBacklightSource(kHTBacklightChangeSourceDefault);
    EXPECT_TRUE(controller->isPendingScreenUnblankAfterLYCommit());
    EXPECT_FALSE(HTIsScreenBlanked());
    EXPECT_TRUE(calls("KLSDisplayServicesSetScreenBlanked").empty());
    EXPECT_TRUE(KLSServerSimulation::sharedInstance()->display()->isUnblankAnnounced());
    runUntilIdle();
    EXPECT_EQ(calls("KLSDisplayServicesSetScreenBlanked"),
              (std::vector<KLSServerCall>{{"KLSDisplayServicesSetScreenBlanked", {false}}}));
    EXPECT_FALSE(controller->isPendingScreenUnblankAfterLYCommit());

    // Dark again, then an unblank that is overtaken by a blank before the commit.
    controller->setBacklightFactorSource(0, kHTBacklightChangeSourceDefault);
    runUntilIdle();
    KLSServerSimulation::sharedInstance()->clearCallsForTesting();
    controller->turnOnScreenFullyWithBacklightSource(kHTBacklightChangeSourceDefault);
    HTSetScreenBlanked(true);
    EXPECT_EQ(calls("KLSDisplayServicesSetScreenBlanked"),
              (std::vector<KLSServerCall>{{"KLSDisplayServicesSetScreenBlanked", {false}},
                                          {"KLSDisplayServicesSetScreenBlanked", {true}}}));
    runUntilIdle();
    EXPECT_EQ(calls("KLSDisplayServicesSetScreenBlanked").size(), 2u);
}

// The in-call proximity decision: off without the sensor, on when the active alert expects face
// contact, off in landscape without a landscape expectation, and sent only on a change.
TEST_F(HTEventRoutingShellTest, ProximityFollowsFaceContact)
{
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue());
    HTBacklightController::sharedInstance()->setBacklightFactorSource(1, kHTBacklightChangeSourceDefault);
    auto alert = std::make_shared<HTFaceContactAlert>();
    HTWorkspaceActivateAlert(alert);
    struct Case {
        bool sensorEnabled;
        int orientation;
        bool expected;
    };
    runUntilIdle();
    // The alert's activation turned detection on already; the last case changes nothing.
    const Case cases[] = {{false, 1, false}, {true, 1, true}, {true, 3, false}, {true, 2, true}, {true, 2, true}};
    const std::size_t before = calls("KLSHIDServicesRequestProximityDetectionMode").size();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "sensor " << test.sensorEnabled << ", orientation " << test.orientation);
        HTSetProximitySensorEnabled(test.sensorEnabled);
        HTSetHIDDeviceInterfaceOrientation(test.orientation);
        runUntilIdle();
        EXPECT_EQ(HTShouldEnableProximityForInCallState(false, false, false), test.expected);
        EXPECT_EQ(KLSServerSimulation::sharedInstance()->proximity()->detectionMode(), test.expected ? 3 : 0);
    }
    EXPECT_EQ(calls("KLSHIDServicesRequestProximityDetectionMode").size() - before, 4u);
    HTWorkspaceDeactivateAlert(alert);
}

namespace {

using HTFaceContactShellTest = HTUnlockedShellTestCase;

} // namespace

// Without an alert, the application in front asks for proximity through its scene's detection
// modes (2 upright, 4 also turned), and the shell's own in-call expectation counts as well.
TEST_F(HTFaceContactShellTest, TheApplicationInFrontAsksForProximity)
{
    launch("com.varnel.phone");
    auto scene = app("com.varnel.phone")->mainScene();
    ASSERT_TRUE(scene);
    HTSetProximitySensorEnabled(true);
    struct Case {
        int modes;
        bool shellExpects;
        int orientation;
        bool expected;
    };
    const Case cases[] = {
        {0, false, 1, false}, {2, false, 1, true}, {2, false, 3, false}, {6, false, 3, true},
        {0, true, 1, true},   {0, true, 3, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "modes " << test.modes << ", shell " << test.shellExpects << ", orientation "
                                        << test.orientation);
        auto client = scene->clientSettings()->copy();
        client->setProximityDetectionModes(test.modes);
        ASSERT_TRUE(SHSceneManager::sharedInstance()->simulateClientSettingsUpdateForSceneTransitionContext(scene, client, nullptr));
        hearth()->setExpectsFaceContact(test.shellExpects);
        HTSetHIDDeviceInterfaceOrientation(test.orientation);
        runUntilIdle();
        EXPECT_EQ(HTShouldEnableProximityForInCallState(false, false, false), test.expected);
    }
}
