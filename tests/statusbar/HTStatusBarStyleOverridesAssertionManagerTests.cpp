#include "statusbar/HTStatusBarOverridesClient.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "core/Hearth.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListDeviceFacts.h"
#include "homescreen/root/HTIconContentView.h"
#include "homescreen/HTRootIconListView.h"
#include "foundation/FNLog.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneSettings.h"
#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"
#include "support/HTDemoDevice.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWTouchInjector.h"
#include "support/HTShellScreenshots.h"
#include "support/HTTestImages.h"
#include "core/HTCommon.h"
#include "workspace/HTWorkspaceHome.h"

#include "stagehand/SHWorkspaceEventQueue.h"

#include <gtest/gtest.h>

namespace {

using OverridesClient = HTStatusBarOverridesClient;
using OverridesReply = std::map<std::string, bool>;

constexpr std::uint32_t kLocationOverride = 2048;
constexpr std::int64_t kLocationOverrideStyle = 208;
constexpr const char* kOverridesLocationDaemon = "com.varnel.locationd";
constexpr const char* kOverridesOtherDaemon = "com.varnel.telephonyd";

// The shell's style-override service as daemons reach it over its named service, on the demo
// phone: which assertions it takes, what the status-bar server and the foreground applications
// then show, and how assertions end.
class HTStatusBarStyleOverridesAssertionManagerTest : public HTUnlockedShellTestCase {
protected:
    void goHome()
    {
        HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
        runTransitions();
        runUntilIdle();
    }
    static std::string stringFor(std::int64_t style) { return PWStatusBarServer::getDoubleHeightStatusStringForStyle(style); }
    std::int32_t pidOf(const char* bundleIdentifier)
    {
        auto application = app(bundleIdentifier);
        if (!application->isRunning()) {
            launch(bundleIdentifier);
            goHome();
        }
        return application->pid();
    }
};

// Only an entitled process with a true value is served; the others hear nothing and their
// connection ends.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, ConnectionsNeedTheEntitlement)
{
    const std::int32_t maps = pidOf(kMaps);
    struct Case {
        FNValue entitlement;
        bool served;
    };
    const Case cases[] = {{FNValue(true), true}, {FNValue(false), false}, {FNValue(), false}, {FNValue("YES"), false}};
    int daemon = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entitlement.description());
        FNLogCapture log;
        auto client = OverridesClient::connect("com.varnel.daemon" + std::to_string(daemon++), c.entitlement);
        auto reply = client->activate({OverridesClient::record("x", maps, kLocationOverride)});
        EXPECT_EQ(reply.has_value(), c.served);
        EXPECT_EQ(client->invalidated, !c.served);
        EXPECT_EQ(log.contains("Rejecting connection for status bar style overrides because caller isn't entitled"), !c.served);
        client->connection->invalidate();
        runUntilIdle();
    }
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0u);
}

// One client's exclusive bit refuses another's non-exclusive assertion on it; a client's own
// exclusive assertion ends its overlapping ones (it is told) and leaves the others; a bit first
// held non-exclusively does not become exclusive.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, ExclusiveAssertions)
{
    const std::int32_t maps = pidOf(kMaps);
    auto a = OverridesClient::connect(kOverridesLocationDaemon);
    auto b = OverridesClient::connect(kOverridesOtherDaemon);
    EXPECT_EQ(a->activate({OverridesClient::record("Z", maps, kLocationOverride, true)}), (OverridesReply{{"Z", true}}));
    EXPECT_EQ(b->activate({OverridesClient::record("W", maps, kLocationOverride)}), (OverridesReply{{"W", false}}));
    EXPECT_EQ(app(kMaps)->statusBarStyleOverridesAssertionsByStyleOverride()[kLocationOverride].size(), 1u);

    EXPECT_EQ(a->activate({OverridesClient::record("X", maps, 1), OverridesClient::record("Y", maps, 4)}), (OverridesReply{{"X", true}, {"Y", true}}));
    EXPECT_EQ(a->activate({OverridesClient::record("E", maps, 1 | 8, true)}), (OverridesReply{{"E", true}}));
    EXPECT_EQ(a->invalidations, (std::vector<std::set<std::string>>{{"X"}}));
    auto held = app(kMaps)->statusBarStyleOverridesAssertionsByStyleOverride();
    ASSERT_EQ(held[1].size(), 1u);
    EXPECT_EQ((*held[1].begin())->uniqueIdentifier(), "E");
    EXPECT_EQ(held[4].size(), 1u);

    // X held bit 1 first, so E did not make it exclusive; bit 8 became held through E.
    EXPECT_EQ(b->activate({OverridesClient::record("V", maps, 1), OverridesClient::record("U", maps, 8)}), (OverridesReply{{"U", false}, {"V", true}}));
    // The same identifier twice is left out of the reply and changes nothing.
    EXPECT_EQ(b->activate({OverridesClient::record("V", maps, 1)}), OverridesReply{});
    EXPECT_EQ(app(kMaps)->statusBarStyleOverridesAssertionsByStyleOverride()[1].size(), 2u);
    EXPECT_TRUE(b->invalidations.empty());
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), kLocationOverride | 1u | 4u | 8u);
}

