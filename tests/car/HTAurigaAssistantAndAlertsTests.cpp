#include "car/HTAurigaAlertWindow.h"
#include "car/HTAurigaAppToAlertWorkspaceTransaction.h"
#include "car/HTUIAurigaAnimationZoomDownApp.h"
#include "car/HTAurigaBatteryConsumedAlertItem.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenFocusController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTStateSettings.h"
#include "compositing/LYLayer.h"
#include "workspace/HTMainWorkspace.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "toolkit/PWStatusBar.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTAssistantWindow.h"
#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "hearthui/HTUIPluginViewController.h"
#include "hearthui/HTUIScriptedPluginController.h"
#include "ports/MPPort.h"
#include "power/PMSPowerSimulation.h"
#include "settings/HTCarDisplaySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "services/HTServicePeers.h"
#include "stagehand/SHSystemServiceFacility.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "support/HTCarShellTestCase.h"
#include "support/HTTestCarScreen.h"
#include "support/HTTestImages.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "testrecipes/HTTestAurigaAlert.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <string>
#include <vector>

namespace {

// The assistant's view, recording the host's hooks.
class HTAurigaAssistantTestView : public HTUIPluginViewController {
public:
    void willAnimateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) override { hooks.push_back("will appear"); }
    void animateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) override { hooks.push_back("appear"); }
    void willAnimateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) override
    {
        hooks.push_back("will disappear");
    }
    void animateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) override { hooks.push_back("disappear"); }
    std::vector<std::string> hooks;
};

// The unlocked demo phone with the demo car plugged in; the assistant and alerts on the car.
class HTAurigaAssistantAndAlertsTest : public HTCarShellTestCase {
protected:
    // The running zoom of the car application under a car alert.
    std::shared_ptr<HTUIAurigaAnimationZoomDownApp> waitForAlertZoom()
    {
        std::shared_ptr<HTUIAurigaAnimationZoomDownApp> zoom;
        waitFor([&zoom] {
            auto transaction =
                std::dynamic_pointer_cast<HTAurigaAppToAlertWorkspaceTransaction>(HTMainWorkspace::_instanceIfExists()->currentTransaction());
            zoom = transaction ? std::dynamic_pointer_cast<HTUIAurigaAnimationZoomDownApp>(transaction->animation()) : nullptr;
            return zoom && zoom->_animationState() == HTUIAnimationStateRunning;
        });
        return zoom;
    }
    void SetUp() override
    {
        HTCarShellTestCase::SetUp();
        for (const char* name : {"AurigaVesperWillAppearNotification", "AurigaVesperDidAppearNotification",
                                 "AurigaVesperWillDisappearNotification", "AurigaVesperDidDisappearNotification"})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const std::shared_ptr<FNNotification>& notification) {
                    posted_.push_back(notification->name());
                }));
    }
    void connect(const HTDemoCarDisplay& demo = {})
    {
        HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory(demo));
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runTransitions();
        HTPlugInCarDisplay();
        runTransitions();
        ASSERT_TRUE(car());
        ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateActive);
        device()->recorder().clear();
    }
    static std::shared_ptr<HTAurigaScreenController> car()
    {
        auto manager = HTAurigaScreenManager::sharedInstance();
        return manager ? manager->currentScreenController() : nullptr;
    }
    static std::shared_ptr<AQExternalDevice> device() { return AQExternalDevice::connectedCarDevice(); }
    static std::size_t calls(const char* name) { return device()->recorder().callsNamed(name).size(); }
    static std::string topClaim()
    {
        const auto& claims = car()->focusController()->assertions();
        return claims.empty() ? "" : claims.back()->name();
    }

    std::vector<std::string> posted_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

} // namespace

