/*
 * Sends open-application requests from simulated outside processes into a running shell and checks
 * what comes of them: the integer code the requester hears, which application ends up in front,
 * and which processes, settings or actions are left behind. A test builds an options dictionary,
 * passes it to openApplication on an HTRequestingProcess and gets back a pointer to an optional
 * code. That optional is read after runTransitions or settle has let the shell work, so the order
 * is request, run, then check. The lock screen, location manager and notification centre are
 * shared objects, so tests bring them into the state they need before they send the request. The
 * first fixture covers single requests on the phone, the second covers pairs of applications in
 * split screen.
 */
#include "HTUnlockedShellTestCase.h"

#include "applications/HTProcessSettings.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "hearthservices/HTSLocalNotificationArchiving.h"
#include "localnotifications/UESNotificationScheduler.h"
#include "location/LQLocationManager.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "keelson/KLSOpenApplicationOptions.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHProcessHandle.h"
#include "stagehand/SHSOpenApplicationOptions.h"
#include "support/HTRequestingProcess.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "compositing/LYLayer.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"

namespace {

// Other programs asking the booted phone to open applications through the system service.
class HTOpenApplicationRequestTest : public HTUnlockedShellTestCase {
protected:
    // The entitlements for a requester that may pass debugging options. The key is the one the
    // refusal's log line names in DebuggingOptionsNeedAnEntitledDebugger; a requester made without
    // this argument gets code 3 there.
    static FNValue debugger() { return FNValue::dictionary({{"com.varnel.hearth.debugapplications", true}}); }
    // Debugging settings sit one level down, in a dictionary of their own. Options such as the
    // payload URL belong beside that dictionary, not inside it, which is why debugWithURL below
    // adds its URL to the result of this call.
    static FNValue debugOptions(FNValue debugging) { return FNValue::dictionary({{SHSOpenApplicationOptionKeyDebuggingOptions, debugging}}); }
    // Gives an empty string when no application is in front, so a check for the home or lock
    // screen can be written as a plain string comparison with no null case.
    std::string frontmost() const
    {
        auto application = HTWorkspaceFrontmostApplication();
        return application ? application->bundleIdentifier() : "";
    }
};

// Each refusal and acceptance by its code, and whether the application came in front.
TEST_F(HTOpenApplicationRequestTest, ResultCodes)
{
    // The requester is entitled, so the codes in the debugging rows come from the content of the
    // options. Without the entitlement those rows would stop at code 3 and prove nothing about the
    // URL or the settings.
    auto requester = HTRequestingProcess::daemon("com.example.launcher", debugger());
    struct Case {
        const char* name;
        // Optional because openApplication also accepts a request that names no application, as
        // NoApplicationGoesHome does.
        std::optional<std::string> identifier;
        FNValue options;
        int code;
        // The expected value of frontmost() after this row; an empty string means nothing came in
        // front.
        const char* front;
    };
    // Each setting has a different value, so the checks after the loop would notice two of them
    // being swapped on their way to the application.
    const FNValue debugAlone = FNValue::dictionary(
        {{KLSDebugOptionKeyDebugOnNextLaunch, true},
         {KLSDebugOptionKeyArguments, FNValue::array({"-verbose"})},
         {KLSDebugOptionKeyEnvironment, FNValue::dictionary({{"TRACE", "1"}})},
         {KLSDebugOptionKeyStandardOutPath, "/tmp/out"},
         {KLSDebugOptionKeyStandardErrorPath, "/tmp/err"}});
    // Adding a URL turns the accepted settings-only form into an invalid one: debugging options
    // alone hear 1, the same kind of options with a URL hear 2.
    FNValue debugWithURL = debugOptions(FNValue::dictionary({{KLSDebugOptionKeyDebugOnNextLaunch, true}}));
    debugWithURL.set(SHSOpenApplicationOptionKeyPayloadURL, "notes://x");
    // The order of rows matters. Nothing goes home between them, so the row that really launches
    // must stay last: once Calculator is in front, a later row expecting an empty front would
    // fail.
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
        // The result is looked at after the transitions have run, since an accepted request needs
        // them before its application is in front.
        runTransitions();
        // An ASSERT because the next line dereferences twice, first the pointer and then the
        // optional, and reading an empty optional is undefined. It also ends the whole test, so
        // later rows don't run after a request that got no answer.
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.code);
        EXPECT_EQ(frontmost(), c.front);
    }
    // The debug request left its settings with the application and launched nothing.
    auto notes = app("com.varnel.notes");
    // The settings are read from the application object, which exists without a process. Code 1
    // therefore doesn't mean that the request had no effect: these values stay behind for a launch
    // to come.
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingArguments), FNValue::array({"-verbose"}));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingEnvironment), FNValue::dictionary({{"TRACE", "1"}}));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingStandardOut), FNValue("/tmp/out"));
    EXPECT_EQ(notes->objectForProcessSetting(HTProcessSettingStandardError), FNValue("/tmp/err"));
    // Checked once for all rows that name Notes: neither the refused ones nor the settings-only
    // one may have started it, not even in the background.
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

