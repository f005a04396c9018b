#include "workspace/HTAlertToAlertWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationFadeAlertToAlert.h"
#include "animations/HTUIAnimationFadeAlertToLockscreen.h"
#include "animations/HTUIAnimationFadeAlertToRemoteAlert.h"
#include "animations/HTUIAnimationFadeLockscreenToAlert.h"
#include "animations/HTUIAnimationForAlertAnimationProvider.h"
#include "animations/HTUIAnimationSwitcherDismissToRemoteAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "callcontrol/TWCallCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kAlertToAlertKeepAliveMilestone = "animationKeepAlive";

std::shared_ptr<HTAlert> alertOf(const std::shared_ptr<HTWorkspaceAlert>& entity)
{
    return entity ? entity->alert() : nullptr;
}

bool providesAnimation(const std::shared_ptr<HTAlert>& alert)
{
    return dynamic_cast<HTWorkspaceAlertAnimationProviding*>(alert.get()) != nullptr;
}

bool isRemote(const std::shared_ptr<HTAlert>& alert)
{
    return std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert) != nullptr;
}

bool isLockScreen(const std::shared_ptr<HTAlert>& alert)
{
    return std::dynamic_pointer_cast<HTLockScreenViewController>(alert) != nullptr;
}

bool alertToAlertIsFullscreenPlugin(const std::shared_ptr<HTAlert>& alert)
{
    return alert && alert->isFullscreenPluginAlert();
}

// The deactivation waits only for the animations that reveal the alert below themselves.
bool revealsAlertBelow(const std::shared_ptr<HTUIAnimationController>& animation)
{
    return std::dynamic_pointer_cast<HTUIAnimationForAlertAnimationProvider>(animation) ||
           std::dynamic_pointer_cast<HTUIAnimationFadeAlertToLockscreen>(animation) ||
           std::dynamic_pointer_cast<HTUIAnimationFadeAlertToRemoteAlert>(animation);
}

} // namespace

HTAlertToAlertWorkspaceTransaction::HTAlertToAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTAlertWorkspaceTransaction(std::move(request))
{
    activatingAlert_ = _alertContext()->alertToActivate();
    deactivatingAlert_ = _alertContext()->alertToDeactivate();
    activation_ = _alertContext()->transitionIsAlertActivation();
}

HTAlertToAlertWorkspaceTransaction::~HTAlertToAlertWorkspaceTransaction() = default;

std::shared_ptr<HTUIAnimationController> HTAlertToAlertWorkspaceTransaction::_activationAnimation()
{
    const auto to = alertOf(activatingAlert_);
    const auto& request = transitionRequest();
    if (providesAnimation(to))
        return std::make_shared<HTUIAnimationForAlertAnimationProvider>(request, to, true);
    if (isRemote(to))
        return std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(request);
    if (alertToAlertIsFullscreenPlugin(to))
        return isLockScreen(alertOf(deactivatingAlert_)) ? std::make_shared<HTUIAnimationFadeLockscreenToAlert>(request) : nullptr;
    if (std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(to))
        return std::make_shared<HTUIAnimationFadeAlertToAlert>(request);
    return nullptr;
}

std::shared_ptr<HTUIAnimationController> HTAlertToAlertWorkspaceTransaction::_deactivationAnimation()
{
    const auto to = alertOf(activatingAlert_);
    const auto from = alertOf(deactivatingAlert_);
    const auto& request = transitionRequest();
    if (providesAnimation(from)) {
        deactivatingAlert_->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
        return std::make_shared<HTUIAnimationForAlertAnimationProvider>(request, from, false);
    }
    if (!alertToAlertIsFullscreenPlugin(from) && !isRemote(from) && !isRemote(to))
        return nullptr;
    deactivatingAlert_->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
    if (isRemote(from))
        deactivatingAlert_->setObjectForDeactivationSetting(FNValue(0), HTDeactivationSettingAlertAnimationDelayForOthersActivation);
    std::shared_ptr<HTUIAnimationController> animation;
    if (isLockScreen(to))
        animation = std::make_shared<HTUIAnimationFadeAlertToLockscreen>(request);
    else if (isRemote(to)) {
        // A remote alert uncovered by one without a wallpaper tunnel comes back without a fade.
        auto manager = HTWorkspaceAlertManager();
        const auto stacked = manager ? manager->stackedAlertsIncludingActiveAlert(false) : std::vector<std::shared_ptr<HTAlert>>{};
        auto remoteFrom = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(from);
        if (remoteFrom && !remoteFrom->wantsWallpaperTunnel() && std::find(stacked.begin(), stacked.end(), to) != stacked.end())
            activatingAlert_->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingAnimateOthersSuspension);
        animation = std::make_shared<HTUIAnimationFadeAlertToRemoteAlert>(request);
    }
    std::weak_ptr<HTAlertToAlertWorkspaceTransaction> weakSelf =
        std::static_pointer_cast<HTAlertToAlertWorkspaceTransaction>(shared_from_this());
    alertAnimationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAlertAnimationOutEnded, from, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_deactivateAlertIfNecessary();
        });
    return animation;
}

