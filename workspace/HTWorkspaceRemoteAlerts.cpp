/*
 * Brings up alerts whose content a view service provides, on the main display or the car screen. A
 * request is checked, tied to an alert manager and queued as a workspace event; when that runs, it
 * reuses the in-call alert or a known alert, is dropped if the same fetch is pending, or fetches a
 * new adapter. Reused known alerts and fetched ones both end in showRemoteAlert, which sets the
 * handlers, activates the alert and queues follow-up events. The table of pending fetches is the
 * state shared between requests, and a fetch's completion must clear its entry.
 */
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTActivationSettings.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "telephony/HTInCallAlertManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceAurigaAlerts.h"
#include "workspace/HTWorkspaceRequests.h"

#include <map>
#include <set>
#include <utility>

namespace {

using RequestKey = std::pair<std::string, std::string>; // service name, view controller class name

// The requests whose view service has not answered yet, per alert manager.
std::map<const HTAlertManager*, std::set<RequestKey>>& pendingRequests()
{
    // A function-local static is built at first use, so the table is ready whenever another static
    // object reaches for it.
    static std::map<const HTAlertManager*, std::set<RequestKey>> pending;
    return pending;
}

// Empties the table when the process state is reset. A fetch still under way then finds no entry
// on completion, which its completion handler allows for.
const FNProcessStateReset kResetPendingRequests([] { pendingRequests().clear(); });

void remoteLog(const char* function, const std::string& message)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat("%s() %@", function, message));
}

// Everything one request needs until its alert is shown. It is copied into the queued event and
// again into the fetch's completion, so nothing in it may refer to the caller's locals.
struct RemoteAlertRequest {
    std::string serviceName;
    FNValue options;
    std::function<void(bool)> activationHandler;
    std::function<void(bool)> deactivationHandler;
    // The car screen whose alert manager takes the alert; none for the main display.
    std::shared_ptr<HTAurigaScreenController> car;

    // Tells both handlers NO, activation first. Either may be empty, as for the in-call request at
    // the end of this file, hence the tests.
    void fail() const
    {
        if (activationHandler)
            activationHandler(false);
        if (deactivationHandler)
            deactivationHandler(false);
    }
    bool option(const char* key) const { return options[key].boolValue(); }
    // Used where a request ends without a new alert coming up: the lock that was to follow the
    // call still has to happen. When the alert does come up, showRemoteAlert hands the same step
    // to the alert instead.
    void lockAfterCallIfEnding() const
    {
        if (option(HTSUIRemoteAlertOptionEndingCallForUILock))
            HTInCallAlertManager::sharedInstance()->maybeLockUIAfterCallEnded();
    }
};

// The handler may run at once or after events already queued, so callers capture by value or by
// shared pointer, never by reference.
void queueWorkspaceEvent(const std::string& name, std::function<void()> handler)
{
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(name, std::move(handler)));
}

// The event holds the alert by shared pointer, which keeps it alive until the reason has been
// delivered.
void queueCustomReason(const std::shared_ptr<HTRemoteAlertAdapter>& alert, const std::string& reason)
{
    queueWorkspaceEvent("send custom activation reason to remote alert", [alert, reason] { alert->noteActivatedForCustomReason(reason); });
}

// The common end of a request. The order matters: failures leave first, handlers and flags are set
// before activation so that they are in place for it, and the lock screen and reason events are
// queued after it.
void showRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert, const RemoteAlertRequest& request)
{
    constexpr const char* function = "HTWorkspaceActivateRemoteAlert";
    // A null alert means that the fetch produced none.
    if (!alert) {
        request.lockAfterCallIfEnding();
        request.fail();
        return;
    }
    // The alert is already on top. Leaving before the handlers are set keeps those of the request
    // that brought it up; only the new request hears NO.
    if (alert == HTWorkspaceActiveAlert()) {
        request.fail();
        return;
    }
    alert->setActivationHandlerDeactivationHandler(request.activationHandler, request.deactivationHandler);
    remoteLog(function, FNFormat("activating remoteAlert -> serviceName=%@ options=%@", request.serviceName, request.options));
    // The car path ends here. The transition, in-call, lock screen and custom reason steps below
    // apply to the main display only.
    if (request.car) {
        HTWorkspaceActivateAurigaAlert(request.car, alert);
        return;
    }
    if (request.option(HTSUIRemoteAlertOptionDisableAnimatedTransition))
        alert->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingAnimateOthersSuspension);
    if (alert->matchesInCallUIService()) {
        // Either the global setting or this request's own option is enough to hold the in-call
        // alert back. It is then marked as obscured and not activated.
        if (HTWorkspaceInCallLaunchesObscured() || request.option(HTSUIRemoteAlertOptionLaunchingObscured))
            alert->setBeingPresentedObscured(true);
        else
            HTWorkspaceActivateAlert(alert);
        // Recorded even when the alert was held back, so that a later matching request finds it
        // through the in-call manager and activates it.
        HTInCallAlertManager::sharedInstance()->setCurrentActiveInCallAlert(alert);
    } else {
        HTWorkspaceActivateAlert(alert);
    }
    // Either the postponed unlock runs or the passcode page is put away, never both. Each is a
    // workspace event of its own, queued after the activation above.
    if (request.option(HTSUIRemoteAlertOptionReturnFromLockScreen)) {
        if (request.option(HTSUIRemoteAlertOptionPerformDeferredUIUnlock))
            queueWorkspaceEvent("deferred UI unlock",
                                [] { HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(16, FNValue()); });
        else
            queueWorkspaceEvent("reset lock screen page", [] {
                HTLockScreenManager::sharedInstance()->lockScreenViewController()->setPasscodeLockVisibleAnimated(false, false);
            });
    }
    if (request.option(HTSUIRemoteAlertOptionEndingCallForUILock))
        alert->setLockUIAndDismissActions([] { HTInCallAlertManager::sharedInstance()->maybeLockUIAfterCallEnded(); });
    // A reason that is missing or not a string is ignored.
    if (const FNValue reason = request.options[HTSUIRemoteAlertOptionCustomActivationReason]; reason.isString())
        queueCustomReason(alert, reason.stringValue());
}

