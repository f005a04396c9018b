#include "support/HTShellTestCase.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTSetupManager.h"
#include "device/HTPowerNotifications.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceActivation.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

namespace {

class HTLaunchEligibilityTest : public HTShellTestCase {
protected:
    std::shared_ptr<HTApplication> app(const std::string& identifier) const
    {
        return HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(identifier);
    }
    // The code of a refusal, 0 for a launch allowed (the out code is left alone then).
    int verdict(const std::string& identifier, bool background = false, std::optional<std::string> url = std::nullopt)
    {
        int code = 0;
        return HTWorkspaceCanLaunchApplication(app(identifier), background, url, &code) ? 0 : code;
    }
};

// The checks in their order on a passcode-locked device: only the lock-exempt applications, the
// phone with a call URL and background launches pass; a blocked device refuses the exempt ones too.
TEST_F(HTLaunchEligibilityTest, DeviceLockRules)
{
    writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}}));
    boot();
    struct Case {
        const char* identifier;
        bool background;
        std::optional<std::string> url;
        int code;
    };
    const Case cases[] = {
        {"com.varnel.calculator", false, {}, 0},
        {"com.varnel.clockapp", false, {}, 0},
        {"com.varnel.camera", false, {}, 0},
        {"com.varnel.notes", false, {}, 3},
        {"com.varnel.phone", false, "tel:0123", 0},
        {"com.varnel.phone", false, "https://example.com", 3},
        {"com.varnel.pictorium", false, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(verdict(c.identifier, c.background, c.url), c.code);
    }
    app("com.varnel.notes")->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingSuspended);
    EXPECT_EQ(verdict("com.varnel.notes", true), 0);
    EXPECT_TRUE(log_.contains("Attempted to activate application"));
}

TEST_F(HTLaunchEligibilityTest, BlockedDeviceRefusesEvenTheExemptApplications)
{
    writePlist("/home/Library/Security/DeviceLock.plist", FNValue::dictionary({{"PasscodeSet", true}, {"Blocked", true}}));
    boot();
    EXPECT_EQ(verdict("com.varnel.camera"), 3);
}

// During setup only the assistant, launchable applications and background launches without a URL pass.
TEST_F(HTLaunchEligibilityTest, SetupGate)
{
    boot();
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(true);
    EXPECT_EQ(verdict("com.varnel.mauvelsteward"), 0);
    EXPECT_EQ(verdict("com.varnel.notes"), 7);
    EXPECT_TRUE(log_.contains("Cannot open URL in"));
    EXPECT_EQ(verdict("com.varnel.notes", true), 0);
    EXPECT_EQ(verdict("com.varnel.notes", true, "notes:x"), 7);
    EXPECT_EQ(verdict("com.varnel.pictorium"), 7);
    HTSetupManager::sharedInstance()->setInSetupModeForTesting(false);
    EXPECT_EQ(verdict("com.varnel.pictorium"), 1);
}

// URLs resolve through the declared schemes; "search" names its application itself.
TEST_F(HTLaunchEligibilityTest, URLsResolveToTheirApplications)
{
    writePlist("/home/Library/Preferences/com.varnel.carrier.plist",
               FNValue::dictionary({{"DisabledApplications", FNValue::array({"com.varnel.Maps"})}}));
    boot();
    HTApplicationController::sharedInstance();
    struct Case {
        const char* url;
        const char* application;
        int code;
    };
    const Case cases[] = {
        {"tel:0123", "com.varnel.phone", 0},
        {"MAILTO:someone@example.com", "com.varnel.Mailer", 0},
        {"search://com.varnel.notes/query", "com.varnel.notes", 0},
        {"search:query", nullptr, -3},
        {"search://../query", nullptr, -3},
        {"search://com.varnel.notes%0A/query", nullptr, -3},
        {"no scheme", nullptr, -2},
        {"unknown:thing", nullptr, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        int code = 99;
        std::string resolved;
        auto application = HTWorkspaceApplicationForURL(c.url, &code, &resolved);
        EXPECT_EQ(application ? application->bundleIdentifier() : std::string(), c.application ? c.application : "");
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(resolved, c.application ? c.url : "");
    }
    int code = 0;
    EXPECT_EQ(HTWorkspaceApplicationForURL("maps:here", &code), nullptr);
    EXPECT_EQ(code, -4);
    EXPECT_EQ(log_.countContaining("due to restrictions on com.varnel.Maps"), 1u);
    EXPECT_EQ(HTWorkspaceDisplayIdentifierForURLScheme("TEL", true), std::optional<std::string>("com.varnel.phone"));
    EXPECT_EQ(HTWorkspaceDisplayIdentifierForURLScheme("headlines", true), std::nullopt);
    EXPECT_EQ(HTWorkspaceDisplayIdentifierForURLScheme("headlines", false), std::optional<std::string>("com.example.newsreader"));
}

// The busy description says why the workspace is busy.
TEST_F(HTLaunchEligibilityTest, BusyDescription)
{
    boot();
    runUntilIdle();
    EXPECT_EQ(HTWorkspaceBusyDescription(), "Not Busy");
    EXPECT_TRUE(HTWorkspaceIsIdle());
    EXPECT_FALSE(HTWorkspaceInterruptCurrentTransaction("test"));
}

} // namespace

namespace {

class HTDemoLaunchTest : public HTShellTestCase {};

// Asked before the system boot completed, the demo launch returns, with the demo application's
// activation queued, instead of putting itself back at the head of the queue for ever.
TEST_F(HTDemoLaunchTest, DemoLaunchBeforeBootCompletesReturns)
{
    writePlist("/Applications/Storvane.app/Info.plist",
               FNValue::dictionary({{"FCBundleIdentifier", "com.varnel.ist.storvane"}, {"HTApplicationType", "System"}}));
    // The launch sequence starts the workspace, for the application object, well before it notes
    // the boot complete.
    HTApplicationScope application;
    HTMainWorkspace::start();
    runUntilIdle();
    ASSERT_FALSE(HTWorkspaceIsSystemBootComplete());
    EXPECT_TRUE(HTWorkspaceLaunchDemoApp());
    runUntilIdle();
    EXPECT_EQ(log_.countContaining("Executing workspace event LaunchDemoApp"), 1u);
    EXPECT_EQ(log_.countContaining("Executing workspace event ActivateApplication = com.varnel.ist.storvane"), 1u);
}

// Without the store-demo application and without a demo movie there is nothing to launch.
TEST_F(HTDemoLaunchTest, NoDemoApplicationLaunchesNothing)
{
    boot();
    EXPECT_FALSE(HTWorkspaceLaunchDemoApp());
}

} // namespace