// A daemon's double-height style that the home screen comes back under moves the root pages'
// grid down to the double-height insets; once it ends the grid takes the plain insets again.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, ADoubleHeightBarMovesTheHomeScreensGrid)
{
    const std::int32_t maps = pidOf(kMaps);
    const auto facts = [] { return HTIconListDeviceFacts::current(); };
    ASSERT_FALSE(facts().doubleHeightStatusBar);
    const HTIconListInsets plain = HTRootIconListView::insetsForInterfaceOrientation(1, facts());
    launch(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    ASSERT_EQ(client->activate({OverridesClient::record("Z", maps, kLocationOverride)}), (OverridesReply{{"Z", true}}));
    goHome();
    ASSERT_TRUE(PWStatusBarStyleIsDoubleHeight(hearth()->currentHomescreenStatusBarStyleWithoutConsideringAlerts()));
    EXPECT_TRUE(facts().doubleHeightStatusBar);
    const HTIconListInsets shifted = HTRootIconListView::insetsForInterfaceOrientation(1, facts());
    EXPECT_GT(shifted.top, plain.top);
    EXPECT_LT(shifted.bottom, plain.bottom);
    client->connection->invalidate();
    launch(kMaps);
    goHome();
    EXPECT_FALSE(facts().doubleHeightStatusBar);
}

// A daemon's override over the home screen: the shell's own bar takes the override's double
// height at once, its band under the items and the override's text under them, and the home
// screen's icons make room for it; the daemon going takes the band away and the icons back up.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, AnOverrideOverTheHomeScreenShowsItsBandAndText)
{
    const std::int32_t maps = pidOf(kMaps);
    auto content = std::dynamic_pointer_cast<HTIconContentView>(HTIconController::sharedInstance()->contentView());
    ASSERT_TRUE(content);
    const auto bar = PWStatusBarWindow::sharedStatusBarWindow()->statusBar();
    ASSERT_EQ(content->statusBarHeight(), PWStatusBar::kHeight);
    const auto before = HTRenderScreenToTestImage("status-bar-home-plain", 2);
    ASSERT_TRUE(before);

    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    ASSERT_EQ(client->activate({OverridesClient::record("Z", maps, kLocationOverride)}), (OverridesReply{{"Z", true}}));
    runUntilIdle();
    advance(0.5); // the bar's growth
    runUntilIdle();
    EXPECT_EQ(bar->currentStyle(), kLocationOverrideStyle);
    EXPECT_EQ(PWStatusBarWindow::sharedStatusBarWindow()->frame().size.height, PWStatusBar::kDoubleHeight);
    EXPECT_EQ(content->statusBarHeight(), PWStatusBar::kDoubleHeight) << "the icons heard the new height";

    const auto banded = HTRenderScreenToTestImage("status-bar-home-location-override", 2);
    ASSERT_TRUE(banded);
    const GXColor band = PWStatusBar::doubleHeightBackgroundColorForStyle(kLocationOverrideStyle);
    const GXColor corner = banded->pixelAt(2 * 4, 2 * 36);
    EXPECT_NEAR(corner.blue, band.blue, 0.02);
    EXPECT_NEAR(corner.red, band.red, 0.02);
    EXPECT_GT(HTLightestLightnessInRect(*banded, FNRect::make(60, 22, 200, 16)), 0.9) << "the text under the items";
    EXPECT_GT(HTDifferingShare(*before, *banded, 0, 2 * 40, 0.3), 0.5);

    client->connection->invalidate();
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(bar->currentStyle(), HTDefaultStatusBarStyle());
    EXPECT_EQ(PWStatusBarWindow::sharedStatusBarWindow()->frame().size.height, PWStatusBar::kHeight);
    EXPECT_EQ(content->statusBarHeight(), PWStatusBar::kHeight);
}

// A finger tapping the location band over the home screen goes to the application using the
// location; a tap below the bar reaches the home screen, not the bar.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, TappingTheLocationBandOpensTheLocatingApplication)
{
    const std::int32_t maps = pidOf(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    ASSERT_EQ(client->activate({OverridesClient::record("Z", maps, kLocationOverride)}), (OverridesReply{{"Z", true}}));
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(PWStatusBarWindow::sharedStatusBarWindow()->statusBar()->currentStyle(), kLocationOverrideStyle);
    PWTouchInjector fingers;
    fingers.perform({{0, PWTouchInjector::Action::Down, {120, 30}}, {0.08, PWTouchInjector::Action::Up, {120, 30}}});
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kMaps));
}

