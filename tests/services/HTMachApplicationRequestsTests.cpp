#include "services/HTMachServicesTestCase.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTLaunchAlertItem.h"
#include "applications/HTApplicationController.h"
#include "callcontrol/TWCallCenter.h"
#include "applications/HTDeactivationSettings.h"
#include "assistant/HTVoiceControlController.h"
#include "applications/HTStateSettings.h"
#include "controlcenter/HTControlCenterController.h"
#include "device/HTWiFiManager.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenManager.h"
#include "telephony/HTTelephonyManager.h"
#include "workspace/HTWorkspaceHome.h"
#include "foundation/FNPropertyListSerialization.h"
#include "ports/MPPort.h"
#include "services/HTMachServices.h"
#include "stagehand/SHSystemService.h"
#include "switcher/HTAppSwitcherServiceManager.h"
#include "switcher/HTAppSwitcherServiceSet.h"
#include "gestures/HTReachabilityManager.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HTMachApplicationRequestsTest : public HTMachServicesTestCase {
protected:
    static std::size_t registeredSwitcherServices()
    {
        auto snapshot = HTAppSwitcherServiceManager::sharedInstance()->registeredServicesSnapshot();
        return snapshot ? snapshot->count() : 0;
    }
};

// Maps declares two wired-accessory protocols (and a stray number); Music one of them.
class HTMachAccessoryProtocolsTest : public HTMachApplicationRequestsTest {
protected:
    void SetUp() override
    {
        declare("/Applications/Maps.app/Info.plist",
                FNValue::array({FNValue("com.example.dock"), FNValue("com.example.car"), FNValue(7)}));
        declare("/Applications/Music.app/Info.plist", FNValue::array({FNValue("com.example.dock")}));
        HTMachApplicationRequestsTest::SetUp();
    }
    void declare(const std::string& path, FNValue protocols)
    {
        FNValue info = FNPropertyListSerialization::propertyListWithContentsOfFile(path).value_or(FNValue::dictionary());
        info.set("HTSupportedExternalAccessoryProtocols", std::move(protocols));
        writePlist(path, info);
    }
    // The reply's property list as texts; none when the reply carried no value.
    std::optional<std::vector<std::string>> texts(MPMessage request)
    {
        auto reply = call(kHTMainServiceName, std::move(request), stranger_);
        EXPECT_TRUE(reply && reply->result() == 0);
        if (!reply || reply->data().empty())
            return std::nullopt;
        auto value = FNPropertyListSerialization::propertyListWithData(reply->data());
        std::vector<std::string> strings;
        for (std::size_t i = 0; value && value->isArray() && i < value->count(); ++i)
            strings.push_back((*value)[i].stringValue());
        return strings;
    }
};

} // namespace

// Anyone may ask which wired-accessory protocols an application declares, and which applications
// declare a protocol; an unknown application gets no value, one that declares none an empty list.
TEST_F(HTMachAccessoryProtocolsTest, ProtocolListsBothWays)
{
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts(MPRequestBuilder(2000058).string("com.varnel.Maps").build()), (Texts{"com.example.dock", "com.example.car"}));
    EXPECT_EQ(texts(MPRequestBuilder(2000058).string("com.varnel.calculator").build()), Texts{});
    EXPECT_EQ(texts(MPRequestBuilder(2000058).string("com.example.nobody").build()), std::nullopt);

    auto dock = texts(MPRequestBuilder(2000059).string("com.example.dock").build());
    ASSERT_TRUE(dock);
    std::ranges::sort(*dock);
    EXPECT_EQ(*dock, (Texts{"com.varnel.Maps", "com.varnel.Music"}));
    EXPECT_EQ(texts(MPRequestBuilder(2000059).string("com.example.car").build()), Texts{"com.varnel.Maps"});
    EXPECT_EQ(texts(MPRequestBuilder(2000059).string("7").build()), Texts{});
}

// A process id that no application has answers 0 and the empty text.
TEST_F(HTMachApplicationRequestsTest, UnknownPidAnswersAnEmptyIdentifier)
{
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000000).int32(99999).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(reply->string(), std::optional<std::string>(""));
}

