/*
 * Replaces the applications on display, or the home screen, with an alert. Beginning either
 * activates the alert at once or first picks an animation, which can hold the activation back
 * until it has finished. The animation's callbacks then take over: they bracket the applications'
 * deactivation, correct the requested layout for applications that have exited, update the scenes
 * and satisfy the milestone a deferred alert waits for. The list of top applications taken at
 * construction is shared by all these steps, and an empty list stands for the home screen.
 */
#include "workspace/HTAppsToAlertWorkspaceTransaction.h"

#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "animations/HTUIAnimationController.h"
#include "animations/HTUIAnimationFadeAppsToRemoteAlert.h"
#include "animations/HTUIAnimationFadeHomeToPluginAlert.h"
#include "animations/HTUIAnimationForAlertAnimationProvider.h"
#include "animations/HTUIAnimationSwitcherDismissToRemoteAlert.h"
#include "animations/HTUIAnimationZoomDownAppsToAlert.h"
#include "animations/HTUIBootToLoginWindowAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "core/Hearth.h"
#include "device/HTEventRoutingHelpers.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTLayoutRole.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "login/HTUserSessionController.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "switcher/HTCommandTabController.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Each missing link, from the shell to its user, gives false. A login user alone is not enough
// either: without an overlay on the main display there is nothing for the fade to take over.
bool appsToAlertBootsIntoLoginWindow()
{
    auto shell = Hearth::sharedApplicationIfExists();
    auto sessions = shell ? shell->userSessionController() : nullptr;
    auto user = sessions ? sessions->user() : nullptr;
    // The fade into the login window takes over the overlay the old session froze on screen.
    return user && user->isLoginUser() && KLSDisplayRenderOverlay::existingOverlayForDisplay("main");
}

} // namespace

// The request is moved into the base class, so the body goes through transitionRequest(). The
// checks here let the other methods use activatingAlert_ and its alert without testing for null,
// and a request without an application context leaves topApplications_ empty.
HTAppsToAlertWorkspaceTransaction::HTAppsToAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTAlertWorkspaceTransaction(std::move(request))
{
    activatingAlert_ = _alertContext()->alertToActivate();
    if (!activatingAlert_ || !activatingAlert_->alert())
        FNRaiseInternalInconsistency("No alert to activate");
    if (activatingAlert_->alert() == HTWorkspaceActiveAlert())
        FNRaiseInternalInconsistency("Don't activate already active alert");
    if (const auto& context = transitionRequest()->applicationContext())
        topApplications_ = context->applications();
}

// Each pass through _begin leads here by one of three routes: directly, after choosing an
// animation, or from the milestone block once a deferring animation has ended. The optional block
// is called after the alert change has been added as a child transaction.
void HTAppsToAlertWorkspaceTransaction::_activateAlert()
{
    addChildTransaction(std::make_shared<HTAlertChangeTransaction>(HTWorkspaceAlertManager(), activatingAlert_->alert()));
    HTSetMinimumBrightnessLevel(0, true);
    if (alertActivationBlock_)
        alertActivationBlock_();
    PWWindow::_synchronizeDrawing();
}

bool HTAppsToAlertWorkspaceTransaction::_isFromBoot() const
{
    // The boot marks the alert itself (the lock screen of a login session after a logout).
    const auto& alert = activatingAlert_->alert();
    return activatingAlert_->boolForActivationSetting(HTActivationSettingFromBoot) ||
           (alert && alert->boolForActivationSetting(HTActivationSettingFromBoot));
}

// The order of the tests is the priority: a remote alert that provides its own animation gets that
// one, not the switcher or fade animation. The boot animation needs an empty display as well as
// the boot marker. The caller must pass deferred as false, since it is written only for the
// switcher case.
std::shared_ptr<HTUIAnimationController> HTAppsToAlertWorkspaceTransaction::_animationForAlert(bool overApplications, bool& deferred)
{
    const auto alert = activatingAlert_->alert();
    const auto& request = transitionRequest();
    if (!overApplications && _isFromBoot() && appsToAlertBootsIntoLoginWindow())
        return std::make_shared<HTUIBootToLoginWindowAnimationController>(request);
    if (dynamic_cast<HTWorkspaceAlertAnimationProviding*>(alert.get()))
        return std::make_shared<HTUIAnimationForAlertAnimationProvider>(request, alert, true);
    if (alert->isFullscreenPluginAlert()) {
        if (overApplications)
            return std::make_shared<HTUIAnimationZoomDownAppsToAlert>(request);
        return std::make_shared<HTUIAnimationFadeHomeToPluginAlert>(request);
    }
    if (std::dynamic_pointer_cast<HTRemoteAlertAdapter>(alert)) {
        if (_isFromMainSwitcher()) {
            deferred = true;
            return std::make_shared<HTUIAnimationSwitcherDismissToRemoteAlert>(request);
        }
        return std::make_shared<HTUIAnimationFadeAppsToRemoteAlert>(request);
    }
    // Any other alert gets no animation; deferred is still false then, so _begin activates the
    // alert straight away.
    return nullptr;
}