// Over an application its own bar takes the finger: a tap on the plain bar brings the
// application's content to its top, a finger below the bar or one that strays along it is no tap,
// and a tap on the location band over it opens the locating application.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, AnApplicationsOwnBarTakesItsTaps)
{
    const std::int32_t maps = pidOf(kMaps);
    launch(kNotes);
    auto notes = app(kNotes)->mainScene();
    ASSERT_TRUE(notes);
    const std::uint32_t barContext = notes->clientSettings()->statusBarContextIdentifier();
    ASSERT_NE(barContext, 0u);
    using Action = PWTouchInjector::Action;
    PWTouchInjector fingers;
    fingers.tapAtPoint({120, 10});
    runTransitions();
    EXPECT_EQ(notes->clientScrollsToTop(), 1u);
    fingers.tapAtPoint({120, 200});
    fingers.perform({{0, Action::Down, {100, 10}}, {0.05, Action::Move, {160, 10}}, {0.1, Action::Up, {160, 10}}});
    runTransitions();
    EXPECT_EQ(notes->clientScrollsToTop(), 1u);
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kNotes));

    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    ASSERT_EQ(client->activate({OverridesClient::record("Z", maps, kLocationOverride)}), (OverridesReply{{"Z", true}}));
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    auto bar = notes->layerManager()->layerWithContextID(barContext);
    ASSERT_TRUE(bar && bar->contents());
    EXPECT_EQ(bar->frame().size.height, PWStatusBar::kDoubleHeight);
    ASSERT_TRUE(HTRenderScreenToTestImage("application-own-bar-location-band", 2));
    fingers.tapAtPoint({120, 30});
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), app(kMaps));
    EXPECT_EQ(notes->clientScrollsToTop(), 1u);
}

// The foreground application's own hidden assertion is suppressed there and names nothing;
// shown when foreground, it stays active and names the application.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, ForegroundSuppression)
{
    EXPECT_EQ(HTStatusBarStyleOverridesAssertionManager::sharedInstance()->eventQueue()->name(),
              "com.varnel.hearth.statusbareventqueue");
    launch(kMaps);
    auto maps = app(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    ASSERT_EQ(client->activate({OverridesClient::record("hidden", maps->pid(), kLocationOverride, false, false)}), (OverridesReply{{"hidden", true}}));
    EXPECT_EQ(maps->statusBarStyleOverridesToSuppress(), kLocationOverride);
    EXPECT_EQ(maps->mainScene()->settings()->statusBarStyleOverridesToSuppress(), kLocationOverride);
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), kLocationOverride);
    EXPECT_EQ(stringFor(kLocationOverrideStyle), "");
    EXPECT_EQ(maps->effectiveStatusBarStyleWithStyle(0), 0);

    client->activate({OverridesClient::record("shown", maps->pid(), kLocationOverride, false, true)});
    EXPECT_EQ(maps->statusBarStyleOverridesToSuppress(), 0u);
    EXPECT_EQ(maps->mainScene()->settings()->statusBarStyleOverridesToSuppress(), 0u);
    EXPECT_EQ(stringFor(kLocationOverrideStyle), maps->displayName() + " Is Using Your Location");

    client->deactivate({"shown", "unknown"});
    EXPECT_EQ(maps->statusBarStyleOverridesToSuppress(), kLocationOverride);
    // Going home, nothing is in the foreground to hide it.
    goHome();
    EXPECT_EQ(stringFor(kLocationOverrideStyle), maps->displayName() + " Is Using Your Location");
}

