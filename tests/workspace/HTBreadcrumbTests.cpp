/*
 * Activates applications through the shell and checks when the activated one is given a navigation
 * action leading back, where that action leads, and what answering it does. Two tests fill in
 * transition requests by hand and put them straight to the scene manager's decision methods. The
 * others run a real transition, take the manager's current action, send it a response and look at
 * the transition that follows. Counters are sampled before a response and compared afterwards.
 * Where a test inspects the resulting transaction it stops at runUntilIdle, while that transaction
 * is still current, and then lets runTransitions finish it.
 */
#include "workspace/HTUnlockedShellTestCase.h"

#include "aggregation/AGClient.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDisplayItem.h"
#include "core/HTDefaults.h"
#include "groundwork/GWAuditToken.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthservices/HTSAppLink.h"
#include "hearthservices/HTSOpenApplicationOptions.h"
#include "lockscreen/HTDeviceLockController.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTTestImages.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "switcher/HTSwitcherAppViewWrapperPageContentView.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"

#include <gtest/gtest.h>

namespace {

// The application that comes to the front when a mailto link is escaped. It also serves as a name
// that is neither the requester nor the previous primary.
constexpr const char* kMailer = "com.varnel.Mailer";

// Who asked, from where, and what the application being activated carries; whether it is given
// a way back.
struct BreadcrumbRuleCase {
    const char* name;
    int source;
    // Each of these is set to yes on the Maps entity. A list holding just the escaping flag also
    // gets Notes as its breadcrumb source.
    std::vector<int> flags;
    // Null leaves the role without a previous entity, which is how the rows stand for the home
    // screen having been in front.
    const char* previousPrimary;
    const char* previousSide;
    // When false, Puzzler takes the primary role in the context while the question is still asked
    // about Maps.
    bool entityIsPrimary;
    bool expected;
    // The launch options' source application, the originating URL's application.
    const char* sourceApplication = nullptr;
    const char* originatingApplication = nullptr;
    // Both defaults are written again for each row, so a row that leaves them out turns them off.
    bool never = false;
    bool always = false;
    // When false, the context is created on its own instead of taken from the request, so it has
    // no main-workspace request behind it.
    bool mainRequest = true;
};

// The demo tablet, where applications also stand in the side role.
class HTBreadcrumbTest : public HTUnlockedShellTestCase {
protected:
    HTBreadcrumbTest() : HTUnlockedShellTestCase("demo-tablet") {}
    static std::shared_ptr<HTMainDisplaySceneManager> manager() { return HTMainDisplaySceneManager::sharedInstance(); }
    static std::shared_ptr<HTWorkspaceDefaults> defaults() { return HTDefaults::localDefaults()->workspaceDefaults(); }
    // Adds the shell's breadcrumb prefix, so "tapped.Lumen" reads
    // com.varnel.hearth.breadcrumb.tapped.Lumen. Compare with a value read earlier rather than
    // with a fixed number.
    static std::int64_t counter(const std::string& name) { return AGClientValueForScalarKey("com.varnel.hearth.breadcrumb." + name); }
    // Null in gives null out, so an empty table cell can be passed straight in and tested by the
    // caller.
    static std::shared_ptr<HTWorkspaceApplication> entityFor(const char* bundleIdentifier)
    {
        return bundleIdentifier ? HTWorkspaceApplication::entityForApplication(app(bundleIdentifier)) : nullptr;
    }
    // Passes through an empty modification before reading the context, so the caller gets the
    // request's own context and can fill in its roles afterwards without submitting the request.
    static std::shared_ptr<HTWorkspaceApplicationTransitionContext> contextOf(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
    {
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext&) {});
        return request->applicationContext();
    }
    // Opens Maps as another process would ask on Notes's behalf (or another application's), over
    // it; answers the way back Maps is handed.
    std::shared_ptr<PWSystemNavigationAction> openMapsFromNotes(std::function<void(HTWorkspaceApplication&)> more = nullptr)
    {
        return openMapsFrom(kNotes, std::move(more));
    }
    // Launches the given application first, so that it is the previous primary when Maps comes up,
    // then names the same application as the source of the request. That pairing is what earns a
    // way back; the rule table shows a source that was not on screen getting none. The result may
    // be null, so callers assert on it before use.
    std::shared_ptr<PWSystemNavigationAction> openMapsFrom(const char* from,
                                                           std::function<void(HTWorkspaceApplication&)> more = nullptr)
    {
        launch(from);
        // The callback is captured by reference, so the builder has to run before this function
        // returns. The runTransitions call below is still within that lifetime.
        workspace->requestTransitionWithBuilder([from, &more](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setSource(HTMainWorkspaceTransitionSourceSystemService);
            request->modifyApplicationContext([from, &more](HTWorkspaceApplicationTransitionContext& context) {
                auto maps = entityFor(kMaps);
                // The callback comes before the settings below, so launch options set by it would
                // be replaced. Callers should use it for other settings, as the app link test
                // does.
                if (more)
                    more(*maps);
                maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromOpenApplicationRequest);
                maps->setObjectForActivationSetting(
                    FNValue::dictionary({{PWApplicationLaunchOptionsSourceApplicationKey, std::string(from)}}),
                    HTActivationSettingLaunchOptions);
                context.setActivatingApplication(maps);
            });
        });
        runTransitions();
        return manager()->currentBreadcrumbNavigationAction();
    }
    void goHome()
    {
        HTWorkspaceActivateHearthWithOptions(true, true, false, nullptr);
        runTransitions();
    }
    // Answers "home" when no application is on top, so a test can compare one string in either
    // situation.
    static std::string frontmost()
    {
        auto top = HTWorkspaceTopApplication();
        return top ? top->bundleIdentifier() : std::string("home");
    }
};