// Debugging options are a debugger's: anyone else is refused for security, and nothing is kept.
TEST_F(HTOpenApplicationRequestTest, DebuggingOptionsNeedAnEntitledDebugger)
{
    // Same identifier as the requester in ResultCodes but no entitlements, so the different
    // answer, 3 in place of 1, comes down to the entitlement.
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    auto result = requester.openApplication(
        "com.varnel.notes", debugOptions(FNValue::dictionary({{KLSDebugOptionKeyDebugOnNextLaunch, true},
                                                              {KLSDebugOptionKeyArguments, FNValue::array({"-x"})}})));
    runTransitions();
    // Comparing whole optionals lets a request that got no answer fail here as a mismatch, with no
    // need to dereference an empty value.
    EXPECT_EQ(*result, std::optional<int>(3));
    // The request carried "-x" as its arguments, so a null setting shows that the refusal came
    // before anything was stored.
    EXPECT_TRUE(app("com.varnel.notes")->objectForProcessSetting(HTProcessSettingArguments).isNull());
    EXPECT_TRUE(log_.contains("Entitlement com.varnel.hearth.debugapplications required to pass debugging options."));
}

// While the setup assistant runs, an application that may not run during setup is refused.
TEST_F(HTOpenApplicationRequestTest, SetupRunningRefusesWithSeven)
{
    launch("com.varnel.mauvelsteward");
    // The running assistant is what puts the device in setup. If it had failed to start, the
    // request below would meet an ordinary unlocked phone, so the test stops here.
    ASSERT_TRUE(app("com.varnel.mauvelsteward")->isRunning());
    auto result = HTRequestingProcess::daemon("com.example.launcher").openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(7));
    // Code 7 is also the answer for a locked device, as LockedDevicePromptsOrRefuses shows. The
    // log line is what tells the two reasons apart.
    EXPECT_TRUE(log_.contains("Device setup is not yet complete."));
}

// A foreground request handled while a transaction runs is refused with 6 and no line; a
// background request at that moment is taken and launches the application suspended.
TEST_F(HTOpenApplicationRequestTest, BusyWorkspaceRefusesForegroundButTakesBackground)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    // Starts a launch and deliberately doesn't run the transitions, which leaves its transaction
    // current for both requests below.
    requestApplication("com.varnel.calculator");
    ASSERT_NE(workspace->currentTransaction(), nullptr);
    std::optional<int> foreground;
    // Counted just before the call, so that the comparison afterwards covers the refusal alone and
    // not the lines the Calculator launch wrote.
    const size_t linesBefore = log_.lines().size();
    // Calls the workspace's handler directly, so the request is handled right here while the
    // transaction is still current. The origin is the process handle looked up from the
    // requester's audit token.
    workspace->_handleOpenApplicationRequestOptionsOriginWithResult(
        std::string("com.varnel.notes"), FNValue::dictionary(),
        SHProcessHandle::processHandleForAuditToken(requester.process()->auditToken()),
        [&](int code) { foreground = code; });
    // Checked before any transitions run: the callback must already have been called inside the
    // handler. An answer that came later would leave the optional empty here.
    EXPECT_EQ(foreground, std::optional<int>(6));
    EXPECT_EQ(log_.lines().size(), linesBefore);

    // Also sent before the transitions run, so it meets the same unfinished Calculator launch;
    // only the suspended option sets it apart from the refused request.
    auto background = requester.openApplication("com.varnel.notes",
                                                 FNValue::dictionary({{SHSOpenApplicationOptionKeyActivateSuspended, true}}));
    runTransitions();
    EXPECT_EQ(*background, std::optional<int>(0));
    // The two checks belong together: Notes has a process, yet Calculator is still the one in
    // front. A launch that ignored the suspended option would pass the first and fail the second.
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

    // The plain request comes first, while no passcode page has been asked for. The prompted
    // request then meets the same lock, so the option alone accounts for the different answer.
    auto refused = requester.openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*refused, std::optional<int>(7));
    EXPECT_TRUE(log_.contains("Can't launch com.varnel.notes when device is locked, passcode locked or blocked."));

    auto prompted = requester.openApplication(
        "com.varnel.notes", FNValue::dictionary({{SHSOpenApplicationOptionKeyPromptUnlockDevice, true}}));
    runTransitions();
    // Here 0 means that the request was taken, not that the application runs: Notes still has no
    // process a few lines below.
    EXPECT_EQ(*prompted, std::optional<int>(0));
    auto controller = lockScreen->lockScreenViewController();
    EXPECT_TRUE(controller->isPasscodeLockVisible());
    // The lock screen keeps the waiting launch as an action context. It must exist before its
    // identifier is read, hence the ASSERT.
    ASSERT_NE(controller->customLockScreenActionContext(), nullptr);
    EXPECT_EQ(controller->customLockScreenActionContext()->identifier(), "promptUnlockDevice");
    EXPECT_EQ(process("com.varnel.notes"), nullptr);

    // No second request is sent. The unlock alone has to set off the launch that was put aside
    // when the prompt appeared.
    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(frontmost(), "com.varnel.notes");
    // The context must be gone once it has been used, otherwise a later unlock could open Notes
    // again.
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
    // Hiding the page stands for the user cancelling. No transitions are run between this and the
    // unlock, so dropping the waiting launch can't depend on them.
    lockScreen->lockScreenViewController()->setPasscodeLockVisibleAnimated(false, true);
    lockScreen->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    // Asks for a process and not for the front application, so a launch in the background would be
    // caught as well.
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