// At the home screen there is no frontmost application to name or suspend.
TEST_F(HTMachApplicationRequestsTest, NoFrontmostApplicationAtHome)
{
    auto peer = daemon("com.varnel.peer");
    auto suspend = call(kHTMainServiceName, MPRequestBuilder(2000006).build(), peer);
    ASSERT_TRUE(suspend);
    EXPECT_EQ(suspend->result(), 5);
    auto frontmost = call(kHTMainServiceName, MPRequestBuilder(2000002).build(), peer);
    ASSERT_TRUE(frontmost);
    EXPECT_EQ(frontmost->result(), 4);
}

// A reboot or shut-down from an application that is no system application is refused with 5 and
// the device stays up.
TEST_F(HTMachApplicationRequestsTest, RebootFromNoSystemApplicationIsRefused)
{
    launch("com.example.puzzler");
    auto puzzler = process("com.example.puzzler");
    ASSERT_TRUE(puzzler);
    for (std::int32_t message : {2000018, 2000019}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(message).build(), puzzler->auditToken());
        ASSERT_TRUE(reply) << message;
        EXPECT_EQ(reply->result(), 5) << message;
    }
    advance(5);
    EXPECT_TRUE(SHSystemService::sharedInstance()->requestsForTesting().empty());
    EXPECT_FALSE(hearth()->isPoweringDown());
}

// A switcher service needs its entitlement; registered, it lasts while the client's port lives
// and goes on the main queue when the port dies.
TEST_F(HTMachApplicationRequestsTest, SwitcherServiceLastsWhileItsClientLives)
{
    auto refused = call(kHTMainServiceName,
                        MPRequestBuilder(2000068).port(MPPort::make()->makeSendRight()).string("cards").string("CardsView").build(),
                        daemon("com.varnel.plain"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result(), 5);
    EXPECT_EQ(registeredSwitcherServices(), 0u);
    auto client = MPPort::make();
    auto reply = call(kHTMainServiceName,
                      MPRequestBuilder(2000068).port(client->makeSendRight()).string("cards").string("CardsView").build(),
                      daemon("com.varnel.registrar", {"com.varnel.hearth.switcherServiceRegistrar"}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    EXPECT_EQ(registeredSwitcherServices(), 1u);
    client.reset();
    runUntilIdle();
    EXPECT_EQ(registeredSwitcherServices(), 0u);
}

// The inert messages answer without looking at their arguments: 0 for the ignored, 5 for the
// unsupported.
TEST_F(HTMachApplicationRequestsTest, InertMessages)
{
    auto peer = daemon("com.varnel.peer");
    struct Case {
        MPMessage request;
        std::int32_t result;
    };
    std::vector<Case> cases;
    cases.push_back({MPRequestBuilder(2000030).string("x").int32(1).build(), 0});
    cases.push_back({MPRequestBuilder(2000050).string("x").string("y").build(), 5});
    cases.push_back({MPRequestBuilder(2000051).string("x").string("y").string("z").build(), 5});
    cases.push_back({MPRequestBuilder(2000086).float64(1.5).build(), 5});
    for (auto& c : cases) {
        auto reply = call(kHTMainServiceName, std::move(c.request), peer);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), c.result);
    }
}

// The reachability setting read and changed by another process; leaving reachability mode is
// answered at once and leaves it off.
TEST_F(HTMachApplicationRequestsTest, ReachabilitySettingAndDeactivation)
{
    auto peer = daemon("com.varnel.peer");
    for (bool enabled : {false, true}) {
        auto set = call(kHTMainServiceName, MPRequestBuilder(2000108).uint8(enabled ? 1 : 0).build(), peer);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->result(), 0);
        EXPECT_EQ(HTReachabilityManager::sharedInstance()->reachabilityEnabled(), enabled);
        auto get = call(kHTMainServiceName, MPRequestBuilder(2000107).build(), peer);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->result(), 0);
        EXPECT_EQ(get->word(0), enabled ? 1u : 0u);
    }
    auto leave = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000006).build(), peer);
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->result(), 0);
    runUntilIdle();
    EXPECT_FALSE(HTReachabilityManager::sharedInstance()->reachabilityModeActive());
}