// The assistant comes up in its own window with the screen borrowed and the car's events; a
// second presentation meanwhile is refused. A fade takes it away and hands the screen back on
// the next turn.
TEST_F(HTAurigaAssistantAndAlertsTest, AssistantPresentsOnceAndFadesAway)
{
    connect();
    auto view = std::make_shared<HTAurigaAssistantTestView>();
    ASSERT_TRUE(car()->presentVesperViewController(true, view));
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresenting);
    ASSERT_EQ(calls("borrowScreenForClientReason"), 1u);
    EXPECT_EQ(device()->recorder().callsNamed("borrowScreenForClientReason")[0].arguments[1], FNValue("presenting vesper"));
    EXPECT_EQ(topClaim(), "aurigaVesperFocus");
    EXPECT_FALSE(car()->vesperWindow()->isHidden());
    EXPECT_EQ(car()->vesperWindow()->frame(), FNRect::make(44, 0, 756, 480));

    EXPECT_FALSE(car()->presentVesperViewController(false, std::make_shared<HTAurigaAssistantTestView>()));
    EXPECT_TRUE(log_.contains("ignoring vesper activation request : screen="));
    EXPECT_TRUE(log_.contains("state=1"));

    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresented);
    EXPECT_FALSE(car()->presentVesperViewController(false, std::make_shared<HTAurigaAssistantTestView>()));
    EXPECT_EQ(calls("borrowScreenForClientReason"), 1u);
    EXPECT_EQ(posted_, (std::vector<std::string>{"AurigaVesperWillAppearNotification", "AurigaVesperDidAppearNotification"}));
    EXPECT_EQ(view->hooks, (std::vector<std::string>{"will appear", "appear"}));

    int completions = 0;
    car()->dismissVesperWithAnimationFactoryCompletion(1, nullptr, [&completions] { ++completions; });
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissing);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
    EXPECT_TRUE(car()->vesperWindow()->isHidden());
    EXPECT_NE(topClaim(), "aurigaVesperFocus");
    EXPECT_EQ(calls("releaseBorrowedScreen"), 1u);
    EXPECT_TRUE(log_.contains("aurigaScreen: borrow release: "));
    EXPECT_EQ(view->hooks.back(), "disappear");
    EXPECT_EQ(posted_.back(), "AurigaVesperDidDisappearNotification");
    EXPECT_FALSE(view->parentViewController());
}

// The head unit's voice button brings the assistant up on the car screen; the assistant host's
// dismissal for the car screen fades it away and hands the screen back.
TEST_F(HTAurigaAssistantAndAlertsTest, VoiceButtonShowsTheAssistantOnTheCar)
{
    connect();
    device()->simulateVoiceButtonWithAction(1);
    runUntilIdle();
    EXPECT_TRUE(log_.contains("VesperRequestedAction: 1"));
    ASSERT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresenting);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresented);
    EXPECT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeMainScreen));
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-assistant"));

    bool done = false;
    HTAssistantController::sharedInstance()->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeAurigaScreen, 1,
                                                                                                   [&done] { done = true; });
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
    EXPECT_EQ(calls("releaseBorrowedScreen"), 1u);
}

// Dismissed by sliding over, the application in front of the car comes up from below over the
// assistant in a host view of its car scene, which it gives back at the end.
TEST_F(HTAurigaAssistantAndAlertsTest, SlideOverBringsTheApplicationUp)
{
    bootUnlockedWithCarMaps();
    auto maps = plugInCarAndOpenMaps();
    ASSERT_TRUE(maps);
    ASSERT_TRUE(maps->carScene());
    auto host = maps->carScene()->contextHostManager();

    ASSERT_TRUE(car()->presentVesperViewController(false, std::make_shared<HTAurigaAssistantTestView>()));
    runUntilIdle();
    ASSERT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresented);
    bool done = false;
    car()->dismissVesperWithAnimationFactoryCompletion(2, nullptr, [&done] { done = true; });
    EXPECT_TRUE(host->isHostingForRequester("vesperSlideOverAnimation"));
    auto hostView = host->hostViewForRequester("vesperSlideOverAnimation");
    ASSERT_TRUE(hostView);
    ASSERT_TRUE(hostView->superview());
    EXPECT_EQ(hostView->superview()->frame(), FNRect::make(-44, 0, 800, 480)) << "over the status-bar strip too";
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
    EXPECT_FALSE(host->isHostingForRequester("vesperSlideOverAnimation"));
    EXPECT_FALSE(hostView->superview() && hostView->superview()->superview());
}

// The assistant host passes the car the caller's animation: asked to slide over, the assistant it
// showed for the car's voice button goes with Maps sliding up over it.
TEST_F(HTAurigaAssistantAndAlertsTest, HostDismissalSlidesOver)
{
    bootUnlockedWithCarMaps();
    auto maps = plugInCarAndOpenMaps();
    ASSERT_TRUE(maps);
    ASSERT_TRUE(maps->carScene());
    auto host = maps->carScene()->contextHostManager();
    device()->simulateVoiceButtonWithAction(1);
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));

    bool done = false;
    HTAssistantController::sharedInstance()->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeAurigaScreen, 2,
                                                                                                   [&done] { done = true; });
    EXPECT_TRUE(host->isHostingForRequester("vesperSlideOverAnimation")) << "Maps slides up over the assistant";
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(host->isHostingForRequester("vesperSlideOverAnimation"));
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
}

// A dismissal while nothing is up changes nothing but still runs its completion at once, so no
// caller is left waiting; a locked-out car refuses the assistant.
TEST_F(HTAurigaAssistantAndAlertsTest, DismissalWithNothingUpCompletesAtOnce)
{
    connect();
    for (int kind : {0, 1, 2, 7}) {
        SCOPED_TRACE(kind);
        int completions = 0;
        car()->dismissVesperWithAnimationFactoryCompletion(kind, nullptr, [&completions] { ++completions; });
        EXPECT_EQ(completions, 1);
    }
    runUntilIdle();
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(calls("releaseBorrowedScreen"), 0u);

    HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings()->setLockOutMode(3);
    runTransitions();
    ASSERT_EQ(car()->state(), HTAurigaScreenControllerStateLockedOut);
    EXPECT_FALSE(car()->presentVesperViewController(false, std::make_shared<HTAurigaAssistantTestView>()));
    EXPECT_EQ(calls("borrowScreenForClientReason"), 0u);
    HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings()->setLockOutMode(0);
}

