#include "core/HTSetupManager.h"

#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "lostdevice/LFDLFTXManager.h"
#include "steward/STSetupAssistant.h"
#include "support/HTShellTestCase.h"
#include "testsupport/TSParamName.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The demo phone, set up or not as a test says, with the setup-mode notifications counted.
class HTSetupManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        observation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTInStewardModeDidChangeNotification, nullptr, nullptr,
            [this](const std::shared_ptr<FNNotification>& notification) {
                EXPECT_EQ(notification->object(), nullptr);
                EXPECT_TRUE(notification->userInfo().isNull());
                ++changes_;
            });
    }
    static void setAssistantNeedsToRun(bool needsToRun)
    {
        auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        defaults->setBoolForKey(!needsToRun, kSTSetupDoneKey);
        ASSERT_TRUE(defaults->synchronize());
    }

    FNTemporaryDevice device_{std::string(HEARTH_SOURCE_DIR) + "/devices/demo-phone"};
    // The lock screen that says whether a lost device is in setup is made for the application object.
    HTApplicationScope application_;
    std::shared_ptr<HTSetupManager> manager_ = std::make_shared<HTSetupManager>();
    std::shared_ptr<FNNotificationObservation> observation_;
    int changes_ = 0;
};

} // namespace

// Made once, out of setup mode, with the assistant's launch sentinel prepared.
TEST_F(HTSetupManagerTest, SharedInstancePreparesTheSentinel)
{
    FNFileManager::defaultManager()->removeItemAtPath(STSetupAssistantLaunchSentinelPath());
    auto shared = HTSetupManager::sharedInstance();
    EXPECT_EQ(HTSetupManager::sharedInstance(), shared);
    EXPECT_FALSE(shared->isInSetupMode());
    EXPECT_TRUE(FNFileManager::defaultManager()->fileExistsAtPath(STSetupAssistantLaunchSentinelPath()));
}

// Before the registry exists the setup application's folder decides whether there is one;
// afterwards the registry does.
TEST_F(HTSetupManagerTest, SetupApplicationMustExist)
{
    setAssistantNeedsToRun(true);
    EXPECT_TRUE(manager_->updateInSetupMode());
    FNFileManager::defaultManager()->removeItemAtPath("/Applications/Setup.app");
    EXPECT_FALSE(manager_->updateInSetupMode());

    // A registry made without the assistant knows it is gone even once the folder is back.
    ASSERT_EQ(HTApplicationController::sharedInstance()->setupApplication(), nullptr);
    device_.write("/Applications/Setup.app/Info.plist", "<plist version=\"1.0\"><dict/></plist>");
    EXPECT_FALSE(manager_->updateInSetupMode());
    EXPECT_EQ(changes_, 2);
}

// Without a passcode, lost mode changes nothing: setup mode follows the assistant.
TEST_F(HTSetupManagerTest, LostModeWithoutAPasscodeFollowsTheAssistant)
{
    HTLockScreenManager::sharedInstance();
    for (bool lost : {false, true}) {
        LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(lost);
        for (bool needsToRun : {true, false}) {
            setAssistantNeedsToRun(needsToRun);
            EXPECT_EQ(manager_->updateInSetupMode(), needsToRun) << "lost " << lost;
        }
    }
}

// A lost device with a passcode is never in setup mode, once the lock screen exists to say so.
TEST_F(HTSetupManagerTest, LostModeWithAPasscodeEndsSetup)
{
    device_.write("/home/Library/Security/DeviceLock.plist",
                  "<plist version=\"1.0\"><dict><key>PasscodeSet</key><true/></dict></plist>");
    ASSERT_TRUE(HTDeviceLockController::sharedController()->hasPasscodeSet());
    setAssistantNeedsToRun(true);
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    EXPECT_TRUE(manager_->updateInSetupMode());

    HTLockScreenManager::sharedInstance();
    EXPECT_FALSE(manager_->updateInSetupMode());
    // The service ends lost mode and says so; the lock screen hears it on the main queue.
    LFDLFTXManager::sharedInstance()->disableLostModeFromRemoteRequest(true);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(manager_->updateInSetupMode());
}

// Only a change is told; working out the same answer again posts nothing.
TEST_F(HTSetupManagerTest, NotifiesOnlyOnAChange)
{
    setAssistantNeedsToRun(true);
    EXPECT_TRUE(manager_->updateInSetupMode());
    EXPECT_TRUE(manager_->updateInSetupMode());
    EXPECT_EQ(changes_, 1);
    setAssistantNeedsToRun(false);
    EXPECT_FALSE(manager_->updateInSetupMode());
    EXPECT_FALSE(manager_->_setInSetupMode(false));
    EXPECT_EQ(changes_, 2);
    EXPECT_TRUE(manager_->_setInSetupMode(true));
    EXPECT_EQ(changes_, 3);
}