// Returns the first alert that both matches the service and options and is a remote alert adapter.
// A match of another type is passed over and the search goes on.
std::shared_ptr<HTRemoteAlertAdapter> knownAlert(const HTAlertManager& manager, const RemoteAlertRequest& request)
{
    for (const auto& alert : manager.allAlerts())
        if (alert->matchesRemoteAlertServiceOptions(request.serviceName, request.options))
            if (auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert))
                return remote;
    return nullptr;
}

// Runs inside the workspace event. The manager must not be null, which
// HTWorkspaceActivateRemoteAlert ensures before queueing.
void runRemoteAlertRequest(const std::shared_ptr<HTAlertManager>& manager, const RemoteAlertRequest& request, const RequestKey& key)
{
    constexpr const char* function = "HTWorkspaceActivateRemoteAlert";
    // Checked ahead of the manager's alerts because an in-call alert that was held back as
    // obscured was never activated on the workspace; this is the way to reach it.
    auto inCall = HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert();
    if (inCall && inCall->matchesRemoteAlertServiceOptions(request.serviceName, request.options)) {
        remoteLog(function, FNFormat("re-activating existing in-call service -> %@", inCall));
        HTWorkspaceActivateAlert(inCall);
        return;
    }
    if (auto known = knownAlert(*manager, request)) {
        remoteLog(function, FNFormat("re-activating already known remoteAlert-> %@", known));
        showRemoteAlert(known, request);
        return;
    }
    auto& pending = pendingRequests()[manager.get()];
    // The key holds just the service and the class. While a fetch for service S and class A is
    // pending, a second request for S and A is dropped even if its other options differ, whereas S
    // with class B starts its own fetch.
    if (pending.contains(key)) {
        remoteLog(function, FNFormat("Dropping request for remote alert that is already pending: forAuriga=%d, isAurigaing=%d, "
                                     "serviceName=%@, options=%@",
                                     request.car != nullptr, HTAurigaScreenManager::aurigaScreenIsAttached(), request.serviceName,
                                     request.options));
        request.lockAfterCallIfEnding();
        request.fail();
        return;
    }
    // Entered before the fetch starts, so that a completion arriving at once would find the key to
    // remove. The completion may erase the whole map entry, so the reference must not be used
    // after the fetch call.
    pending.insert(key);
    // The fetch does not keep the alert manager alive. The raw pointer beside it serves only as a
    // map key and is never dereferenced, so the entry can be cleared even after the manager is
    // gone.
    std::weak_ptr<HTAlertManager> weakManager = manager;
    const HTAlertManager* managerKey = manager.get();
    HTRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(
        request.serviceName, request.options, [weakManager, managerKey, request, key](std::shared_ptr<HTRemoteAlertAdapter> fetched) {
            auto& all = pendingRequests();
            if (auto found = all.find(managerKey); found != all.end()) {
                found->second.erase(key);
                // Dropping the empty set keeps the map from holding on to managers with nothing
                // pending.
                if (found->second.empty())
                    all.erase(found);
            }
            auto manager = weakManager.lock();
            // A matching alert may have become known while the fetch ran. It wins over the fetched
            // one, so that the same content is not up twice. Without a manager the fetched alert
            // is used.
            if (auto known = manager ? knownAlert(*manager, request) : nullptr) {
                remoteLog(function, FNFormat("re-activating already known remoteAlert-> %@ : throwing away the one we fetched "
                                             "asynchronously-> %@",
                                             known, fetched));
                showRemoteAlert(known, request);
                return;
            }
            showRemoteAlert(fetched, request);
        });
}

} // namespace