// A running application's minimum fetch interval reaches the background multitasking manager
// under its own identifier; a caller that is no application changes nothing and still gets 0.
TEST_F(HTMachApplicationRequestsTest, FetchIntervalOfTheCallingApplication)
{
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    auto reply = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000007).float64(900).build(), notes->auditToken());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("com.varnel.notes wants minFetchInterval: 900.000000"));
    auto stranger = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000007).float64(60).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->result(), 0);
    runUntilIdle();
    EXPECT_FALSE(log_.contains("wants minFetchInterval: 60.000000"));
}

// The calling application's network flags: cellular and Wi-Fi set and read back as bits 1 and
// 2, background networking counted and read as 8; a clear with nothing counted changes nothing;
// a caller that is no application reads zeros.
TEST_F(HTMachApplicationRequestsTest, NetworkFlagsOfTheCallingApplication)
{
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    auto flags = [&](const std::shared_ptr<GWAuditToken>& from) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000057).build(), from);
        EXPECT_TRUE(reply && reply->result() == 0);
        return reply ? std::pair(reply->word(0), reply->word(1)) : std::pair(99u, 99u);
    };
    auto send = [&](MPMessage request) {
        auto reply = call(kHTMainServiceName, std::move(request), notes->auditToken());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
    };
    send(MPRequestBuilder(2000056).uint8(1).uint8(0).build());
    EXPECT_EQ(flags(notes->auditToken()), std::pair(1u, 0u));
    send(MPRequestBuilder(2000056).uint8(0).uint8(1).build());
    EXPECT_EQ(flags(notes->auditToken()), std::pair(0u, 2u));

    auto background = [&] {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000039).build(), notes->auditToken());
        EXPECT_TRUE(reply && reply->result() == 0);
        return reply ? reply->word(0) : 99u;
    };
    send(MPRequestBuilder(2000038).uint8(1).build());
    EXPECT_EQ(background(), 8u);
    send(MPRequestBuilder(2000038).uint8(0).build());
    EXPECT_EQ(background(), 0u);
    send(MPRequestBuilder(2000038).uint8(0).build());
    send(MPRequestBuilder(2000038).uint8(1).build());
    EXPECT_EQ(background(), 8u) << "the stray clear was dropped, not counted";
    EXPECT_EQ(flags(daemon("com.varnel.peer")), std::pair(0u, 0u));
}

// An application asks to be sent away: in front it goes home; a caller that is no application is
// refused.
TEST_F(HTMachApplicationRequestsTest, CallingApplicationSuspendsItself)
{
    auto refused = call(kHTMainServiceName, MPRequestBuilder(2000005).uint8(0).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result(), 5);
    launch("com.varnel.notes");
    ASSERT_EQ(HTWorkspaceFrontmostApplication(), app("com.varnel.notes"));
    auto reply = call(kHTMainServiceName, MPRequestBuilder(2000005).uint8(0).build(), process("com.varnel.notes")->auditToken());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runTransitions();
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), nullptr);
}

// The application in front withdraws its reachability support while the screen is slid down:
// reachability ends, and a light double touch no longer slides the application down; given back,
// it slides again. A caller that is no application changes nothing.
TEST_F(HTMachApplicationRequestsTest, FrontmostApplicationWithdrawsReachabilitySupport)
{
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    auto manager = HTReachabilityManager::sharedInstance();
    auto lightDoubleTouch = [this] {
        for (int touch = 0; touch < 2; ++touch) {
            HTUIBiometricEventMonitor::sharedInstance()->injectBiometricEvent(HTUIBiometricEventFingerOff);
            runUntilIdle();
            advance(0.2);
        }
        runTransitions();
    };
    auto slides = [] {
        return AGClientValueForScalarKey("com.varnel.hearth.reachability.activated.app.com.varnel.notes");
    };
    auto setSupported = [&](const std::shared_ptr<GWAuditToken>& from, bool supported) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000106).uint8(supported ? 1 : 0).build(), from);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
        runTransitions();
    };
    lightDoubleTouch();
    ASSERT_TRUE(manager->reachabilityModeActive());
    EXPECT_EQ(slides(), 1);
    setSupported(daemon("com.varnel.peer"), false);
    EXPECT_TRUE(manager->reachabilityModeActive());
    setSupported(notes->auditToken(), false);
    EXPECT_FALSE(app("com.varnel.notes")->isReachabilitySupported());
    EXPECT_FALSE(manager->reachabilityModeActive());
    lightDoubleTouch();
    EXPECT_EQ(slides(), 1) << "an application that does not support it stays in place";
    advance(10);
    runTransitions();
    ASSERT_FALSE(manager->reachabilityModeActive());
    setSupported(notes->auditToken(), true);
    lightDoubleTouch();
    EXPECT_TRUE(manager->reachabilityModeActive());
    EXPECT_EQ(slides(), 2);
}

