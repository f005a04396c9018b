#include "HTUnlockedShellTestCase.h"

#include "applications/HTProcessSettings.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "keelson/KLSOpenApplicationOptions.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "support/HTRequestingProcess.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// Other programs asking the booted phone to open applications through the system service.
class HTOpenApplicationRequestTest : public HTUnlockedShellTestCase {
protected:
    static FNValue debugger() { return FNValue::dictionary({{"com.varnel.hearth.debugapplications", true}}); }
    static FNValue debugOptions(FNValue debugging) { return FNValue::dictionary({{SHSOpenApplicationOptionKeyDebuggingOptions, debugging}}); }
    std::string frontmost() const
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
};

// Each refusal and acceptance by its code, and whether the application came in front.
TEST_F(HTOpenApplicationRequestTest, ResultCodes)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher", debugger());
    struct Case {
        const char* name;
        std::optional<std::string> identifier;
        FNValue options;
        int code;
        const char* front;
    };
    const FNValue debugAlone = FNValue::dictionary(
        {{KLSDebugOptionKeyDebugOnNextLaunch, true},
         {KLSDebugOptionKeyArguments, FNValue::array({"-verbose"})},
         {KLSDebugOptionKeyEnvironment, FNValue::dictionary({{"TRACE", "1"}})},
         {KLSDebugOptionKeyStandardOutPath, "/tmp/out"},
         {KLSDebugOptionKeyStandardErrorPath, "/tmp/err"}});
    FNValue debugWithURL = debugOptions(FNValue::dictionary({{KLSDebugOptionKeyDebugOnNextLaunch, true}}));
    debugWithURL.set(SHSOpenApplicationOptionKeyPayloadURL, "notes://x");
    const Case cases[] = {
        {"unknown", "com.example.nothing", FNValue::dictionary(), 4, ""},
        {"debug with a URL", "com.varnel.notes", debugWithURL, 2, ""},
        {"debug alone", "com.varnel.notes", debugOptions(debugAlone), 1, ""},
        {"side narrow alone", "com.varnel.notes", FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, "SideNarrow"}}), 2, ""},
        {"unknown role", "com.varnel.notes", FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, "Middle"}}), 2, ""},
        // Wrong types count as absent: a string is no "suspended", a number no URL, an array no
        // debugging options, so this is a plain launch in front.
        {"wrong types", "com.varnel.calculator",
         FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateSuspended, "YES"},
                              {SHSOpenApplicationOptionKeyPayloadURL, 5},
                              {SHSOpenApplicationOptionKeyDebuggingOptions, FNValue::array({"x"})}}),
         0, "com.varnel.calculator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = requester.openApplication(c.identifier, c.options);
        runTransitions();
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.code);
        EXPECT_EQ(frontmost(), c.front);
    }
    // The debug request left its settings with the application and launched nothing.
    auto notes = app("com.varnel.notes");
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingArguments), FNValue::array({"-verbose"}));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingEnvironment), FNValue::dictionary({{"TRACE", "1"}}));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingStandardOut), FNValue("/tmp/out"));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingStandardError), FNValue("/tmp/err"));
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

// Debugging options are a debugger's: anyone else is refused for security, and nothing is kept.
TEST_F(HTOpenApplicationRequestTest, DebuggingOptionsNeedAnEntitledDebugger)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    auto result = requester.openApplication(
        "com.varnel.notes", debugOptions(FNValue::dictionary({{KLSDebugOptionKeyDebugOnNextLaunch, true},
                                                              {KLSDebugOptionKeyArguments, FNValue::array({"-x"})}})));
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(3));
    EXPECT_TRUE(app("com.varnel.notes")->objectForProcessSetting(HTProcessSettingArguments).isNull());
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.hearth.debugapplications required to pass debugging options."));
}

// While the setup assistant runs, an application that may not run during setup is refused.
TEST_F(HTOpenApplicationRequestTest, SetupRunningRefusesWithSeven)
{
    launch("com.varnel.mauvelsteward");
    ASSERT_TRUE(app("com.varnel.mauvelsteward")->isRunning());
    auto result = HTRequestingProcess::daemon("com.example.launcher").openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(7));
    EXPECT_TRUE(log_.contains("Device setup is not yet complete."));
}

