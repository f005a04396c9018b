#include "device/HTSyncController.h"
#include "hearthfoundation/HTFObliterationController.h"
#include "support/HTTestLockState.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTFKeybagSimulation.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "lockscreen/HTDeviceLockController.h"
#include "login/HTUserSessionController.h"
#include "support/HTShellTestCase.h"
#include "usermanagement/UZUserManager.h"
#include "vaultbackup/VaultBackup.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

constexpr const char* kPasscodeLockFile = "/home/Library/Security/DeviceLock.plist";

// The demo phone with the passcode "1234", booted into the setup assistant or set up.
class HTDeviceLockShellTest : public HTShellTestCase {
protected:
    void bootWithPasscode(bool inSetup, FNValue userSessions = FNValue(), bool eraseAfterFailures = false)
    {
        if (inSetup)
            std::filesystem::remove(device_.host("/home/Library/Preferences/com.varnel.mauvelsteward.plist"));
        if (!userSessions.isNull()) {
            auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
            ASSERT_TRUE(plist.has_value());
            plist->set("UserSessions", userSessions);
            writePlist("/device.plist", *plist);
        }
        writePlist(kPasscodeLockFile, HTLockStateWithPasscode("1234", {{"EraseAfterFailures", eraseAfterFailures}}));
        boot();
        runUntilIdle();
    }
    static std::shared_ptr<HTDeviceLockController> deviceLock() { return HTDeviceLockController::sharedController(); }
    static bool attempt(const std::string& password, bool appRequested)
    {
        deviceLock()->enablePasscodeLockImmediatelyIfNecessary();
        return deviceLock()->attemptDeviceUnlockWithPasswordAppRequested(password, appRequested);
    }
    static std::vector<std::string> resetCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& user : UZUserManager::sharedManager()->disabledUsersForSimulation())
            calls.push_back("userManager.disable " + user);
        for (const auto& call : HTFObliterationController::recorder().calls())
            calls.push_back("obliteration." + call.name);
        if (auto sync = HTSyncController::sharedInstanceIfExists(); sync && sync->isResetting())
            calls.push_back("sync.resetting");
        return calls;
    }
};

} // namespace

// The passcode entered in the setup assistant is kept for it once, by the user's own entry only,
// and forgotten when the assistant is done; the result of the attempt is never changed.
TEST_F(HTDeviceLockShellTest, SetupKeepsThePasscodeEnteredTillItIsDone)
{
    bootWithPasscode(true);
    struct Step {
        const char* name;
        std::string password;
        bool appRequested;
        bool unlocked;
        std::vector<std::string> requests;
    };
    const Step steps[] = {
        {"a wrong passcode", "0000", false, false, {}},
        {"asked by an application", "1234", true, true, {}},
        {"the user's entry", "1234", false, true, {"cache"}},
        {"a second entry", "1234", false, true, {"cache"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(attempt(step.password, step.appRequested), step.unlocked);
        EXPECT_EQ(VaultBackupSimulation::requests(), step.requests);
    }
    EXPECT_EQ(VaultBackupSimulation::cachedPassphrase(), "1234");
    FNNotificationCenter::defaultCenter()->postNotificationName("HTSetupStewardCompletedNotification", nullptr);
    EXPECT_EQ(VaultBackupSimulation::requests(), (std::vector<std::string>{"cache", "uncache"}));
    EXPECT_EQ(VaultBackupSimulation::cachedPassphrase(), std::nullopt);
    EXPECT_FALSE(deviceLock()->hasCachedPasscode());
}

// Out of setup a passcode is never kept.
TEST_F(HTDeviceLockShellTest, NoPasscodeIsKeptOutOfSetup)
{
    bootWithPasscode(false);
    EXPECT_TRUE(attempt("1234", false));
    EXPECT_TRUE(VaultBackupSimulation::requests().empty());
}

// Wrong passcodes past the fifth block the device, a minute after the sixth and five after the
// seventh; while blocked even the right passcode is refused and nothing is counted. The block and
// the count are kept in the lock state; the block ends by itself.
TEST_F(HTDeviceLockShellTest, WrongPasscodesBlockTheDeviceForAWhile)
{
    bootWithPasscode(false);
    int notices = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFDeviceBlockStateDidChangeNotification, nullptr, nullptr, [&](const auto&) { ++notices; });
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(attempt("0000", false));
    EXPECT_FALSE(deviceLock()->isBlocked());
    EXPECT_FALSE(attempt("0000", false));
    ASSERT_TRUE(deviceLock()->isBlocked());
    EXPECT_EQ(notices, 1);
    ASSERT_TRUE(deviceLock()->blockedUntil());
    EXPECT_DOUBLE_EQ(deviceLock()->blockedUntil()->timeIntervalSinceDate(FNDate::now()), 60);
    EXPECT_FALSE(attempt("1234", false));
    EXPECT_EQ(deviceLock()->failedUnlockAttempts(), 6);

    const auto saved = FNPropertyListSerialization::propertyListWithContentsOfFile(kPasscodeLockFile);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["FailedAttempts"].integerValue(), 6);
    EXPECT_TRUE((*saved)["Blocked"].boolValue());

    advance(59);
    EXPECT_TRUE(deviceLock()->isBlocked());
    advance(2);
    EXPECT_FALSE(deviceLock()->isBlocked());
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(attempt("0000", false));
    ASSERT_TRUE(deviceLock()->blockedUntil());
    EXPECT_DOUBLE_EQ(deviceLock()->blockedUntil()->timeIntervalSinceDate(FNDate::now()), 300);
    advance(301);
    EXPECT_TRUE(attempt("1234", false));
    const auto cleared = FNPropertyListSerialization::propertyListWithContentsOfFile(kPasscodeLockFile);
    ASSERT_TRUE(cleared.has_value());
    EXPECT_EQ((*cleared)["FailedAttempts"].integerValue(), 0);
    EXPECT_FALSE((*cleared)["Blocked"].boolValue());
    EXPECT_TRUE((*cleared)["BlockedUntil"].isNull());
}

