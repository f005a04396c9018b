#include "core/HTDefaults.h"
#include "support/HTTestLockState.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalWifiDefaults.h"
#include "device/HTWiFiManager.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTPasscodeLockDisableAssertion.h"
#include "thermal/THThermal.h"
#include "lostdevice/LFDLFTXManager.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/HTTelephonyRadio.h"
#include "telephony/TYRegistration.h"
#include "telephony/TYServerConnection.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = "/home/Library/Security/DeviceLock.plist";
const std::string kCopy = std::string(kLockFile) + ".previous";

std::string plist(const FNValue& value)
{
    auto data = FNPropertyListSerialization::dataWithPropertyList(value, FNPropertyListFormat::Binary);
    return std::string(data->begin(), data->end());
}

class HTDeviceLockControllerTest : public testing::Test {
protected:
    FNTemporaryDevice outside_;
    FNTemporaryDevice device_;
    FNLogCapture log_;
};

} // namespace

// A good lock state is read and its copy kept; no file at all is no passcode. A device without a
// passcode counts as unlocked since boot (its data was never locked); one with a passcode does not
// until it is unlocked.
TEST_F(HTDeviceLockControllerTest, GoodStateIsReadAndKept)
{
    EXPECT_FALSE(std::make_shared<HTDeviceLockController>()->hasPasscodeSet());
    EXPECT_TRUE(std::make_shared<HTDeviceLockController>()->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
    device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", false}})));
    EXPECT_TRUE(std::make_shared<HTDeviceLockController>()->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
    device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", true}, {"FingerprintUnlock", true}})));
    auto controller = std::make_shared<HTDeviceLockController>();
    EXPECT_FALSE(controller->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
    EXPECT_TRUE(controller->hasPasscodeSet());
    EXPECT_TRUE(controller->isPasscodeLocked());
    EXPECT_TRUE(controller->isFingerprintUnlockEnabled());
    EXPECT_EQ(FNPropertyListSerialization::propertyListWithContentsOfFile(kCopy),
              FNValue::dictionary({{"PasscodeSet", true}, {"FingerprintUnlock", true}}));
}

// A damaged lock state never turns the passcode off: the last good copy holds, and with none the
// device counts as passcode-set and locked.
TEST_F(HTDeviceLockControllerTest, DamagedStateFailsClosed)
{
    const std::string good = plist(FNValue::dictionary({{"PasscodeSet", true}, {"Blocked", true}}));
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"empty", [&] { device_.write(kLockFile, ""); }},
        {"truncated", [&] { device_.write(kLockFile, good.substr(0, good.size() - 4)); }},
        {"garbage", [&] { device_.write(kLockFile, "PasscodeSet=false"); }},
        {"not a dictionary", [&] { device_.write(kLockFile, plist(FNValue::array({false}))); }},
        {"a wrong type", [&] { device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", "no"}}))); }},
        {"a folder", [&] { fs::create_directories(device_.host(kLockFile) + "/inside"); }},
        {"a link outside", [&] {
             outside_.write("/DeviceLock.plist", plist(FNValue::dictionary({{"PasscodeSet", false}})));
             fs::create_directories(device_.host("/home/Library/Security"));
             fs::create_symlink(outside_.root() + "/DeviceLock.plist", device_.host(kLockFile));
         }},
    };
    for (const bool withCopy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withCopy ? " with a copy" : " without a copy"));
            fs::remove_all(device_.host("/home/Library/Security"));
            fs::create_directories(device_.host("/home/Library/Security"));
            if (withCopy)
                device_.write(kCopy, good);
            c.damage();
            log_.clear();
            auto controller = std::make_shared<HTDeviceLockController>();
            EXPECT_TRUE(controller->hasPasscodeSet());
            EXPECT_TRUE(controller->isPasscodeLocked());
            EXPECT_FALSE(controller->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
            EXPECT_EQ(controller->isBlocked(), withCopy);
            EXPECT_FALSE(controller->isFingerprintUnlockEnabled());
            if (withCopy) {
                EXPECT_TRUE(log_.contains("was read from its previous file"));
                EXPECT_EQ(device_.read(kCopy), good);
            } else {
                EXPECT_TRUE(log_.contains(std::string("Device lock state ") + kLockFile +
                                          " is damaged and no good copy is left"));
            }
        }
    }
}

namespace {

// What the display and its observers saw while the lock changed.
struct SecureModeRecord {
    std::vector<std::string> posts;
    std::vector<bool> secureModeCalls;
};

} // namespace

// The display is in secure mode exactly while the device is locked or blocked: set silently at
// creation, announced before every later switch, never switched to the mode it already has; only the
// owner's passcode (locked to unlocked) ends lost mode.
TEST_F(HTDeviceLockControllerTest, SecureModeFollowsTheLock)
{
    using Controller = HTDeviceLockController;
    struct Case {
        const char* name;
        FNValue state; // the lock file, null for none
        bool lostMode;
        std::function<void(Controller&)> change;
        bool secureAtCreation;
        std::vector<std::string> posts;
        std::vector<bool> calls; // after creation
        bool lostModeAfter;
    };
    const std::string willDisable = HTDeviceWillDisableDisplaySecureModeNotification;
    const std::string willEnable = HTDeviceWillEnableDisplaySecureModeNotification;
    const std::string passcode = HTDevicePasscodeLockStateDidChangeNotification;
    const std::string block = HTDeviceBlockStateDidChangeNotification;
    const std::string first = HTDeviceUnlockedForFirstTimeNotification;
    auto passcodeSet = FNValue::dictionary({{"PasscodeSet", true}});
    auto blockedOnly = FNValue::dictionary({{"Blocked", true}});
    auto both = FNValue::dictionary({{"PasscodeSet", true}, {"Blocked", true}});
    const Case cases[] = {
        {"no passcode", FNValue(), false, [](Controller&) {}, false, {}, {}, false},
        {"locked, unlocked in lost mode", passcodeSet, true, [](Controller& c) { c._notePasscodeUnlocked(); }, true,
         {willDisable, passcode, first}, {false}, false},
        {"blocked, cleared in lost mode", blockedOnly, true, [](Controller& c) { c._clearBlockedState(); }, true,
         {willDisable, block}, {false}, true},
        {"blocked and locked, cleared", both, false, [](Controller& c) { c._clearBlockedState(); }, true, {block}, {},
         false},
        {"locked again while locked", passcodeSet, false,
         [](Controller& c) { c.enablePasscodeLockImmediatelyIfNecessary(); }, true, {}, {}, false},
        {"unlocked, then locked", passcodeSet, false,
         [](Controller& c) {
             c._notePasscodeUnlocked();
             c.enablePasscodeLockImmediatelyIfNecessary();
         },
         true, {willDisable, passcode, first, willEnable, passcode}, {false, true}, false},
    };
    auto server = KLSServerSimulation::sharedInstance();
    // The lock-screen manager, which lost mode ends through, is made for an application object.
    HTApplicationScope application;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(device_.host("/home/Library/Security"));
        if (!c.state.isNull())
            device_.write(kLockFile, plist(c.state));
        server->resetForTesting();
        LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(c.lostMode);
        HTLockScreenManager::sharedInstance();

        auto controller = std::make_shared<Controller>();
        EXPECT_EQ(controller->_isInSecureMode(), c.secureAtCreation);
        EXPECT_EQ(server->display()->isInSecureMode(), c.secureAtCreation);
        server->clearCallsForTesting();

        SecureModeRecord record;
        auto center = FNNotificationCenter::defaultCenter();
        std::vector<std::shared_ptr<FNNotificationObservation>> observations;
        for (const std::string& name : {willDisable, willEnable, passcode, block, first})
            observations.push_back(center->addObserverForName(name, controller, nullptr, [&](const auto& note) {
                // Secure mode is still the old one when the will-notifications run.
                if (note->name() == willDisable) {
                    EXPECT_TRUE(server->display()->isInSecureMode());
                }
                if (note->name() == willEnable) {
                    EXPECT_FALSE(server->display()->isInSecureMode());
                }
                record.posts.push_back(note->name());
            }));
        c.change(*controller);
        for (const KLSServerCall& call : server->callsNamedForTesting("KLSDisplaySetSecureMode"))
            record.secureModeCalls.push_back(call.arguments.at(0).boolValue());
        EXPECT_EQ(record.posts, c.posts);
        EXPECT_EQ(record.secureModeCalls, c.calls);
        EXPECT_EQ(server->display()->isInSecureMode(), controller->_isInSecureMode());
        EXPECT_EQ(LFDLFTXManager::sharedInstance()->lostModeIsActive(), c.lostModeAfter);
    }
}