// The same, with a passcode: booted to the passcode lock and unlocked on its keypad.
class HTPasscodeBreadcrumbTest : public HTBreadcrumbTest {
protected:
    // Replaces the inherited set-up instead of extending it, because the device has to boot
    // locked. The workspace member must be filled in here, since openMapsFrom and the tests reach
    // the shell through it.
    void SetUp() override
    {
        bootLockedWithPasscode("1234");
        unlockWithPasscodeOnKeypad("1234");
        workspace = HTMainWorkspace::sharedInstance();
    }
};

} // namespace

// Whether an application is given a way back, by who asked and what it carries.
TEST_F(HTBreadcrumbTest, WhenAWayBackIsGiven)
{
    using F = int;
    const F locked = HTActivationSettingFromLocked, banner = HTActivationSettingFromBanner,
            search = HTActivationSettingFromSearchView, openApp = HTActivationSettingFromOpenApplicationRequest,
            openURL = HTActivationSettingFromOpenURLRequest, escaping = HTActivationSettingEscapingAppLink;
    const int home = 1, lumen = HTMainWorkspaceTransitionSourceLumen, service = HTMainWorkspaceTransitionSourceSystemService,
              bannerSource = HTMainWorkspaceTransitionSourceBanner, centre = HTMainWorkspaceTransitionSourceNotificationCenter;
    // Several rows differ from another in a single condition. With Puzzler as source, the row that
    // has Puzzler in the side role expects true and the next one, without it, expects false. The
    // "always" default turns the refused "from the home screen" row into an accepted one, yet does
    // not help when Maps was already primary. The "never" default refuses what is otherwise the
    // accepted row for the previous primary.
    const BreadcrumbRuleCase cases[] = {
        {"never set", service, {openApp}, kNotes, nullptr, true, false, kNotes, nullptr, true},
        {"always set, from the home screen", home, {}, kNotes, nullptr, true, true, nullptr, nullptr, false, true},
        {"always set, already primary", home, {}, kMaps, nullptr, true, false, nullptr, nullptr, false, true},
        {"not becoming primary", service, {openApp}, kNotes, nullptr, false, false, kNotes},
        {"already primary", service, {openApp}, kMaps, nullptr, true, false, kMaps},
        {"not a main-workspace request", service, {openApp}, kNotes, nullptr, true, false, kNotes, nullptr, false, false, false},
        {"from the lock screen", service, {openApp, locked}, kNotes, nullptr, true, false, kNotes},
        {"banner over the home screen", bannerSource, {}, nullptr, nullptr, true, false},
        {"banner over the home screen from search", bannerSource, {search}, nullptr, nullptr, true, true},
        {"banner flag over an application", home, {banner}, kNotes, nullptr, true, true},
        {"notification centre over an application", centre, {}, kNotes, nullptr, true, true},
        {"notification centre over the home screen", centre, {}, nullptr, nullptr, true, false},
        {"from the home screen", home, {}, kNotes, nullptr, true, false},
        {"another process, on behalf of the previous primary", service, {openApp}, kNotes, nullptr, true, true, kNotes},
        {"another process, on behalf of the side application", service, {openApp}, kNotes, kPuzzler, true, true, kPuzzler},
        {"another process, on behalf of one not shown", service, {openApp}, kNotes, nullptr, true, false, kPuzzler},
        {"another process, naming no one", service, {openApp}, kNotes, nullptr, true, true},
        {"search with nothing to open", lumen, {search}, kNotes, nullptr, true, false},
        {"search, opened by a URL of another", lumen, {search, openURL}, nullptr, nullptr, true, true, nullptr, kNotes},
        {"search, opened by its own URL", lumen, {search, openURL}, nullptr, nullptr, true, false, nullptr, kMaps},
        {"escaping an app link", service, {escaping}, nullptr, nullptr, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These defaults are shared state that outlives a row, so both are written each time, even
        // when the row wants them off.
        defaults()->setNeverBreadcrumb(c.never);
        defaults()->setAlwaysBreadcrumb(c.always);
        // The request is never submitted. It just supplies a context for the rule to read, so no
        // transition runs between rows and nothing on screen changes.
        auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(workspace->createRequestWithOptions(0));
        ASSERT_NE(request, nullptr);
        request->setSource(c.source);
        auto entity = entityFor(kMaps);
        for (int flag : c.flags)
            entity->setFlagForActivationSetting(GWSettingFlagYes, flag);
        // Without a source application the launch options are not set at all, which is what the
        // "naming no one" row relies on.
        if (c.sourceApplication)
            entity->setObjectForActivationSetting(
                FNValue::dictionary({{PWApplicationLaunchOptionsSourceApplicationKey, std::string(c.sourceApplication)}}),
                HTActivationSettingLaunchOptions);
        // This identifier decides between the two search rows with a URL: Notes differs from Maps
        // and gives a way back, while Maps naming itself does not.
        if (c.originatingApplication)
            entity->setObjectForActivationSetting(FNValue(std::string(c.originatingApplication)),
                                                  HTActivationSettingOriginatingURLBundleIdentifier);
        // Applies when escaping is the row's sole flag. A new row that combines it with others
        // would get no breadcrumb source from here.
        if (c.flags.size() == 1 && c.flags.front() == escaping)
            entity->setObjectForActivationSetting(FNValue(std::string(kNotes)), HTActivationSettingBreadcrumbSourceIdentifier);
        auto context = c.mainRequest ? contextOf(request) : HTWorkspaceApplicationTransitionContext::context();
        // The role has to be filled before the question is asked, because whether Maps is becoming
        // primary is read from the context and not from the entity.
        context->setEntityForLayoutRole(c.entityIsPrimary ? std::shared_ptr<HTWorkspaceEntity>(entity) : entityFor(kPuzzler),
                                        HTLayoutRolePrimary);
        // A missing previous application is skipped rather than stored as null, so the role keeps
        // whatever a fresh context holds.
        if (auto previous = entityFor(c.previousPrimary))
            context->setPreviousEntityForLayoutRole(previous, HTLayoutRolePrimary);
        if (auto previous = entityFor(c.previousSide))
            context->setPreviousEntityForLayoutRole(previous, HTLayoutRoleSide);
        EXPECT_EQ(manager()->_shouldBreadcrumbApplicationWithTransitionContext(*entity, *context), c.expected);
    }
    // Leaves both defaults off whichever row happens to come last.
    defaults()->setNeverBreadcrumb(false);
    defaults()->setAlwaysBreadcrumb(false);
}

// Where the way back leads: the requester's own choice only when it names the requester (the
// shell's naming itself leads to search); search for a search activation; an escaped link's
// source; else the previous primary.
TEST_F(HTBreadcrumbTest, WhereTheWayBackLeads)
{
    // Puzzler has to be running, because its process identifier goes into the audit token that
    // marks a request as coming from it.
    launch(kPuzzler);
    auto puzzler = process(kPuzzler);
    ASSERT_NE(puzzler, nullptr);
    goHome();
    struct Case {
        const char* name;
        // The requesting process's application; none: the shell.
        const char* requester;
        // Passed in the browser app link state, as the application the requester would like the
        // way back to lead to.
        const char* named;
        bool fromSearch;
        // Sets both the escaping flag and the breadcrumb source, which the rule reads together.
        const char* escapedFrom;
        std::string expected;
    };
    // Notes is the previous primary in all rows, so an expected kNotes means the fallback was
    // taken. When Puzzler asks and names Puzzler, the names agree and Puzzler is the answer. When
    // Puzzler asks but names Mailer, they disagree and the answer falls back to Notes. The shell
    // naming Puzzler falls back in the same way.
    const Case cases[] = {
        {"named by its requester", kPuzzler, kPuzzler, false, nullptr, kPuzzler},
        {"naming another than its requester", kPuzzler, kMailer, false, nullptr, kNotes},
        {"named by the shell for another", nullptr, kPuzzler, false, nullptr, kNotes},
        {"the shell named by the shell", nullptr, HTBreadcrumbHearthIdentifier, false, nullptr, HTBreadcrumbLumenPlaceholderIdentifier},
        {"a search activation", nullptr, nullptr, true, nullptr, HTBreadcrumbLumenPlaceholderIdentifier},
        {"an escaped link", nullptr, nullptr, false, kPuzzler, kPuzzler},
        {"an escaped link from the shell", nullptr, nullptr, false, HTBreadcrumbHearthIdentifier, HTBreadcrumbLumenPlaceholderIdentifier},
        {"nothing named", nullptr, nullptr, false, nullptr, kNotes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = workspace->createRequestWithOptions(0);
        // A request left without a token counts as the shell's own, which the rows with no
        // requester depend on.
        if (c.requester)
            request->setAuditToken(GWAuditToken::tokenWithFields({.pid = puzzler->pid()}));
        auto entity = entityFor(kMaps);
        if (c.named)
            entity->setObjectForActivationSetting(
                FNValue::dictionary({{HTSApplicationLaunchOptionBreadcrumbBundleIdKey, std::string(c.named)}}),
                HTActivationSettingBrowserAppLinkState);
        if (c.fromSearch)
            entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
        if (c.escapedFrom) {
            entity->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingEscapingAppLink);
            entity->setObjectForActivationSetting(FNValue(std::string(c.escapedFrom)), HTActivationSettingBreadcrumbSourceIdentifier);
        }
        auto context = contextOf(request);
        // Must be set for the fallback rows. The other rows carry it too, which shows that their
        // own choice wins over the previous primary.
        context->setPreviousEntityForLayoutRole(entityFor(kNotes), HTLayoutRolePrimary);
        EXPECT_EQ(manager()->_breadcrumbBundleIdForApplicationWithTransitionContext(*entity, *context), c.expected);
    }
}

// Whole shell: Maps opened on Notes's behalf is handed a way back to Notes; the application's
// answers are counted, an error only counted, a tap brings Notes back.
TEST_F(HTBreadcrumbTest, TheWayBackIsAnswered)
{
    auto action = openMapsFromNotes();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(frontmost(), kMaps);
    EXPECT_EQ(action->bundleIdForDestination(0), std::optional<std::string>(kNotes));
    EXPECT_EQ(action->destinationContexts().at(0)->title(), std::optional<std::string>(app(kNotes)->displayName()));
    // Destination 0 is the way back and destination 1 the app link, as the escaping test shows.
    // Maps was opened here without a link, so there is no second entry.
    EXPECT_EQ(action->destinationContexts().count(1), 0u);

    const auto ignored = counter(std::string("ignored.") + kNotes);
    // The response is accepted and returns true even though it carries an error. Its effect is one
    // more "ignored" count, with Maps staying in front.
    EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithError("dismissed")));
    runTransitions();
    EXPECT_EQ(counter(std::string("ignored.") + kNotes), ignored + 1);
    EXPECT_EQ(frontmost(), kMaps);
    // Answered once only.
    EXPECT_FALSE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(false, false)));

    // The first action has been used up, so a new one is needed. Opening Maps again also
    // relaunches Notes, which makes Notes the previous primary once more.
    action = openMapsFromNotes();
    ASSERT_NE(action, nullptr);
    const auto tapped = counter(std::string("tapped.") + kNotes);
    EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(false, false)));
    // Stops short of runTransitions on purpose: the label and the breadcrumb flag are read from
    // the transaction while it is still current.
    runUntilIdle();
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->transitionRequest()->eventLabel(), std::optional<std::string>(std::string("ActivateFromBreadcrumb: ") + kNotes));
    auto back = current->transitionRequest()->applicationContext()->activatingApplication();
    ASSERT_NE(back, nullptr);
    // The flag marks the activation of Notes as a return, which tells it apart from an ordinary
    // launch.
    EXPECT_TRUE(back->boolForActivationSetting(HTActivationSettingFromBreadcrumb));
    runTransitions();
    EXPECT_EQ(counter(std::string("tapped.") + kNotes), tapped + 1);
    EXPECT_EQ(frontmost(), kNotes);
}

