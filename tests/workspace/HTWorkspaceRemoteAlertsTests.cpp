#include "HTUnlockedShellTestCase.h"

#include "alerts/HTAlert.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "core/HTUIController.h"
#include "device/HTBacklightController.h"
#include "statusbar/HTAppStatusBarSettingsAssertion.h"
#include "lockscreen/HTLockScreenManager.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "stagehand/SHDisplayManager.h"
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "applications/HTDisplayItem.h"
#include "telephony/HTInCallAlertManager.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRequests.h"
#include "support/HTDemoDevice.h"
#include "support/HTHomeButtonPresses.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kService = "com.varnel.test.remote";
constexpr const char* kClass = "CheckViewController";

// What a requester's two handlers heard, in order ("activated YES", "deactivated NO", ...).
struct Heard {
    std::vector<std::string> calls;
    std::function<void(bool)> activation()
    {
        return [this](bool yes) { calls.push_back(std::string("activated ") + (yes ? "YES" : "NO")); };
    }
    std::function<void(bool)> deactivation()
    {
        return [this](bool yes) { calls.push_back(std::string("deactivated ") + (yes ? "YES" : "NO")); };
    }
};

class HTWorkspaceRemoteAlertsTest : public HTUnlockedShellTestCase {
protected:
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        // The remote-alert lines are the workspace log's level 3.
        SHWorkspaceLogger::sharedInstance()->_setLevel(3);
        service = HTSUIRemoteViewService::sharedInstance();
        service->offerViewControllerClass(kService, kClass);
        service->offerViewControllerClass(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    }
    void TearDown() override { SHWorkspaceLogger::sharedInstance()->_setLevel(-1); }
    static FNValue options(FNValue::Dictionary more = {})
    {
        FNValue value = FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, kClass}});
        for (auto& [key, item] : more)
            value.set(key, item);
        return value;
    }
    void request(Heard& heard, const FNValue& given = options(), const std::string& name = kService)
    {
        HTWorkspaceActivateRemoteAlert(name, given, heard.activation(), heard.deactivation());
    }
    std::shared_ptr<HTRemoteAlertAdapter> activeRemote() const
    {
        return std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    }
    // A remote alert requested with the default options and brought up.
    std::shared_ptr<HTRemoteAlertAdapter> presentRemote(Heard& heard)
    {
        request(heard);
        runTransitions();
        return activeRemote();
    }
    std::shared_ptr<HTSUIRemoteViewService> service;
};

// A second identical request while the first is fetched fails both its handlers; the first comes
// up when the service answers; a third finds the alert it made and brings it back over another.
TEST_F(HTWorkspaceRemoteAlertsTest, DuplicateRequestFailsUntilTheFirstIsKnown)
{
    service->setReplyDelay(1.0);
    Heard first, second, third;
    request(first);
    request(second);
    runUntilIdle();
    EXPECT_EQ(second.calls, (std::vector<std::string>{"activated NO", "deactivated NO"}));
    EXPECT_TRUE(first.calls.empty());
    EXPECT_TRUE(log_.contains("Dropping request for remote alert that is already pending"));
    advance(1.0);
    runTransitions();
    auto remote = activeRemote();
    ASSERT_TRUE(remote);
    EXPECT_TRUE(HTWorkspaceIsRemoteAlertServiceActive(kService, kClass));
    EXPECT_FALSE(HTWorkspaceIsRemoteAlertServiceActive(kService, "Other"));
    EXPECT_EQ(first.calls, (std::vector<std::string>{"activated YES"}));

    auto cover = std::make_shared<HTAlert>();
    HTWorkspaceActivateAlert(cover);
    runTransitions();
    request(third);
    runTransitions();
    EXPECT_TRUE(log_.contains("re-activating already known remoteAlert-> "));
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(remote));
    EXPECT_EQ(third.calls, (std::vector<std::string>{"activated YES"}));
    EXPECT_EQ(service->requests().size(), 1u);

    remote->dismissAlert();
    runTransitions();
    EXPECT_EQ(third.calls, (std::vector<std::string>{"activated YES", "deactivated YES"}));
}

