/*
 * Keeps the main workspace and the car display in step. The workspace observes the screen manager
 * and its current controller, and turns the controller's state changes into queued events that
 * request connect and disconnect transitions and fix up the application in front. Two stored
 * identifiers link the fix-ups: the start application, saved when the car goes and used when it
 * next comes, and the end application, saved when it comes and used when it goes. Both are
 * restored only while the UI is locked. Separately, main-display transactions are given child
 * transactions that move the car display along with them.
 */
#include "workspace/HTMainWorkspace.h"

#include "alerts/HTAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"
#include "car/HTAurigaAlertToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaAppExitedWorkspaceTransaction.h"
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"
#include "car/HTAurigaAppToAppWorkspaceTransactionFactory.h"
#include "car/HTAurigaConnectWorkspaceTransaction.h"
#include "car/HTAurigaDisconnectWorkspaceTransaction.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "core/HTDefaults.h"
#include "core/HTNotifications.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "layout/HTSceneLayoutViewController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTToAppsWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceHome.h"

namespace {

// What the defaults store for the home screen.
constexpr const char* kHTMainWorkspaceAurigaHomeIdentifier = "com.varnel.hearth";

// Whether the application can be brought back for the car: it runs full screen on it, plays
// audio on it or is playing now.
bool aurigaFixupAppIsSupported(const std::shared_ptr<HTApplication>& application,
                               const std::shared_ptr<HTAurigaSessionConfiguration>& configuration)
{
    if (!application)
        return false;
    const HTAurigaSessionConfiguring* session = configuration.get();
    return application->supportsAurigaFullScreenForConfiguration(session) || application->supportsAurigaAudio() ||
           application->isNowPlayingApplication();
}

// A fix-up for a controller that stopped being current meanwhile is out of date; it says so.
bool aurigaFixupIsCurrent(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    if (manager && manager->currentScreenController() == controller)
        return true;
    FNLog("auriga fixup: do nothing because transaction is somehow out of date");
    return false;
}

// The car display's layout as its layout controller keeps it.
class HTMainWorkspaceAurigaDisplayLayout : public HTDisplayLayoutContext {
public:
    explicit HTMainWorkspaceAurigaDisplayLayout(std::shared_ptr<SHSDisplay> display) : display_(std::move(display)) {}
    std::shared_ptr<SHSDisplay> layoutContextDisplay() const override { return display_; }
    std::shared_ptr<HTLayoutState> layoutContextLayoutState() const override
    {
        // Looked up on each call instead of being kept, so the answer follows the display's
        // present layout controller; without one there is no layout state.
        auto controller = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(display_);
        return controller ? controller->layoutState() : nullptr;
    }

private:
    std::shared_ptr<SHSDisplay> display_;
};

} // namespace

void HTMainWorkspace::_addAurigaAppExitedTransactionForMainTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction,
                                                                      const std::shared_ptr<HTWorkspaceApplication>& exitedApp)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->activeScreenController() : nullptr;
    // With no active car controller, the main transaction goes on unchanged.
    if (!controller || !transaction || !exitedApp)
        return;
    // The car's layout without the application; none when the car did not show it.
    auto context = HTMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
        HTMainWorkspaceAurigaDisplayLayout(controller->shsDisplay()), {exitedApp});
    if (!context)
        return;
    // The car gets a request of its own, made for its controller, but its transaction runs as a
    // child of the main one, so both displays handle the exit together.
    auto request = HTAurigaWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->setApplicationContext(context);
    transaction->addChildTransaction(std::make_shared<HTAurigaAppExitedWorkspaceTransaction>(request, exitedApp->application()));
}

void HTMainWorkspace::_startObservingAuriga()
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    // May be called repeatedly: before the workspace is initialized, or without a manager, it does
    // nothing and leaves the flag down, so a later call can still register. Once registered, the
    // flag prevents a second registration.
    if (!manager || !initialized_ || observingAuriga_)
        return;
    observingAuriga_ = true;
    manager->addObserver(self());
    // A controller that is already current is picked up.
    aurigaScreenManagerDidChangeCurrentController(*manager);
}

void HTMainWorkspace::aurigaScreenManagerWillChangeCurrentController(HTAurigaScreenManager& manager)
{
    const auto& controller = manager.currentScreenController();
    if (!controller)
        return;
    // From here on the workspace no longer hears of this controller's state changes, so the
    // disconnect is requested directly instead of waiting for one.
    controller->removeObserver(this);
    _requestAurigaDisconnectForController(controller);
}

