/*
 * Answers questions about the main workspace's alerts and turns calls to show or dismiss one into
 * transition requests. Such a request has a builder, which labels the event and fills the alert
 * and application contexts, and a validator, which decides whether it goes ahead. The validator
 * for a dismissal looks at the alerts anew and chooses between dropping an alert that is not in
 * front, going to the alert below and going back to the applications. Questions put to the
 * workspace answer null, zero or false while it does not exist.
 */
#include "workspace/HTWorkspaceAlerts.h"

#include "alerts/HTAlert.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"
#include "workspace/HTAlertToAlertWorkspaceTransaction.h"
#include "workspace/HTAlertWorkspaceTransaction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceEntity.h"

#include <algorithm>

namespace {

// Must stay the beginning of the label set in HTWorkspaceActivateAlertWithValidator, since
// HTWorkspaceIsAlertActivationPending finds queued activations by it. "DeactivateAlert = ..." does
// not start with it, so queued dismissals do not match.
constexpr const char* kActivateAlertEventPrefix = "ActivateAlert";

} // namespace

std::shared_ptr<HTMainAlertManager> HTWorkspaceAlertManager()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    return workspace ? workspace->alertManager() : nullptr;
}

std::shared_ptr<HTAlert> HTWorkspaceActiveAlert()
{
    auto manager = HTWorkspaceAlertManager();
    return manager ? manager->activeAlert() : nullptr;
}

// Answers null when the active alert is a remote one that the showing app switcher holds among its
// cards. Any other alert comes back unchanged, also when the switcher has no set of cards.
std::shared_ptr<HTAlert> HTWorkspaceActiveAlertIgnoringSwitcherAlerts()
{
    auto alert = HTWorkspaceActiveAlert();
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert);
    if (!remote || !HTUIController::sharedInstance()->isAppSwitcherShowing())
        return alert;
    auto cards = HTAppSwitcherRemoteAlertManager::sharedInstance()->currentRemoteAlerts();
    return cards && cards->containsAlert(remote) ? nullptr : alert;
}

bool HTWorkspaceIsActivatingLockAlert()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    return workspace && workspace->alertManagerIsActivatingLockAlert();
}

bool HTWorkspaceHasStackedAlerts()
{
    auto manager = HTWorkspaceAlertManager();
    return manager && manager->hasStackedAlerts();
}

std::size_t HTWorkspaceAlertCount()
{
    auto manager = HTWorkspaceAlertManager();
    return manager ? manager->allAlerts().size() : 0;
}

bool HTWorkspaceIsAlertActiveOrPending(const std::shared_ptr<HTAlert>& alert)
{
    auto manager = HTWorkspaceAlertManager();
    // The null test comes first because with no active alert a null argument would equal it and
    // answer true.
    return alert && manager && (alert == manager->activeAlert() || manager->containsAlert(alert));
}

int HTWorkspaceActiveAlertInterfaceOrientation()
{
    auto manager = HTWorkspaceAlertManager();
    // 0 stands for "no orientation to report": without both an active alert and a window there is
    // nothing to ask.
    if (!manager || !manager->activeAlert() || !manager->alertWindow())
        return 0;
    return manager->alertWindow()->interfaceOrientation();
}

bool HTWorkspaceIsAlertTransaction(const std::shared_ptr<HTWorkspaceTransaction>& transaction)
{
    // The cast of a null transaction gives null, so an idle workspace answers false and callers
    // need not check first.
    return std::dynamic_pointer_cast<HTAlertWorkspaceTransaction>(transaction) != nullptr;
}

// Looks in three places in turn: the running transaction, its children and the events still
// queued. An activation moves from the queue into a transaction, so looking at one place alone
// would miss it at some stage.
bool HTWorkspaceIsAlertActivationPending()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!workspace)
        return false;
    const auto& current = workspace->currentTransaction();
    if (HTWorkspaceIsAlertTransaction(current))
        return true;
    // One level deep: children of children are not looked at.
    if (current)
        for (const auto& child : current->childTransactions())
            if (HTWorkspaceIsAlertTransaction(std::dynamic_pointer_cast<HTWorkspaceTransaction>(child)))
                return true;
    const auto pending = workspace->eventQueue()->pendingEvents();
    return std::any_of(pending.begin(), pending.end(),
                       [](const auto& event) { return event->name().starts_with(kActivateAlertEventPrefix); });
}

bool HTWorkspaceActivateAlert(const std::shared_ptr<HTAlert>& alert)
{
    return HTWorkspaceActivateAlertWithValidator(alert, nullptr);
}

bool HTWorkspaceActivateAlertWithValidator(const std::shared_ptr<HTAlert>& alert,
                                           std::function<bool(const std::shared_ptr<HTWorkspaceTransitionRequest>&)> validator)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!alert || !workspace)
        return false;
    // Both lambdas hold the alert by shared pointer, which keeps it alive for as long as the
    // request keeps them.
    return workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [alert](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabelWithFormat("ActivateAlert = %@", alert->className());
            request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
                context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alert));
                context.setTransitionIsAlertActivation(true);
            });
            request->modifyApplicationContext(
                [](HTWorkspaceApplicationTransitionContext& context) { context.setWaitsForSceneUpdates(false); });
        },
        [alert, validator](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            // A remote alert whose service ended while its activation waited in the queue (a call
            // hung up as it came in) has nothing left to show.
            if (auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert); remote && remote->hasEnded()) {
                FNLog("Not activating %@: its service ended before the activation ran", alert->description());
                return false;
            }
            // The caller's validator runs last, so it is not asked about a remote alert that has
            // ended. Without one the activation goes ahead.
            return validator ? validator(request) : true;
        });
}

