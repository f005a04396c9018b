#include "HTUnlockedShellTestCase.h"

#include "accounts/ACAccountStore.h"
#include "alerts/HTAlertItemsController.h"
#include "alerts/HTUnsupportedURLAlertItem.h"
#include "core/Hearth.h"
#include "dataaccess/DADConnection.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "storeservices/SJURLConnectionRequest.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "support/HTRequestingProcess.h"
#include "support/HTTestImages.h"
#include "toolkit/PWScreen.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// Other programs asking the booted phone to open URLs, with and without the entitlements.
class HTOpenURLRequestTest : public HTUnlockedShellTestCase {
protected:
    static FNValue entitled(std::initializer_list<const char*> names)
    {
        FNValue entitlements = FNValue::dictionary();
        for (const char* name : names)
            entitlements.set(name, true);
        return entitlements;
    }
    std::string frontmost() const
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
    void lock()
    {
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
        runTransitions();
    }
};

// The whole road: a program opens "maps://", hears 0, and Maps is in front.
TEST_F(HTOpenURLRequestTest, ProcessOpensMaps)
{
    auto result = HTRequestingProcess::daemon("com.example.navigator").openURL("maps://?q=harbour");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_EQ(frontmost(), "com.varnel.Maps");
    HTRenderScreenToTestImage("open-url-maps", PWScreen::mainScreen()->scale());
}

// The entitlement rules by case: what is refused for security, and what goes on.
TEST_F(HTOpenURLRequestTest, EntitlementTable)
{
    struct Case {
        const char* name;
        FNValue entitlements;
        std::string url;
        std::optional<std::string> bundleIdentifier;
        FNValue options;
        int code;
    };
    const FNValue sensitive = FNValue::dictionary({{SHSOpenApplicationOptionKeyIsSensitiveURL, true}});
    const Case cases[] = {
        {"sensitive without entitlement", FNValue::dictionary(), "maps://", std::nullopt, sensitive, 3},
        {"sensitive with entitlement", entitled({"com.varnel.hearth.opensensitiveurl"}), "maps://", std::nullopt, sensitive, 0},
        {"unknown application", FNValue::dictionary(), "maps://", "com.example.nothing", FNValue::dictionary(), 4},
        {"the shell itself", FNValue::dictionary(), "maps://", "com.varnel.hearth", FNValue::dictionary(), 0},
        // A sensitive-typed string is no boolean: the URL is not sensitive.
        {"wrong-typed sensitive", FNValue::dictionary(), "maps://", std::nullopt,
         FNValue::dictionary({{SHSOpenApplicationOptionKeyIsSensitiveURL, "YES"}}), 0},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto requester = HTRequestingProcess::daemon(FNFormat("com.example.requester%d", index++), c.entitlements);
        auto result = requester.openURL(c.url, c.bundleIdentifier, c.options);
        runTransitions();
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.code);
        HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr);
        runTransitions();
    }
}

// An application in the background needs the background entitlement; in front, or a process
// that is no application, it does not.
TEST_F(HTOpenURLRequestTest, BackgroundRequesterNeedsTheEntitlement)
{
    launch("com.varnel.notes");
    HTRequestingProcess notes(process("com.varnel.notes"));
    auto inFront = notes.openURL("maps://");
    runTransitions();
    EXPECT_EQ(*inFront, std::optional<int>(0));
    EXPECT_EQ(frontmost(), "com.varnel.Maps");

    auto inBackground = notes.openURL("maps://");
    runTransitions();
    EXPECT_EQ(*inBackground, std::optional<int>(3));

    auto daemon = HTRequestingProcess::daemon("com.example.helper").openURL("maps://");
    runTransitions();
    EXPECT_EQ(*daemon, std::optional<int>(0));
}

