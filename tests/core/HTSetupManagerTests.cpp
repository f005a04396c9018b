#include "core/HTSetupManager.h"

#include "applications/HTApplicationController.h"
#include "core/HTDefaults.h"
#include "core/HTExternalDefaults.h"
#include "core/HTExternalSetupDefaults.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "login/HTUserSessionController.h"
#include "steward/STSetupAssistant.h"

#include <gtest/gtest.h>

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

// With the setup application there, setup mode follows the assistant, unless the device is lost
// and has a passcode.
TEST_F(HTSetupManagerTest, AssistantAndLostMode)
{
    ASSERT_NE(HTApplicationController::sharedInstance()->setupApplication(), nullptr);
    auto lockScreen = HTLockScreenManager::sharedInstance();
    auto deviceLock = HTDeviceLockController::sharedController();
    struct Case {
        bool needsToRun, lost, passcode, expected;
    };
    const Case cases[] = {
        {true, false, false, true}, {false, false, false, false}, {true, true, true, false},
        {true, true, false, true},  {true, false, true, true},    {false, true, false, false},
    };
    for (const Case& c : cases) {
        setAssistantNeedsToRun(c.needsToRun);
        lockScreen->setInLostModeForTesting(c.lost);
        deviceLock->setDeviceHasPasscodeSetForTesting(c.passcode);
        EXPECT_EQ(manager_->updateInSetupMode(), c.expected)
            << "needs to run " << c.needsToRun << ", lost " << c.lost << ", passcode " << c.passcode;
        EXPECT_EQ(manager_->isInSetupMode(), c.expected);
    }
}

// A login session on a multi-user device is never in setup mode; other sessions follow the
// assistant.
TEST_F(HTSetupManagerTest, LoginSessionOfAMultiUserDevice)
{
    setAssistantNeedsToRun(true);
    struct Case {
        bool multiUser, loginSession, expected;
    };
    const Case cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    for (const Case& c : cases) {
        DQSetAnswerForTesting("MultiUserMode", c.multiUser);
        auto sessions = std::make_shared<HTUserSessionController>();
        sessions->setLoginSessionForTesting(c.loginSession);
        manager_->setUserSessionController(sessions);
        EXPECT_EQ(manager_->updateInSetupMode(), c.expected)
            << "multi-user " << c.multiUser << ", login " << c.loginSession;
    }
    // A controller that has gone is not asked.
    manager_->setUserSessionController(nullptr);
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
