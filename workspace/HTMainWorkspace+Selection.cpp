/*
 * Chooses the workspace transaction for an application coming forward, a return to the lock
 * screen, a relaunch or an exit. The narrower entry points build a transition request and hand it
 * to a more general method, so the lock screen paths meet in the two methods that take a finished
 * request. Except for a plain relaunch, a transaction chosen here also passes through a car screen
 * helper before it is returned. Lock state is read at the moment of choosing, and flags set on the
 * alert or on the shared lock screen controller carry animation choices from one step to the next.
 */
#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"
#include "alerts/HTMainAlertManager.h"
#include "workspace/HTAlertToAppsWorkspaceTransaction.h"
#include "workspace/HTAppExitedWorkspaceTransaction.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTRelaunchAppWorkspaceTransaction.h"
#include "workspace/HTReturnToLockscreenWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDeactivationSettings.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "core/HTSetupManager.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "lockscreen/HTLockScreenViewController.h"

namespace {

// The cast is not checked at run time, so pass only requests that really are of the main
// workspace's type. A null pointer stays null.
std::shared_ptr<HTMainWorkspaceTransitionRequest> asMain(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    return std::static_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
}

void requireRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    // Stops a null request here with a named parameter, before a selector dereferences it.
    if (!request)
        FNRaiseInternalInconsistency(FNFormat("Invalid parameter not satisfying: %@", "request"));
}

// The main display's layout as the workspace keeps it.
class MainDisplayLayout : public HTDisplayLayoutContext {
public:
    // Keeps a reference, so an instance must not outlive the workspace. The exit selector uses it
    // as a temporary that lasts for a single call.
    explicit MainDisplayLayout(const HTMainWorkspace& workspace) : workspace_(workspace) {}
    std::shared_ptr<SHSDisplay> layoutContextDisplay() const override { return workspace_.display(); }
    // Reads through to the workspace on each call, so the answer follows the current layout state
    // and is not a snapshot.
    std::shared_ptr<HTLayoutState> layoutContextLayoutState() const override { return workspace_.layoutState(); }

private:
    const HTMainWorkspace& workspace_;
};

} // namespace

namespace {

// With a car screen active, a change the car asked for makes the phone's alert wait for the launch
// (unless a lock screen is among the phone's alerts); answers whether the change must then run in
// front of the locked interface.
bool prepareMainAlertForAurigaRequest(const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request,
                                      const std::shared_ptr<HTWorkspaceAlert>& mainAlert, const std::shared_ptr<HTWorkspaceAlert>& carAlert,
                                      const std::shared_ptr<HTMainAlertManager>& alerts)
{
    // Null when the request has no application context or activates no application. The change
    // then counts as the car's only if the car's alert was asked to dismiss.
    const auto activating = request->applicationContext() ? request->applicationContext()->activatingApplication() : nullptr;
    const bool fromAuriga = (carAlert && carAlert->boolForDeactivationSetting(HTDeactivationSettingAlertDismissalRequested)) ||
                            (activating && activating->boolForActivationSetting(HTActivationSettingFromAuriga));
    if (!fromAuriga)
        return false;
    // Stays false when there is no alert manager, so the main alert is then flagged just as if no
    // lock screen had been found.
    bool lockScreenAmongAlerts = false;
    if (alerts)
        for (const auto& alert : alerts->allAlerts())
            lockScreenAmongAlerts = lockScreenAmongAlerts || std::dynamic_pointer_cast<HTLockScreenViewControllerBase>(alert) != nullptr;
    if (!lockScreenAmongAlerts) {
        // Writes to mainAlert without a null check; the caller tests it first.
        mainAlert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAfterNextLaunch);
        // With no application coming forward, the others resume without animation. This overrules
        // the Yes that the caller may just have set for an in-call alert.
        if (!activating)
            mainAlert->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertAnimateOthersResumption);
    }
    // The flags above are set whichever way this answers. On an unlocked phone the result is false
    // and the caller carries on with the flagged alert along its ordinary path.
    return HTLockScreenManager::sharedInstance()->isUILocked();
}

} // namespace