// A requester cannot claim the car display's origin to get past the lock.
TEST_F(HTOpenApplicationRequestTest, ClaimedCarOriginDoesNotPassTheLock)
{
    HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, FNValue());
    runTransitions();
    // The launch origin is an ordinary string in the options, which any requester can fill in. The
    // answer must be the 7 that a locked device gives without the claim.
    auto result = HTRequestingProcess::daemon("com.example.launcher")
                      .openApplication("com.varnel.Maps",
                                       FNValue::dictionary({{SHSOpenApplicationOptionKeyLaunchOrigin, "__HTWorkspaceLaunchOriginAuriga"}}));
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(7));
    // The claim must not be remembered on the application either, where a later activation could
    // read it.
    EXPECT_FALSE(app("com.varnel.Maps")->boolForActivationSetting(HTActivationSettingFromAuriga));
}

// A request without application but with actions gives them to the shell; with nothing at all
// it sends the display home.
TEST_F(HTOpenApplicationRequestTest, NoApplicationGoesHome)
{
    // Puts an application in front first, so that going home is a change the last check can see.
    launch("com.varnel.calculator");
    auto result = HTRequestingProcess::daemon("com.example.launcher").openApplication(std::nullopt);
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(0));
    EXPECT_EQ(frontmost(), "");
}