// Looks only at applications that were running when the transaction began, so one that was not yet
// running stays in the layout and can still be launched by it. With nothing exited the request is
// left untouched.
void HTAppsToAlertWorkspaceTransaction::_dropApplicationsThatExitedMeanwhile()
{
    // The layout was taken when the alert was asked for; an application that has ended since (a
    // restore quitting them all, say) is not brought back by it, or it would launch into the
    // foreground under whatever came up meanwhile, the lock screen among them.
    std::vector<std::shared_ptr<HTWorkspaceApplication>> exited;
    for (const auto& entity : runningAtBegin_)
        if (const auto& application = entity->application(); application && !application->isRunning())
            exited.push_back(entity);
    if (exited.empty())
        return;
    transitionRequest()->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& context) {
        for (const auto& entity : exited) {
            const auto role = entity->layoutRole();
            // The role may have been given to another entity since; that one must not be evicted
            // on behalf of the application that exited.
            if (context.entityForLayoutRole(role) != entity)
                continue;
            _addAuditHistory(FNFormat("Leaving out %@: it exited during the animation", entity->description()));
            // The primary role falls back to the home screen while other roles are emptied. If the
            // primary application and one beside it both exit, the layout ends as the home screen
            // alone in those two roles.
            context.setEntityForLayoutRole(role == HTLayoutRolePrimary ? HTWorkspaceHomeScreenEntity::entity() : nullptr, role);
        }
    });
}

// The steps depend on their order: the running applications are noted before the alert can come
// up, the animation is set before it is run, and unless deferred the alert is activated between
// the two.
void HTAppsToAlertWorkspaceTransaction::_begin()
{
    runningAtBegin_.clear();
    for (const auto& entity : topApplications_)
        if (const auto& application = entity->application(); application && application->isRunning())
            runningAtBegin_.push_back(entity);
    const bool bootMarker = _isFromBoot();
    // Animating takes one of two flags. An alert with neither is activated without an animation
    // being chosen here, while the boot marker leads to the choice even if the other flag is
    // unset.
    if (!bootMarker && !activatingAlert_->boolForActivationSetting(HTActivationSettingAnimateOthersSuspension)) {
        _activateAlert();
    } else {
        if (!topApplications_.empty())
            for (const auto& application : topApplications_) {
                // The start and duration requested by the alert are handed to each leaving
                // application before the animation controller is created.
                application->setObjectForDeactivationSetting(
                    activatingAlert_->objectForActivationSetting(HTActivationSettingAnimationStartForOthersSuspension),
                    HTDeactivationSettingAppAnimationStart);
                application->setObjectForDeactivationSetting(
                    activatingAlert_->objectForActivationSetting(HTActivationSettingAnimationDurationForOthersSuspension),
                    HTDeactivationSettingAppAnimationDuration);
            }
        bool deferred = false;
        _setAnimation(_animationForAlert(!topApplications_.empty(), deferred));
        if (deferred) {
            // Keeps the transaction from completing while the alert is still to come. It is
            // removed after _activateAlert has added its child transaction, so that at no point in
            // between is nothing outstanding.
            addMilestone(kDeferringAlertActivationMilestone);
            // Held before listening: a milestone not yet outstanding counts as satisfied, and the
            // alert would come up at once, under the switcher still animating away.
            addMilestone(kAnimationFinishedMilestone);
            // The transaction holds the listening block, so a strong capture would make it own
            // itself.
            std::weak_ptr<HTAppsToAlertWorkspaceTransaction> weakSelf =
                std::static_pointer_cast<HTAppsToAlertWorkspaceTransaction>(shared_from_this());
            listenForSatisfiedMilestoneWithBlock(kAnimationFinishedMilestone, [weakSelf] {
                if (auto self = weakSelf.lock()) {
                    self->_activateAlert();
                    self->removeMilestone(kDeferringAlertActivationMilestone);
                }
            });
        } else {
            _activateAlert();
        }
    }
    _runAnimationOrUpdateSceneLayout();
    const auto alert = activatingAlert_->alert();
    // Not only over a call: an alert that shows the shell's bar over applications (the lock screen
    // among them) finds it hidden, as the applications draw their own.
    if (alert->showsHearthStatusBar())
        HTAppStatusBarManager::sharedInstance()->willTransitionToHearth();
    PWWindow::_synchronizeDrawing();
    HTAlertWorkspaceTransaction::_begin();
}

// The flag remembers that the applications were told, so that the finish below sends the matching
// call only after a begin that animated. Coming from the home screen, or without animation, it
// stays false.
void HTAppsToAlertWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&,
                                                                             bool animated)
{
    if (!animated || topApplications_.empty())
        return;
    animatedAppDeactivation_ = true;
    for (const auto& entity : topApplications_)
        if (const auto& application = entity->application())
            application->willAnimateDeactivation(true);
}

// The flag is cleared before the calls go out, so a second finish does not repeat them. The alert
// manager hears of the end only if applications really animated beneath the alert.
void HTAppsToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    if (animatedAppDeactivation_) {
        animatedAppDeactivation_ = false;
        for (const auto& entity : topApplications_)
            if (const auto& application = entity->application())
                application->didAnimateDeactivation();
        if (auto manager = HTWorkspaceAlertManager())
            manager->applicationFinishedAnimatingBeneathAlert();
    }
    // Must precede the layout update, which would otherwise still ask for the exited applications.
    // The milestone comes last, so a deferred alert is activated after the new layout has been
    // requested.
    _dropApplicationsThatExitedMeanwhile();
    _updateSceneLayout();
    satisfyMilestone(kAnimationFinishedMilestone);
}

// Dismisses the command-tab interface without looking at the outcome, before the base class
// finishes up.
void HTAppsToAlertWorkspaceTransaction::_didComplete()
{
    HTCommandTabController::sharedInstance()->dismiss();
    HTAlertWorkspaceTransaction::_didComplete();
}

// An empty list of applications is written as "Hearth", so a start from the home screen can be
// told from a missing entry.
FNValue::Dictionary HTAppsToAlertWorkspaceTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTAlertWorkspaceTransaction::_customizedDescriptionProperties();
    FNValue::Array from;
    for (const auto& application : topApplications_)
        from.push_back(application->description());
    properties["fromApps"] = from.empty() ? FNValue("Hearth") : FNValue(std::move(from));
    properties["toAlert"] = activatingAlert_->description();
    return properties;
}