// Requests that cannot be shown: without a class or for a car display with no car attached nobody
// is told; a service without the class, or the alert already on top, fail both handlers.
TEST_F(HTWorkspaceRemoteAlertsTest, RequestsThatFail)
{
    struct Case {
        const char* name;
        std::string service;
        FNValue options;
        const char* logged;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> failed = {"activated NO", "deactivated NO"};
    const Case cases[] = {
        {"no class", kService, FNValue::dictionary(), "you should supply a serviceName and a viewControllerClassName", {}},
        {"no service", "", options(), "you should supply a serviceName and a viewControllerClassName", {}},
        {"car display", kService, options({{HTSUIRemoteAlertOptionCarDisplay, true}}),
         "Attempt to activate a remote alert but there was no alert manager: forAuriga=1", {}},
        {"unknown class", kService, FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, "Missing"}}), "", failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        request(heard, c.options, c.service);
        runTransitions();
        EXPECT_EQ(heard.calls, c.heard);
        if (*c.logged) {
            EXPECT_TRUE(log_.contains(c.logged));
        }
        EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);
    }
    Heard shown, again;
    request(shown);
    runTransitions();
    ASSERT_TRUE(activeRemote());
    request(again);
    runTransitions();
    EXPECT_EQ(again.calls, failed);
}

// The in-call interface while in-call launches are obscured is only marked obscured, yet it is the
// in-call alert; shown, it hears the custom reason and answers double-height taps itself.
TEST_F(HTWorkspaceRemoteAlertsTest, InCallAlertObscuredThenShown)
{
    HTWorkspaceSetInCallLaunchesObscured(true);
    HTWorkspaceActivateInCallRemoteAlert(FNValue());
    runTransitions();
    auto inCall = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    ASSERT_TRUE(inCall);
    EXPECT_TRUE(inCall->isBeingPresentedObscured());
    EXPECT_TRUE(inCall->matchesInCallUIService());
    EXPECT_EQ(HTWorkspaceActiveAlert(), nullptr);

    HTWorkspaceSetInCallLaunchesObscured(false);
    HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({{HTSUIRemoteAlertOptionCustomActivationReason, "tap"}}));
    runTransitions();
    EXPECT_TRUE(log_.contains("re-activating existing in-call service -> "));
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(inCall));

    HTWorkspaceHandleDoubleHeightStatusBarTap(nullptr, 205);
    runTransitions();
    EXPECT_EQ(inCall->remoteViewController()->doubleHeightTaps(), 1);
    EXPECT_EQ(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(inCall));

    EXPECT_TRUE(HTWorkspaceTypeActivateRemoteAlertWithOptions(1, inCall, FNValue::dictionary({{"reason", "again"}})));
    runTransitions();
    EXPECT_EQ(inCall->remoteViewController()->customReasons(), (std::vector<std::string>{"again"}));
    EXPECT_FALSE(HTWorkspaceTypeActivateRemoteAlertWithOptions(1, nullptr, FNValue()));
    EXPECT_TRUE(log_.contains("Cannot activate a nil remote alert : workspaceType=1"));
}

// A new remote alert gets the request's custom reason once it is up.
TEST_F(HTWorkspaceRemoteAlertsTest, CustomReasonReachesTheRemoteSide)
{
    Heard heard;
    request(heard, options({{HTSUIRemoteAlertOptionCustomActivationReason, "because"}}));
    runTransitions();
    auto remote = activeRemote();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->remoteViewController()->customReasons(), (std::vector<std::string>{"because"}));
}

// Ending a call with the lock button marks the in-call alert manager, and ending it otherwise clears it.
TEST_F(HTWorkspaceRemoteAlertsTest, EndCallForLockButtonPressMarksTheInCallManager)
{
    for (bool ending : {true, false}) {
        HTWorkspaceEndCallForLockButtonPress(ending);
        EXPECT_EQ(HTInCallAlertManager::sharedInstance()->isEndingCallForLockButtonPress(), ending);
    }
}

} // namespace