// A local notification in the request reaches Notes as its action, with the action the user chose
// and its response; a region's notification only where Notes may watch regions, and then it
// flashes the location arrow; data that is no local notification delivers nothing.
TEST_F(HTOpenApplicationRequestTest, LocalNotificationReachesItsApplication)
{
    // Declared before the observer, whose block writes to it by reference, so the list outlives
    // the observation.
    std::vector<std::string> finished;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTApplicationFinishedBackgroundNotificationAction", nullptr, nullptr, [&](const auto& notification) {
            finished.push_back(notification->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue());
        });
    UESLocalNotification reminder("pick-up", std::nullopt);
    reminder.setAlertBody("Pick up the parcel");
    UESLocalNotification arriving("arriving", std::nullopt);
    arriving.setRegion("harbour");
    // A well-formed binary property list with another class name. It gets past parsing and has to
    // be turned away by its class, while the three raw bytes in the last row fail at parsing.
    FNData notANotification = *FNPropertyListSerialization::dataWithPropertyList(
        FNValue::dictionary({{"$class", "Something"}, {"identifier", "x"}}), FNPropertyListFormat::Binary);
    const struct {
        const char* name;
        FNData archive;
        bool mayWatchRegions;
        const char* delivered; // the notification's identifier, or nullptr for no action
        bool arrow;
    } cases[] = {
        {"plain", HTSLocalNotificationArchive(reminder), false, "pick-up", false},
        {"region, not allowed", HTSLocalNotificationArchive(arriving), false, nullptr, false},
        {"region, allowed", HTSLocalNotificationArchive(arriving), true, "arriving", true},
        {"another class", notANotification, false, nullptr, false},
        {"no property list", FNData{1, 2, 3}, false, nullptr, false},
    };
    // The rows share the list, the location recorder, the authorization and the Notes process, so
    // each pass resets all four before sending its request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        LQLocationManager::recorder().clear();
        LQLocationManager::sharedManager()->setAuthorizedForRegionMonitoring("com.varnel.notes", c.mayWatchRegions);
        // Ending Notes keeps one row's actions out of the next. The "another class" row expects no
        // action, and would fail if it found the "arriving" action left from the row before it.
        HTWorkspaceTerminateApplication(app("com.varnel.notes"), 5, false, "test");
        runTransitions();
        // The chosen action is a top-level option, but the user's response sits inside the payload
        // options. Both must end up on the same delivered action.
        auto result = HTRequestingProcess::daemon("com.example.reminders")
                          .openApplication("com.varnel.notes",
                                           FNValue::dictionary({{SHSOpenApplicationOptionKeyLocalNotification, c.archive},
                                                                {SHSOpenApplicationOptionKeyNotificationAction, "done"},
                                                                {SHSOpenApplicationOptionKeyPayloadOptions,
                                                                 FNValue::dictionary({{SHSOpenApplicationOptionKeyNotificationActionResponse,
                                                                                       FNValue::dictionary({{"text", "ok"}})}})}}));
        runTransitions();
        // Expected of the rows that deliver nothing too: an unusable or disallowed notification is
        // left out, but Notes still opens in front and the requester still hears 0.
        EXPECT_EQ(*result, std::optional<int>(0));
        EXPECT_EQ(frontmost(), "com.varnel.notes");
        std::shared_ptr<PWHandleLocalNotificationAction> local;
        // The scene may have received actions of other kinds, so only those that cast to a local
        // notification action count; if there were several, the last is kept.
        for (const auto& action : app("com.varnel.notes")->mainScene()->receivedActions())
            if (auto candidate = std::dynamic_pointer_cast<PWHandleLocalNotificationAction>(action))
                local = candidate;
        if (!c.delivered) {
            EXPECT_EQ(local, nullptr);
            continue;
        }
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->notification()->identifier(), c.delivered);
        EXPECT_EQ(local->action(), "done");
        EXPECT_EQ(local->userResponse()["text"].stringValue(), "ok");
        // Delivery alone doesn't finish the action. The notification is posted only after the
        // response is sent below, and a null response is enough for that.
        EXPECT_TRUE(finished.empty());
        local->sendResponse(nullptr);
        runUntilIdle();
        EXPECT_EQ(finished, std::vector<std::string>{"com.varnel.notes"});
        // The recorder was emptied at the start of the row, so the count belongs to this request:
        // 1 for "arriving", which has a region, and 0 for "pick-up".
        EXPECT_EQ(LQLocationManager::recorder().callsNamed("triggerLocationArrow").size(), c.arrow ? 1u : 0u);
    }
}

// Without an application the actions go to the shell's own scene: a notification is handled and
// answered there, and a URL is taken without opening anything; the requester hears 0 and nothing
// changes on screen.
TEST_F(HTOpenApplicationRequestTest, ActionsForTheShellStayWithTheShell)
{
    std::vector<std::string> finished;
    auto observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        "HTApplicationFinishedBackgroundNotificationAction", nullptr, nullptr,
        [&](const auto& notification) { finished.push_back(notification->userInfo()[kHTNotificationKeyDisplayIdentifier].stringValue()); });
    // Fetched before the requests and asked at the end for what it received, so both requests are
    // checked against the same scene.
    const auto shellScene = hearth()->_mainScene();
    ASSERT_NE(shellScene, nullptr);
    auto noted = HTRequestingProcess::daemon("com.example.clock")
                     .openApplication(std::nullopt,
                                      FNValue::dictionary({{SHSOpenApplicationOptionKeyLocalNotification,
                                                            HTSLocalNotificationArchive(UESLocalNotification("alarm", std::nullopt))},
                                                           {SHSOpenApplicationOptionKeyNotificationAction, "stop"}}));
    runTransitions();
    EXPECT_EQ(*noted, std::optional<int>(0));
    // There is already one entry here although the test sent no response, unlike in the Notes
    // test: the shell answers its own action.
    EXPECT_EQ(finished, std::vector<std::string>{""});
    EXPECT_EQ(frontmost(), "");

    auto url = HTRequestingProcess::daemon("com.example.linker")
                   .openApplication(std::nullopt, FNValue::dictionary({{SHSOpenApplicationOptionKeyPayloadURL, "maps://?q=harbour"}}));
    runTransitions();
    EXPECT_EQ(*url, std::optional<int>(0));
    EXPECT_EQ(frontmost(), "");
    // The URL has the maps scheme, yet Maps must not be started: with no application named, the
    // URL is handed to the shell's scene and goes no further.
    EXPECT_EQ(process("com.varnel.Maps"), nullptr);
    const auto received = shellScene->receivedActions();
    // Two requests, two actions, in the order they were sent, so the last is the URL. The size is
    // asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<PWOpenURLAction>(received.back()), nullptr);
}