// The typing-active state: an entitled process that is no application sets and clears it; a
// caller without the entitlement is refused and changes nothing.
TEST_F(HTMachApplicationRequestsTest, TypingActiveNeedsItsEntitlement)
{
    auto entitled = daemon("com.varnel.keyboardd", {"com.varnel.hearth.setTypingActive"});
    for (bool active : {true, false}) {
        auto reply = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000005).uint8(active ? 1 : 0).build(), entitled);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
        runUntilIdle();
        EXPECT_EQ(hearth()->isTypingActive(), active);
    }
    auto refused = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000005).uint8(1).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result(), 5);
    runUntilIdle();
    EXPECT_FALSE(hearth()->isTypingActive());
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.hearth.setTypingActive required to use"));
}

// Identifier lists: the application of a process id (an empty list for none); all applications
// whose home-screen icon shows, or the running ones; nothing when internal ones are asked for on a
// device that is no internal install.
TEST_F(HTMachApplicationRequestsTest, ApplicationIdentifierLists)
{
    auto peer = daemon("com.varnel.peer");
    auto list = [&](const char* service, MPMessage request) {
        auto reply = call(service, std::move(request), peer);
        EXPECT_TRUE(reply && reply->result() == 0);
        auto value = reply ? FNPropertyListSerialization::propertyListWithData(reply->data()) : std::nullopt;
        std::vector<std::string> identifiers;
        for (std::size_t i = 0; value && value->isArray() && i < value->count(); ++i)
            identifiers.push_back((*value)[i].stringValue());
        return identifiers;
    };
    auto contains = [](const std::vector<std::string>& identifiers, const std::string& identifier) {
        return std::ranges::find(identifiers, identifier) != identifiers.end();
    };
    EXPECT_TRUE(list(kHTBackgroundAppServiceName, MPRequestBuilder(4000000).int32(99999).build()).empty());
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(list(kHTBackgroundAppServiceName, MPRequestBuilder(4000000).int32(notes->pid()).build()),
              std::vector<std::string>{"com.varnel.notes"});

    const auto running = list(kHTMainServiceName, MPRequestBuilder(2000001).uint8(1).uint8(0).build());
    EXPECT_TRUE(contains(running, "com.varnel.notes"));
    EXPECT_FALSE(contains(running, "com.varnel.calculator"));
    const auto shown = list(kHTMainServiceName, MPRequestBuilder(2000001).uint8(0).uint8(0).build());
    EXPECT_TRUE(contains(shown, "com.varnel.calculator"));
    EXPECT_FALSE(contains(shown, "com.varnel.mauvelsteward")) << "the setup assistant has no icon to show";
    EXPECT_LT(shown.size(), HTApplicationController::sharedInstance()->allApplications().size());
    EXPECT_TRUE(list(kHTMainServiceName, MPRequestBuilder(2000001).uint8(0).uint8(1).build()).empty());
}

// A running application sets its own control-centre activation margin; a caller that is no
// application sets nobody's.
TEST_F(HTMachApplicationRequestsTest, ControlCenterMarginOfTheCallingApplication)
{
    HTControlCenterController::sharedInstance();
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    auto reply = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000008).float32(24).build(), notes->auditToken());
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result(), 0);
    runUntilIdle();
    EXPECT_EQ(app("com.varnel.notes")->objectForStateSetting(HTStateSettingCcAmbiguousActivationMargin), FNValue(24.0));
    auto stranger = call(kHTBackgroundAppServiceName, MPRequestBuilder(4000008).float32(60).build(), daemon("com.varnel.peer"));
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->result(), 0);
    runUntilIdle();
    EXPECT_EQ(app("com.varnel.notes")->objectForStateSetting(HTStateSettingCcAmbiguousActivationMargin), FNValue(24.0));
}