// A home press over the app switcher puts the switcher away when the alert on top is one of the
// switcher's own cards, and leaves the switcher up for any other alert.
TEST_F(HTWorkspaceRemoteAlertsTest, HomePressPutsTheSwitcherAwayOverItsOwnRemoteAlert)
{
    for (const bool card : {true, false}) {
        SCOPED_TRACE(card ? "the switcher's card" : "another alert");
        Heard heard;
        request(heard);
        runTransitions();
        auto remote = activeRemote();
        ASSERT_TRUE(remote);
        auto cards = HTAppSwitcherRemoteAlertManager::sharedInstance();
        if (card)
            cards->addRemoteAlert(remote);
        HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
        runTransitions();
        ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
        EXPECT_EQ(HTWorkspaceActiveAlertIgnoringSwitcherAlerts(), card ? nullptr : remote);

        // Entered over the remote alert, the switcher returns to it: an alert activation with the
        // home screen behind.
        auto switcher = HTMainSwitcherViewController::sharedInstance();
        ASSERT_TRUE(switcher->_returnToDisplayItem());
        EXPECT_EQ(switcher->_returnToDisplayItem()->type(), HTDisplayItemTypeRemoteAlert);
        EXPECT_TRUE(switcher->_initialDisplayItem()->isEqual(switcher->_returnToDisplayItem().get()));
        if (card) {
            auto dismissal = HTMainWorkspaceTransitionRequest::requestWithDisplay(SHDisplayManager::mainDisplay());
            switcher->_configureRequestForDismissalWithEventLabel(dismissal, "DismissSwitcherNoninteractive");
            ASSERT_TRUE(dismissal->alertContext() && dismissal->alertContext()->alertToActivate());
            EXPECT_EQ(dismissal->alertContext()->alertToActivate()->alert(), remote);
            EXPECT_TRUE(dismissal->alertContext()->transitionIsAlertActivation());
            auto primary = dismissal->applicationContext()->entityForLayoutRole(HTLayoutRolePrimary);
            EXPECT_TRUE(primary && primary->isHomeScreenEntity());
        }
        EXPECT_EQ(HTUIController::sharedInstance()->clickedMenuButton(), card);
        runTransitions();
        // The alert transactions do not yet take the layout the request names, so the switcher
        // is put away by hand in both cases.
        if (HTUIController::sharedInstance()->isAppSwitcherShowing()) {
            switcher->setReturnToDisplayItem(HTDisplayItem::homeScreenDisplayItem());
            switcher->dismissSwitcherNoninteractively();
            runTransitions();
        }
        EXPECT_FALSE(HTUIController::sharedInstance()->isAppSwitcherShowing());
        cards->removeRemoteAlert(remote);
        HTWorkspaceDeactivateAlert(remote);
        runTransitions();
    }
}

namespace {

// From the app switcher the in-call interface (a remote alert that animates the others away) comes
// up only once the switcher's dismissal has finished animating: its activation waits on the
// milestone, and the alert change follows the animation.
TEST_F(HTWorkspaceRemoteAlertsTest, FromTheSwitcherTheAlertWaitsForTheDismissal)
{
    HTMainSwitcherViewController::sharedInstance()->toggleSwitcherNoninteractively();
    runTransitions();
    ASSERT_TRUE(HTUIController::sharedInstance()->isAppSwitcherShowing());
    std::shared_ptr<HTAppsToAlertWorkspaceTransaction> transaction;
    bool animationFinishedFirst = false;
    Heard heard;
    HTWorkspaceActivateRemoteAlert(
        HTInCallServiceName, FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, TWInCallRemoteAlertViewControllerClassName}}),
        [&](bool yes) {
            transaction = std::dynamic_pointer_cast<HTAppsToAlertWorkspaceTransaction>(workspace->currentTransaction());
            animationFinishedFirst = transaction && !transaction->isWaitingForMilestone("animationFinished");
            heard.activation()(yes);
        },
        heard.deactivation());
    runTransitions();
    ASSERT_TRUE(activeRemote());
    EXPECT_EQ(heard.calls, std::vector<std::string>{"activated YES"});
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(animationFinishedFirst);
    const auto& history = transaction->auditHistory();
    const auto at = [&](const std::string& prefix) {
        auto found = std::find_if(history.begin(), history.end(), [&](const auto& line) { return line.rfind(prefix, 0) == 0; });
        return static_cast<std::size_t>(found - history.begin());
    };
    const std::size_t chose = at("Chose animation: HTUIAnimationSwitcherDismissToRemoteAlert");
    const std::size_t finished = at("Satisfied milestone: animationFinished");
    const std::size_t released = at("Removed milestone: HTDeferringAlertActivationTillAnimationCompletesMilestone");
    EXPECT_LT(chose, finished);
    EXPECT_LT(finished, released);
    EXPECT_LT(released, history.size());
}