// Whole shell: an application left behind the passcode lock answers its way back, to an
// application that opens only after the passcode or to one that opens over the lock (the camera):
// nothing comes up and the lock stays, passcode and all. Once unlocked, the way back leads there.
TEST_F(HTPasscodeBreadcrumbTest, TheWayBackTakenBehindTheLockKeepsTheLock)
{
    constexpr const char* kCamera = "com.varnel.camera";
    // This local hides the fixture's manager() inside the test. openMapsFrom is a member of the
    // fixture and still reaches the scene manager.
    auto manager = HTLockScreenManager::sharedInstance();
    auto deviceLock = HTDeviceLockController::sharedController();
    // Each pass ends unlocked with the given application in front, so the camera pass starts from
    // a usable shell.
    for (const char* back : {kNotes, kCamera}) {
        SCOPED_TRACE(back);
        // The action is obtained while unlocked and kept across the locking, so the answer below
        // arrives for an offer made earlier.
        auto action = openMapsFrom(back);
        ASSERT_NE(action, nullptr);
        HTPressLockButton();
        runTransitions();
        // The lock screen and the passcode lock are separate states. Both must hold here, or the
        // checks after the response would prove nothing.
        ASSERT_TRUE(manager->isUILocked());
        ASSERT_TRUE(deviceLock->isPasscodeLocked());

        const auto ignored = counter(std::string("ignored.") + back);
        const auto tapped = counter(std::string("tapped.") + back);
        // True means that the action took the response, not that anything was opened. The counters
        // tell the two apart: "ignored" goes up by one and "tapped" stays where it was.
        EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(false, false)));
        runTransitions();
        EXPECT_TRUE(manager->isUILocked());
        EXPECT_TRUE(deviceLock->isPasscodeLocked());
        // The lock screen is still the active alert, so nothing was presented in its place.
        EXPECT_EQ(HTWorkspaceActiveAlert(), manager->lockScreenViewController());
        EXPECT_EQ(counter(std::string("ignored.") + back), ignored + 1);
        EXPECT_EQ(counter(std::string("tapped.") + back), tapped);
        EXPECT_TRUE(log_.contains(std::string("Ignoring the way back to ") + back + " while the device is locked"));

        unlockWithPasscodeOnKeypad("1234");
        // The refused answer is dropped and not kept for later: after unlocking, Maps is still in
        // front rather than the application the way back names.
        EXPECT_EQ(frontmost(), kMaps);
        // The earlier action was spent on the refused answer, so the same trip is repeated to get
        // one that can still be answered.
        action = openMapsFrom(back);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(false, false)));
        runTransitions();
        EXPECT_EQ(frontmost(), back);
    }
}

