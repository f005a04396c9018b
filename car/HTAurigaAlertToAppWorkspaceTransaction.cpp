/*
 * Takes the car from a full-screen alert to the main display's target and decides when the alert
 * may go. Two things can hold it back: a launch the alert asked to wait for, and a deactivation
 * animation still running. The animation's end, the completed scene update and a scene commit each
 * lead to _deactivateAlertIfNecessary, which tests both conditions afresh, so their order does not
 * matter. The deactivation runs as a child transaction, with a direct removal in _didComplete when
 * no such child is left.
 */
#include "car/HTAurigaAlertToAppWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHScene.h"
#include "workspace/HTAlertChangeTransaction.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceHome.h"

HTAurigaAlertToAppWorkspaceTransaction::HTAurigaAlertToAppWorkspaceTransaction(
    const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaToAppWorkspaceTransaction(request)
{
    const auto& context = request->alertContext();
    auto leaving = context ? context->alertToDeactivate() : nullptr;
    alert_ = leaving ? leaving->alert() : nullptr;
    // A missing context, entity or alert all end up as a null alert_, so this check must come
    // before the read through leaving below.
    FN_ASSERT(alert_ != nullptr, "Invalid parameter not satisfying: %@", "_alert");
    deactivateAfterNextLaunch_ = leaving->boolForDeactivationSetting(HTDeactivationSettingAlertAfterNextLaunch);
}

HTAurigaAlertToAppWorkspaceTransaction::~HTAurigaAlertToAppWorkspaceTransaction()
{
    // Still set only when the transaction goes before the alert's animation has ended.
    if (alertAnimationObservation_)
        alertAnimationObservation_->cancel();
}

std::shared_ptr<HTApplication> HTAurigaAlertToAppWorkspaceTransaction::_targetApplication() const
{
    auto entity = toEntity();
    // A now playing entity wraps the application entity, so it is unwrapped first. The result is
    // null for a target that is no application, such as the launcher.
    if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity))
        entity = nowPlaying->workspaceApplication();
    auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity);
    return application ? application->application() : nullptr;
}

void HTAurigaAlertToAppWorkspaceTransaction::_begin()
{
    auto target = toEntity();
    // Only an application launch can end the wait; the launcher brings none.
    waitingForAppActivation_ = _targetApplication() != nullptr;
    if (target && target->boolForActivationSetting(HTActivationSettingFromAssistant))
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessary(2);
    _setTopDisplaysWithAnimationFactory(nullptr);
    if (target) {
        // The main display brings the application in without its own show: the car screen took it.
        target->setFlagForActivationSetting(GWSettingFlagYes, HTActivationSettingNoAnimate);
        const auto application = _targetApplication();
        const auto occluded = HTWorkspaceObscuredForegroundApplicationsOnDisplay(aurigaScreenController()->shsDisplay());
        // With Music and Maps obscured in the foreground on the car's display, a change to Music
        // is event-only and one to Phone is not. No set or no application also gives no.
        const bool eventOnly = application && occluded && occluded->count(application) > 0;
        target->setFlagForActivationSetting(eventOnly ? GWSettingFlagYes : GWSettingFlagNo, HTActivationSettingEventOnly);
        target->setFlagForActivationSetting(GWSettingFlagNo, HTActivationSettingFromLocked);
    }
    if (alert_->currentlyAnimatingDeactivation()) {
        // The flag and the milestone go together: both are set here and both are undone in
        // _alertAnimationComplete.
        animatingAlertSuspension_ = true;
        addMilestone(kAnimatingAlertDeactivationMilestone);
        const std::weak_ptr<HTAurigaAlertToAppWorkspaceTransaction> weak =
            std::static_pointer_cast<HTAurigaAlertToAppWorkspaceTransaction>(shared_from_this());
        alertAnimationObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            HTAlertAnimationOutEnded, alert_, nullptr, [weak](const auto&) {
                if (auto self = weak.lock())
                    self->_alertAnimationComplete();
            });
        // Called last, so if the end is announced during this very call, the flag, milestone and
        // observation are already in place.
        alert_->animateDeactivation();
    }
    // The first attempt. It succeeds at once for an alert that did not ask to wait, or for a
    // target without an application, provided no animation is running; otherwise a later event
    // tries again.
    _deactivateAlertIfNecessary();
    if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(target))
        aurigaScreenController()->setNowPlayingForWorkspaceApplication(nowPlaying->workspaceApplication());
    HTAurigaToAppWorkspaceTransaction::_begin();
}