// A blocked device needs the unlock before any application, with or without a passcode.
TEST_F(HTDeviceLockControllerTest, UnlockToApplicationFollowsLockOrBlock)
{
    const std::pair<FNValue, bool> cases[] = {
        {FNValue(), false},
        {FNValue::dictionary({{"Blocked", true}}), true},
        {FNValue::dictionary({{"PasscodeSet", true}}), true},
    };
    for (const auto& [state, needed] : cases) {
        fs::remove_all(device_.host("/home/Library/Security"));
        if (!state.isNull())
            device_.write(kLockFile, plist(state));
        EXPECT_EQ(std::make_shared<HTDeviceLockController>()->shouldAllowUnlockToApplication(nullptr), needed);
    }
}

// While a disable assertion lives the passcode lock stays off (a locked device stays locked); once
// the last one ends, however it ends, the lock engages again by itself, and the keys with it.
TEST_F(HTDeviceLockControllerTest, DisableAssertionKeepsThePasscodeLockOff)
{
    device_.write(kLockFile, plist(FNValue::dictionary({{"PasscodeSet", true}})));
    auto controller = HTDeviceLockController::sharedController();
    auto keybag = HTFKeybagSimulation::sharedInstance();
    EXPECT_EQ(keybag->lockState(), HTFKeybagSimulation::HTFKeybagStateLocked);
    {
        HTPasscodeLockDisableAssertion held("UI unlock attempt", 2);
        controller->enablePasscodeLockImmediatelyIfNecessary();
        EXPECT_TRUE(controller->isPasscodeLocked());
    }
    const std::pair<const char*, std::function<void(std::unique_ptr<HTPasscodeLockDisableAssertion>&)>> ends[] = {
        {"invalidated", [](auto& assertion) { assertion->invalidate(); }},
        {"dropped", [](auto& assertion) { assertion.reset(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        controller->_notePasscodeUnlocked();
        auto assertion = std::make_unique<HTPasscodeLockDisableAssertion>("UI unlocked", 0);
        HTPasscodeLockDisableAssertion other("Sync restore or reset", 0);
        EXPECT_TRUE(FNHoldRegistry::isHeld("passcode lock disable", "UI unlocked"));
        controller->enablePasscodeLockImmediatelyIfNecessary();
        end(assertion);
        controller->enablePasscodeLockImmediatelyIfNecessary();
        EXPECT_FALSE(controller->isPasscodeLocked());
        EXPECT_EQ(keybag->lockState(), HTFKeybagSimulation::HTFKeybagStateUnlocked);
        other.invalidate();
        EXPECT_TRUE(FNHoldRegistry::holdsOfKind("passcode lock disable").empty());
        EXPECT_TRUE(controller->isPasscodeLocked());
        EXPECT_EQ(keybag->lockState(), HTFKeybagSimulation::HTFKeybagStateLocked);
    }
    // Without a passcode the keys never lock.
    fs::remove(device_.host(kLockFile));
    auto open = std::make_shared<HTDeviceLockController>();
    EXPECT_EQ(keybag->lockState(), HTFKeybagSimulation::HTFKeybagStateDisabled);
}

// A thermal block keeps the radios off: the telephony connection stops the radio's registration and
// Wi-Fi that was allowed on is refused (the Wi-Fi manager's permission, with the network
// preferences' switch shown off) till the block ends. Only a change is logged as a thermal event, but
// the radios are brought in line with the flag every time, also after a block left stored by an
// earlier run.
TEST_F(HTDeviceLockControllerTest, ThermalBlockKeepsTheRadiosOff)
{
    const std::string enter = "ThermalUIAlertEnter";
    const std::string exit = "ThermalUIAlertExit";
    const std::string registrationOff = "DisableRegistration";
    const std::string registrationOn = "EnableRegistration";
    auto telephony = HTTelephonyManager::sharedTelephonyManager();
    auto service = TYTelephonyService::sharedInstance();
    auto radio = TYSimulatedRadio::sharedInstance();
    DQSetAnswerForTesting("wifi", true);
    auto wifi = HTWiFiManager::sharedInstance();
    struct Case {
        const char* name;
        bool wifiOn;
        bool radiosStoredBlocked;
        std::vector<bool> settings;
        std::vector<std::string> events;
        std::vector<std::string> calls;
        bool radiosBlockedAfter;
        bool wifiOnAfter;
    };
    const Case cases[] = {
        {"blocked with Wi-Fi on", true, false, {true}, {enter}, {registrationOff}, true, false},
        {"blocked and cleared with Wi-Fi on", true, false, {true, false}, {enter, exit}, {registrationOff, registrationOn},
         false, true},
        {"blocked and cleared with Wi-Fi off", false, false, {true, false}, {enter, exit},
         {registrationOff, registrationOn}, false, false},
        {"blocked twice", true, false, {true, true}, {enter}, {registrationOff}, true, false},
        {"cleared while clear", true, false, {false}, {}, {}, false, true},
        {"cleared while a stored block holds the radios", false, true, {false}, {}, {registrationOn}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTDefaults::localDefaults()->securityDefaults()->setRadioBlockedForThermalCondition(c.radiosStoredBlocked);
        HTDefaults::localDefaults()->securityDefaults()->setWifiWasOnBeforeThermalBlock(false);
        HTDefaults::externalDefaults()->networkDefaults()->setWifiEnabled(c.wifiOn);
        wifi->setWiFiEnabled(c.wifiOn);
        ASSERT_EQ(wifi->wiFiEnabled(), c.wifiOn);
        radio->setRegistrationEnabled(!c.radiosStoredBlocked);
        const std::size_t callsBefore = service->calls().size();
        const std::size_t eventsBefore = THServiceEventLogEntries().size();
        auto controller = std::make_shared<HTDeviceLockController>();
        for (const bool blocked : c.settings)
            controller->setBlockedForThermalCondition(blocked);
        std::vector<std::string> events;
        const auto entries = THServiceEventLogEntries();
        for (std::size_t index = eventsBefore; index < entries.size(); ++index)
            events.push_back(entries[index].front());
        EXPECT_EQ(events, c.events);
        std::vector<std::string> calls;
        const auto made = service->calls();
        for (std::size_t index = callsBefore; index < made.size(); ++index)
            if (made[index].name == registrationOff || made[index].name == registrationOn)
                calls.push_back(made[index].name);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(radio->registrationEnabled(), !c.radiosBlockedAfter);
        EXPECT_EQ(controller->isBlockedForThermalCondition(), c.settings.back());
        EXPECT_EQ(HTIsRadioBlockedForThermalCondition(), c.radiosBlockedAfter);
        EXPECT_EQ(wifi->wiFiEnabled(), c.wifiOnAfter);
        EXPECT_EQ(HTDefaults::externalDefaults()->networkDefaults()->wifiEnabled(), c.wifiOnAfter);
    }
}

// A saved block of failed attempts outlives a restart, but never past the longest step (an hour)
// from then: one whose end is ahead lasts until then or that hour, whichever comes first; one whose
// end has passed is over; one whose end cannot be read (none, not a number, not a date) counts as
// damaged and lasts the hour. A bounded block is saved so, and the passcode still works after it.
TEST_F(HTDeviceLockControllerTest, SavedBlockEndsNoLaterThanTheLongestStep)
{
    FNVirtualClockScope clock;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        FNValue blocked;
        FNValue until; // a number: seconds from the start
        double lasts;  // 0: not blocked
    };
    const Case cases[] = {
        {"ahead", true, 120.0, 120},
        {"passed", true, -1.0, 0},
        {"ten years ahead", true, 10 * 365 * 86400.0, 3600},
        {"no end", true, FNValue(), 3600},
        {"NaN", true, nan, 3600},
        {"infinite", true, inf, 3600},
        {"not a date", true, "soon", 3600},
        {"an end ahead, the flag off", false, 600.0, 600},
        {"NaN, the flag off", false, nan, 3600},
        {"not a date, the flag off", false, FNValue::array({}), 3600},
        {"neither", false, FNValue(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = FNDate::now().timeIntervalSinceReferenceDate;
        FNValue state = HTLockStateWithPasscode("1234", {{"Blocked", c.blocked}, {"FailedAttempts", 7}});
        if (c.until.isReal())
            state.set("BlockedUntil", start + c.until.doubleValue());
        else if (!c.until.isNull())
            state.set("BlockedUntil", c.until);
        device_.write(kLockFile, plist(state));
        auto controller = std::make_shared<HTDeviceLockController>();
        FNRunLoopTesting::runUntilIdleForTesting();
        EXPECT_TRUE(controller->isPasscodeLocked());
        EXPECT_EQ(controller->isBlocked(), c.lasts > 0);
        EXPECT_EQ(controller->failedUnlockAttempts(), 7);
        if (c.lasts > 0) {
            ASSERT_TRUE(controller->blockedUntil());
            EXPECT_DOUBLE_EQ(controller->blockedUntil()->timeIntervalSinceReferenceDate, start + c.lasts);
            auto saved = FNPropertyListSerialization::propertyListWithContentsOfFile(kLockFile);
            ASSERT_TRUE(saved);
            EXPECT_DOUBLE_EQ((*saved)["BlockedUntil"].doubleValue(), start + c.lasts);
            FNRunLoopTesting::advanceTimeForTesting(c.lasts - 1);
            EXPECT_TRUE(controller->isBlocked());
            FNRunLoopTesting::advanceTimeForTesting(1);
        }
        EXPECT_FALSE(controller->isBlocked());
        EXPECT_TRUE(controller->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    }
}

// A state that keeps a passcode's digest has a passcode, whatever its flag says: the device boots
// passcode-locked and the passcode opens it.
TEST_F(HTDeviceLockControllerTest, ADigestMeansAPasscode)
{
    for (const FNValue& flag : {FNValue(false), FNValue(0), FNValue()}) {
        SCOPED_TRACE(flag.description());
        FNValue state = HTLockStateWithPasscode("1234");
        if (flag.isNull())
            state.remove("PasscodeSet");
        else
            state.set("PasscodeSet", flag);
        device_.write(kLockFile, plist(state));
        log_.clear();
        auto controller = std::make_shared<HTDeviceLockController>();
        EXPECT_TRUE(controller->hasPasscodeSet());
        EXPECT_TRUE(controller->isPasscodeLocked());
        EXPECT_FALSE(controller->deviceHasBeenPasscodeUnlockedOnceSinceBoot());
        EXPECT_TRUE(log_.contains("keeps a passcode but does not say it is set"));
        EXPECT_FALSE(controller->attemptDeviceUnlockWithPasswordAppRequested("0000", false));
        EXPECT_TRUE(controller->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
    }
}

// The passcode entered is checked against the device's; a damaged state's passcode is never
// matched, a blocked device takes none, and a sync with a computer lifts the block.
TEST_F(HTDeviceLockControllerTest, PasscodeAttempts)
{
    struct Case {
        const char* name;
        FNValue state;
        std::optional<std::string> password;
        bool unlocked;
    };
    const Case cases[] = {
        {"no passcode", FNValue(), std::nullopt, true},
        {"the right passcode", HTLockStateWithPasscode("1234"), "1234", true},
        {"a wrong passcode", HTLockStateWithPasscode("1234"), "1243", false},
        {"no passcode given", HTLockStateWithPasscode("1234"), std::nullopt, false},
        {"none known", FNValue::dictionary({{"PasscodeSet", true}}), "", false},
        {"blocked", HTLockStateWithPasscode("1234", {{"Blocked", true}}), "1234", false},
        // A passcode kept in the clear, or a digest that is not one, is a damaged state.
        {"a passcode in the clear", FNValue::dictionary({{"PasscodeSet", true}, {"Passcode", "1234"}}), "1234", false},
        {"a passcode of the wrong type", FNValue::dictionary({{"PasscodeSet", true}, {"Passcode", 1234}}), "1234", false},
        {"a short digest", HTLockStateWithPasscode("1234", {{"PasscodeDigest", FNData(16, 0)}}), "1234", false},
        {"too many rounds", HTLockStateWithPasscode("1234", {{"PasscodeRounds", 100000000}}), "1234", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(device_.host("/home/Library/Security"));
        if (!c.state.isNull())
            device_.write(kLockFile, plist(c.state));
        auto controller = std::make_shared<HTDeviceLockController>();
        EXPECT_EQ(controller->attemptDeviceUnlockWithPasswordAppRequested(c.password, false), c.unlocked);
        EXPECT_EQ(controller->isPasscodeLocked(), controller->hasPasscodeSet() && !c.unlocked);
        // A finger tried nothing, and a blocked device takes nothing: neither is a failed attempt.
        const bool counted = !c.unlocked && c.password && !(c.state.isDictionary() && c.state["Blocked"].boolValue());
        EXPECT_EQ(controller->failedUnlockAttempts(), counted ? 1 : 0);
    }
    // The state keeps no passcode: a salted digest, another salt each time it is set.
    const FNValue first = HTLockStateWithPasscode("1234");
    EXPECT_TRUE(first["Passcode"].isNull());
    EXPECT_NE(first["PasscodeSalt"], HTLockStateWithPasscode("1234")["PasscodeSalt"]);
    EXPECT_EQ(first["PasscodeStyle"].integerValue(), 0);
    EXPECT_EQ(HTLockStateWithPasscode("123456")["PasscodeStyle"].integerValue(), 1);
    EXPECT_EQ(HTLockStateWithPasscode("12345678")["PasscodeStyle"].integerValue(), 2);
    EXPECT_EQ(HTLockStateWithPasscode("hearth")["PasscodeStyle"].integerValue(), 3);

    device_.write(kLockFile, plist(HTLockStateWithPasscode("1234", {{"Blocked", true}})));
    auto blocked = std::make_shared<HTDeviceLockController>();
    FNNotificationCenter::defaultCenter()->postNotificationName("kHTSyncSessionBegan", nullptr);
    EXPECT_FALSE(blocked->isBlocked());
    EXPECT_TRUE(blocked->attemptDeviceUnlockWithPasswordAppRequested("1234", false));
}