// The accessory service marks a process as connected to a wired accessory and back; without its
// entitlement a caller is refused and nothing changes; an unknown pid changes nothing.
TEST_F(HTMachApplicationRequestsTest, WiredAccessoryConnectionNeedsItsEntitlement)
{
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    auto mark = [&](const std::shared_ptr<GWAuditToken>& from, std::int32_t pid, bool connected) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000085).int32(pid).uint8(connected ? 1 : 0).build(), from);
        EXPECT_TRUE(reply);
        return reply ? reply->result() : -1;
    };
    EXPECT_EQ(mark(daemon("com.varnel.peer"), notes->pid(), true), 5);
    EXPECT_FALSE(notes->isConnectedToWiredAccessory());
    auto accessories = daemon("com.varnel.accessoryd", {"com.varnel.hearth.appusingexternalaccessory"});
    EXPECT_EQ(mark(accessories, notes->pid(), true), 0);
    EXPECT_TRUE(notes->isConnectedToWiredAccessory());
    EXPECT_EQ(mark(accessories, 99999, false), 0);
    EXPECT_TRUE(notes->isConnectedToWiredAccessory());
    EXPECT_EQ(mark(accessories, notes->pid(), false), 0);
    EXPECT_FALSE(notes->isConnectedToWiredAccessory());
}

// The calling application's deactivation delay, the shell's orientation, the orientation
// override accepted without effect; voice control and the home button only for a system
// application (anyone else gets 0 and changes nothing).
TEST_F(HTMachApplicationRequestsTest, CallerSettingsOrientationVoiceControlAndHomeButton)
{
    launch("com.varnel.notes");
    launch("com.example.puzzler");
    auto notes = process("com.varnel.notes");
    auto puzzler = process("com.example.puzzler");
    ASSERT_TRUE(notes && puzzler);
    auto answer = [&](MPMessage request, const std::shared_ptr<GWAuditToken>& from) {
        auto reply = call(kHTMainServiceName, std::move(request), from);
        return reply ? reply->result() : -1;
    };

    EXPECT_EQ(answer(MPRequestBuilder(2000010).float64(0.25).build(), notes->auditToken()), 0);
    EXPECT_EQ(app("com.varnel.notes")->objectForDeactivationSetting(HTDeactivationSettingAppAnimationDelay), FNValue(0.25));
    EXPECT_EQ(answer(MPRequestBuilder(2000010).float64(3).build(), daemon("com.varnel.peer")), 0);

    for (std::int32_t message : {2000013, 2000016}) {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(message).build(), daemon("com.varnel.peer"));
        ASSERT_TRUE(reply) << message;
        EXPECT_EQ(reply->result(), 0);
        EXPECT_EQ(static_cast<int>(reply->word(0)), hearth()->activeInterfaceOrientation());
    }
    EXPECT_EQ(answer(MPRequestBuilder(2000014).int32(3).build(), notes->auditToken()), 0);
    EXPECT_EQ(answer(MPRequestBuilder(2000015).build(), notes->auditToken()), 0);
    EXPECT_EQ(hearth()->activeInterfaceOrientation(), 1);

    // Voice control: only the system application's wish counts, and only while it runs.
    EXPECT_EQ(answer(MPRequestBuilder(2000069).uint8(0).build(), puzzler->auditToken()), 0);
    runUntilIdle();
    EXPECT_FALSE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    EXPECT_EQ(answer(MPRequestBuilder(2000069).uint8(0).build(), notes->auditToken()), 0);
    runUntilIdle();
    EXPECT_TRUE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());
    EXPECT_EQ(answer(MPRequestBuilder(2000069).uint8(1).build(), notes->auditToken()), 0);
    runUntilIdle();
    EXPECT_FALSE(HTVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp());

    // The home button: taken by the system application for good, then given back.
    EXPECT_EQ(answer(MPRequestBuilder(2000070).uint8(1).uint8(1).build(), puzzler->auditToken()), 0);
    runUntilIdle();
    EXPECT_FALSE(hearth()->menuButtonInterceptApp());
    EXPECT_EQ(answer(MPRequestBuilder(2000070).uint8(1).uint8(1).build(), notes->auditToken()), 0);
    runUntilIdle();
    ASSERT_TRUE(hearth()->menuButtonInterceptApp());
    EXPECT_EQ(hearth()->menuButtonInterceptApp()->bundleIdentifier, "com.varnel.notes");
    EXPECT_EQ(hearth()->menuButtonInterceptApp()->pid, notes->auditToken()->pid());
    EXPECT_TRUE(hearth()->menuButtonInterceptAppEnabledForever());
    EXPECT_EQ(answer(MPRequestBuilder(2000070).uint8(0).uint8(0).build(), notes->auditToken()), 0);
    runUntilIdle();
    EXPECT_FALSE(hearth()->menuButtonInterceptApp());
}

