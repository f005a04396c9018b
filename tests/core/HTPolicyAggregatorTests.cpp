#include "support/HTShellTestCase.h"
#include "support/HTTestLockState.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "groundwork/GWMutableSettings.h"
#include "workspace/HTWorkspaceApplication.h"
#include "core/HTDefaults.h"
#include "core/HTPolicyAggregator.h"
#include "core/HTSetupManager.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lostdevice/LFDLFTXManager.h"
#include "managedconfig/MNProfileConnection.h"
#include "steward/STSetupAssistant.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The booted demo phone, set up or not, its sessions as a test describes them, asked through the
// main display's aggregator.
class HTPolicyAggregatorTest : public HTShellTestCase {
protected:
    void TearDown() override { LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(false); }

    void bootWith(bool inSetup, FNValue userSessions = FNValue(), bool withPasscode = false)
    {
        if (withPasscode)
            writePlist("/home/Library/Security/DeviceLock.plist", HTLockStateWithPasscode("1234"));
        auto setup = FNUserDefaults::withDomain(kSTSetupAssistantDomain);
        setup->setBoolForKey(!inSetup, kSTSetupDoneKey);
        ASSERT_TRUE(setup->synchronize());
        if (!userSessions.isNull()) {
            auto plist = FNPropertyListSerialization::propertyListWithContentsOfFile("/device.plist");
            ASSERT_TRUE(plist.has_value());
            plist->set("UserSessions", userSessions);
            writePlist("/device.plist", *plist);
        }
        boot();
        ASSERT_EQ(HTSetupManager::sharedInstance()->isInSetupMode(), inSetup);
    }
    static std::shared_ptr<HTPolicyAggregator> policy()
    {
        return HTSceneManagerCoordinator::mainDisplaySceneManager()->policyAggregator();
    }
    // The answer and, when refused, the explanation.
    static std::pair<bool, std::optional<std::string>> ask(int capability)
    {
        std::string explanation = "untouched";
        const bool allowed = policy()->allowsCapabilityExplanation(capability, &explanation);
        return {allowed, explanation == "untouched" ? std::nullopt : std::optional(explanation)};
    }
};

} // namespace

// During setup every capability answers as its rule says; numbers outside the table answer no and
// leave the explanation alone.
TEST_F(HTPolicyAggregatorTest, AnswersDuringSetup)
{
    bootWith(true);
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(1, FNValue::dictionary());
    const std::optional<std::string> setup = "In setup mode";
    struct Case {
        int capability;
        bool allowed;
        std::optional<std::string> explanation;
    } cases[] = {
        {0, false, std::nullopt},
        {1, false, setup},
        {2, false, setup},
        {3, false, setup},
        {4, false, setup},
        {5, false, "Assistant not supported or disabled"},
        {6, false, setup},
        {7, false, setup},
        {8, false, setup},
        {9, false, setup},
        {10, true, std::nullopt},
        {12, false, setup},
        {13, false, setup},
        {14, false, "Device not configured for multiuser"},
        {15, false, "Device not configured for multiuser"},
        {16, true, std::nullopt},
        {17, true, std::nullopt},
        {18, false, "Can't use command-tab while in steward mode."},
        {19, false, std::nullopt},
    };
    for (const Case& test : cases) {
        const auto [allowed, explanation] = ask(test.capability);
        EXPECT_EQ(allowed, test.allowed) << test.capability;
        EXPECT_EQ(explanation, test.explanation) << test.capability;
    }

    const auto [camera, report] = ask(11);
    EXPECT_FALSE(camera);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->rfind("lockScreenCameraSupported: 1, cameraRestricted: 0, currently blocked: 0 (thermal "
                            "blocked: 0), isUserFullySetUp: 0, userSetUpExplanation: \"In setup mode\", inCall: 0",
                            0),
              0u)
        << *report;

    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldAlwaysBeEnabled(true);
    EXPECT_TRUE(policy()->allowsCapability(7));
    EXPECT_TRUE(policy()->allowsCapability(13));
}