// A request from a process that has gone is answered as not supported.
TEST_F(HTOpenApplicationRequestTest, GoneRequesterIsNotServed)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    // The exit comes before the request, so the shell has to notice that the sender is gone when
    // the request arrives. The requester object itself can still send.
    SHProcessManager::sharedInstance()->simulateExitOfProcess(requester.process(), 0x10);
    auto result = requester.openApplication("com.varnel.notes");
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(1));
    EXPECT_EQ(process("com.varnel.notes"), nullptr);
}

// The phone has no split screen at all.
TEST_F(HTOpenApplicationRequestTest, PhoneRefusesAdditionalApplications)
{
    // The main application is given as an explicit primary, so the refusal can't be put down to
    // that role being absent.
    auto result = HTRequestingProcess::daemon("com.example.launcher")
                      .openApplication("com.varnel.notes",
                                       FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, "Primary"},
                                                            {HTSOpenApplicationOptionKeyAdditionalApplications,
                                                             FNValue::dictionary({{"com.varnel.calculator", FNValue::dictionary()}})}}));
    runTransitions();
    EXPECT_EQ(*result, std::optional<int>(2));
    // Code 2 alone wouldn't prove the reason: Calculator has no role here, which the tablet also
    // refuses with 2. The log line shows that it was the device that ruled the request out.
    EXPECT_TRUE(log_.contains("this device doesn't support additional apps"));
}


// Additional applications ask for split screen: refused on the phone, and on the tablet unless
// exactly one known application is asked for at the side of an explicit primary.
class HTOpenAdditionalApplicationTest : public HTSplitScreenTestCase {
protected:
    // The additional applications are a dictionary from identifier to that application's own
    // options. Passing false for primary leaves out the main application's role, which is the one
    // thing the "no explicit primary" row needs to be wrong.
    static FNValue withAdditional(FNValue additional, bool primary = true)
    {
        FNValue options = FNValue::dictionary({{HTSOpenApplicationOptionKeyAdditionalApplications, additional}});
        if (primary)
            options.set(HTSOpenApplicationOptionKeyLayoutRole, HTSOpenApplicationLayoutRolePrimary);
        return options;
    }
    // Options for one additional application. The role key is the same one the main application
    // uses a level above, and any role can be passed, as the "additional as primary" row does.
    static FNValue side(const char* role) { return FNValue::dictionary({{HTSOpenApplicationOptionKeyLayoutRole, role}}); }
};