namespace {

// The phone in airplane mode with Wi-Fi off; Maps declares it needs the cellular network.
class HTMachNetworkUsageTest : public HTMachApplicationRequestsTest {
protected:
    void SetUp() override
    {
        FNValue info = FNPropertyListSerialization::propertyListWithContentsOfFile("/Applications/Maps.app/Info.plist")
                           .value_or(FNValue::dictionary());
        info.set("HTUsesNetwork", FNValue(mapsUsage()));
        writePlist("/Applications/Maps.app/Info.plist", info);
        HTMachApplicationRequestsTest::SetUp();
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTApplicationNetworkFlagsChangedNotification, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& note) {
                flagNotices_.push_back(note->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue());
            });
        setAirplaneMode(true);
        HTWiFiManager::sharedInstance()->setPowered(false);
        runUntilIdle();
    }
    virtual int mapsUsage() const { return 4; }
    void TearDown() override
    {
        observation_->cancel();
        HTMachApplicationRequestsTest::TearDown();
    }
    void setAirplaneMode(bool on)
    {
        HTTelephonyManager::sharedTelephonyManager()->setIsInAirplaneMode(on);
        runUntilIdle();
        ASSERT_EQ(HTTelephonyManager::sharedTelephonyManager()->isInAirplaneMode(), on);
    }
    // The launch alert showing now, none when another or no alert shows; put away once read.
    std::shared_ptr<HTLaunchAlertItem> takeLaunchAlert()
    {
        auto alerts = HTAlertItemsController::sharedInstance();
        auto alert = std::dynamic_pointer_cast<HTLaunchAlertItem>(alerts->visibleAlertItem());
        alerts->deactivateAlertItemsOfClass<HTLaunchAlertItem>();
        runUntilIdle();
        return alert;
    }
    void note(bool checkUsage, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, MPRequestBuilder(2000037).uint8(checkUsage).build(), from);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result(), 0);
    }

    std::vector<std::string> flagNotices_;
    std::shared_ptr<FNNotificationObservation> observation_;
};

} // namespace

// An application's note of its network use in airplane mode shows the airplane alert once, until
// airplane mode changes; with its usage checked, Wi-Fi use keeps the notice back and any use the
// alert. Wi-Fi powered, no alert; a caller that is no application changes nothing.
TEST_F(HTMachNetworkUsageTest, NoteShowsTheAirplaneAlertOnce)
{
    launch("com.varnel.notes");
    auto notes = process("com.varnel.notes");
    ASSERT_TRUE(notes);
    ASSERT_EQ(takeLaunchAlert(), nullptr) << "notes declares no network use";

    note(true, notes->auditToken());
    auto alert = takeLaunchAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->type(), 1);
    EXPECT_TRUE(alert->isDataAlert());
    EXPECT_FALSE(alert->usesCellNetwork());
    EXPECT_EQ(alert->associatedDisplay(), app("com.varnel.notes"));
    EXPECT_EQ(flagNotices_, std::vector<std::string>{"com.varnel.notes"});

    note(true, notes->auditToken());
    EXPECT_EQ(takeLaunchAlert(), nullptr) << "shown once";
    EXPECT_EQ(flagNotices_.size(), 2u);

    setAirplaneMode(false);
    setAirplaneMode(true);
    auto flags = call(kHTMainServiceName, MPRequestBuilder(2000056).uint8(0).uint8(1).build(), notes->auditToken());
    ASSERT_TRUE(flags && flags->result() == 0);
    flagNotices_.clear();
    note(true, notes->auditToken());
    EXPECT_EQ(takeLaunchAlert(), nullptr) << "the checked usage is not all clear";
    EXPECT_TRUE(flagNotices_.empty()) << "Wi-Fi use keeps the notice back";
    note(false, notes->auditToken());
    EXPECT_TRUE(takeLaunchAlert()) << "airplane mode changed since the first alert";
    EXPECT_EQ(flagNotices_.size(), 1u);

    setAirplaneMode(false);
    setAirplaneMode(true);
    HTWiFiManager::sharedInstance()->setPowered(true);
    runUntilIdle();
    note(false, notes->auditToken());
    EXPECT_EQ(takeLaunchAlert(), nullptr) << "Wi-Fi is on";

    HTWiFiManager::sharedInstance()->setPowered(false);
    runUntilIdle();
    flagNotices_.clear();
    note(false, daemon("com.varnel.peer"));
    EXPECT_EQ(takeLaunchAlert(), nullptr);
    EXPECT_TRUE(flagNotices_.empty());
}