// The assistant's record of how it ended is read from its domain; nothing recorded is no.
TEST_F(HTSetupManagerTest, SetupStateFromTheAssistantsDomain)
{
    EXPECT_FALSE(manager_->setupHasFinishedRestoringFromBackup());
    EXPECT_FALSE(manager_->setupIsRunningForUpdateInstall());
    auto store = HTDefaults::externalDefaults()->setupDefaults()->store();
    store->setObjectForKey("RestoredFromMelodeonBackup", "SetupState");
    store->setObjectForKey(true, "SetupFinishedAllSteps");
    EXPECT_TRUE(manager_->setupHasFinishedRestoringFromBackup());
    EXPECT_TRUE(manager_->setupIsRunningForUpdateInstall());
    store->setObjectForKey("RestoredFromOtherBackup", "SetupState");
    EXPECT_FALSE(manager_->setupHasFinishedRestoringFromBackup());
}

// A damaged assistant's preferences file reads as the previous good one it replaced, so a set-up
// device is not sent back into setup.
TEST_F(HTSetupManagerTest, DamagedAssistantPreferencesKeepTheDeviceSetUp)
{
    const std::string file = "/home/Library/Preferences/" + std::string(kSTSetupAssistantDomain) + ".plist";
    auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
    defaults->setObjectForKey(1, "LaunchCount");
    ASSERT_TRUE(defaults->synchronize());
    for (const char* damage : {"", "garbage", "<?xml version=\"1.0\"?><plist><dict><key>SetupDone</key>"}) {
        SCOPED_TRACE(damage);
        device_.write(file, damage);
        // The same files booted afresh.
        FNTemporaryDevice booted(device_.root());
        EXPECT_FALSE(STSetupAssistantNeedsToRun());
        EXPECT_FALSE(std::make_shared<HTSetupManager>()->isInSetupMode());
    }
}

namespace {

// A booted demo phone whose user sessions are as the test says, with the assistant still to run.
class HTSetupManagerSessionTest : public HTShellTestCase {
protected:
    void bootWithSessions(bool multiUser, bool loginSession)
    {
        auto description = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
        ASSERT_TRUE(description);
        description->set("UserSessions",
                         FNValue::dictionary({{"MultiUser", multiUser}, {"LoginSession", loginSession}}));
        writePlist("/device.plist", *description);
        DQReloadAnswersForTesting();
        auto defaults = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        defaults->setBoolForKey(false, kSTSetupDoneKey);
        ASSERT_TRUE(defaults->synchronize());
        boot();
    }
};

} // namespace

// The login window's session on a multi-user device is never in setup mode.
TEST_F(HTSetupManagerSessionTest, LoginSessionOfAMultiUserDeviceIsNotSetUp)
{
    bootWithSessions(true, true);
    ASSERT_TRUE(hearth()->userSessionController()->isLoginSession());
    EXPECT_FALSE(HTSetupManager::sharedInstance()->updateInSetupMode());
}

// A user's own session on a multi-user device follows the assistant.
TEST_F(HTSetupManagerSessionTest, UserSessionOfAMultiUserDeviceFollowsTheAssistant)
{
    bootWithSessions(true, false);
    ASSERT_TRUE(hearth()->userSessionController()->isMultiUserSupported());
    EXPECT_TRUE(HTSetupManager::sharedInstance()->updateInSetupMode());
}

namespace {

// The demo phone booted with a damaged setup assistant's record, the shell's own record saying
// whether it booted before.
class HTDamagedSetupRecordTest : public HTShellTestCase, public testing::WithParamInterface<const char*> {
protected:
    void damageRecord()
    {
        const std::string file = "/home/Library/Preferences/" + std::string(kSTSetupAssistantDomain) + ".plist";
        std::filesystem::remove_all(device_.host(file));
        if (std::string(GetParam()) == "folder")
            std::filesystem::create_directories(device_.host(file + "/x"));
        else
            device_.write(file, GetParam());
    }
};

} // namespace

// On a device that booted before, a damaged setup record is logged and keeps it out of setup, on
// this boot and the next; on a device that never booted, setup runs.
TEST_P(HTDamagedSetupRecordTest, DamagedRecordOfABootedDeviceDoesNotRestartSetup)
{
    writePlist("/home/Library/Preferences/com.varnel.hearth.plist",
               FNValue::dictionary({{"DontLockEver", true}, {"LastSystemBuildVersion", "13A344"}}));
    damageRecord();
    boot();
    EXPECT_FALSE(HTSetupManager::sharedInstance()->isInSetupMode());
    EXPECT_TRUE(log_.contains("The setup assistant's record is damaged on a device that has booted before"));
    // The next boot finds the record set aside (or still unreadable): no setup either.
    FNTemporaryDevice again(device_.root());
    EXPECT_FALSE(std::make_shared<HTSetupManager>()->updateInSetupMode());
}

TEST_P(HTDamagedSetupRecordTest, DamagedRecordOfANewDeviceRunsSetup)
{
    damageRecord();
    boot();
    EXPECT_TRUE(HTSetupManager::sharedInstance()->isInSetupMode());
}

INSTANTIATE_TEST_SUITE_P(Damages, HTDamagedSetupRecordTest, testing::Values("", "garbage", "folder"), TSParamName());