void HTAurigaAlertToAppWorkspaceTransaction::_alertAnimationComplete()
{
    // The member is emptied before the cancel, so a second call finds nothing left to cancel.
    if (auto observation = std::exchange(alertAnimationObservation_, nullptr))
        observation->cancel();
    // Must be cleared before the next call, which would otherwise return early.
    animatingAlertSuspension_ = false;
    _deactivateAlertIfNecessary();
    // Removed only after the deactivation child has been added, so the transaction does not run
    // out of work between the two.
    removeMilestone(kAnimatingAlertDeactivationMilestone);
}

void HTAurigaAlertToAppWorkspaceTransaction::_deactivateAlertIfNecessary()
{
    const auto& manager = aurigaScreenAlertManager();
    // The wish to wait counts only while a launch is expected: an alert that asked for it but
    // leaves for the launcher has waitingForAppActivation_ false and goes at once.
    if ((deactivateAfterNextLaunch_ && waitingForAppActivation_) || animatingAlertSuspension_ || !manager || manager->allAlerts().empty())
        return;
    // One deactivation at a time: a second one for alerts already going would wait on nothing.
    if (auto running = deactivation_.lock(); running && !running->isComplete())
        return;
    // Only the alert it leaves: others waiting behind it come up in their turn.
    auto change = std::make_shared<HTAlertChangeTransaction>(manager, alert_, false);
    const std::weak_ptr<HTAurigaAlertToAppWorkspaceTransaction> weak =
        std::static_pointer_cast<HTAurigaAlertToAppWorkspaceTransaction>(shared_from_this());
    // The change owns its completion block, so a strong pointer to the change inside it would be a
    // cycle that keeps both alive.
    const std::weak_ptr<HTAlertChangeTransaction> weakChange = change;
    change->setCompletionBlock([weak, weakChange] {
        auto self = weak.lock();
        auto change = weakChange.lock();
        // A failed or interrupted change is not reported as a deactivation.
        if (self && change && !change->isFailed() && !change->isInterrupted())
            self->_alertDidDeactivate();
    });
    // Recorded before the child is added, so a call that comes back in from addChildTransaction
    // already finds it running. The pointer is weak and does not prolong the change's life.
    deactivation_ = change;
    addChildTransaction(change);
}

void HTAurigaAlertToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(
    const std::shared_ptr<SHApplicationUpdateScenesTransaction>& update)
{
    const auto application = _targetApplication();
    // Failed or not: a launch that did not come must not keep the alert up.
    if (update && application && update->bundleIdentifier() == application->bundleIdentifier()) {
        // Cleared before the attempt, which tests it. Updates of other applications leave the wait
        // as it is.
        waitingForAppActivation_ = false;
        _deactivateAlertIfNecessary();
    }
    HTAurigaToAppWorkspaceTransaction::mainScreenApplicationUpdateScenesTransactionCompleted(update);
}

void HTAurigaAlertToAppWorkspaceTransaction::mainScreenApplicationSceneDidCommit(const std::shared_ptr<SHScene>& scene)
{
    const auto application = _targetApplication();
    // A commit does not clear waitingForAppActivation_, so an alert that waits for the launch
    // still stays until the update completes.
    if (scene && application && scene->identifier() == application->mainSceneID()) {
        const std::weak_ptr<HTAurigaAlertToAppWorkspaceTransaction> weak =
            std::static_pointer_cast<HTAurigaAlertToAppWorkspaceTransaction>(shared_from_this());
        keepAliveForAsyncBlock([weak] {
            if (auto self = weak.lock())
                self->_deactivateAlertIfNecessary();
        });
    }
    HTAurigaToAppWorkspaceTransaction::mainScreenApplicationSceneDidCommit(scene);
}

void HTAurigaAlertToAppWorkspaceTransaction::_didComplete()
{
    // However the change ended (a launch that failed ends its main transaction early), the car
    // alert it leaves does not stay up.
    const auto& manager = aurigaScreenAlertManager();
    // Steps in only if the manager still holds the alert and no deactivation change object is
    // alive.
    if (manager && manager->containsAlert(alert_) && !deactivation_.lock())
        manager->deactivate(alert_);
    HTAurigaToAppWorkspaceTransaction::_didComplete();
}

std::string HTAurigaAlertToAppWorkspaceTransaction::debugDescription() const
{
    return HTAurigaToAppWorkspaceTransaction::debugDescription() + FNFormat("\n\tfromAurigaAlert = %@", alert_->description());
}