// The active car screen's transaction joins the one chosen for the main display.
std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForAppActivationRequestCanDeactivateAlerts(
    const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, bool canDeactivateAlerts)
{
    // The request must already carry an application context, as it is dereferenced here unchecked.
    // The activating application itself may be null.
    auto activating = request->applicationContext()->activatingApplication();
    // This setting decides the matter before any alert is looked at, so no alert is flagged or put
    // into the request on this path.
    if (activating && activating->boolForActivationSetting(HTActivationSettingLaunchForegroundUnderLockScreen))
        return _selectTransactionForAppActivationUnderMainScreenLockRequest(request);
    std::shared_ptr<HTWorkspaceAlert> mainAlert;
    auto alertContext = request->alertContext();
    auto toDeactivate = alertContext ? alertContext->alertToDeactivate() : nullptr;
    // The alert named by the request counts only while it is still active or pending; a stale one
    // gives way to whichever alert is active now.
    if (toDeactivate && HTWorkspaceIsAlertActiveOrPending(toDeactivate->alert()))
        mainAlert = toDeactivate;
    else
        mainAlert = HTWorkspaceAlert::entityForAlert(HTWorkspaceActiveAlert());
    if (canDeactivateAlerts && mainAlert && mainAlert->alert()->matchesInCallUIService())
        mainAlert->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
    std::shared_ptr<HTWorkspaceTransaction> transaction;
    auto carScreens = HTAurigaScreenManager::sharedInstanceIfExists();
    auto car = carScreens ? carScreens->activeScreenController() : nullptr;
    // The order of these tests matters: prepareMainAlertForAurigaRequest changes flags on the
    // alert, so it may run only when alerts can be deactivated, there is one, and a car screen is
    // active.
    if (canDeactivateAlerts && mainAlert && car &&
        prepareMainAlertForAurigaRequest(request, mainAlert, _aurigaAlertForRequest(request, car), alertManager_)) {
        // The car asked while the phone is locked: the application comes up in front of the lock.
        transaction = std::make_shared<HTActivateAppUnderLockScreenWorkspaceTransaction>(
            request, HTLockScreenManager::sharedInstance()->lockScreenViewController());
        _addAurigaTransactionForMainTransactionUnderLock(transaction, true, canDeactivateAlerts);
        return transaction;
    }
    if (canDeactivateAlerts && mainAlert) {
        // Writes the choice back, since the request may have named no alert or a stale one. For
        // the orientation, 0 means unset on both sides: a request with 0 on a device reporting 3
        // becomes 3, one that already says 1 keeps it, and a reported 0 changes nothing.
        request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) { context.setAlertToDeactivate(mainAlert); });
        // An application opened over the alerts (from the control centre over the lock screen)
        // comes in as the device stands, not as the layout stood when the alerts came.
        if (!request->applicationContext()->interfaceOrientation())
            if (const int orientation = HTWorkspaceInterfaceOrientationFromUnderAlerts())
                request->modifyApplicationContext(
                    [orientation](HTWorkspaceApplicationTransitionContext& context) { context.setInterfaceOrientation(orientation); });
        transaction = std::make_shared<HTAlertToAppsWorkspaceTransaction>(request);
    } else {
        // Reached when there is no alert or when alerts may not be deactivated; in the latter case
        // an alert that is up is left out of the request.
        transaction = std::make_shared<HTAppToAppWorkspaceTransaction>(request);
    }
    _addAurigaTransactionForMainTransactionUnderLock(transaction, false, canDeactivateAlerts);
    return transaction;
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForAppActivationUnderMainScreenLockRequest(
    const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request)
{
    requireRequest(request);
    auto transaction = std::make_shared<HTActivateAppUnderLockScreenWorkspaceTransaction>(
        request, HTLockScreenManager::sharedInstance()->lockScreenViewController());
    // The second argument is true for transactions that bring an application up under the lock,
    // and false for the others in these selectors, including the return to the lock screen.
    _addAurigaTransactionForMainTransactionUnderLock(transaction, true);
    return transaction;
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForAppActivationUnderMainScreenLockWithResult(
    const std::shared_ptr<HTWorkspaceEntity>& entity, std::function<void(int)> result)
{
    auto request = asMain(createRequestWithOptions(HTWorkspaceRequestOptionDeactivateSideApplication));
    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        // A null entity means the home screen, which is placed in the primary role instead of
        // being set as the activating entity.
        if (entity)
            context.setActivatingEntity(entity);
        else
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
        // The callback is moved out of the parameter, so this block can hand it over only once.
        context.setResultBlock(std::move(result));
    });
    return _selectTransactionForAppActivationUnderMainScreenLockRequest(request);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForReturningToTheLockScreenWithResult(
    std::function<void(int)> result)
{
    // Gives null when the primary entity is something other than an application. The return then
    // goes ahead without the timed suspension, which needs an application.
    auto front = std::dynamic_pointer_cast<HTWorkspaceApplication>(primaryEntity_);
    return _selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(front, false, std::move(result));
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(
    const std::shared_ptr<HTWorkspaceApplication>& app, bool forceToSteward, std::function<void(int)> result)
{
    auto request = asMain(createRequestWithOptions(0));
    request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        // In setup mode, or when forced, the setup application takes the primary role and the side
        // role is left alone. Otherwise the home screen becomes primary and whatever is at the
        // side is marked as deactivating.
        if (HTSetupManager::sharedInstance()->isInSetupMode() || forceToSteward) {
            context.setEntityForLayoutRole(_workspaceApplicationForBundleIdentifier(HTSetupApplicationBundleIdentifier), HTLayoutRolePrimary);
        } else {
            context.setEntityForLayoutRole(HTWorkspaceHomeScreenEntity::entity(), HTLayoutRolePrimary);
            context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
        }
        context.setResultBlock(std::move(result));
    });
    return _selectTransactionForReturningToTheLockScreenWithRequestFromApp(request, app);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForReturningToTheLockScreenWithRequestFromApp(
    const std::shared_ptr<HTMainWorkspaceTransitionRequest>& request, const std::shared_ptr<HTWorkspaceApplication>& app)
{
    requireRequest(request);
    auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    // The timed suspension needs all of these at once. After an exit on a locked device, for
    // instance, _selectTransactionForExitOf has already set NoAnimate on this same controller, so
    // the first test fails and the 0.4 duration is never set.
    if (!lockScreen->boolForActivationSetting(HTActivationSettingNoAnimate) && app &&
        HTDeviceLockController::sharedController()->isPasscodeLocked() && app->application() &&
        !app->application()->behavesLikePhone()) {
        lockScreen->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingAnimateOthersSuspension);
        lockScreen->setObjectForActivationSetting(FNValue(0.4), HTActivationSettingAnimationDurationForOthersSuspension);
    }
    // The lock screen enters the request as the alert to activate, and the transaction below
    // receives the same controller.
    request->modifyAlertContext([&](HTWorkspaceAlertTransitionContext& context) {
        context.setAlertToActivate(HTWorkspaceAlert::entityForAlert(lockScreen));
    });
    auto transaction = std::make_shared<HTReturnToLockscreenWorkspaceTransaction>(request, lockScreen);
    _addAurigaTransactionForMainTransactionUnderLock(transaction, false);
    return transaction;
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForAppRelaunch(
    const std::shared_ptr<HTWorkspaceApplication>& app)
{
    // A suspended application is relaunched in the ordinary way even while the interface is
    // locked, as it does not come to the front. Any other one goes through the under-lock path,
    // with no result callback. The application must not be null.
    if (HTLockScreenManager::sharedInstance()->isUILocked() && !app->boolForActivationSetting(HTActivationSettingSuspended))
        return _selectTransactionForAppActivationUnderMainScreenLockWithResult(app, nullptr);
    auto request = asMain(createRequestForApplicationActivationOptions(app, 0));
    return HTRelaunchAppWorkspaceTransaction::withTransitionRequest(request);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForAppExited(
    const std::shared_ptr<HTWorkspaceApplication>& app)
{
    // The second argument is read only when the application is null.
    return _selectTransactionForExitOf(app, "");
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForRemovedAppExited(const std::string& bundleIdentifier)
{
    // A removed application has no entity left to pass, so the null makes the exit method look for
    // the failed part of the layout by identifier.
    return _selectTransactionForExitOf(nullptr, bundleIdentifier);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_selectTransactionForExitOf(const std::shared_ptr<HTWorkspaceApplication>& app,
                                                                                     const std::string& removedIdentifier)
{
    if (HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked()) {
        // Must be set before the call below, which reads the flag from the same controller when
        // deciding on the timed suspension.
        HTLockScreenManager::sharedInstance()->lockScreenViewController()->setFlagForActivationSetting(
            GWSettingFlagYes, HTActivationSettingNoAnimate);
        return _selectTransactionForReturningToTheLockScreenFromAppForceToStewardWithResult(app, false, nullptr);
    }
    // The plan works out what the layout becomes without the failed part. The layout object passed
    // to it is a temporary that lives until the call returns, so the plan must not hold on to it.
    HTMainWorkspaceLayoutStateContingencyPlan plan;
    auto context = app ? plan.transitionContextForLayoutContextFailedEntities(MainDisplayLayout(*this), {app})
                       : plan.transitionContextForLayoutContextFailedIdentifiers(MainDisplayLayout(*this), {removedIdentifier});
    // Callers must expect null here: with no replacement layout, there is no transaction to run.
    if (!context)
        return nullptr;
    context->setAnimationDisabled(true);
    auto request = asMain(createRequestWithOptions(0));
    // The plan's context is set on the request before the transaction is built from it.
    request->setApplicationContext(context);
    auto transaction = std::make_shared<HTAppExitedWorkspaceTransaction>(request);
    // For a removed application the car side receives null in place of an entity.
    _addAurigaAppExitedTransactionForMainTransaction(transaction, app);
    return transaction;
}

std::shared_ptr<HTApplication> HTMainWorkspace::_applicationForIdentifier(const std::string& identifier) const
{
    // Yields null while the application controller does not exist yet; asking for it here does not
    // create it.
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return registry ? registry->applicationWithBundleIdentifier(identifier) : nullptr;
}

std::shared_ptr<HTWorkspaceApplication> HTMainWorkspace::_workspaceApplicationForBundleIdentifier(
    const std::string& identifier) const
{
    // The lookup can come back null, and that null is passed on unchecked.
    return HTWorkspaceApplication::entityForApplication(_applicationForIdentifier(identifier));
}
