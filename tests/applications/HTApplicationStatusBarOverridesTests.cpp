/*
 * Drives the status-bar style calculation and the override assertions on a running demo shell. One
 * test sets the server's override bits directly and asks an application for its effective style;
 * the assertion tests send records through a client and then read the result from the application,
 * the shell's locating list and the server. The last follows a forced mask into scene settings.
 * Server, call center and audio controller are shared instances, so each table row sets its own
 * values again, and the event loop is drained before results of calls, exits and scene updates are
 * read.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "audio/AQSystemController.h"
#include "callcontrol/TWCallCenter.h"
#include "core/Hearth.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTStatusBarOverridesClient.h"
#include "support/HTDemoDevice.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWStatusBar.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPhone = "com.varnel.phone";
constexpr const char* kPacewell = "com.varnel.pacewell";

// The style applications show under the status-bar server's overrides, and the override
// assertions client processes take for them, on the demo phone.
class HTApplicationStatusBarOverridesTest : public HTUnlockedShellTestCase {
protected:
    // The audio controller is shared by the whole process, so a recording pid left by a table row
    // would reach later tests. An empty value clears each attribute.
    void TearDown() override
    {
        AQSystemController::sharedInstance()->setAttributeForKey(FNValue(), AQSystemController_CurrentlyActiveCategoryAttribute);
        AQSystemController::sharedInstance()->setAttributeForKey(FNValue(), AQSystemController_IsSomeoneRecordingAttribute);
    }
    static void openWithURL(const std::shared_ptr<HTApplication>& application, const char* url)
    {
        auto settings = std::make_shared<HTActivationSettings>();
        // A null url still installs a fresh, empty bag, which replaces the former one. That is how
        // a table row takes its URL away again.
        if (url)
            settings->setObjectForActivationSetting(FNValue(url), HTActivationSettingUrl);
        application->_setActivationSettings(settings);
    }
};

// Which overrides never show over which application, by the case that removes them.
TEST_F(HTApplicationStatusBarOverridesTest, EffectiveStyleTable)
{
    launch(kNotes);
    HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(true);
    struct Case {
        const char* bundleIdentifier;
        std::uint32_t overrides;
        bool inCall;
        const char* url;
        bool notesRecording;
        std::uint32_t suppressed;
        std::int64_t expected;
    };
    // Style 1 is what the application asks for, so an expected 1 means no override shows. In these
    // rows a showing bit n gives 200 + n: 0x8 is bit 3 and gives 203. With 0x2 | 0x8 over
    // kPacewell, 0x2 drops out and 0x8 still shows. A call hides 0x1 over kPhone unless the phone
    // was opened with the search URL, and recording by kNotes hides 0x4 over kNotes but not over
    // kMaps.
    const Case cases[] = {
        {kNotes, 0, false, nullptr, false, 0, 1},
        {kNotes, 0x1, false, nullptr, false, 0, 200},
        {kNotes, 0x1, false, nullptr, false, 0x1, 1},
        {kPacewell, 0x2, false, nullptr, false, 0, 1},
        {kPacewell, 0x2 | 0x8, false, nullptr, false, 0, 203},
        {kPhone, 0x1, false, nullptr, false, 0, 200},
        {kPhone, 0x1, true, nullptr, false, 0, 1},
        {kPhone, 0x1, true, "tel:123", false, 0, 1},
        {kPhone, 0x1, true, "search:calls", false, 0, 200},
        {kMaps, 0xC0, false, nullptr, false, 0, 1},
        {kMaps, 0xC0 | 0x1, false, nullptr, false, 0, 200},
        {kNotes, 0x4, false, nullptr, true, 0, 1},
        {kNotes, 0x4, false, nullptr, false, 0, 202},
        {kMaps, 0x4, false, nullptr, true, 0, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bundleIdentifier << " overrides " << c.overrides);
        auto application = app(c.bundleIdentifier);
        PWStatusBarServer::setStyleOverrides(c.overrides);
        auto calls = TWCallCenter::sharedInstance();
        // Calls outlive a row, so those of the row before are ended first; otherwise a row with
        // inCall false would still see one.
        calls->disconnectAllCalls();
        if (c.inCall)
            calls->setCallStatus(calls->dialCall("555-0100"), TWCallStatusActive);
        runUntilIdle();
        // The attribute holds the pid of the recording process, which is why kNotes has to be
        // launched before the loop.
        AQSystemController::sharedInstance()->setAttributeForKey(c.notesRecording ? FNValue(app(kNotes)->pid()) : FNValue(),
                                                                 AQSystemController_IsSomeoneRecordingAttribute);
        openWithURL(application, c.url);
        application->setStatusBarStyleOverridesToSuppress(c.suppressed);
        EXPECT_EQ(application->effectiveStatusBarStyleWithStyle(1), c.expected);
        // Rows reuse the same application object, so the suppression mask and the URL are undone
        // here; a mask of 0x1 left over from the third row would hide 0x1 in later kNotes rows.
        application->setStatusBarStyleOverridesToSuppress(0);
        openWithURL(application, nullptr);
    }
}

// Two assertions with the location bit register the application as locating once; it stays
// locating until the second goes. Taking one twice and releasing it once leaves nothing held.
TEST_F(HTApplicationStatusBarOverridesTest, LocationAssertionsRegisterOneLocatingApplication)
{
    launch(kMaps);
    auto maps = app(kMaps);
    auto client = HTStatusBarOverridesClient::connect("com.varnel.locationd");
    // A record joins an identifier, the pid of the application it applies to and the override
    // bits. The identifier is what deactivation and invalidation refer to later.
    auto first = HTStatusBarOverridesClient::record("navigation", maps->pid(), 0x800 | 0x1);
    auto second = HTStatusBarOverridesClient::record("location", maps->pid(), 0x800);
    client->activate({first, second});
    EXPECT_EQ(hearth()->nowLocatingApps(), std::vector<std::shared_ptr<HTApplication>>{maps});
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0x801u);
    // The map has one entry per single bit, so the first record, 0x801, is filed under both 0x800
    // and 0x1, and the second under 0x800 alone.
    auto byOverride = maps->statusBarStyleOverridesAssertionsByStyleOverride();
    EXPECT_EQ(byOverride[0x800].size(), 2u);
    EXPECT_EQ(byOverride[0x1].size(), 1u);

    client->deactivate({"navigation"});
    EXPECT_EQ(hearth()->nowLocatingApps().size(), 1u);
    // Only 0x1 goes with the navigation record, since the location record still holds 0x800.
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0x800u);
    client->deactivate({"location"});
    EXPECT_TRUE(hearth()->nowLocatingApps().empty());
    EXPECT_TRUE(maps->statusBarStyleOverridesAssertionsByStyleOverride().empty());

    // These calls go straight to the application without the client. Assertions are held by
    // identity and not counted, so the second take adds nothing for a second release to undo.
    maps->takeStatusBarStyleOverridesAssertion(first);
    maps->takeStatusBarStyleOverridesAssertion(first);
    maps->releaseStatusBarStyleOverridesAssertion(first);
    EXPECT_TRUE(maps->statusBarStyleOverridesAssertionsByStyleOverride().empty());
    EXPECT_TRUE(hearth()->nowLocatingApps().empty());
}

// An application that exits holding assertions ends them with the service and stops locating.
TEST_F(HTApplicationStatusBarOverridesTest, ExitInvalidatesHeldAssertions)
{
    launch(kMaps);
    auto maps = app(kMaps);
    auto client = HTStatusBarOverridesClient::connect("com.varnel.locationd");
    client->activate({HTStatusBarOverridesClient::record("location", maps->pid(), 0x800)});
    ASSERT_EQ(hearth()->nowLocatingApps().size(), 1u);
    // The process has to be looked up while it is alive, because the application's pid is reset
    // when it exits.
    SHProcessManager::sharedInstance()->simulateCrashOfProcess(SHProcessManager::sharedInstance()->processForPID(maps->pid()));
    runUntilIdle();
    // Each element is the set of identifiers from one invalidation message, so the comparison also
    // fails if the client is told twice.
    EXPECT_EQ(client->invalidations, (std::vector<std::set<std::string>>{{"location"}}));
    EXPECT_TRUE(hearth()->nowLocatingApps().empty());
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0u);
}

// Forcing overrides off reaches the application's main scene, so the client stops drawing them;
// an application without a scene is left alone.
TEST_F(HTApplicationStatusBarOverridesTest, ForcedSuppressionReachesTheMainScene)
{
    app(kMaps)->setForceSuppressStatusBarOverrides(~0u);
    launch(kNotes);
    auto notes = app(kNotes);
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(notes->mainSceneID());
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->settings()->statusBarStyleOverridesToSuppress(), 0u);
    // All bits, then one bit, then none: going from ~0 to 0x800 shows that a new mask replaces the
    // old one instead of being added to it, and 0 lifts the suppression.
    for (std::uint32_t bits : {~0u, 0x800u, 0u}) {
        notes->setForceSuppressStatusBarOverrides(bits);
        runUntilIdle();
        EXPECT_EQ(scene->settings()->statusBarStyleOverridesToSuppress(), bits);
    }
}

} // namespace