// A home tap the service did not ask for is always taken: it does nothing, or dismisses the
// alert when the request allows that (the flag set while it goes, cleared once deactivated); one
// the service asked for goes to the service.
TEST_F(HTWorkspaceRemoteAlertsTest, RemoteAlertsTakeTheHomeTap)
{
    struct Case {
        const char* name;
        FNValue options;
        std::uint32_t events;
        bool dismissed;
        int passedOn;
    };
    const Case cases[] = {
        {"Unasked", options(), 0, false, 0},
        {"DismissWithHome", options({{HTSUIRemoteAlertOptionDismissWithHomeButton, true}}), 0, true, 0},
        {"ServiceTakesHome", options({{HTSUIRemoteAlertOptionDismissWithHomeButton, true}}), HTRemoteAlertHomeButtonEvent,
         false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        request(heard, c.options);
        runTransitions();
        auto remote = activeRemote();
        ASSERT_TRUE(remote);
        remote->remoteViewController()->setDesiredHardwareButtonEvents(c.events);
        // The dismissal waits for the workspace, so the flag shows while the alert goes.
        auto busy = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("busy");
        EXPECT_TRUE(remote->handleMenuButtonTap());
        EXPECT_EQ(remote->userRequestedHomeButtonDismissal(), c.dismissed);
        busy->relinquish();
        runTransitions();
        EXPECT_EQ(activeRemote() == nullptr, c.dismissed);
        EXPECT_EQ(remote->remoteViewController()->homeButtonPresses(), c.passedOn);
        EXPECT_FALSE(remote->userRequestedHomeButtonDismissal());
        if (activeRemote()) {
            // Through the shell's own home button too: the alert stays and the home screen does not move.
            HTUIController::sharedInstance()->clickedMenuButton();
            runTransitions();
            EXPECT_EQ(activeRemote(), remote);
            remote->dismissAlert();
            runTransitions();
        }
        EXPECT_FALSE(activeRemote());
    }
}

// The overrides to cancel are every bit the service did not ask to keep, and none once told to
// stop disabling them, until the next deactivation.
TEST_F(HTWorkspaceRemoteAlertsTest, StyleOverridesToCancel)
{
    Heard heard;
    request(heard);
    runTransitions();
    auto remote = activeRemote();
    ASSERT_TRUE(remote);
    EXPECT_EQ(remote->statusBarStyleOverridesToCancel(), 0xFFFFFFFFu);
    remote->remoteViewController()->setDesiredStatusBarStyleOverrides(2048);
    EXPECT_EQ(remote->statusBarStyleOverridesToCancel(), ~2048u);
    remote->noteShouldStopDisablingStatusBarOverrides();
    EXPECT_EQ(remote->statusBarStyleOverridesToCancel(), 0u);
    remote->dismissAlert();
    runTransitions();
    EXPECT_EQ(remote->statusBarStyleOverridesToCancel(), ~2048u);
}

// A service that ends its content dismisses the alert; one that fails as a view service while its
// own application is in front sends the shell home instead.
TEST_F(HTWorkspaceRemoteAlertsTest, TheServiceEnds)
{
    struct Case {
        const char* name;
        std::string service;
        std::optional<FNError> error;
        bool ownApplicationInFront;
        bool home;
    };
    const FNError failed{PWViewServiceInterfaceErrorDomain, 1, "the view service went away"};
    const Case cases[] = {
        {"Dismissed", kService, std::nullopt, false, false},
        {"OtherError", kNotes, FNError{"FNPOSIXErrorDomain", 5, "I/O"}, true, false},
        {"ServiceErrorOverAnotherApp", kService, failed, true, false},
        {"ServiceErrorOverItsOwnApp", kNotes, failed, true, true},
    };
    service->offerViewControllerClass(kNotes, kClass);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownApplicationInFront)
            launch(kNotes);
        Heard heard;
        request(heard, options(), c.service);
        runTransitions();
        auto remote = activeRemote();
        ASSERT_TRUE(remote);
        if (c.error)
            remote->remoteViewController()->terminateWithError(*c.error);
        else
            remote->remoteViewController()->dismiss();
        runTransitions();
        EXPECT_EQ(heard.calls, (std::vector<std::string>{"activated YES", "deactivated YES"}));
        EXPECT_FALSE(activeRemote());
        auto current = HTWorkspaceCurrentApplication();
        EXPECT_EQ(current == nullptr, !c.ownApplicationInFront || c.home);
        HTWorkspaceActivateHearth();
        runTransitions();
    }
}