// A dismissal during the presentation runs; the presentation's end then leaves the state alone.
TEST_F(HTAurigaAssistantAndAlertsTest, DismissalDuringThePresentation)
{
    connect();
    auto view = std::make_shared<HTAurigaAssistantTestView>();
    ASSERT_TRUE(car()->presentVesperViewController(true, view));
    bool dismissed = false;
    car()->dismissVesperWithAnimationFactoryCompletion(0, nullptr, [&dismissed] { dismissed = true; });
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissing);
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
    EXPECT_EQ(calls("releaseBorrowedScreen"), 1u);
    // The car can take the assistant again.
    EXPECT_TRUE(car()->presentVesperViewController(false, std::make_shared<HTAurigaAssistantTestView>()));
    runUntilIdle();
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresented);
}

// Several full-screen alerts borrow the screen once, in the car's alert window beside the status
// bar; the screen goes back only after the last alert has gone.
TEST_F(HTAurigaAssistantAndAlertsTest, SeveralAlertsBorrowTheScreenOnce)
{
    connect();
    auto first = std::make_shared<HTTestAurigaAlert>();
    auto second = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), first);
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), first);
    HTWorkspaceActivateAurigaAlert(car(), second);
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), second) << "the alert-to-alert change puts the new one in front";
    auto manager = HTWorkspaceAurigaAlertManager(car());
    ASSERT_EQ(manager, car()->alertManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->allAlerts().size(), 2u);
    ASSERT_EQ(calls("borrowScreenForClientReason"), 1u);
    EXPECT_EQ(device()->recorder().callsNamed("borrowScreenForClientReason")[0].arguments[1], FNValue("full screen alert"));
    auto window = std::dynamic_pointer_cast<HTAurigaAlertWindow>(manager->alertWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), FNRect::make(44, 0, 756, 480));
    EXPECT_EQ(static_cast<PWWindow&>(*window).windowLevel(), PWWindowLevelNormal + 2);
    // Only the car's back control, and only as its press ends, gets through the alert window.
    struct Backs : HTAurigaWindowDelegate {
        int backs = 0;
        void aurigaWindowDidTriggerUnhandledBack(PWWindow*) override { ++backs; }
    };
    auto backs = std::make_shared<Backs>();
    window->setAurigaWindowDelegate(backs);
    auto back = std::make_shared<PWPress>(7, 0);
    auto select = std::make_shared<PWPress>(4, 0);
    window->pressesBegan({back, select}, nullptr);
    window->pressesChanged({back}, nullptr);
    window->pressesCancelled({select}, nullptr);
    EXPECT_EQ(backs->backs, 0);
    window->pressesEnded({back, select}, nullptr);
    EXPECT_EQ(backs->backs, 1);

    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-full-screen-alert"));
    // The status bar's navigation button asks the alert in front to go.
    tapCarStatusBarButton(PWStatusBarButtonTypeMaps);
    EXPECT_FALSE(first->boolForDeactivationSetting(HTDeactivationSettingAlertDismissalRequested));
    runTransitions();
    EXPECT_FALSE(manager->containsAlert(second)) << "the car leaves the alert in front for the application it opens";
    EXPECT_TRUE(manager->containsAlert(first)) << "the one behind stays";

    second->dismissAlert();
    runTransitions();
    EXPECT_EQ(manager->allAlerts().size(), 1u);
    EXPECT_EQ(calls("releaseBorrowedScreen"), 0u);
    first->dismissAlert();
    runTransitions();
    EXPECT_FALSE(manager->activeAlert());
    EXPECT_EQ(calls("releaseBorrowedScreen"), 1u);
    EXPECT_EQ(calls("borrowScreenForClientReason"), 1u);

    // A lock-out takes the alerts' manager away with the session.
    HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings()->setLockOutMode(3);
    runTransitions();
    EXPECT_FALSE(car()->alertManager());
    EXPECT_FALSE(HTWorkspaceAurigaAlertManager(car()));
    HTPrototypeController::sharedInstance()->rootSettings()->carDisplaySettings()->setLockOutMode(0);
}