namespace {

struct WipeCase {
    const char* name;
    FNValue userSessions;
    std::vector<std::string> calls;
};

void PrintTo(const WipeCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTDeviceWipeTest : public HTDeviceLockShellTest, public testing::WithParamInterface<WipeCase> {};

} // namespace

// The tenth wrong passcode in a row on a device that erases itself after too many: a user of a
// shared device is disabled and the device is never erased; otherwise the device is erased on the
// next turn of the run loop.
TEST_P(HTDeviceWipeTest, TooManyWrongPasscodes)
{
    bootWithPasscode(false, GetParam().userSessions, true);
    // Each block is waited out, as a user must before the next try.
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(attempt("0000", false));
        advance(3601);
    }
    runUntilIdle();
    EXPECT_TRUE(resetCalls().empty());
    EXPECT_FALSE(attempt("0000", false));
    runUntilIdle();
    EXPECT_EQ(resetCalls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HTDeviceWipeTest,
    testing::Values(WipeCase{"SharedDevice", FNValue::dictionary({{"MultiUser", true}}), {"userManager.disable owner"}},
                    WipeCase{"OwnDevice", FNValue(), {"obliteration.markObliterationStart", "sync.resetting"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct VetoCase {
    const char* name;
    std::function<void()> afterUnlock;
    bool vetoed;
};

void PrintTo(const VetoCase& test, std::ostream* out)
{
    *out << test.name;
}

class HTPasscodeLockVetoTest : public HTDeviceLockShellTest, public testing::WithParamInterface<VetoCase> {};

} // namespace

// A shell relaunched for a language change does not passcode-lock the device; an ordinary one does.
TEST_P(HTPasscodeLockVetoTest, RelaunchesKeepTheDeviceUnlocked)
{
    bootWithPasscode(false);
    ASSERT_TRUE(attempt("1234", false));
    if (GetParam().afterUnlock)
        GetParam().afterUnlock();
    deviceLock()->enablePasscodeLockImmediatelyIfNecessary();
    EXPECT_EQ(deviceLock()->isPasscodeLocked(), !GetParam().vetoed);
    EXPECT_EQ(log_.contains("Not passcode locking: vetoed"), GetParam().vetoed);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, HTPasscodeLockVetoTest,
    testing::Values(VetoCase{"OrdinaryBoot", {}, false},
                    VetoCase{"LanguageRestart",
                             [] { HTDefaults::localDefaults()->bootDefaults()->setRestartForLanguageChanged(true); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// While a relaunched shell brings the application of its target URL in front, under the black
// cover, a lock of the keybag does not passcode-lock the device; once the cover has gone it does.
// (A device with a passcode boots locked and declines that launch, so the phone has none here.)
TEST_F(HTDeviceLockShellTest, RelaunchToAURLVetoesThePasscodeLockTillTheCoverGoes)
{
    HTDefaults::localDefaults()->bootDefaults()->setUrlToRelaunchToAfterBoot("maps://pin");
    boot();
    runUntilIdle();
    ASSERT_TRUE(HTWorkspaceIsRelaunchingToTargetURL());
    auto keybag = HTFKeybagSimulation::sharedInstance();
    keybag->setLockState(1);
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Not passcode locking: vetoed"), 1u);

    keybag->setLockState(0);
    runTransitions();
    advance(2.0);
    runTransitions();
    ASSERT_FALSE(HTWorkspaceIsRelaunchingToTargetURL());
    keybag->setLockState(1);
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Not passcode locking: vetoed"), 1u);
}

// What the simulated device's keybag reports reaches the device lock on the main thread: a locked
// or locking keybag passcode-locks the device and locks an unlocked user interface (once); an
// open or disabled keybag, or a state the device does not know, leaves both as they are.
TEST_F(HTDeviceLockShellTest, KeybagLockLocksTheUserInterface)
{
    struct Case {
        const char* name;
        bool uiUnlocked;
        int state;
        bool locked;
        int uiLocks;
    };
    const Case cases[] = {
        {"locked under an unlocked interface", true, 1, true, 1},
        {"locking under an unlocked interface", true, 2, true, 1},
        {"locked under a locked interface", false, 1, true, 0},
        {"disabled", true, 3, false, 0},
        {"unknown", true, 9, false, 0},
    };
    bootWithPasscode(false);
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto keybag = HTFKeybagSimulation::sharedInstance();
    int uiLocks = 0;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTLockScreenUIWillLockNotification, nullptr, nullptr, [&](const auto&) { ++uiLocks; });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        keybag->setLockState(0);
        runUntilIdle();
        ASSERT_TRUE(attempt("1234", false));
        if (test.uiUnlocked)
            lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
        else
            lockScreen->lockUIFromSourceWithOptions(1, FNValue());
        runUntilIdle();
        uiLocks = 0;
        keybag->setLockState(test.state);
        EXPECT_EQ(uiLocks, 0) << "heard before the main thread runs";
        runUntilIdle();
        EXPECT_EQ(deviceLock()->isPasscodeLocked(), test.locked);
        EXPECT_EQ(lockScreen->isUILocked(), !test.uiUnlocked || test.locked);
        EXPECT_EQ(uiLocks, test.uiLocks);
    }
    EXPECT_TRUE(log_.contains("Ignoring an unknown keybag state: 9"));
}

namespace {

struct LockModelCase {
    const char* name;
    const char* device;
    FNValue userSessions;
    bool educational;
};

void PrintTo(const LockModelCase& test, std::ostream* out)
{
    *out << test.name;
}

// A demo device with the passcode "1234", booted with the test's users.
class HTDeviceLockModelTest : public HTShellTestCase, public testing::WithParamInterface<LockModelCase> {
protected:
    HTDeviceLockModelTest() : HTShellTestCase(GetParam().device) {}
};

} // namespace

// Only a student's session on a shared device runs the device lock on the educational model; it
// blocks after the same wrong passcodes as the base's own model.
TEST_P(HTDeviceLockModelTest, TheSessionPicksTheModel)
{
    if (!GetParam().userSessions.isNull()) {
        auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(plist.has_value());
        plist->set("UserSessions", GetParam().userSessions);
        writePlist("/device.plist", *plist);
    }
    writePlist(kPasscodeLockFile, HTLockStateWithPasscode("1234"));
    boot();
    runUntilIdle();
    auto deviceLock = HTDeviceLockController::sharedController();
    const auto& model = deviceLock->deviceLockModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<HTFDeviceLockModelEducationalMode>(model) != nullptr, GetParam().educational);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(deviceLock->attemptDeviceUnlockWithPasswordAppRequested("0000", false));
    EXPECT_FALSE(deviceLock->isBlocked());
    EXPECT_FALSE(deviceLock->attemptDeviceUnlockWithPasswordAppRequested("0000", false));
    ASSERT_TRUE(deviceLock->blockedUntil().has_value());
    EXPECT_NEAR(deviceLock->blockedUntil()->timeIntervalSinceDate(FNDate::now()), 60, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HTDeviceLockModelTest,
    testing::Values(
        LockModelCase{"StudentOnSharedTablet", "demo-tablet",
                      FNValue::dictionary({{"MultiUser", true}, {"User", "ava"}, {"UserType", 1}}), true},
        LockModelCase{"PermanentUserOnSharedTablet", "demo-tablet",
                      FNValue::dictionary({{"MultiUser", true}, {"User", "ava"}, {"UserType", 0}}), false},
        LockModelCase{"StudentTypeOnSingleUserPhone", "demo-phone",
                      FNValue::dictionary({{"MultiUser", false}, {"User", "ava"}, {"UserType", 1}}), false},
        LockModelCase{"SingleUserPhone", "demo-phone", FNValue(), false}),
    [](const auto& info) { return std::string(info.param.name); });