void HTWorkspaceActivateRemoteAlert(const std::string& serviceName, const FNValue& options, std::function<void(bool)> activationHandler,
                                    std::function<void(bool)> deactivationHandler)
{
    constexpr const char* function = "HTWorkspaceActivateRemoteAlert";
    const FNValue className = options[HTSUIRemoteAlertOptionViewControllerClass];
    // The class name is half of the pending key and the service name the other half, so a request
    // lacking either goes no further.
    if (serviceName.empty() || !className.isString() || className.stringValue().empty()) {
        remoteLog(function, FNFormat("you should supply a serviceName and a viewControllerClassName when attempting to present a "
                                     "remoteAlert -> serviceName=%@ options=%@",
                                     serviceName, options));
        return;
    }
    const bool forCar = options[HTSUIRemoteAlertOptionCarDisplay].boolValue();
    auto screens = forCar ? HTAurigaScreenManager::sharedInstanceIfExists() : nullptr;
    auto car = screens ? screens->currentScreenController() : nullptr;
    std::shared_ptr<HTAlertManager> manager;
    if (forCar)
        manager = car ? car->alertManager() : nullptr;
    else
        manager = HTWorkspaceAlertManager();
    // For the car this covers a missing screen manager, a missing screen and a screen without an
    // alert manager. A car request does not fall back to the main display.
    if (!manager) {
        remoteLog(function, FNFormat("Attempt to activate a remote alert but there was no alert manager: forAuriga=%d, isAurigaing=%d, "
                                     "serviceName=%@, options=%@",
                                     forCar, HTAurigaScreenManager::aurigaScreenIsAttached(), serviceName, options));
        return;
    }
    RemoteAlertRequest request{serviceName, options, std::move(activationHandler), std::move(deactivationHandler), forCar ? car : nullptr};
    RequestKey key{serviceName, className.stringValue()};
    // The event holds the manager strongly, so it still exists when the request runs, however long
    // the queue is.
    queueWorkspaceEvent(FNFormat("activate remote alert: %@", serviceName),
                        [manager, request, key] { runRemoteAlertRequest(manager, request, key); });
}

bool HTWorkspaceTypeActivateRemoteAlertWithOptions(int workspaceType, const std::shared_ptr<HTAlert>& alert, const FNValue& options)
{
    if (!alert) {
        remoteLog("HTWorkspaceTypeActivateRemoteAlertWithOptions",
                  FNFormat("Cannot activate a nil remote alert : workspaceType=%i options=%@", workspaceType, options));
        return false;
    }
    // Type 2 goes to the car and type 1 to the main display. For type 3, say, the first test fails
    // and "not 1" is already true, so the function returns false without activating the alert.
    if (workspaceType == 2) {
        auto screens = HTAurigaScreenManager::sharedInstanceIfExists();
        HTWorkspaceActivateAurigaAlert(screens ? screens->currentScreenController() : nullptr, alert);
    } else if (workspaceType != 1 || !HTWorkspaceActivateAlert(alert)) {
        return false;
    }
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert);
    if (const FNValue reason = options["reason"]; remote && reason.isString())
        queueCustomReason(remote, reason.stringValue());
    return true;
}

bool HTWorkspaceIsRemoteAlertServiceActive(const std::string& serviceName, const std::string& viewControllerClassName)
{
    auto manager = HTWorkspaceAlertManager();
    if (!manager)
        return false;
    // The class is the only option given to the match. An alert counts if the main display's
    // manager knows it, whether or not it is on top; the car's alerts are not looked at.
    const FNValue options = FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, viewControllerClassName}});
    for (const auto& alert : manager->allAlerts())
        if (alert->matchesRemoteAlertServiceOptions(serviceName, options))
            return true;
    return false;
}

void HTWorkspaceActivateInCallRemoteAlert(const FNValue& options)
{
    FNValue merged = FNValue::dictionary({{HTSUIRemoteAlertOptionViewControllerClass, TWInCallRemoteAlertViewControllerClassName},
                                          {HTSUIRemoteAlertOptionWantsWallpaperTunnel, true},
                                          {HTSUIRemoteAlertOptionDismissWithHomeButton, true}});
    // The caller's entries are written last and so win: passing the home button option as false
    // overrides the true set above, while keys not given keep the in-call values. Options that are
    // not a dictionary leave the in-call values as they are.
    if (const auto* given = options.asDictionary())
        for (const auto& [key, value] : *given)
            merged.set(key, value);
    HTWorkspaceActivateRemoteAlert(HTInCallServiceName, merged, nullptr, nullptr);
}

void HTWorkspaceEndCallForLockButtonPress(bool ending)
{
    HTInCallAlertManager::sharedInstance()->setEndingCallForLockButtonPress(ending);
}