void HTMainWorkspace::aurigaScreenManagerDidChangeCurrentController(HTAurigaScreenManager& manager)
{
    const auto& controller = manager.currentScreenController();
    if (!controller)
        return;
    controller->addObserver(self());
    // A controller adopted while already setting up has made that change unobserved, so it is
    // replayed with Invalid as the old state. For SettingUp this queues the start fix-up and the
    // connect, just as if the change had been seen.
    if (controller->state() == HTAurigaScreenControllerStateSettingUp || controller->state() == HTAurigaScreenControllerStateActive)
        aurigaScreenControllerDidChangeStateFromState(*controller, HTAurigaScreenControllerStateInvalid);
}

void HTMainWorkspace::_requestAurigaDisconnectForController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    // The controller is captured by shared pointer in the builder and again in the provider, so it
    // lives until the disconnect transaction is made even if the manager has let go of it.
    requestTransitionWithBuilder([controller](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
        // The cast is unchecked: it relies on this workspace's builder being handed a main
        // workspace request.
        auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
        request->setEventLabel("AurigaDisconnect");
        request->setTransactionProvider(
            [controller](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) -> std::shared_ptr<HTWorkspaceTransaction> {
                return std::make_shared<HTAurigaDisconnectWorkspaceTransaction>(request, controller);
            });
    });
}

void HTMainWorkspace::aurigaScreenControllerDidChangeStateFromState(HTAurigaScreenController& controllerRef,
                                                                    HTAurigaScreenControllerState oldState)
{
    // The callback passes only a reference, while the queued handlers may run after it returns;
    // they need a shared pointer to keep the controller alive.
    auto controller = std::static_pointer_cast<HTAurigaScreenController>(controllerRef.shared_from_this());
    auto queue = eventQueue();
    const auto state = controller->state();
    // Read now, because the exit fix-up may run later and should judge applications by the session
    // that is ending.
    const auto configuration = controller->sessionConfiguration();
    // Events waiting in the queue must not keep the workspace alive; each handler locks this and
    // does nothing if the workspace has gone.
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    if (state == HTAurigaScreenControllerStateSettingUp) {
        // Goes into the queue ahead of the connect event, so the start application is dealt with
        // on the main display before the connect transition is requested.
        queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("com.varnel.hearth.auriga.fixupStartApp", [weakSelf, controller] {
            if (auto self = weakSelf.lock())
                self->_aurigaFixupStartAppForController(controller);
        }));
        queue->executeOrAppendEvent(
            SHWorkspaceEvent::eventWithNameHandler("com.varnel.hearth.auriga.fixupActiveScreenController", [weakSelf, controller] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                // A controller that went meanwhile has no car screen left to set up.
                if (!aurigaFixupIsCurrent(controller))
                    return;
                // Requested from within the event and not directly from the state change, so it
                // takes its turn behind the start fix-up.
                self->requestTransitionWithBuilder([controller](const std::shared_ptr<HTWorkspaceTransitionRequest>& base) {
                    auto request = std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
                    request->setEventLabel("AurigaConnect");
                    request->setTransactionProvider(
                        [controller](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) -> std::shared_ptr<HTWorkspaceTransaction> {
                            return std::make_shared<HTAurigaConnectWorkspaceTransaction>(request, controller);
                        });
                });
            }));
        return;
    }
    // Tear-down is due when the car was in use, or when setting up ended without becoming active.
    // SettingUp to Active makes both tests false and returns; Active to Invalid passes the first,
    // SettingUp to Invalid the second.
    const bool leftActive = oldState == HTAurigaScreenControllerStateActive;
    const bool leftSetupForNothing = oldState == HTAurigaScreenControllerStateSettingUp && state != HTAurigaScreenControllerStateActive;
    if (!leftActive && !leftSetupForNothing)
        return;
    // The disconnect is queued before the exit fix-up, so the request to leave the car is made
    // before an application is brought back on the phone.
    queue->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler("com.varnel.hearth.auriga.teardownActiveScreenController", [weakSelf, controller] {
            if (auto self = weakSelf.lock())
                self->_requestAurigaDisconnectForController(controller);
        }));
    // Takes the configuration and not the controller, as the fix-up needs nothing else of it.
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler("com.varnel.hearth.auriga.fixupExitApp", [weakSelf, configuration] {
        if (auto self = weakSelf.lock())
            self->_aurigaFixupExitAppForConfiguration(configuration);
    }));
}

