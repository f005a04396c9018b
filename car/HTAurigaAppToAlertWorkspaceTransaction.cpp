/*
 * Activates an alert on the car and moves the car's top display to it, choosing in _begin how the
 * content beneath leaves. The top display is set at once without a factory, at once with a 0.25
 * second factory, or later from the commit block of a zoom-down animation. The alert change itself
 * is a child transaction on all three paths if there is an alert manager. With an animation, a
 * milestone is added that the observer's finish callback satisfies.
 */
#include "car/HTAurigaAppToAlertWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTDisplaySettings.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "car/HTUIAurigaAnimationZoomDownApp.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"

HTAurigaAppToAlertWorkspaceTransaction::HTAurigaAppToAlertWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaWorkspaceTransaction(request)
{
    const auto& context = request->alertContext();
    activatingAlert_ = context ? context->alertToActivate() : nullptr;
    FN_ASSERT(activatingAlert_ && activatingAlert_->alert(), "No Auriga alert to activate");
    const auto& manager = aurigaScreenAlertManager();
    // A missing manager passes this check; _begin then adds no alert change.
    FN_ASSERT(!manager || manager->activeAlert() != activatingAlert_->alert(), "Don't activate already active Auriga alert");
    // Taken at construction, so _begin works with the application that was current now, even if
    // another has become current since. Null stands for the launcher.
    if (auto current = HTWorkspaceCurrentApplication())
        topApplication_ = HTWorkspaceApplication::entityForApplication(current);
}

std::shared_ptr<HTAlert> HTAurigaAppToAlertWorkspaceTransaction::alert() const
{
    return activatingAlert_->alert();
}

void HTAurigaAppToAlertWorkspaceTransaction::_begin()
{
    auto controller = aurigaScreenController();
    auto alert = this->alert();
    auto application = topApplication_ ? topApplication_->application() : nullptr;
    // An application that cannot run full screen under this session's configuration counts as the
    // launcher, so it is not zoomed down. topApplication_ stays set in that case, and
    // debugDescription still names it.
    fromAurigaLauncher_ = !application || !application->supportsAurigaFullScreenForConfiguration(controller->sessionConfiguration().get());
    const bool fromAuriga = alert->boolForActivationSetting(HTActivationSettingFromAuriga);
    if (alert->boolForActivationSetting(HTActivationSettingAnimateOthersSuspension)) {
        if (fromAurigaLauncher_) {
            controller->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(
                alert, fromAuriga, GWUIAnimationFactory::factoryWithDuration(kLauncherFactoryDuration));
        } else {
            // The application leaves on the alert's timing.
            topApplication_->setObjectForDeactivationSetting(
                alert->objectForActivationSetting(HTActivationSettingAnimationStartForOthersSuspension), HTDeactivationSettingAppAnimationStart);
            topApplication_->setObjectForDeactivationSetting(
                alert->objectForActivationSetting(HTActivationSettingAnimationDurationForOthersSuspension),
                HTDeactivationSettingAppAnimationDuration);
            animation_ = std::make_shared<HTUIAurigaAnimationZoomDownApp>(topApplication_, controller);
            // The block holds the controller and the alert weakly, so storing it in the animation
            // extends neither lifetime. If either is gone at commit time, the top display is left
            // as it is.
            const std::weak_ptr<HTAurigaScreenController> weakController = controller;
            const std::weak_ptr<HTAlert> weakAlert = alert;
            animation_->setCommitBlock([weakController, weakAlert, fromAuriga](bool, const std::shared_ptr<const GWAnimationSettings>& settings) {
                auto controller = weakController.lock();
                if (auto alert = weakAlert.lock(); controller && alert)
                    controller->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(
                        alert, fromAuriga, settings ? GWUIAnimationFactory::factoryWithSettings(settings) : nullptr);
            });
            // shared_from_this() needs a shared pointer that already owns the transaction, so this
            // can be done here but not in the constructor.
            animation_->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(
                std::static_pointer_cast<HTAurigaAppToAlertWorkspaceTransaction>(shared_from_this())));
            // Added before the animation becomes a child below, so its finish cannot come ahead of
            // the milestone.
            addMilestone(kAnimationFinishedMilestone);
        }
    } else {
        controller->setEffectiveTopDisplayForAurigaTriggerWithAnimationFactory(alert, fromAuriga, nullptr);
    }
    if (const auto& manager = aurigaScreenAlertManager())
        addChildTransaction(std::make_shared<HTAlertChangeTransaction>(manager, alert));
    if (animation_) {
        _addAuditHistory(FNFormat("Running animation: %@", animation_->className()));
        addChildTransaction(animation_);
    } else if (auto assistant = HTAssistantController::sharedInstanceIfExists()) {
        // Reached only when no zoom-down runs: over the launcher, or when the alert does not ask
        // to animate the others.
        assistant->dismissAssistantViewForAlertActivation(2, alert->settingsBags()->activationSettings().get());
    }
    PWWindow::_synchronizeDrawing();
    HTAurigaWorkspaceTransaction::_begin();
}

void HTAurigaAppToAlertWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&,
                                                                                 bool willAnimate)
{
    // Kept for the finish callback, which is not told whether anything animated; the application
    // thus gets a did call only after a will call.
    animatedAppDeactivation_ = willAnimate && topApplication_;
    if (animatedAppDeactivation_)
        if (const auto application = topApplication_->application())
            application->willAnimateDeactivationOnAurigaScreenController(aurigaScreenController());
}

void HTAurigaAppToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    if (animatedAppDeactivation_) {
        if (const auto application = topApplication_->application())
            application->didAnimateDeactivationOnAurigaScreenController(aurigaScreenController());
        if (const auto& manager = aurigaScreenAlertManager())
            manager->applicationFinishedAnimatingBeneathAlert();
    }
    // Satisfied outside the condition, since an animation that finished without moving anything
    // must release the milestone too.
    satisfyMilestone(kAnimationFinishedMilestone);
}

void HTAurigaAppToAlertWorkspaceTransaction::_didComplete()
{
    // The member is emptied first, so animation() gives null from here on and a repeated call
    // would remove nothing.
    if (auto animation = std::exchange(animation_, nullptr))
        animation->removeObserver(static_cast<HTUIAnimationControllerObserver*>(this));
    HTAurigaWorkspaceTransaction::_didComplete();
}

std::string HTAurigaAppToAlertWorkspaceTransaction::debugDescription() const
{
    return HTAurigaWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromApp = %@", topApplication_ ? topApplication_->description() : std::string("AurigaLauncher")) +
           FNFormat("\n\ttoAurigaAlert = %@", activatingAlert_->description());
}