// Whole shell: an application opened from search is handed a way back to search; taking it
// brings the home screen up in the primary role, counted as "Lumen".
TEST_F(HTBreadcrumbTest, TheWayBackToSearch)
{
    launch(kNotes);
    workspace->requestTransitionWithBuilder([](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
        std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request)->setSource(HTMainWorkspaceTransitionSourceLumen);
        request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
            auto maps = entityFor(kMaps);
            // Together with the URL flag and Notes as originator this repeats the rule table's
            // accepted search row. With Maps as its own originator no way back would be offered.
            maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromSearchView);
            maps->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingFromOpenURLRequest);
            maps->setObjectForActivationSetting(FNValue(std::string(kNotes)), HTActivationSettingOriginatingURLBundleIdentifier);
            context.setActivatingApplication(maps);
        });
    });
    runTransitions();
    auto action = manager()->currentBreadcrumbNavigationAction();
    ASSERT_NE(action, nullptr);
    // Notes was in front before Maps, yet the destination is search, because a search activation
    // takes precedence over the previous primary.
    EXPECT_EQ(action->bundleIdForDestination(0), std::optional<std::string>(HTBreadcrumbLumenPlaceholderIdentifier));
    const auto tapped = counter("tapped.Lumen");
    EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(true, false)));
    runUntilIdle();
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->transitionRequest()->eventLabel(), std::optional<std::string>("LumenBreadcrumb"));
    // Search has no application of its own to activate here, so the check looks at the entity in
    // the primary role instead of at an activating application.
    auto primary = current->transitionRequest()->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
    ASSERT_NE(primary, nullptr);
    EXPECT_TRUE(primary->isHomeScreenEntity());
    runTransitions();
    EXPECT_EQ(counter("tapped.Lumen"), tapped + 1);
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreen());
}