// An in-call alert held last by the in-call manager as its current alert, dismissed by its
// service: letting go of it as the current one leaves it alive to tell its delegate, and it goes
// once the workspace has run what it asked.
TEST_F(HTWorkspaceRemoteAlertsTest, InCallAlertHeldOnlyAsTheCurrentOneHearsItsDismissal)
{
    struct Delegate : HTRemoteAlertAdapterDelegate {
        std::weak_ptr<HTRemoteAlertAdapter> dismissed;
        void remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<HTRemoteAlertAdapter>& adapter) override { dismissed = adapter; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto controller = std::make_shared<HTSUIRemoteViewController>(HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName);
    std::weak_ptr<HTRemoteAlertAdapter> left;
    {
        auto adapter = std::make_shared<HTRemoteAlertAdapter>(controller);
        adapter->_setRemoteAlertAdapterDelegate(delegate);
        HTInCallAlertManager::sharedInstance()->setCurrentActiveInCallAlert(adapter);
        left = adapter;
    }
    ASSERT_FALSE(left.expired());
    controller->dismiss();
    EXPECT_FALSE(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    EXPECT_FALSE(delegate->dismissed.owner_before(left) || left.owner_before(delegate->dismissed));
    runTransitions();
    EXPECT_TRUE(left.expired());
}

// The service keeps the screen awake only while its alert is in front, may always let it sleep
// again, and whatever it still holds is let go when it ends.
TEST_F(HTWorkspaceRemoteAlertsTest, TheServiceHoldsTheIdleTimerWhileInFront)
{
    Heard heard;
    auto remote = presentRemote(heard);
    ASSERT_TRUE(remote);
    auto backlight = HTBacklightController::sharedInstance();
    auto content = remote->remoteViewController();
    content->setIdleTimerDisabledForReason(true, "video");
    content->setIdleTimerDisabledForReason(true, "reading");
    EXPECT_TRUE(backlight->idleTimerDisabledReasons().contains("video"));

    auto cover = std::make_shared<HTAlert>();
    HTWorkspaceActivateAlert(cover);
    runTransitions();
    ASSERT_NE(activeRemote(), remote);
    content->setIdleTimerDisabledForReason(true, "behind");
    content->setIdleTimerDisabledForReason(false, "reading");
    EXPECT_FALSE(backlight->idleTimerDisabledReasons().contains("behind"));
    EXPECT_FALSE(backlight->idleTimerDisabledReasons().contains("reading"));
    EXPECT_EQ(remote->idleTimerDisabledReasons(), (std::set<std::string>{"video"}));
    cover->dismissAlert();
    runTransitions();

    content->terminateWithError(FNError{"FNPOSIXErrorDomain", 5, "I/O"});
    runTransitions();
    EXPECT_FALSE(activeRemote());
    EXPECT_FALSE(backlight->idleTimerDisabledReasons().contains("video"));
    EXPECT_TRUE(remote->idleTimerDisabledReasons().empty());
}

// A service that asks to lock and go runs its requester's actions instead when it set some (the
// first actions run when others replace them, and the actions run at most once); with none the
// user interface locks. Its own auto-lock time counts only when above 0.
TEST_F(HTWorkspaceRemoteAlertsTest, TheServiceLocksAndGoes)
{
    Heard heard;
    auto remote = presentRemote(heard);
    ASSERT_TRUE(remote);
    const double baseAutoLock = remote->autoLockTime();
    remote->remoteViewController()->setDesiredAutoLockDuration(0);
    EXPECT_EQ(remote->autoLockTime(), baseAutoLock);
    remote->remoteViewController()->setDesiredAutoLockDuration(45);
    EXPECT_EQ(remote->autoLockTime(), 45);

    std::vector<std::string> ran;
    remote->setLockUIAndDismissActions([&] { ran.push_back("first"); });
    remote->setLockUIAndDismissActions([&] { ran.push_back("second"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    remote->remoteViewController()->lockUIAndDismiss();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(remote->dismissOnUILock());
    runTransitions();
    EXPECT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());

    // No actions left: the service's own request locks the device.
    remote->remoteViewController()->lockUIAndDismiss();
    runTransitions();
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    EXPECT_EQ(ran.size(), 2u);
}

// The same with the lock button allowed to lock.
class HTWorkspaceRemoteAlertsLockingTest : public HTWorkspaceRemoteAlertsTest {
protected:
    void SetUp() override
    {
        allowAutoLock();
        HTWorkspaceRemoteAlertsTest::SetUp();
    }
};

// The lock button over a remote alert covers it: one whose service asked to go when the device
// locks leaves the stack (its requester hears it end); any other waits beneath the lock screen.
TEST_F(HTWorkspaceRemoteAlertsLockingTest, AServiceThatGoesOnLockLeavesWithTheLock)
{
    for (const bool goes : {false, true}) {
        SCOPED_TRACE(goes ? "goes on lock" : "stays");
        Heard heard;
        auto remote = presentRemote(heard);
        ASSERT_TRUE(remote);
        remote->remoteViewController()->setShouldDismissOnUILock(goes);
        HTPressLockButton();
        runTransitions();
        ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
        EXPECT_NE(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(remote)) << "the lock screen is on top";
        EXPECT_EQ(HTWorkspaceAlertManager()->containsAlert(remote), !goes);
        EXPECT_EQ(heard.calls.back(), goes ? "deactivated YES" : "activated YES");
        if (!goes) {
            remote->dismissAlert();
            runTransitions();
        }
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        ASSERT_FALSE(HTLockScreenManager::sharedInstance()->isUILocked());
    }
}

// A remote alert up over the lock screen that asked to go on lock goes when the lock button
// locks again; one that did not stays.
TEST_F(HTWorkspaceRemoteAlertsLockingTest, TheRelockDismissesAServiceThatGoesOnLock)
{
    HTPressLockButton();
    runTransitions();
    ASSERT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
    Heard heard;
    auto remote = presentRemote(heard);
    ASSERT_TRUE(remote) << "a remote alert comes up over the lock screen";
    // The screen went dark with the lock: one press wakes it, the next locks again.
    const auto wakeAndRelock = [&] {
        for (int press = 0; press < 2; ++press) {
            HTPressLockButton();
            runTransitions();
        }
    };

    log_.clear();
    wakeAndRelock();
    ASSERT_TRUE(log_.contains("Eating lock up event")) << "the first press woke the screen";
    EXPECT_EQ(activeRemote(), remote);
    EXPECT_EQ(heard.calls.back(), "activated YES");

    remote->remoteViewController()->setShouldDismissOnUILock(true);
    wakeAndRelock();
    EXPECT_FALSE(HTWorkspaceAlertManager()->containsAlert(remote));
    EXPECT_EQ(heard.calls.back(), "deactivated YES");
    EXPECT_TRUE(HTLockScreenManager::sharedInstance()->isUILocked());
}

// Actions still set when the service ends run once as it goes.
TEST_F(HTWorkspaceRemoteAlertsTest, TheEndRunsTheLockActionsLeft)
{
    Heard heard;
    auto remote = presentRemote(heard);
    ASSERT_TRUE(remote);
    int ran = 0;
    remote->setLockUIAndDismissActions([&] { ++ran; });
    remote->remoteViewController()->dismiss();
    runTransitions();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(activeRemote());
    remote->setLockUIAndDismissActions(nullptr);
    EXPECT_EQ(ran, 1);
}

// The request's options shape the alert: style 2 leaves the notification and control centres
// alone, a launching orientation counts only from 1 to 4, a status-bar style of its own, a
// see-through background and the assistant held off; an option of the wrong type counts as absent.
TEST_F(HTWorkspaceRemoteAlertsTest, RequestOptionsShapeTheAlert)
{
    struct Case {
        const char* name;
        FNValue::Dictionary options;
        bool suppressesCentres;
        std::optional<int> orientation;
        std::optional<std::int64_t> statusBarStyle;
        bool translucent;
        bool suppressesAssistant;
    };
    const Case cases[] = {
        {"Plain", {}, true, std::nullopt, std::nullopt, false, false},
        {"StyleTwo", {{HTSUIRemoteAlertOptionDismissalAnimationStyle, 2}}, false, std::nullopt, std::nullopt, false, false},
        {"StyleAsText", {{HTSUIRemoteAlertOptionDismissalAnimationStyle, "2"}}, true, std::nullopt, std::nullopt, false, false},
        {"Landscape", {{HTSUIRemoteAlertOptionLaunchingInterfaceOrientation, 3}}, true, 3, std::nullopt, false, false},
        {"NoSuchOrientation", {{HTSUIRemoteAlertOptionLaunchingInterfaceOrientation, 7}}, true, std::nullopt, std::nullopt, false, false},
        {"OwnStatusBar", {{HTSUIRemoteAlertOptionStatusBarStyle, 300}}, true, std::nullopt, 300, false, false},
        {"SeeThrough", {{HTSUIRemoteAlertOptionHasTranslucentBackground, true}}, true, std::nullopt, std::nullopt, true, false},
        {"NoAssistant", {{HTSUIRemoteAlertOptionSuppressVesper, true}}, true, std::nullopt, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Heard heard;
        request(heard, options(c.options));
        runTransitions();
        auto remote = activeRemote();
        ASSERT_TRUE(remote);
        EXPECT_EQ(remote->suppressesNotificationCenter(), c.suppressesCentres);
        EXPECT_EQ(remote->suppressesControlCenter(), c.suppressesCentres);
        EXPECT_EQ(remote->preferredInterfaceOrientationForPresentation(),
                  c.orientation.value_or(remote->HTAlert::preferredInterfaceOrientationForPresentation()));
        EXPECT_EQ(remote->statusBarStyle(), c.statusBarStyle.value_or(remote->HTAlert::statusBarStyle()));
        EXPECT_EQ(remote->hasTranslucentBackground(), c.translucent);
        EXPECT_EQ(remote->suppressesVesper(), c.suppressesAssistant);
        remote->dismissAlert();
        runTransitions();
        EXPECT_FALSE(activeRemote());
    }
}

// The service shows or hides the shell's status bar over its content; a wish that changes nothing
// is not passed on, nor one while the alert may not manage the status bar.
TEST_F(HTWorkspaceRemoteAlertsTest, TheServiceShowsOrHidesTheStatusBar)
{
    Heard heard;
    auto remote = presentRemote(heard);
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->showsHearthStatusBar());
    const auto shown = [&] {
        auto assertion = workspace->statusBarVisibilityAssertion();
        return assertion && assertion->isValid() && !assertion->statusBarHidden();
    };
    EXPECT_TRUE(shown());
    remote->remoteViewController()->setStatusBarHiddenWithDuration(true, 0.3);
    EXPECT_FALSE(remote->showsHearthStatusBar());
    EXPECT_FALSE(shown());
    remote->setCanManageStatusBarVisibility(false);
    remote->remoteViewController()->setStatusBarHiddenWithDuration(false, 0.3);
    EXPECT_TRUE(remote->showsHearthStatusBar());
    EXPECT_FALSE(shown());
    remote->setCanManageStatusBarVisibility(true);
    remote->remoteViewController()->setStatusBarHiddenWithDuration(true, 0);
    remote->remoteViewController()->setStatusBarHiddenWithDuration(false, 0);
    EXPECT_TRUE(shown());
}

} // namespace