namespace {

// Run when the deactivation's event executes, against the alerts as they are then.
bool validateAlertDeactivation(const std::shared_ptr<HTAlert>& alert, const std::shared_ptr<HTWorkspaceTransitionRequest>& base)
{
    // False means that no transition runs, and true lets the request go on as changed here.
    auto manager = HTWorkspaceAlertManager();
    auto request = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(base);
    if (!manager || !request)
        return false;
    // Another alert is in front, or none is, so there is nothing to animate away: the manager
    // drops this one directly and the request ends with false.
    if (alert != manager->activeAlert()) {
        manager->deactivate(alert);
        // Unlocked beneath the alert that came over the lock screen (a call's): as an unlock onto it.
        if (std::dynamic_pointer_cast<HTLockScreenViewController>(alert))
            HTMainWorkspace::sharedInstance()->noteUnlockedOntoAnAlert();
        return false;
    }
    // Any alert left below (the lock screen under an alert among them, which the alert window does
    // not count as stacked) comes back: the deactivation goes alert to alert, never to the
    // applications, which would take every alert away.
    if (const auto alerts = manager->allAlerts(); manager->hasStackedAlerts() || alerts.size() > 1) {
        // hasStackedAlerts alone may have led here, so the count is checked before alerts[1] is
        // read.
        if (alerts.size() <= 1)
            FNRaiseInternalInconsistency("[alerts count] > 1");
        // With alerts [A, B] and A dismissed, alerts[1] is B, which becomes the alert to activate.
        // Were A itself at index 1, no alert to activate would be set.
        if (alerts[1] != alert)
            request->modifyAlertContext(
                [&](HTWorkspaceAlertTransitionContext& context) { context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(alerts[1])); });
        request->setTransactionProvider([](const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request) {
            return std::make_shared<HTAlertToAlertWorkspaceTransaction>(request);
        });
        return true;
    }
    // This was the last alert, so the applications come back. An answer of 0 means the orientation
    // is unknown, and the request then keeps what it has.
    if (const int orientation = HTWorkspaceInterfaceOrientationFromUnderAlerts())
        request->modifyApplicationContext([orientation](HTWorkspaceApplicationTransitionContext& context) {
            context.setInterfaceOrientation(orientation);
        });
    return true;
}

} // namespace

int HTWorkspaceInterfaceOrientationFromUnderAlerts()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto workspace = HTMainWorkspace::_instanceIfExists();
    auto layout = workspace ? workspace->layoutController() : nullptr;
    if (!shell || !layout)
        return 0;
    // The applications under the alert turn no more while it covers them: the last turn the
    // shell took from the device meanwhile is where they come back.
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    // Without a scene manager this is 0, which fails the range test below and leads to the
    // layout's own orientation.
    const int turned = scenes ? scenes->validInterfaceOrientation() : 0;
    // Three sources in order: the device's orientation while the shell wants orientation events,
    // then the scene manager's if it lies in 1 to 4 and an external application scene is in the
    // foreground, then the layout's own. For example, 3 with such a scene is converted by the
    // layout, while 3 with no such scene is ignored.
    return shell->wantsOrientationEvents()
               ? layout->layoutOrientationForInterfaceOrientation(shell->interfaceOrientationForCurrentDeviceOrientation())
           : turned >= 1 && turned <= 4 && scenes && !scenes->externalForegroundApplicationScenes().empty()
               ? layout->layoutOrientationForInterfaceOrientation(turned)
               : layout->layoutOrientation();
}

bool HTWorkspaceDeactivateAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (!alert || !workspace)
        return false;
    auto entity = HTWorkspaceAlert::entityForAlert(alert);
    // Set before the request is made, on the very entity the builder captures, so the mark travels
    // with the transition.
    entity->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertDismissalRequested);
    // The answer is the workspace's to the request. What happens to the alert is settled in
    // validateAlertDeactivation, which may take it away without any transition.
    return workspace->requestTransitionWithOptionsBuilderValidator(
        0,
        [alert, entity](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) {
            request->setEventLabelWithFormat("DeactivateAlert = %@", alert->className());
            request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
                context.setAlertToDeactivate(entity);
                context.setTransitionIsAlertActivation(false);
            });
            // All three conditions must hold for the dismissal to name the home screen as primary,
            // with a deactivating entity at the side. Otherwise the builder leaves the application
            // context alone.
            if (alert->matchesAnyInCallService() && alert->dismissalAnimationStyle() == 2 && alert->userRequestedHomeButtonDismissal())
                request->modifyApplicationContext([](HTWorkspaceApplicationTransitionContext& context) {
                    context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
                    context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
                });
        },
        [alert](const std::shared_ptr<HTWorkspaceTransitionRequest>& request) { return validateAlertDeactivation(alert, request); });
}