TEST_F(HTOpenAdditionalApplicationTest, RefusalTable)
{
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    struct Case {
        const char* name;
        FNValue options;
        int code;
    };
    // Each row breaks one condition and keeps the others, so its code can be traced to that
    // condition. An unknown additional application hears 4, as an unknown main application does in
    // ResultCodes; the malformed combinations hear 2.
    const Case cases[] = {
        {"two additional", withAdditional(FNValue::dictionary({{"com.varnel.calculator", side("SideNarrow")},
                                                               {"com.varnel.Maps", side("SideNarrow")}})),
         2},
        {"no explicit primary", withAdditional(FNValue::dictionary({{"com.varnel.calculator", side("SideNarrow")}}), false), 2},
        {"additional as primary", withAdditional(FNValue::dictionary({{"com.varnel.calculator", side("Primary")}})), 2},
        {"additional without role", withAdditional(FNValue::dictionary({{"com.varnel.calculator", FNValue::dictionary()}})), 2},
        {"unknown additional", withAdditional(FNValue::dictionary({{"com.example.nothing", side("SideNarrow")}})), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = requester.openApplication("com.varnel.notes", c.options);
        settle();
        EXPECT_EQ(*result, std::optional<int>(c.code));
        // A refused pair must not be half carried out: Notes is valid by itself, but it may not
        // open alone in the primary place.
        EXPECT_EQ(identifierIn(HTLayoutRolePrimary), "");
    }
}

// A peer asks, in landscape, for the pinned pair it shows at the other width: the two views move
// from the narrow split to the half split over a quarter of a second (PNG part-way), not at once,
// and end at the new layout's frames.
TEST_F(HTOpenAdditionalApplicationTest, ANewSideWidthMovesTheViewsOverTime)
{
    // Turned and settled before anything opens, so that no rotation is mixed into the sizes
    // measured later.
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(3);
    settle();
    HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings()->setEnablePinningSideApps(true);
    auto requester = HTRequestingProcess::daemon("com.example.launcher");
    // The first request only sets up the starting point, the narrow pinned pair. The asserts that
    // follow confirm it, because without it the second request would be a first opening and not a
    // change of width.
    auto narrow = requester.openApplication(kNotes, withAdditional(FNValue::dictionary({{kMaps, side("SideNarrow")}})));
    settle();
    ASSERT_EQ(*narrow, std::optional<int>(0));
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    ASSERT_EQ(layout->mainLayoutState()->sideAppPresentationStyle(), HTSideAppPresentationStylePinned);
    ASSERT_EQ(layout->mainLayoutState()->sideAppWidth(), HTSideAppPresentationWidthNarrow);
    const auto primary = layout->primaryLayoutElementController()->containerView();
    const auto sideView = layout->sideLayoutElementController()->containerView();
    // Copies taken before the second request; they are the starting sizes for the part-way
    // comparisons.
    const FNRect primaryBefore = primary->frame(), sideBefore = sideView->frame();

    auto half = requester.openApplication(kNotes, withAdditional(FNValue::dictionary({{kMaps, side("SideLarge")}})));
    // Not settle(), which would let the animation finish. This only processes pending work, so the
    // new layout state is in place while the views are still on their way.
    runUntilIdle();
    ASSERT_EQ(layout->mainLayoutState()->sideAppWidth(), HTSideAppPresentationWidthHalfScreen);
    // Worked out from the new layout state, which gives the final frames before the views have
    // reached them.
    const FNRect primaryAfter = layout->referenceFrameForIdentifierInLayoutState(kNotes, layout->layoutState());
    const FNRect sideAfter = layout->referenceFrameForIdentifierInLayoutState(kMaps, layout->layoutState());
    // The frames are the portrait panel's: the landscape layout's width runs along their height.
    auto across = [](FNSize size) { return size.height; };
    // The primary must shrink and the side must grow. Otherwise no part-way size could satisfy the
    // bounds checked below.
    ASSERT_LT(across(primaryAfter.size), across(primaryBefore.size));
    ASSERT_GT(across(sideAfter.size), across(sideBefore.size));
    // A tenth of a second is two fifths of the quarter-second move, well clear of both ends.
    advance(0.1);
    runUntilIdle();
    // The presentation bounds give the size as animated at this moment, so they can lie between
    // the old and the new layout.
    const double primaryWidth = across(primary->layer()->presentationBounds().size);
    const double sideWidth = across(sideView->layer()->presentationBounds().size);
    // The margin of 1 rules out both ends. If the primary went from 700 to 500, sizes between 501
    // and 699 would pass: a jump straight to 500 fails this check, and a view still at 700 fails
    // the next.
    EXPECT_GT(primaryWidth, across(primaryAfter.size) + 1) << "part-way, the primary is still wider than it ends";
    EXPECT_LT(primaryWidth, across(primaryBefore.size) - 1) << "part-way, the primary has begun to narrow";
    EXPECT_GT(sideWidth, across(sideBefore.size) + 1);
    EXPECT_LT(sideWidth, across(sideAfter.size) - 1);
    // The picture has to be taken before settle(), while the views are still part-way.
    ASSERT_TRUE(HTRenderScreenToTestImage("split-resizing-to-half", 0.5));
    settle();
    EXPECT_EQ(*half, std::optional<int>(0));
    EXPECT_EQ(primary->frame(), primaryAfter);
    EXPECT_EQ(sideView->frame(), sideAfter);
    // The animated size must have caught up with the final frame, which shows that the move has
    // ended and not only that the new frame was set.
    EXPECT_EQ(primary->layer()->presentationBounds().size, primaryAfter.size);
    EXPECT_EQ(identifierIn(HTLayoutRolePrimary), kNotes);
    EXPECT_EQ(identifierIn(HTLayoutRoleSide), kMaps);
}

} // namespace