// Escaping an app link opens the link's handler with the escape flags and the way back as its
// source, counted as "AppLinkEscape" whatever the way back; a link with no URL, or one nothing
// opens, asks for nothing.
TEST_F(HTBreadcrumbTest, EscapingAnAppLink)
{
    struct Case {
        const char* name;
        std::optional<std::string> url;
        bool reuseTab;
        // Keeps the URL from the opened application. The link itself still has its URL, which is
        // needed to find the handler.
        bool withoutURL;
        // Whether the tap leads to a transition at all. When false, the row stops after checking
        // that Maps stayed in front.
        bool requested;
    };
    const Case cases[] = {
        {"a mail link", "mailto:someone@example.com", false, false, true},
        {"reusing the tab, without the URL", "mailto:someone@example.com", true, true, true},
        {"a link without a URL", std::nullopt, false, false, false},
        {"a link nothing opens", "unknown:thing", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test keeps its own pointer to the link that Maps is given, so that the strategy
        // written to the link can be read back at the end.
        auto link = std::make_shared<HTSAppLink>(c.url);
        // The value 2 is what the link's open strategy must equal after the escape. The other two
        // entries come from the row and reappear in the launch options or in the absence of a URL.
        const FNValue state = FNValue::dictionary({{HTSApplicationLaunchOptionUpdateAppLinkOpenStrategyKey, 2},
                                                   {HTSApplicationLaunchOptionBrowserReuseTabKey, c.reuseTab},
                                                   {HTSApplicationLaunchOptionBrowserActivationWithNoURLKey, c.withoutURL}});
        // Uses settings that openMapsFrom does not write itself, so they survive its later
        // assignments.
        auto action = openMapsFromNotes([&](HTWorkspaceApplication& maps) {
            maps.setObjectForActivationSetting(FNValue(link), HTActivationSettingAppLink);
            maps.setObjectForActivationSetting(state, HTActivationSettingBrowserAppLinkState);
        });
        ASSERT_NE(action, nullptr);
        // The link's URL is offered as destination 1. For the row without a URL both sides are
        // empty optionals and compare equal.
        EXPECT_EQ(action->URLForDestination(1), c.url);
        const auto escapes = counter("tapped.AppLinkEscape");
        EXPECT_TRUE(action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(false, true)));
        runUntilIdle();
        // Checked before the rows part ways, because the tap is counted even when the link opens
        // nothing.
        EXPECT_EQ(counter("tapped.AppLinkEscape"), escapes + 1);
        auto current = workspace->currentTransaction();
        if (!c.requested) {
            EXPECT_EQ(current, nullptr);
            EXPECT_EQ(frontmost(), kMaps);
            // Everything below reads the current transaction, which these rows do not have.
            continue;
        }
        ASSERT_NE(current, nullptr);
        auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(current->transitionRequest());
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->eventLabel(), std::optional<std::string>("ActivateFromAppLinkEscape"));
        EXPECT_EQ(request->source(), HTMainWorkspaceTransitionSourceBreadcrumb);
        auto escaped = request->applicationContext()->activatingApplication();
        ASSERT_NE(escaped, nullptr);
        EXPECT_EQ(escaped->bundleIdentifier(), kMailer);
        for (int flag : {HTActivationSettingFromBreadcrumb, HTActivationSettingReverseAnimation, HTActivationSettingEscapingAppLink})
            EXPECT_TRUE(escaped->boolForActivationSetting(flag)) << flag;
        // In the second row the URL setting must be null although the link was a mailto one, and
        // the handler found is still Mailer.
        EXPECT_EQ(escaped->objectForActivationSetting(HTActivationSettingUrl).isNull(), c.withoutURL);
        const FNValue options = escaped->objectForActivationSetting(HTActivationSettingLaunchOptions);
        EXPECT_TRUE(options[PWApplicationLaunchOptionsAppLinkOpenStrategyChangedKey].boolValue());
        EXPECT_EQ(options[PWApplicationLaunchOptionsBrowserReuseTabKey].boolValue(), c.reuseTab);
        // The source is Notes, where the way back led, and not Maps, where the tap took place. The
        // opened application can therefore offer Notes in turn.
        EXPECT_EQ(options[PWApplicationLaunchOptionsSourceApplicationKey].stringValue(), kNotes);
        EXPECT_EQ(escaped->objectForActivationSetting(HTActivationSettingBreadcrumbSourceIdentifier).stringValue(), kNotes);
        EXPECT_EQ(link->openStrategy(), 2);
        // Finishes the transaction so that the next row does not find this one still current.
        runTransitions();
        EXPECT_EQ(frontmost(), kMailer);
    }

    // The link's application was the side application: it goes back there, the way back primary.
    launch(kNotes);
    // Called directly, with Mailer as the previous side application and Notes as the way back. The
    // mailto link resolves to Mailer, as the rows above show, so handler and side application
    // match and Mailer keeps the side role while Notes fills the primary one.
    manager()->_activateAppLinkWithAppLinkStatePreviousSideApplicationPreviousBreadcrumb(
        std::make_shared<HTSAppLink>("mailto:someone@example.com"), FNValue::dictionary(), std::string(kMailer), kNotes);
    runUntilIdle();
    auto current = workspace->currentTransaction();
    ASSERT_NE(current, nullptr);
    auto context = current->transitionRequest()->applicationContext();
    auto side = context->applicationForLayoutRole(HTLayoutRoleSide);
    auto primary = context->applicationForLayoutRole(HTLayoutRolePrimary);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(side->bundleIdentifier(), kMailer);
    EXPECT_EQ(primary->bundleIdentifier(), kNotes);
    runTransitions();
}