void HTMainWorkspace::_addAurigaTransactionForMainTransactionUnderLock(const std::shared_ptr<HTWorkspaceTransaction>& transaction,
                                                                      bool underLock, bool canDeactivateAlerts)
{
    auto manager = HTAurigaScreenManager::sharedInstanceIfExists();
    auto controller = manager ? manager->activeScreenController() : nullptr;
    // Only a main transaction that reports its scene commits can hold the car back until they are in.
    if (!controller || !std::dynamic_pointer_cast<HTToAppsWorkspaceTransaction>(transaction))
        return;
    const auto& request = transaction->transitionRequest();
    // Background work, and requests without an application context, do not change what the phone
    // shows, so the car is left alone.
    if (!request || !request->applicationContext() || request->applicationContext()->isBackground())
        return;
    // An alert on the car takes this branch, which always returns; the application-to-application
    // child further down is for a car without one.
    if (auto carAlert = _aurigaAlertForRequest(request, controller)) {
        const auto activating = request->applicationContext()->activatingApplication();
        auto front = HTWorkspaceFrontmostApplication();
        // With nothing frontmost, the entity is null and stands for the home screen in the
        // comparison below.
        auto frontEntity = front ? _workspaceApplicationForBundleIdentifier(front->bundleIdentifier()) : nullptr;
        const bool dismissalRequested = carAlert->boolForDeactivationSetting(HTDeactivationSettingAlertDismissalRequested);
        // A dismissal request counts as coming from the car, whatever is being activated.
        const bool fromAuriga = dismissalRequested || (activating && activating->boolForActivationSetting(HTActivationSettingFromAuriga));
        // The car goes elsewhere: the alert was dismissed, or the phone brings a different application.
        const bool follows = dismissalRequested || !HTWorkspaceEntityIsAnalogous(frontEntity, activating);
        // With A in front, the phone bringing B gives follows true and fromAuriga false, so the
        // alert is marked. A dismissal gives both true: no marking, but the car still follows.
        // Bringing A again from the phone gives follows false, so neither happens.
        if (canDeactivateAlerts && !fromAuriga && follows) {
            // Brought from the phone: the car keeps its alert until the application is in.
            carAlert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
            // Nothing to activate means the phone is going home. The setting is given an explicit
            // No, which is different from leaving it unset.
            if (!activating)
                carAlert->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertAnimateOthersResumption);
        }
        // The flags above have to be set before this, since the factory is handed the alert that
        // carries them. It may return null, and then no child is added.
        if (follows)
            if (auto car = HTAurigaAlertToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerAlert(
                    request, controller, carAlert))
                transaction->addChildTransaction(car);
        return;
    }
    // Here only the lock state matters; canDeactivateAlerts plays a part in the alert branch
    // alone.
    if (auto car = HTAurigaAppToAppWorkspaceTransactionFactory::newTransactionWithMainDisplayTransitionRequestAurigaScreenControllerUnderLock(
            request, controller, underLock))
        transaction->addChildTransaction(car);
}

std::shared_ptr<HTWorkspaceAlert> HTMainWorkspace::_aurigaAlertForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                          const std::shared_ptr<HTAurigaScreenController>& controller) const
{
    const auto& manager = controller ? controller->alertManager() : nullptr;
    if (!manager)
        return nullptr;
    const auto& context = request->alertContext();
    const auto& leaving = context ? context->alertToDeactivate() : nullptr;
    // The request's own entity is preferred when its alert belongs to the car's manager, because
    // it carries the deactivation settings the caller reads, such as a requested dismissal. A new
    // entity for the same alert is made only when the request names none.
    if (leaving && leaving->alert() && manager->containsAlert(leaving->alert()))
        return leaving;
    return HTWorkspaceAlert::entityForAlert(manager->activeAlert());
}

void HTMainWorkspace::_activateUnderMainScreenLock(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    // A null entity stands for the home screen, as the fix-ups use it. The selected transaction
    // becomes the current one directly, without going through a transition request.
    setCurrentTransaction(_selectTransactionForAppActivationUnderMainScreenLockWithResult(entity, nullptr));
}

void HTMainWorkspace::_endAurigaDeviceLockObservation()
{
    // Called both from the observation's own block and at the end of the exit fix-up, so it has to
    // allow for an observation that has already ended.
    if (!aurigaDeviceLockObservation_)
        return;
    aurigaDeviceLockObservation_->invalidate();
    aurigaDeviceLockObservation_ = nullptr;
}