// Another process's car alert, through the remote-alert service: with the car plugged in, an
// entitled peer's car configuration makes an alert, and activating it shows it on the car screen's
// alert manager, not on the phone's. Standing in for Maps, it is Maps' car impersonator while up.
TEST_F(HTAurigaAssistantAndAlertsTest, RemoteCarAlertShowsOnTheCar)
{
    connect();
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClass("com.varnel.test.car", "CarCheckViewController");
    auto peer = HTStartEntitledDaemon("com.varnel.test.car", {HTSRemoteCarAlertEntitlement});
    auto connection = SHSystemServiceFacilityConnection::connect(HTSRemoteAlertServiceIdentifier, peer->auditToken());
    ASSERT_TRUE(connection);
    HTSRemoteAlertConfiguration configuration("com.varnel.test.car", "CarCheckViewController");
    configuration.setForAutocast(true);
    configuration.setImpersonatedAutocastAppIdentifier(std::string("com.varnel.Maps"));
    FNValue infos;
    connection->sendMessage(0,
                            FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration.encoded()},
                                                 {kHTSRemoteAlertServiceClientMessageKeyCreateIfNone, true}}),
                            [&](FNValue answer) { infos = answer[kHTSRemoteAlertServiceServerMessageKeyHandleInfos]; });
    runUntilIdle();
    ASSERT_EQ(infos.count(), 1u) << "a car is attached, so the car alert is made";
    auto token = infos[0][kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>();
    ASSERT_TRUE(token);

    connection->sendMessage(2, FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token)}}));
    runTransitions();
    ASSERT_TRUE(car()->alertManager());
    auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(car()->alertManager()->activeAlert());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->remoteViewController()->className(), "CarCheckViewController");
    EXPECT_EQ(calls("borrowScreenForClientReason"), 1u);
    EXPECT_NE(HTWorkspaceActiveAlert(), shown) << "the phone's own alerts are left as they were";
    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
    ASSERT_TRUE(maps);
    EXPECT_EQ(shown->_impersonatesApplicationWithBundleID(), std::optional<std::string>("com.varnel.Maps"));
    EXPECT_EQ(maps->_alertImpersonatorForWorkspaceType(2), shown) << "the alert stands in for Maps on the car";
    EXPECT_TRUE(maps->_hasAnyAlertImpersonator());
    shown->dismissAlert();
    runTransitions();
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_FALSE(maps->_hasAnyAlertImpersonator()) << "gone, it stands in for nothing";
}

// A remote alert asked for the car display goes to the car's alert manager and tells its requester
// when it comes and goes; the phone's own alerts are left alone. A second identical request while
// the service is fetched is dropped, naming the car.
TEST_F(HTAurigaAssistantAndAlertsTest, RemoteAlertRequestForTheCarDisplay)
{
    connect();
    SHWorkspaceLogger::sharedInstance()->_setLevel(3);
    auto service = HTSUIRemoteViewService::sharedInstance();
    service->offerViewControllerClass("com.varnel.test.car", "CarCheckViewController");
    service->setReplyDelay(1.0);
    const FNValue options = FNValue::dictionary(
        {{HTSUIRemoteAlertOptionViewControllerClass, "CarCheckViewController"}, {HTSUIRemoteAlertOptionCarDisplay, true}});
    std::vector<std::string> heard, dropped;
    auto note = [](std::vector<std::string>& into, const char* what) {
        return [&into, what](bool yes) { into.push_back(std::string(what) + (yes ? " YES" : " NO")); };
    };
    HTWorkspaceActivateRemoteAlert("com.varnel.test.car", options, note(heard, "activated"), note(heard, "deactivated"));
    HTWorkspaceActivateRemoteAlert("com.varnel.test.car", options, note(dropped, "activated"), note(dropped, "deactivated"));
    runUntilIdle();
    EXPECT_EQ(dropped, (std::vector<std::string>{"activated NO", "deactivated NO"}));
    EXPECT_TRUE(log_.contains("Dropping request for remote alert that is already pending: forAuriga=1, isAurigaing=1"));
    advance(1.0);
    runTransitions();
    auto shown = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(car()->alertManager()->activeAlert());
    ASSERT_TRUE(shown) << "the car's alert manager shows it";
    EXPECT_EQ(shown->remoteViewController()->className(), "CarCheckViewController");
    EXPECT_NE(HTWorkspaceActiveAlert(), std::static_pointer_cast<HTAlert>(shown)) << "the phone's own alerts are left as they were";
    EXPECT_EQ(heard, (std::vector<std::string>{"activated YES"}));
    shown->dismissAlert();
    runTransitions();
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_EQ(heard, (std::vector<std::string>{"activated YES", "deactivated YES"}));
    SHWorkspaceLogger::sharedInstance()->_setLevel(-1);
}

