#include "workspace/HTAlertToAlertWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTDeactivationSettings.h"
#include "foundation/FNNotificationCenter.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceStandInAnimation.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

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

// The deactivation waits only for the animations that reveal the alert below themselves.
bool revealsAlertBelow(const std::shared_ptr<HTUIAnimationController>& animation)
{
    const auto name = HTWorkspaceAnimationName(animation);
    return name == "HTUIAnimationForAlertAnimationProvider" || name == "HTUIAnimationFadeAlertToLockscreen" ||
           name == "HTUIAnimationFadeAlertToRemoteAlert";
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
    auto named = [this](const char* name) { return std::make_shared<HTWorkspaceStandInAnimation>(name, transitionRequest()); };
    if (providesAnimation(to))
        return named("HTUIAnimationForAlertAnimationProvider");
    if (isRemote(to))
        return named("HTUIAnimationFadeAlertToRemoteAlert");
    return nullptr;
}

std::shared_ptr<HTUIAnimationController> HTAlertToAlertWorkspaceTransaction::_deactivationAnimation()
{
    const auto to = alertOf(activatingAlert_);
    const auto from = alertOf(deactivatingAlert_);
    auto named = [this](const char* name) { return std::make_shared<HTWorkspaceStandInAnimation>(name, transitionRequest()); };
    if (providesAnimation(from)) {
        deactivatingAlert_->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
        return named("HTUIAnimationForAlertAnimationProvider");
    }
    if (!isRemote(from) && !isRemote(to))
        return nullptr;
    deactivatingAlert_->setFlagForDeactivationSetting(GWSettingFlagYes, HTDeactivationSettingAlertAnimateOthersResumption);
    if (isRemote(from))
        deactivatingAlert_->setObjectForDeactivationSetting(FNValue(0), HTDeactivationSettingAlertAnimationDelayForOthersActivation);
    std::shared_ptr<HTUIAnimationController> animation;
    if (isLockScreen(to))
        animation = named("HTUIAnimationFadeAlertToLockscreen");
    else if (isRemote(to))
        animation = named("HTUIAnimationFadeAlertToRemoteAlert");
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
            _setAnimation(std::make_shared<HTWorkspaceStandInAnimation>("HTUIAnimationSwitcherDismissToRemoteAlert", transitionRequest()));
    } else if (activation_) {
        _setAnimation(_activationAnimation());
        _doAlertTransition();
    } else {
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

void HTAlertToAlertWorkspaceTransaction::_didComplete()
{
    alertAnimationObservation_.reset();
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
