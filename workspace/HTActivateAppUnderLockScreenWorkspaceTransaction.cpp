#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "device/HTDisableActiveInterfaceOrientationChangeAssertion.h"
#include "foundation/FNAssert.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Launches under the lock screen never animate: the lock screen covers them.
std::shared_ptr<HTWorkspaceTransitionRequest> withoutAnimation(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    if (request && request->applicationContext())
        request->applicationContext()->setAnimationDisabled(true);
    return request;
}

} // namespace

HTActivateAppUnderLockScreenWorkspaceTransaction::HTActivateAppUnderLockScreenWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTLockScreenViewControllerBase> lockScreenController)
    : HTToAppsWorkspaceTransaction(withoutAnimation(std::move(request))), lockScreenController_(std::move(lockScreenController))
{
    if (!lockScreenController_)
        FNRaiseInternalInconsistency("Must have a lock screen controller provided.");
}

HTActivateAppUnderLockScreenWorkspaceTransaction::~HTActivateAppUnderLockScreenWorkspaceTransaction()
{
    if (disableActiveOrientationChangeAssertion_)
        disableActiveOrientationChangeAssertion_->invalidate();
    _callAndClearAlertActivationCompletionIfNecessary();
    if (toLockscreenAlertTransaction_)
        toLockscreenAlertTransaction_->setDelegate(nullptr);
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_begin()
{
    _kickoffAlertActivation();
    HTMainWorkspaceTransaction::_begin();
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_kickoffAlertActivation()
{
    auto manager = HTWorkspaceAlertManager();
    const auto alerts = manager ? manager->allAlerts() : std::vector<std::shared_ptr<HTAlert>>{};
    // A lock screen of the given controller's kind is already there (the login window in a login
    // session, else the ordinary lock screen).
    const auto& lockScreen = *lockScreenController_;
    if (!manager || std::any_of(alerts.begin(), alerts.end(), [&lockScreen](const auto& alert) {
            return alert && typeid(*alert) == typeid(lockScreen);
        })) {
        _setupAndActivate();
        return;
    }
    toLockscreenAlertTransaction_ = std::make_shared<HTAlertChangeTransaction>(manager, lockScreenController_);
    toLockscreenAlertTransaction_->setDelegate(std::static_pointer_cast<HTAlertChangeTransactionDelegate>(
        std::static_pointer_cast<HTActivateAppUnderLockScreenWorkspaceTransaction>(shared_from_this())));
    addChildTransaction(toLockscreenAlertTransaction_);
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::alertDidActivateWithCompletion(const std::shared_ptr<HTAlert>&,
                                                                                      std::function<void()> completion)
{
    alertActivationCompletion_ = std::move(completion);
    _setupAndActivate();
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_setupAndActivate()
{
    if (!disableActiveOrientationChangeAssertion_)
        disableActiveOrientationChangeAssertion_ = HTDisableActiveInterfaceOrientationChangeAssertion::withReason(kOrientationAssertionReason);
    activateApplications();
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_endTransition()
{
    _callAndClearAlertActivationCompletionIfNecessary();
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_callAndClearAlertActivationCompletionIfNecessary()
{
    if (auto completion = std::exchange(alertActivationCompletion_, nullptr))
        completion();
}

bool HTActivateAppUnderLockScreenWorkspaceTransaction::_shouldUpdateUnderLockStateForForegroundScenes() const
{
    return !_anyToApplicationIsFromLockScreenBottomCorner();
}

void HTActivateAppUnderLockScreenWorkspaceTransaction::_didComplete()
{
    HTToAppsWorkspaceTransaction::_didComplete();
    if (auto assertion = std::exchange(disableActiveOrientationChangeAssertion_, nullptr))
        assertion->invalidate();
}