// A car alert over the launcher becomes the car's top display at once. Asked to animate the others
// (activation setting 51) it takes the car's status bar away over a quarter second, else at once;
// when it goes, the launcher is in front again. An alert that does not animate the others sends
// the assistant on the car away.
TEST_F(HTAurigaAssistantAndAlertsTest, AlertOverTheLauncher)
{
    connect();
    auto bar = car()->statusBarController()->statusBarView();
    ASSERT_TRUE(bar);
    struct Case {
        bool animateOthers;
        bool barFadesOverAQuarterSecond;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.animateOthers);
        auto alert = std::make_shared<HTTestAurigaAlert>();
        alert->setFlagForStateSetting(GWSettingFlagYes, HTStateSettingAurigaStatusBarHidden);
        if (c.animateOthers)
            alert->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        HTWorkspaceActivateAurigaAlert(car(), alert);
        runUntilIdle();
        EXPECT_EQ(car()->effectiveTopDisplay(), alert);
        auto transaction =
            std::dynamic_pointer_cast<HTAurigaAppToAlertWorkspaceTransaction>(HTMainWorkspace::_instanceIfExists()->currentTransaction());
        if (transaction) {
            EXPECT_TRUE(transaction->isFromAurigaLauncher());
            EXPECT_FALSE(transaction->animation()) << "nothing zooms over the launcher";
        }
        advance(0.125);
        const double midway = bar->presentationAlpha();
        if (c.barFadesOverAQuarterSecond) {
            EXPECT_GT(midway, 0.05);
            EXPECT_LT(midway, 0.95);
        } else {
            EXPECT_EQ(midway, 0);
        }
        advance(0.2);
        EXPECT_EQ(bar->presentationAlpha(), 0);
        runTransitions();
        EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
        alert->dismissAlert();
        runTransitions();
        EXPECT_FALSE(car()->effectiveTopDisplay());
        EXPECT_EQ(bar->alpha(), 1);
    }

    device()->simulateVoiceButtonWithAction(1);
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
    HTWorkspaceActivateAurigaAlert(car(), std::make_shared<HTTestAurigaAlert>());
    advance(0.3);
    runTransitions();
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperDismissed);
    EXPECT_FALSE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
}

// The car shows its home screen while its alert manager shows nothing and no application in front
// on the phone runs full screen on the car; a car alert is an alert present for going home.
TEST_F(HTAurigaAssistantAndAlertsTest, CarHomeScreenIsCoveredByCarAlertsAndFullScreenApplications)
{
    bootUnlockedWithCarMaps();
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreenOnScreen(1)) << "no car is connected";
    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(car());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreenOnScreen(1));
    // The phone asks whether to relock when a car connects; it is put away first.
    if (auto relock = HTWorkspaceActiveAlert()) {
        relock->dismissAlert();
        runTransitions();
    }
    ASSERT_EQ(HTWorkspaceActiveAlert(), nullptr);
    EXPECT_FALSE(HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr)) << "nothing to leave";

    auto alert = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), alert);
    runTransitions();
    ASSERT_EQ(car()->alertManager()->activeAlert(), alert);
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreenOnScreen(1));
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreenOnScreen(0)) << "the phone's own screen is not covered";
    EXPECT_TRUE(HTWorkspaceActivateHearthWithOptions(true, false, false, nullptr)) << "the car alert is there to leave";
    EXPECT_FALSE(HTWorkspaceActivateHearthWithOptions(false, false, false, nullptr)) << "unless alerts stay";
    runTransitions();
    alert->dismissAlert();
    runTransitions();
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreenOnScreen(1));

    auto maps = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier("com.varnel.Maps");
    ASSERT_TRUE(maps);
    ASSERT_TRUE(maps->supportsAurigaFullScreenForConfiguration(car()->sessionConfiguration().get()));
    ASSERT_TRUE(HTWorkspaceActivateApplication(maps));
    runTransitions();
    ASSERT_TRUE(HTWorkspaceHasForegroundApplicationScenes());
    EXPECT_FALSE(HTWorkspaceIsShowingHomeScreenOnScreen(1)) << "Maps in front runs full screen on the car";
    HTWorkspaceActivateHearth();
    runTransitions();
    EXPECT_TRUE(HTWorkspaceIsShowingHomeScreenOnScreen(1));
}

