#include "services/HTMachServicesTestCase.h"
#include "services/HTWireRequest.h"

#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "compositing/GXImageArchiver.h"
#include "core/HTCommon.h"
#include "core/Hearth.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "hearthwallpaper/HTFWallpaperView.h"
#include "ports/MPPort.h"
#include "lockscreen/HTLockScreenManager.h"
#include "services/HTMachServices.h"
#include "services/HTSheetController.h"
#include "support/HTHomeButtonPresses.h"
#include "toolkit/PWRemoteApplication.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "stagehand/SHSystemService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "wallpaper/HTWallpaperController.h"

#include <gtest/gtest.h>

#include <algorithm>

// Peers of the shell's services that write their requests themselves, byte by byte from the wire
// layout, as a process outside the shell would.
namespace {

class HTPeerClientTest : public HTMachServicesTestCase {
protected:
    std::optional<MPReply> send(const char* service, const HTWireRequest& request, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(service, request.message(), from);
        runUntilIdle();
        return reply;
    }
    int result(const char* service, const HTWireRequest& request, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = send(service, request, from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    }
    static std::shared_ptr<MPSendRight> deadRight()
    {
        auto port = MPPort::make();
        auto right = port->makeSendRight();
        port->invalidate();
        return right;
    }
};

// The same, on a phone that locks when its lock button is pressed.
class HTPeerClientLockingTest : public HTPeerClientTest {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTPeerClientTest::SetUp();
    }
};

} // namespace

// A state kept "while the client's port lives" is refused when the request's right is null or
// already dead: it would never end. A live right still holds it until the port dies.
TEST_F(HTPeerClientTest, StatesHeldForAClientNeedALivePort)
{
    auto peer = daemon("com.varnel.holder", {"com.varnel.hearth.biometricUnlockSuppression", "com.varnel.hearth.switcherServiceRegistrar",
                                             "com.varnel.hearth.wallpaperAnimationSuspension", "com.varnel.hearth.thermalWarningSuppression",
                                             "com.varnel.hearth.alertItemsSuppression"});
    auto monitor = HTUIBiometricEventMonitor::sharedInstance();
    auto switcherServices = [] {
        auto snapshot = HTAppSwitcherServiceManager::sharedInstance()->registeredServicesSnapshot();
        return snapshot ? snapshot->count() : 0;
    };
    auto wallpaperAnimates = [] {
        auto view = HTWallpaperController::sharedInstance()->_activeWallpaperView();
        return view && view->wallpaperAnimationEnabled();
    };
    ASSERT_TRUE(wallpaperAnimates());
    const auto heldBefore = FNHoldRegistry::holds();
    struct Case {
        const char* what;
        std::shared_ptr<MPSendRight> right;
    } rights[] = {{"null", nullptr}, {"dead", deadRight()}};
    for (const auto& c : rights) {
        FNLogCapture log;
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000105).string("pay").sendRight(c.right).uint8(0), peer), 5) << c.what;
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000068).sendRight(c.right).string("cards").string("CardsView"), peer), 5)
            << c.what;
        EXPECT_EQ(result(kHTBackgroundAppServiceName, HTWireRequest(4000009).string("movie").sendRight(c.right), peer), 5) << c.what;
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000091).string("game").sendRight(c.right), peer), 5) << c.what;
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000104).string("game").sendRight(c.right), peer), 5) << c.what;
        advance(1);
        EXPECT_FALSE(monitor->isMatchingDisabled()) << c.what;
        EXPECT_EQ(switcherServices(), 0u) << c.what;
        EXPECT_TRUE(wallpaperAnimates()) << c.what;
        EXPECT_EQ(FNHoldRegistry::holds(), heldBefore) << c.what;
        EXPECT_TRUE(log.contains("_HTXXAddBiometricAssertion refused: the client port is " + std::string(c.what))) << c.what;
    }

    // A live port holds each until it dies.
    auto client = MPPort::make();
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000105).string("pay").sendRight(client->makeSendRight()).uint8(0), peer), 0);
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000068).sendRight(client->makeSendRight()).string("cards").string("CardsView"), peer),
              0);
    EXPECT_EQ(result(kHTBackgroundAppServiceName, HTWireRequest(4000009).string("movie").sendRight(client->makeSendRight()), peer), 0);
    EXPECT_TRUE(monitor->isMatchingDisabled());
    EXPECT_EQ(switcherServices(), 1u);
    EXPECT_FALSE(wallpaperAnimates());
    client.reset();
    runUntilIdle();
    EXPECT_FALSE(monitor->isMatchingDisabled());
    EXPECT_EQ(switcherServices(), 0u);
    EXPECT_TRUE(wallpaperAnimates());
}

// Every check takes the caller for the whole audit token its process runs with: a token that
// borrows an entitled daemon's or an application's pid with another pid version or user is a
// stranger to the entitlement checks and to the calling-application checks alike.
TEST_F(HTPeerClientTest, IdentityIsTheWholeAuditToken)
{
    auto view = firstApplicationIconView();
    ASSERT_TRUE(view);
    auto application = view->icon()->application();
    const std::string bundle = application->bundleIdentifier();
    auto entitled = daemon("com.varnel.badger", {"com.varnel.hearth.setbadgestring"});
    auto borrow = [](const std::shared_ptr<GWAuditToken>& token, std::uint32_t pidVersion, std::uint32_t user) {
        auto fields = token->fields();
        fields.pidVersion = pidVersion;
        fields.euid = fields.ruid = user;
        return GWAuditToken::tokenWithFields(fields);
    };
    for (const auto& forged : {borrow(entitled, 7, 0), borrow(entitled, 0, 501)}) {
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000021).string(bundle).string("forged"), forged), 5);
        EXPECT_TRUE(application->badgeNumberOrString().isNull());
    }
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000021).string(bundle).string("7"), entitled), 0);
    EXPECT_EQ(application->badgeNumberOrString(), FNValue("7"));

    // A calling-application request from a token that borrows a running application's pid
    // changes nothing of that application.
    launch(bundle);
    auto own = process(bundle)->auditToken();
    ASSERT_EQ(HTApplicationForAuditToken(own), application);
    EXPECT_EQ(HTApplicationForAuditToken(borrow(own, 9, 0)), nullptr);
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000010).float64(4.5), borrow(own, 9, 0)), 0);
    EXPECT_TRUE(application->objectForDeactivationSetting(HTDeactivationSettingAppAnimationDelay).isNull());
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000010).float64(4.5), own), 0);
    EXPECT_EQ(application->objectForDeactivationSetting(HTDeactivationSettingAppAnimationDelay), FNValue(4.5));
}