// Whole shell: the switcher's live card of an application handed a way back shows on its status
// bar where the user came from, and no link when none was offered.
TEST_F(HTBreadcrumbTest, TheSwitcherCardShowsTheWayBack)
{
    // The card can show a way back only if Maps was given one, so the test stops here otherwise.
    ASSERT_TRUE(openMapsFromNotes());
    HTDoublePressHomeButton();
    runTransitions();
    advance(1);
    runTransitions();
    // The cast yields null if the switcher shows some other kind of content, which the assertion
    // below catches before the deck is used.
    auto deck = std::dynamic_pointer_cast<HTDeckSwitcherViewController>(
        HTMainSwitcherViewController::sharedInstance()->_contentViewController());
    ASSERT_TRUE(deck);
    const auto& hosted = deck->pageViewProvider()->currentlyHostedDisplayItems();
    // Cards are looked up by item type and bundle identifier together. The iterator points into
    // the hosted set, so the shell is not run between this lookup and its last use.
    const auto maps = hosted.find({HTDisplayItemTypeApp, kMaps});
    ASSERT_NE(maps, hosted.end());
    const auto bar = maps->second->fakeStatusBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->overrideBreadcrumbTitle(), app(kNotes)->displayName());
    EXPECT_EQ(bar->overrideBreadcrumbSecondaryTitle(), "");
    HTRenderScreenToTestImage("switcher-card-way-back", 0.5);
}