// Over Maps running on the car, an alert that animates the others zooms Maps' car scene down on
// the alert's timing (activation setting 2 = 0.7 s: the shrink over 0.7 s, the fade from 0.28 s
// to 0.7 s), the alert becoming the top display at the zoom's commit; when the alert goes, Maps is
// in front again. Maps hears its car deactivation begin with the zoom and end with it.
TEST_F(HTAurigaAssistantAndAlertsTest, AlertOverACarApplicationZoomsItDown)
{
    bootUnlockedWithCarMaps();
    auto maps = plugInCarAndOpenMaps();
    ASSERT_TRUE(maps);

    auto alert = std::make_shared<HTTestAurigaAlert>();
    alert->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
    alert->setObjectForActivationSetting(FNValue(0.7), HTActivationSettingAnimationDurationForOthersSuspension);
    HTWorkspaceActivateAurigaAlert(car(), alert);
    auto zoom = waitForAlertZoom();
    ASSERT_TRUE(zoom) << "the alert zooms Maps down";
    EXPECT_DOUBLE_EQ(zoom->animationDuration(), 0.7);
    auto view = zoom->viewToAnimate();
    ASSERT_TRUE(view) << "Maps' car scene is hosted for the zoom";
    EXPECT_EQ(car()->effectiveTopDisplay(), alert) << "set at the zoom's commit";
    const auto heard = [this](const std::string& call) {
        return log_.countContaining("-[HTApplication " + call + "OnAurigaScreenController:] com.varnel.Maps ");
    };
    EXPECT_EQ(heard("willAnimateDeactivation"), 1u);
    EXPECT_EQ(heard("didAnimateDeactivation"), 0u) << "not before the zoom ends";

    advance(0.2);
    const double shrinking = view->presentationTransform().a;
    EXPECT_LT(shrinking, 0.95);
    EXPECT_GT(shrinking, 0.05);
    EXPECT_EQ(view->presentationAlpha(), 1) << "the fade waits for 0.28 s";
    advance(0.25);
    const double fading = view->presentationAlpha();
    EXPECT_LT(fading, 0.95);
    EXPECT_GT(fading, 0.05);
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-alert-zooms-the-application-down"));
    advance(0.3);
    runTransitions();
    EXPECT_FALSE(view->superview()) << "the zoom gave its picture back";
    EXPECT_EQ(heard("didAnimateDeactivation"), 1u);
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
    EXPECT_TRUE(HTWriteTestImage(PWScreenRenderImageOfScreen(PWScreen::_carScreen()), "car-alert-over-the-application"));

    alert->dismissAlert();
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), maps);
}

// What shrinks under a car alert: Maps opened from the car has finished launching frontmost, so
// its live car scene itself shrinks (not rasterised: no delay), is not held hidden, and goes back
// at the end with the scene showing again.
TEST_F(HTAurigaAssistantAndAlertsTest, AlertZoomShrinksTheLiveSceneOfAFrontmostApplication)
{
    bootUnlockedWithCarMaps();
    auto maps = plugInCarAndOpenMaps();
    ASSERT_TRUE(maps);
    ASSERT_TRUE(maps->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost));
    auto alert = std::make_shared<HTTestAurigaAlert>();
    alert->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
    HTWorkspaceActivateAurigaAlert(car(), alert);
    auto zoom = waitForAlertZoom();
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(zoom->alertImpersonator());
    auto host = zoom->hostView();
    ASSERT_TRUE(host) << "Maps' car scene is hosted for the zoom";
    EXPECT_EQ(zoom->viewToAnimate(), host) << "the live scene shrinks";
    EXPECT_TRUE(zoom->prefersLayerHostSnapshot());
    EXPECT_FALSE(host->layer()->shouldRasterize());
    EXPECT_FALSE(host->isHidden());
    EXPECT_EQ(host->superview(), zoom->containerView());
    advance(0.2);
    EXPECT_LT(host->presentationTransform().a, 0.95) << "shrinking";
    runTransitions();
    EXPECT_FALSE(host->superview());
    EXPECT_FALSE(host->isHidden());
    EXPECT_TRUE(host->transform().isIdentity());
    EXPECT_EQ(car()->alertManager()->activeAlert(), alert);
    alert->dismissAlert();
    runTransitions();
    EXPECT_EQ(car()->effectiveTopDisplay(), maps);
}