// A locked device's control centre is refused while it is not available when locked, unless it
// should always be enabled; the notification centre follows the shared rule only.
TEST_F(HTPolicyAggregatorTest, ControlCenterWhileLocked)
{
    bootWith(false, FNValue(), true);
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue::dictionary());
    EXPECT_EQ(ask(13), std::make_pair(false, std::optional<std::string>("Not available while locked")));
    EXPECT_TRUE(policy()->allowsCapability(12));
    EXPECT_EQ(ask(18), std::make_pair(false, std::optional<std::string>("Can't use command-tab while locked.")));
    HTDefaults::localDefaults()->controlCenterDefaults()->setShouldAlwaysBeEnabled(true);
    EXPECT_TRUE(policy()->allowsCapability(13));
}

// Logout on a shared device is refused in single-application mode, unless the device is also lost.
TEST_F(HTPolicyAggregatorTest, LogoutAndSingleApplicationMode)
{
    bootWith(false, FNValue::dictionary({{"MultiUser", true}}));
    EXPECT_TRUE(policy()->allowsCapability(14));
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(true, MNSettingSingleAppMode);
    EXPECT_EQ(ask(14), std::make_pair(false, std::optional<std::string>("Device is in Single App Mode")));
    // The lost-device service says the device is lost; the lock screen hears it on the main queue.
    LFDLFTXManager::sharedInstance()->setLostModeActiveForTesting(true);
    FCNotifyCenter::sharedInstance()->post(kLostModeChangedNotification);
    FNRunLoopTesting::runUntilIdleForTesting();
    EXPECT_TRUE(policy()->allowsCapability(14));
    EXPECT_EQ(ask(16), std::make_pair(false, std::optional<std::string>("Not available to ephemeral user sessions")));
}

// Screenshots follow the managed restriction, then the first unlock since boot.
TEST_F(HTPolicyAggregatorTest, Screenshots)
{
    bootWith(false);
    HTDeviceLockController::sharedController()->_notePasscodeUnlocked();
    EXPECT_TRUE(policy()->allowsCapability(17));
    MNProfileConnection::sharedConnection()->setEffectiveValueForSetting(false, MNFeatureScreenShotAllowed);
    EXPECT_EQ(ask(17),
              std::make_pair(false, std::optional<std::string>("ManagedConfiguration policy states: no screen shots allowed")));
}

// In the login window only the listed service launching in the background, or an alert, may pass.
TEST_F(HTPolicyAggregatorTest, LoginWindowVetoesTransitions)
{
    bootWith(false, FNValue::dictionary({{"MultiUser", true}, {"LoginSession", true}}));
    EXPECT_TRUE(policy()->allowsCapability(15));
    EXPECT_EQ(ask(1), std::make_pair(false, std::optional<std::string>("In login session")));
    EXPECT_FALSE(policy()->allowsTransitionRequest(nullptr));

    struct Case {
        const char* bundleIdentifier;
        bool background;
        bool allowed;
    } cases[] = {
        {"com.varnel.managedconfiguration.MDMRemoteAlertService", true, true},
        {"com.varnel.managedconfiguration.MDMRemoteAlertService", false, false},
        {"com.varnel.calculator", true, false},
    };
    for (const Case& test : cases) {
        auto application = std::make_shared<HTApplication>(test.bundleIdentifier, "");
        auto entity = HTWorkspaceApplication::entityForApplication(application);
        auto settings = std::make_shared<GWMutableSettings>();
        if (test.background)
            settings->setFlagForSetting(GWSettingFlagYes, HTActivationSettingSuspended);
        entity->applyActivationSettings(settings);
        EXPECT_EQ(policy()->_isWhitelistedApplicationAllowedToLaunchInLoginWindow(entity), test.allowed)
            << test.bundleIdentifier << " " << test.background;
    }
}