// A foreground request handled while a transaction runs is refused with 6 and no line; a
// background request at that moment is taken and launches the application suspended.
TEST_F(HTOpenApplicationRequestTest, BusyWorkspaceRefusesForegroundButTakesBackground)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    requestApplication("com.varnel.calculator");
    ASSERT_NE(workspace->currentTransaction(), nullptr);
    std::optional<int> foreground;
    const size_t linesBefore = log_.lines().size();
    workspace->_handleOpenApplicationRequestOptionsOriginWithResult(
        std::string("com.varnel.notes"), FNValue::dictionary(),
        SHProcessHandle::processHandleForAuditToken(requester.process()->auditToken()),
        [&](int code) { foreground = code; });
    EXPECT_EQ(foreground, std::optional<int>(6));
    EXPECT_EQ(log_.lines().size(), linesBefore);

    auto background = requester.openApplication("com.varnel.notes",
                                                 FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateSuspended, true}}));
    runTransitions();
    EXPECT_EQ(*background, std::optional<int>(0));
    EXPECT_NE(process("com.varnel.notes"), nullptr);
    EXPECT_EQ(frontmost(), "com.varnel.calculator");
}

// Locked: with the prompt option the passcode page shows, the requester hears 0 at once and the
// application opens after the unlock; without it the request is refused with 7.
TEST_F(HTOpenApplicationRequestTest, LockedDevicePromptsOrRefuses)
{
    auto lockScreen = HTLockScreenManager::sharedInstance();
    lockScreen->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto requester = HTRequestingProcess::daemon("com.example.launcher");

    auto refused = requester.openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*refused, std::optional<int>(7));
    EXPECT_TRUE(log_.contains("Can't launch com.varnel.notes when device is locked, passcode locked or blocked."));

    auto prompted = requester.openApplication(
        "com.varnel.notes", FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
    runTransitions();
    EXPECT_EQ(*prompted, std::optional<int>(0));
    auto controller = lockScreen->lockScreenViewController();
    EXPECT_TRUE(controller->isPasscodeLockVisible());
    ASSERT_NE(controller->customLockScreenActionContext(), nullptr);
    EXPECT_EQ(controller->customLockScreenActionContext()->identifier(), "promptUnlockDevice");
    EXPECT_EQ(process("com.varnel.notes"), nullptr);

    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.notes");
    EXPECT_EQ(controller->customLockScreenActionContext(), nullptr);
}

// Cancelling the passcode page drops the prompt's launch: a later unlock opens nothing.
TEST_F(HTOpenApplicationRequestTest, CancelledPromptLaunchesNothing)
{
    auto lockScreen = HTLockScreenManager::sharedInstance();
    lockScreen->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    HTRequestingProcess::daemon("com.example.launcher")
        .openApplication("com.varnel.notes", FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
    runTransitions();
    lockScreen->lockScreenViewController()->setPasscodeLockVisibleAnimated(false, true);
    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

// A requester cannot claim the car display's origin to get past the lock.
TEST_F(HTOpenApplicationRequestTest, ClaimedCarOriginDoesNotPassTheLock)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    auto result = HTRequestingProcess::daemon("com.example.launcher")
                      .openApplication("com.varnel.Maps",
                                       FNValue::dictionary({{SHSOpenApplicationOptionKeyLaunchOrigin, "__HTWorkspaceLaunchOriginAuriga"}}));
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(7));
    EXPECT_FALSE(app("com.varnel.Maps")->boolForActivationSetting(HTActivationSettingFromAuriga));
}

// A request without application but with actions gives them to the shell; with nothing at all
// it sends the display home.
TEST_F(HTOpenApplicationRequestTest, NoApplicationGoesHome)
{
    launch("com.varnel.calculator");
    auto result = HTRequestingProcess::daemon("com.example.launcher").openApplication(std::nullopt);
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_EQ(frontmost(), "");
}

// A request from a process that has gone is answered as not supported.
TEST_F(HTOpenApplicationRequestTest, GoneRequesterIsNotServed)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    SHProcessManager::sharedInstance()->simulateExitOfProcess(requester.process(), 0x10);
    auto result = requester.openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(1));
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

} // namespace