// The assistant answers a car activation at once and its completion later: with no car screen
// active nothing is presented and the completion hears no; on the active car it is presented
// once and hears yes, also when asked again while up. The car's notices hold the car layout
// element and the biometric-unlock hold while it shows, and launches are marked as from the car,
// until it has gone, also when the car took it down itself.
TEST_F(HTAurigaAssistantAndAlertsTest, CarActivationAnswersLater)
{
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    auto assistant = HTAssistantController::sharedInstance();
    auto plugin = assistant->pluginController();
    ASSERT_TRUE(plugin);
    std::vector<bool> answers;
    auto record = [&answers](bool shown) { answers.push_back(shown); };
    EXPECT_TRUE(assistant->uiPluginWantsActivationForEventCompletion(*plugin, 6, record));
    EXPECT_TRUE(answers.empty()) << "answered after the request has returned";
    runUntilIdle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log_.contains("Not activating assistant in auriga mode because auriga is not active : event=6"));

    HTPlugInCarDisplay();
    runTransitions();
    ASSERT_TRUE(car());
    device()->recorder().clear();
    auto carElement = [] {
        for (const auto& element : SHDisplayManager::sharedInstance()->activeLayoutElementsForDisplayType(SHSDisplayTypeCar))
            if (element->identifier() == "com.varnel.hearth.assistant")
                return element;
        return std::shared_ptr<SHDisplayLayoutElement>();
    };
    const auto& bioHolds = HTLockScreenManager::sharedInstance()->bioUnlockingDisabledRequesters();
    EXPECT_TRUE(assistant->uiPluginWantsActivationForEventCompletion(*plugin, 7, record));
    EXPECT_EQ(answers.size(), 1u);
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(car()->vesperState(), HTAurigaScreenController::VesperPresented);
    EXPECT_TRUE(bioHolds.contains("HTAssistantController-2"));
    auto element = carElement();
    ASSERT_TRUE(element);
    EXPECT_EQ(element->level(), PWWindowLevelNormal + 3);
    EXPECT_EQ(element->layoutRole(), 4);
    EXPECT_TRUE(element->fillsDisplayBounds());
    EXPECT_TRUE(HTAssistantController::activationSettings()->boolForActivationSetting(HTActivationSettingFromAuriga));

    EXPECT_TRUE(assistant->uiPluginWantsActivationForEventCompletion(*plugin, 6, record));
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(calls("borrowScreenForClientReason"), 1u) << "presented once";

    // The car takes its assistant down itself.
    car()->dismissVesperWithAnimationFactoryCompletion(0, nullptr, [] {});
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(bioHolds.contains("HTAssistantController-2"));
    EXPECT_FALSE(carElement());
    EXPECT_FALSE(HTAssistantController::activationSettings()->boolForActivationSetting(HTActivationSettingFromAuriga));
    EXPECT_TRUE(assistant->uiPluginWantsActivationForEventCompletion(*plugin, 6, record));
    runUntilIdle();
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(calls("borrowScreenForClientReason"), 2u) << "presented again";
}