// An application that needs the cellular network, coming in front in airplane mode, is warned
// once (as a cellular alert), which goes when it leaves; the next launch warns again only after
// airplane mode changed, or after the phone was unlocked.
TEST_F(HTMachNetworkUsageTest, ActivationInAirplaneModeWarnsOnce)
{
    launch("com.varnel.Maps");
    auto alerts = HTAlertItemsController::sharedInstance();
    auto alert = std::dynamic_pointer_cast<HTLaunchAlertItem>(alerts->visibleAlertItem());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->type(), 1);
    EXPECT_TRUE(alert->usesCellNetwork());
    HTWorkspaceActivateHearth();
    runTransitions();
    EXPECT_EQ(alerts->visibleAlertItem(), nullptr) << "the alert goes with its application";

    launch("com.varnel.Maps");
    EXPECT_EQ(takeLaunchAlert(), nullptr);
    HTWorkspaceActivateHearth();
    runTransitions();

    setAirplaneMode(false);
    setAirplaneMode(true);
    launch("com.varnel.Maps");
    EXPECT_TRUE(takeLaunchAlert());
    HTWorkspaceActivateHearth();
    runTransitions();

    auto lock = HTLockScreenManager::sharedInstance();
    lock->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    ASSERT_TRUE(lock->isUILocked());
    lock->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    ASSERT_FALSE(lock->isUILocked());
    launch("com.varnel.Maps");
    EXPECT_TRUE(takeLaunchAlert()) << "the unlock let it show again";
}

namespace {

// Maps uses cellular data only; the phone is out of airplane mode, Wi-Fi off.
class HTMachInCallNetworkUsageTest : public HTMachNetworkUsageTest {
protected:
    int mapsUsage() const override { return 1; }
    void SetUp() override
    {
        HTMachNetworkUsageTest::SetUp();
        setAirplaneMode(false);
    }
};

} // namespace

// During a call on a connection that cannot carry data beside it, cellular data use is warned
// once; once the last call has gone, the next call warns again.
TEST_F(HTMachInCallNetworkUsageTest, ACallWarnsOfCellularDataOncePerCall)
{
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    const int connection = telephony->dataConnectionType();
    ASSERT_TRUE(connection < 4 || connection > 9) << "the data connection would go on beside the call: " << connection;
    auto calls = TWCallCenter::sharedInstance();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto call = calls->dialCall("555-0100");
        calls->setCallStatus(call, TWCallStatusActive);
        runTransitions();
        launch("com.varnel.Maps");
        auto alert = takeLaunchAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->type(), 2);
        EXPECT_TRUE(alert->isDataAlert());
        HTWorkspaceActivateHearth();
        runTransitions();
        launch("com.varnel.Maps");
        EXPECT_EQ(takeLaunchAlert(), nullptr) << "once per call";
        calls->setCallStatus(call, 6);
        runTransitions();
        HTWorkspaceActivateHearth();
        runTransitions();
    }
    launch("com.varnel.Maps");
    EXPECT_EQ(takeLaunchAlert(), nullptr) << "no call";
}