// Answers say what happened: a refused keybag interrupt answers 5; only a system application shuts
// down or reboots, a daemon the system-client check passes is answered 0 and changes nothing, anyone
// else is refused; a remote alert without its view controller class did nothing and answers 5;
// a preview of no width is an archive that holds no image, answered 0.
TEST_F(HTPeerClientTest, AnswersSayWhatHappened)
{
    launch("com.example.puzzler");
    launch("com.varnel.notes");
    auto puzzler = process("com.example.puzzler")->auditToken();
    auto notes = process("com.varnel.notes")->auditToken();
    auto peer = daemon("com.varnel.keeper", {"com.varnel.hearth.activateRemoteAlert"});
    FNLogCapture log;
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000007), puzzler), 5);
    EXPECT_TRUE(log.contains("Authentication failure: <application process com.example.puzzler"));
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000007), peer), 0);

    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000094).string("com.varnel.alerts").plist(FNValue::dictionary()).string("").string(""),
                     peer),
              5);
    EXPECT_TRUE(log.contains("_HTXXPresentRemoteAlert refused: a remote alert needs a service name and a view controller class"));

    for (std::int32_t preview : {2000087, 2000088}) {
        auto reply = send(kHTMainServiceName, HTWireRequest(preview).float64(0), stranger_);
        ASSERT_TRUE(reply) << preview;
        EXPECT_EQ(reply->result(), 0) << preview;
        std::string error;
        EXPECT_EQ(GXImageArchiver::unarchivedImageWithData(reply->data(), &error), nullptr) << preview;
        EXPECT_EQ(error, "the archive holds no image") << preview;
    }

    for (std::int32_t powerDown : {2000018, 2000019})
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(powerDown), puzzler), 5) << powerDown;
    for (std::int32_t powerDown : {2000018, 2000019})
        EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(powerDown), peer), 0) << powerDown;
    EXPECT_TRUE(log.contains("_HTXXReboot ignored: the caller is no system application"));
    advance(5);
    EXPECT_FALSE(hearth()->isPoweringDown());
    EXPECT_FALSE(HTWorkspaceIsShuttingDown());
    EXPECT_TRUE(SHSystemService::sharedInstance()->requestsForTesting().empty());
    EXPECT_EQ(result(kHTMainServiceName, HTWireRequest(2000019), notes), 0);
    EXPECT_TRUE(hearth()->isPoweringDown());
    advance(5);
    EXPECT_FALSE(SHSystemService::sharedInstance()->requestsForTesting().empty());
}

// A background application's sheet never shows over the lock screen, and a home press takes any
// application's sheets down, so no process holds the screen's touches with one.
TEST_F(HTPeerClientLockingTest, SheetsNeverHoldTheScreen)
{
    constexpr const char* kPuzzler = "com.example.puzzler";
    launch(kPuzzler);
    auto puzzler = process(kPuzzler);
    ASSERT_TRUE(puzzler);
    const FNRect screen = PWScreen::mainScreen()->bounds();
    auto present = [&] {
        return result(kHTMainServiceName, HTWireRequest(2000062).string("veil").uint8(0).uint8(0), puzzler->auditToken());
    };
    auto sheets = HTSheetController::sharedInstance();
    ASSERT_EQ(result(kHTMainServiceName,
                     HTWireRequest(2000060).string("veil").uint32(0).uint8(0).float32(float(screen.size.width)).float32(float(screen.size.height)),
                     puzzler->auditToken()),
              0);
    HTClickHomeButton();
    // The press counts as one once no second one can follow.
    advance(0.5);
    runTransitions();
    ASSERT_TRUE(HTWorkspaceIsShowingHomeScreen());

    HTPressLockButton();
    runUntilIdle();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    FNLogCapture log;
    EXPECT_EQ(present(), 5);
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_FALSE(sheets->presentationWindow());
    EXPECT_TRUE(log.contains("Not presenting sheet veil of com.example.puzzler while the interface is locked"));
    auto heard = PWRemoteApplication::receivedMessagesForProcessIdentifier(puzzler->pid());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sheetWithRemoteViewIdentifierDidDismiss: veil"), 1);

    // Unlocked, on the home screen: a home press takes the sheet down.
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_EQ(present(), 0);
    ASSERT_TRUE(sheets->isShowingSheets());
    HTClickHomeButton();
    // The press counts as one once no second one can follow.
    advance(0.5);
    runTransitions();
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_FALSE(sheets->presentationWindow());

    // Shown again, it goes when the device locks.
    ASSERT_EQ(present(), 0);
    ASSERT_TRUE(sheets->presentationWindow());
    HTPressLockButton();
    runTransitions();
    EXPECT_FALSE(sheets->isShowingSheets());
    EXPECT_FALSE(sheets->presentationWindow());
}