// A launch asked for by the car's assistant borrows the car screen for the ten seconds after
// it, whether or not anything opens; an application that is not installed borrows nothing.
TEST_F(HTAurigaAssistantAndAlertsTest, LaunchFromTheCarAssistantBorrowsTheScreenForTenSeconds)
{
    connect();
    auto assistant = HTAssistantController::sharedInstance();
    auto plugin = assistant->pluginController();
    ASSERT_TRUE(plugin);
    constexpr const char* reason = "10s buffer (launch from auriga vesper)";
    auto borrows = [] {
        std::size_t count = 0;
        for (const auto& call : device()->recorder().callsNamed("borrowScreenForClientReason"))
            count += call.arguments[1] == FNValue(reason) && call.arguments[0] == FNValue("com.varnel.hearth");
        return count;
    };
    auto releases = [] {
        std::size_t count = 0;
        for (const auto& call : device()->recorder().callsNamed("releaseBorrowedScreen"))
            count += call.arguments.size() > 1 && call.arguments[1] == FNValue(reason);
        return count;
    };
    struct Case {
        const char* name;
        std::string bundleIdentifier;
        std::optional<std::string> url;
        bool answered;
    };
    for (const Case& c : {Case{"not installed", "com.varnel.nothing", std::nullopt, false},
                          Case{"a URL nobody opens", "", "nothing-opens-this://x", true},
                          Case{"calculator", "com.varnel.calculator", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(assistant->uiPluginWantsActivationForEventCompletion(*plugin, 6, nullptr));
        advance(0.3);
        runUntilIdle();
        ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
        device()->recorder().clear();
        EXPECT_EQ(assistant->uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(*plugin, c.bundleIdentifier, c.url, true),
                  c.answered);
        runUntilIdle();
        EXPECT_EQ(borrows(), c.answered ? 1u : 0u);
        advance(9.9);
        runUntilIdle();
        EXPECT_EQ(releases(), 0u);
        advance(0.2);
        runUntilIdle();
        EXPECT_EQ(releases(), c.answered ? 1u : 0u);
        if (auto shown = HTAlertItemsController::sharedInstance()->visibleAlertItem())
            HTAlertItemsController::sharedInstance()->deactivateAlertItem(shown);
        assistant->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeAurigaScreen, 0, nullptr);
        runTransitions();
    }
}

// Leaving the top-most thing on the car (the Back key held, or the car's home key): the assistant
// up on the car takes the press as a button tap from source 7 and nothing else moves; a car
// alert in front of the launcher goes; over a car application the application goes home and the
// alert with it.
TEST_F(HTAurigaAssistantAndAlertsTest, LeavingTheTopMostThing)
{
    bootUnlockedWithCarMaps();
    auto maps = plugInCarAndOpenMaps();
    ASSERT_TRUE(maps);
    auto plugin = std::dynamic_pointer_cast<HTUIScriptedPluginController>(HTAssistantController::sharedInstance()->pluginController());
    ASSERT_TRUE(plugin);
    constexpr int back = 0x224;
    constexpr int home = 0x223;

    device()->simulateVoiceButtonWithAction(1);
    advance(0.3);
    runUntilIdle();
    ASSERT_TRUE(HTAssistantController::isAssistantViewVisible(HTAssistantViewTypeAurigaScreen));
    HTPressCarButton(back, 0.6);
    runTransitions();
    EXPECT_EQ(plugin->buttonTaps(), (std::vector<int>{7}));
    EXPECT_EQ(HTWorkspaceFrontmostApplication(), maps) << "the assistant took the press";
    EXPECT_EQ(car()->effectiveTopDisplay(), maps);
    HTAssistantController::sharedInstance()->dismissAssistantViewIfNecessaryWithAnimationCompletion(HTAssistantViewTypeAurigaScreen, 0,
                                                                                                   nullptr);
    runTransitions();
    ASSERT_FALSE(HTAssistantController::isAssistantVisible());

    // A car alert over Maps: Maps goes home, and the alert does not stay in front of the launcher.
    auto overMaps = std::make_shared<HTTestAurigaAlert>();
    HTWorkspaceActivateAurigaAlert(car(), overMaps);
    advance(1);
    runTransitions();
    ASSERT_EQ(car()->alertManager()->activeAlert(), overMaps);
    ASSERT_EQ(car()->actualTopDisplay(), overMaps);
    HTPressCarButton(back, 0.6);
    advance(1);
    runTransitions();
    EXPECT_FALSE(HTWorkspaceFrontmostApplication());
    EXPECT_FALSE(car()->alertManager()->activeAlert());
    EXPECT_FALSE(car()->effectiveTopDisplay());

    // Alerts over the launcher: each press takes the one in front away, the long Back key and the
    // home key alike.
    for (int button : {back, home}) {
        SCOPED_TRACE(button);
        auto alert = std::make_shared<HTTestAurigaAlert>();
        HTWorkspaceActivateAurigaAlert(car(), alert);
        runTransitions();
        ASSERT_EQ(car()->alertManager()->activeAlert(), alert);
        ASSERT_EQ(car()->actualTopDisplay(), alert);
        log_.clear();
        HTPressCarButton(button, button == back ? 0.6 : 0.05);
        runTransitions();
        EXPECT_TRUE(log_.contains("DeactivateAurigaAlert = ")) << "through the workspace";
        EXPECT_FALSE(car()->alertManager()->activeAlert());
        EXPECT_FALSE(car()->effectiveTopDisplay());
        EXPECT_FALSE(HTWorkspaceFrontmostApplication());
    }
    EXPECT_EQ(plugin->buttonTaps(), (std::vector<int>{7})) << "the assistant hears only the press made while it showed";
}

namespace {

// The battery of the phone as the power service reports it, while a car is plugged in.
class HTAurigaBatteryWatchTest : public HTAurigaAssistantAndAlertsTest {
protected:
    struct Reading {
        int level;
        bool charging = false;
    };
    static void publish(const Reading& reading)
    {
        PMSPowerSimulation::sharedInstance()->publishPowerSourceProperties(FNValue::dictionary(
            {{"CurrentCapacity", reading.level}, {"MaxCapacity", 100}, {"Voltage", 3700}, {"ExternalConnected", reading.charging},
             {"ExternalChargeCapable", true}, {"IsCharging", reading.charging}}));
    }
    // Plugs a new car in, reads the battery through it and unplugs it; answers the alerts shown.
    std::size_t alertsAfter(const std::vector<Reading>& readings)
    {
        auto display = HTPlugInCarDisplay();
        runTransitions();
        for (const Reading& reading : readings) {
            publish(reading);
            runTransitions();
        }
        const auto alerts = HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTAurigaBatteryConsumedAlertItem>();
        for (const auto& alert : alerts)
            alert->dismiss();
        SHDisplayManager::sharedInstance()->disconnectDisplay(display);
        publish({100});
        runTransitions();
        return alerts.size();
    }
};

} // namespace

// A wireless session that started at 50 % or more alerts once, when the battery has fallen below
// the start less 20 without charging; a start below 50 % ends the watch, and a drop while charging
// waits for the next reading.
TEST_F(HTAurigaBatteryWatchTest, WirelessSessionAlertsOnceBelowStartLessTwenty)
{
    HTDemoCarDisplay demo;
    demo.transportType = AQExternalDevice::kTransportWireless;
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory(demo));
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        std::size_t alerts;
    };
    for (const Case& c : {Case{"falls below", {{80}, {60}, {59}, {30}}, 1}, Case{"just twenty", {{80}, {60}}, 0},
                          Case{"low start", {{49}, {20}, {70}, {10}}, 0}, Case{"charging, then not", {{80}, {50, true}, {45}}, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alertsAfter(c.readings), c.alerts);
    }
}

// A car on a cable never alerts.
TEST_F(HTAurigaBatteryWatchTest, WiredSessionNeverAlerts)
{
    HTDescribeDevice(HTDeviceDescriptionWithDemoCarAccessory());
    boot();
    HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
    runTransitions();
    EXPECT_EQ(alertsAfter({{80}, {30}}), 0u);
}