void HTAlertToAlertWorkspaceTransaction::_begin()
{
    const auto to = alertOf(activatingAlert_);
    if (activatingAlert_ && deactivatingAlert_ &&
        (to == alertOf(deactivatingAlert_) || HTWorkspaceEntityIsAnalogous(activatingAlert_, deactivatingAlert_))) {
        // The same alert on both ends: nothing changes but what covered it.
        if (_isFromMainSwitcher())
            _setAnimation(std::make_shared<HTUIAnimationSwitcherDismissToRemoteAlert>(transitionRequest()));
    } else if (activation_) {
        _noteReturnToCallIfLeavingTheCallScreen();
        _takeOutRemoteAlertThatGoesOnLock();
        _setAnimation(_activationAnimation());
        _doAlertTransition();
    } else {
        _noteReturnToCallIfLeavingTheCallScreen();
        // Unlocked onto the alert beneath: the applications under it show again.
        if (isLockScreen(alertOf(deactivatingAlert_)))
            HTMainWorkspace::sharedInstance()->noteUnlockedOntoAnAlert();
        auto animation = _deactivationAnimation();
        animatingAlertDeactivation_ = animation != nullptr;
        _setAnimation(std::move(animation));
        if (!animatingAlertDeactivation_)
            _doAlertTransition();
    }
    _runAnimationOrUpdateSceneLayout();
    if (to && to->showsHearthStatusBar())
        HTAppStatusBarManager::sharedInstance()->willTransitionToHearth();
    else
        HTAppStatusBarManager::sharedInstance()->didTransitionFromHearth();
    HTAlertWorkspaceTransaction::_begin();
}

void HTAlertToAlertWorkspaceTransaction::_doAlertTransition()
{
    if (alertTransitionDone_)
        return;
    alertTransitionDone_ = true;
    auto manager = HTWorkspaceAlertManager();
    const auto to = alertOf(activatingAlert_);
    const auto from = alertOf(deactivatingAlert_);
    std::shared_ptr<HTAlertChangeTransaction> change;
    if (activation_ && to)
        change = std::make_shared<HTAlertChangeTransaction>(manager, to, from);
    else if (from)
        change = std::make_shared<HTAlertChangeTransaction>(manager, from, false);
    if (!change)
        return;
    if (auto animation = this->animation()) {
        animation->addMilestone(kAlertToAlertKeepAliveMilestone);
        std::weak_ptr<HTUIAnimationController> weakAnimation = animation;
        change->setCompletionBlock([weakAnimation] {
            if (auto animation = weakAnimation.lock())
                animation->removeMilestone(kAlertToAlertKeepAliveMilestone);
        });
    }
    addChildTransaction(change);
}

void HTAlertToAlertWorkspaceTransaction::_deactivateAlertIfNecessary()
{
    if (animatingAlertDeactivation_)
        return;
    auto manager = HTWorkspaceAlertManager();
    if (manager && !manager->allAlerts().empty())
        _doAlertTransition();
}

void HTAlertToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (animatingAlertDeactivation_ && revealsAlertBelow(controller)) {
        animatingAlertDeactivation_ = false;
        _deactivateAlertIfNecessary();
    }
    if (_isFromMainSwitcher())
        _updateSceneLayout();
    satisfyMilestone(kAnimationFinishedMilestone);
}

void HTAlertToAlertWorkspaceTransaction::_noteReturnToCallIfLeavingTheCallScreen()
{
    auto lockScreen = std::dynamic_pointer_cast<HTLockScreenViewController>(alertOf(activatingAlert_));
    auto callScreen = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alertOf(deactivatingAlert_));
    // Every simulated call is one of this device's.
    if (lockScreen && callScreen && callScreen->matchesInCallUIService() && TWCallCenter::sharedInstance()->currentCallCount() > 0)
        lockScreen->noteNextUnlockShouldReturnToCallIfPossible(!callScreen->userRequestedHomeButtonDismissal());
}

void HTAlertToAlertWorkspaceTransaction::_takeOutRemoteAlertThatGoesOnLock()
{
    // Covered alerts are only suspended; one that asked to go when the device locks leaves the
    // stack. The call screen stays beneath: a finger on the sensor unlocks straight back to it.
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alertOf(deactivatingAlert_));
    if (remote && remote->dismissOnUILock() && !remote->matchesInCallUIService() &&
        std::dynamic_pointer_cast<HTLockScreenViewController>(alertOf(activatingAlert_)))
        remote->setFlagForDeactivationSetting(GWSettingFlagNo, HTDeactivationSettingAlertEventOnly);
}

void HTAlertToAlertWorkspaceTransaction::_didComplete()
{
    alertAnimationObservation_.reset();
    if (auto lockScreen = std::dynamic_pointer_cast<HTLockScreenViewController>(alertOf(deactivatingAlert_)))
        lockScreen->noteNextUnlockShouldReturnToCallIfPossible(false);
    HTAlertWorkspaceTransaction::_didComplete();
}

FNValue::Dictionary HTAlertToAlertWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTAlertWorkspaceTransaction::_customizedDescriptionProperties();
    properties["fromAlert"] = deactivatingAlert_ ? deactivatingAlert_->description() : std::string("(null)");
    properties["toAlert"] = activatingAlert_ ? activatingAlert_->description() : std::string("(null)");
    properties["type"] = activation_ ? "activation" : "deactivation";
    return properties;
}