void HTMainWorkspace::_aurigaFixupStartAppForController(const std::shared_ptr<HTAurigaScreenController>& controller)
{
    // The event may have waited in the queue while the controller changed. Returning here leaves
    // both stored identifiers untouched.
    if (!aurigaFixupIsCurrent(controller))
        return;
    auto defaults = HTDefaults::localDefaults()->autocastDefaults();
    // Whatever an earlier session left is dropped first; an end application exists after this only
    // if the locked branch below saves one.
    defaults->setAutocastEndApplicationIdentifier(std::nullopt);
    // Saving and restoring both depend on the lock: while the phone is locked, the application in
    // front can be changed for the car and put back afterwards.
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        auto front = HTWorkspaceFrontmostApplication();
        // No frontmost application means the home screen, stored under the shell's identifier so
        // that it differs from having nothing stored.
        const std::string exitApp = front ? front->bundleIdentifier() : std::string(kHTMainWorkspaceAurigaHomeIdentifier);
        defaults->setAutocastEndApplicationIdentifier(exitApp);
        FNLog("auriga fixup: saving %@ as exit app", exitApp);
        // One observation is enough. If an earlier one still stands it is kept, because its block
        // refers to the defaults and the workspace and not to a particular controller.
        if (!aurigaDeviceLockObservation_) {
            std::weak_ptr<HTMainWorkspace> weakSelf = self();
            aurigaDeviceLockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTDeviceLockStateChangedNotification, nullptr, FNQueue::main(), [weakSelf](const std::shared_ptr<FNNotification>& notification) {
                    const FNValue locked = notification->userInfo()[kHTNotificationKeyDeviceLockState];
                    // Only a report of unlocking goes further; a locked state, or a payload that
                    // is not a number, is ignored.
                    if (!locked.isNumber() || locked.boolValue())
                        return;
                    // Once the user has unlocked the phone, what is in front is their own choice,
                    // so the exit fix-up must find nothing to restore. One unlock settles that,
                    // and the observation then ends itself.
                    HTDefaults::localDefaults()->autocastDefaults()->setAutocastEndApplicationIdentifier(std::nullopt);
                    FNLog("auriga fixup: removing end app for ui unlock");
                    if (auto self = weakSelf.lock())
                        self->_endAurigaDeviceLockObservation();
                });
        }
        if (const auto startApp = defaults->autocastStartApplicationIdentifier()) {
            // The home identifier is handled before the application lookup, since it names the
            // shell and is restored with a null entity.
            if (*startApp == kHTMainWorkspaceAurigaHomeIdentifier) {
                FNLog("auriga fixup: restoring %@ from start app", *startApp);
                _activateUnderMainScreenLock(nullptr);
            } else {
                auto application = _applicationForIdentifier(*startApp);
                // Tested again although the exit fix-up tested it when saving: this session may
                // have another configuration, and an application that can no longer be found comes
                // back null and counts as unsupported.
                if (aurigaFixupAppIsSupported(application, controller->sessionConfiguration())) {
                    FNLog("auriga fixup: restoring %@ from start app", *startApp);
                    _activateUnderMainScreenLock(_workspaceApplicationForBundleIdentifier(*startApp));
                } else {
                    FNLog("auriga fixup: ignoring %@ from start app because it is not supported in auriga", *startApp);
                }
            }
        }
    } else {
        FNLog("auriga fixup: removing end app because not ui locked");
        FNLog("auriga fixup: ignoring start app because not ui locked");
    }
    // Used once, whether it was restored, ignored or absent; the next one comes from the exit
    // fix-up.
    defaults->setAutocastStartApplicationIdentifier(std::nullopt);
}

void HTMainWorkspace::_aurigaFixupExitAppForConfiguration(const std::shared_ptr<HTAurigaSessionConfiguration>& configuration)
{
    auto defaults = HTDefaults::localDefaults()->autocastDefaults();
    auto front = HTWorkspaceFrontmostApplication();
    // Three outcomes: a supported application in front is saved by its identifier, an empty front
    // as the home screen, and an unsupported application leaves this unset, which clears the
    // stored value.
    std::optional<std::string> startApp;
    if (aurigaFixupAppIsSupported(front, configuration))
        startApp = front->bundleIdentifier();
    else if (!front)
        startApp = kHTMainWorkspaceAurigaHomeIdentifier;
    // Saved before the end application is restored below; afterwards the frontmost application
    // could already be the restored one, and the car would come back to the wrong thing.
    defaults->setAutocastStartApplicationIdentifier(startApp);
    FNLog("auriga fixup: saving start app as %@", startApp.value_or("(null)"));
    // The end application is put back only under lock. It is not tested for car support, as it
    // returns to the phone's display and needs only to resolve to an entity.
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        if (const auto endApp = defaults->autocastEndApplicationIdentifier()) {
            if (*endApp == kHTMainWorkspaceAurigaHomeIdentifier) {
                FNLog("auriga fixup: restoring %@ from exit app", *endApp);
                _activateUnderMainScreenLock(nullptr);
            } else if (auto entity = _workspaceApplicationForBundleIdentifier(*endApp)) {
                FNLog("auriga fixup: restoring %@ from exit app", *endApp);
                _activateUnderMainScreenLock(entity);
            } else {
                FNLog("auriga fixup: not restoring %@ from exit app because we couldn't resolve the app", *endApp);
            }
        }
    } else {
        FNLog("auriga fixup: ignoring exit app because not ui locked");
    }
    // The end identifier belongs to the session that has just finished, so it is dropped on each
    // path. The lock observation existed only to clear it on an unlock and ends with it.
    defaults->setAutocastEndApplicationIdentifier(std::nullopt);
    _endAurigaDeviceLockObservation();
}