// Locked: refused without the locked entitlement, opened without unlocking with it, and the
// prompt option shows the passcode page and opens after the unlock.
TEST_F(HTOpenURLRequestTest, LockedDevice)
{
    lock();
    auto plain = HTRequestingProcess::daemon("com.example.plain").openURL("maps://");
    runTransitions();
    EXPECT_EQ(*plain, std::optional<int>(3));
    EXPECT_EQ(process("com.varnel.Maps"), nullptr);

    auto prompting = HTRequestingProcess::daemon("com.example.prompting")
                         .openURL("maps://", std::nullopt,
                                  FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
    runTransitions();
    EXPECT_EQ(*prompting, std::optional<int>(0));
    auto lockScreen = HTLockScreenManager::sharedInstance();
    EXPECT_TRUE(lockScreen->lockScreenViewController()->isPasscodeLockVisible());
    EXPECT_EQ(process("com.varnel.Maps"), nullptr);
    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.Maps");
}

TEST_F(HTOpenURLRequestTest, LockedEntitlementOpensWithoutUnlocking)
{
    lock();
    auto result = HTRequestingProcess::daemon("com.example.trusted", entitled({"com.varnel.hearth.openurlswhenlocked"}))
                      .openURL("maps://");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_NE(process("com.varnel.Maps"), nullptr);
}

// Asking to unlock unlocks the user interface first, so the lock no longer stands in the way.
TEST_F(HTOpenURLRequestTest, UnlockOptionUnlocks)
{
    lock();
    auto result = HTRequestingProcess::daemon("com.example.unlocker")
                      .openURL("maps://", std::nullopt, FNValue::dictionary({{SHSOpenApplicationOptionKeyUnlockDevice, true}}));
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(frontmost(), "com.varnel.Maps");
}

// The URLs of the services beside the shell go to their service, not to an application: the
// requester hears 0, nothing comes to the front and no alert says the URL is unknown.
TEST_F(HTOpenURLRequestTest, ServiceURLsGoToTheirService)
{
    struct Case {
        const char* url;
        FNCallRecorder& service;
    };
    const Case cases[] = {
        {"webcalendar://calendars.example.com/holidays.ics", DADConnection::recorder()},
        {"WebCalendars://calendars.example.com/team.ics", DADConnection::recorder()},
        {"store://apps/id42", SJURLConnectionRequest::recorder()},
        {"stores://apps/id42?action=buy", SJURLConnectionRequest::recorder()},
        {"accounts:confirm?token=7", ACAccountStore::recorder()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        c.service.clear();
        auto result = HTRequestingProcess::daemon("com.example.mailer").openURL(c.url);
        runTransitions();
        EXPECT_EQ(*result, std::optional<int>(0));
        ASSERT_EQ(c.service.calls().size(), 1u);
        EXPECT_EQ(c.service.calls().front().arguments, std::vector<FNValue>{FNValue(c.url)});
        EXPECT_EQ(frontmost(), "");
        EXPECT_EQ(HTAlertItemsController::sharedInstance()->visibleAlertItem(), nullptr);
    }
}

// A test URL runs its performance test with the query's options on an internal install only; a
// customer's phone knows no such URL and says so.
TEST_F(HTOpenURLRequestTest, TestURLsRunTestsOnInternalInstallsOnly)
{
    const auto started = [this](const std::string& test) {
        const auto& reports = hearth()->testReports();
        return std::ranges::any_of(reports, [&](const PWTestReport& report) { return report.kind == "started" && report.test == test; });
    };
    auto refused = HTRequestingProcess::daemon("com.example.harness").openURL("pwtest:ControlCenterBringup");
    runTransitions();
    EXPECT_EQ(*refused, std::optional<int>(1));
    EXPECT_FALSE(started("ControlCenterBringup"));
    EXPECT_NE(std::dynamic_pointer_cast<HTUnsupportedURLAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem()),
              nullptr);
    HTAlertItemsController::sharedInstance()->deactivateAlertItemsOfClass<HTUnsupportedURLAlertItem>();
    runTransitions();

    setDeviceAnswer("InternalBuild", FNValue(true));
    auto accepted = HTRequestingProcess::daemon("com.example.harness2").openURL("pwtest://ControlCenterBringup?CheckForLeaks=NO");
    runUntilIdle();
    EXPECT_EQ(*accepted, std::optional<int>(0));
    EXPECT_TRUE(started("ControlCenterBringup"));
}

} // namespace