// Two processes' active assertions and a third hidden by the foreground count as other apps.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, BackgroundLocationStringCountsApplications)
{
    const std::int32_t notes = pidOf(kNotes);
    const std::int32_t puzzler = pidOf(kPuzzler);
    launch(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    client->activate({OverridesClient::record("n", notes, kLocationOverride), OverridesClient::record("p", puzzler, kLocationOverride)});
    EXPECT_EQ(stringFor(kLocationOverrideStyle), "2 Apps Are Using Your Location");
    client->activate({OverridesClient::record("m", app(kMaps)->pid(), kLocationOverride, false, false)});
    EXPECT_EQ(stringFor(kLocationOverrideStyle), "2 Other Apps Are Using Your Location");
    EXPECT_EQ(app(kMaps)->statusBarStyleOverridesToSuppress(), 0u);
}

// A status string already shown is not posted again; a new one is, without a workspace event.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, StatusStringsPostOnlyChanges)
{
    const std::int32_t maps = pidOf(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    auto first = OverridesClient::record("call", maps, 1);
    first->setStatusString("Touch to return to call");
    client->activate({first});
    const std::int64_t style = PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, 1);
    EXPECT_EQ(stringFor(style), "Touch to return to call");
    const auto posts = PWStatusBarServer::recentDoubleHeightStatusStringPosts().size();
    client->setStatusString("Touch to return to call", "call");
    EXPECT_EQ(PWStatusBarServer::recentDoubleHeightStatusStringPosts().size(), posts);
    client->setStatusString("Call 0:05", "call");
    EXPECT_EQ(stringFor(style), "Call 0:05");
    EXPECT_EQ(PWStatusBarServer::recentDoubleHeightStatusStringPosts().size(), posts + 1);
    client->setStatusString("ignored", "unknown");
    EXPECT_EQ(stringFor(style), "Call 0:05");
}

// A client that goes ends all its assertions without being told; an application that exits ends
// its records for every client holding them, each told once.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, ClientsAndApplicationsEnding)
{
    const std::int32_t maps = pidOf(kMaps);
    const std::int32_t notes = pidOf(kNotes);
    auto a = OverridesClient::connect(kOverridesLocationDaemon);
    auto b = OverridesClient::connect(kOverridesOtherDaemon);
    a->activate({OverridesClient::record("a1", maps, kLocationOverride), OverridesClient::record("a2", notes, 1)});
    b->activate({OverridesClient::record("b1", maps, 4), OverridesClient::record("b2", maps, 8)});
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), kLocationOverride | 1u | 4u | 8u);
    EXPECT_EQ(hearth()->nowLocatingApps(), std::vector<std::shared_ptr<HTApplication>>{app(kMaps)});

    a->connection->invalidate();
    runUntilIdle();
    EXPECT_TRUE(a->invalidations.empty());
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 4u | 8u);
    EXPECT_TRUE(hearth()->nowLocatingApps().empty());
    EXPECT_TRUE(app(kNotes)->statusBarStyleOverridesAssertionsByStyleOverride().empty());

    SHProcessManager::sharedInstance()->simulateCrashOfProcess(SHProcessManager::sharedInstance()->processForPID(maps));
    runUntilIdle();
    EXPECT_EQ(b->invalidations, (std::vector<std::set<std::string>>{{"b1", "b2"}}));
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0u);
}

// Messages whose arguments do not decode are dropped unanswered; the service goes on.
TEST_F(HTStatusBarStyleOverridesAssertionManagerTest, MalformedMessagesAreDropped)
{
    const std::int32_t maps = pidOf(kMaps);
    auto client = OverridesClient::connect(kOverridesLocationDaemon);
    FNValue badPid = OverridesClient::record("x", maps, kLocationOverride)->propertyList();
    badPid.set("pid", "Maps");
    FNValue hugeOverrides = OverridesClient::record("x", maps, kLocationOverride)->propertyList();
    hugeOverrides.set("statusBarStyleOverrides", FNValue(std::int64_t(1) << 40));
    const FNValue::Array cases[] = {
        {},
        {FNValue("records")},
        {FNValue::array({badPid})},
        {FNValue::array({hugeOverrides})},
        {FNValue::array({OverridesClient::record(std::string(5000, 'x'), maps, 1)->propertyList()})},
    };
    FNLogCapture log;
    for (const auto& arguments : cases)
        EXPECT_FALSE(client->activateRaw(arguments).has_value()) << FNValue(arguments).description();
    EXPECT_EQ(log.countContaining("its arguments do not decode"), std::size(cases));
    EXPECT_EQ(PWStatusBarServer::getStyleOverrides(), 0u);
    EXPECT_EQ(client->activate({OverridesClient::record("x", maps, kLocationOverride)}), (OverridesReply{{"x", true}}));
}

} // namespace
