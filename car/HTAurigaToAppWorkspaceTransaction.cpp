/*
 * Takes the car screen to an application, to now playing or back to the launcher. A child layout
 * transaction does the scene work and calls back here as its delegate. The visual transition waits
 * for two signals that may come in either order: the child's request to perform it and the commit
 * of the main screen's scene updates. When layout ends, either the car is laid out again without
 * the applications that failed, or the screen controller is told what is now on top. The visual
 * transition runs once per transaction, and a second layout pass skips it.
 */
#include "car/HTAurigaToAppWorkspaceTransaction.h"

#include "alerts/HTAlert.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutRole.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/HTWorkspaceAlert.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {

// The car layout a transition was going to, as the contingency plan reads a display's layout.
class HTAurigaToAppLayoutContext : public HTDisplayLayoutContext {
public:
    HTAurigaToAppLayoutContext(std::shared_ptr<SHSDisplay> display, std::shared_ptr<HTWorkspaceApplicationTransitionContext> context)
        : display_(std::move(display)), context_(std::move(context))
    {
    }
    std::shared_ptr<SHSDisplay> layoutContextDisplay() const override { return display_; }
    // With no context the layout state is null, which the plan receives as it is.
    std::shared_ptr<HTLayoutState> layoutContextLayoutState() const override { return context_ ? context_->layoutState() : nullptr; }

private:
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> context_;
};

} // namespace

// The base and the child layout transaction work from the same request.
HTAurigaToAppWorkspaceTransaction::HTAurigaToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaWorkspaceTransaction(request), layoutTransaction_(std::make_shared<HTSceneLayoutWorkspaceTransaction>(request))
{
}

std::shared_ptr<HTWorkspaceEntity> HTAurigaToAppWorkspaceTransaction::toEntity() const
{
    // The child's context comes first because it is the one being laid out; the request's context
    // serves until the child has one.
    auto context = layoutTransaction_->transitionContext() ? layoutTransaction_->transitionContext() : transitionRequest()->applicationContext();
    auto entity = context ? context->entityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    // Anything else in the primary role, or an empty role, gives null, which the callers treat as
    // the launcher being in front.
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(entity) || std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity))
        return entity;
    return nullptr;
}

void HTAurigaToAppWorkspaceTransaction::_begin()
{
    // The delegate is set before the child is added and begun, so that no callback is missed. It
    // cannot be set in the constructor, where shared_from_this is not yet usable.
    layoutTransaction_->setDelegate(std::dynamic_pointer_cast<HTSceneLayoutWorkspaceTransactionDelegate>(shared_from_this()));
    addChildTransaction(layoutTransaction_);
    HTAurigaWorkspaceTransaction::_begin();
}

void HTAurigaToAppWorkspaceTransaction::transactionWillBeginLayoutTransition(const Transaction&)
{
    auto entity = toEntity();
    // Noted now for the end of the layout, where the assistant is dismissed only if the activation
    // came from it. With no entity the flag is false.
    fromAssistant_ = entity && entity->boolForActivationSetting(HTActivationSettingFromAssistant);
}

void HTAurigaToAppWorkspaceTransaction::transactionPerformTransitionWithCompletion(const Transaction&, std::function<void()> completion)
{
    // A follow-up transition (the car laid out again without a failed application) is unanimated.
    if (performed_) {
        if (completion)
            completion();
        return;
    }
    // Stored before the evaluation, which takes a held completion as the sign that the layout is
    // ready for the transition.
    transitionCompletion_ = std::move(completion);
    _evaluateShouldPerformTransition();
}

void HTAurigaToAppWorkspaceTransaction::mainScreenApplicationsDidCommitSceneUpdates(const std::vector<std::shared_ptr<HTWorkspaceApplication>>&)
{
    // The list of applications is not looked at: the call itself is the signal, even with an empty
    // list.
    mainScenesDidCommit_ = true;
    _evaluateShouldPerformTransition();
}

void HTAurigaToAppWorkspaceTransaction::_evaluateShouldPerformTransition()
{
    // If the commit comes first, the completion is still missing and this returns; the later
    // perform request then passes. In the opposite order the commit call is the one that passes.
    if (performed_ || !mainScenesDidCommit_ || !transitionCompletion_)
        return;
    // Set before performing, so that a callback arriving during the transition cannot start it a
    // second time.
    performed_ = true;
    _performTransition();
    // If performing left no animation milestone to wait for, there is nothing to listen for and
    // the layout may go on at once.
    if (!isWaitingForMilestone(kAnimationFinishedMilestone)) {
        _completeTransition();
        return;
    }
    const std::weak_ptr<HTAurigaToAppWorkspaceTransaction> weak =
        std::static_pointer_cast<HTAurigaToAppWorkspaceTransaction>(shared_from_this());
    // The block is held by this transaction, so a strong capture would make a cycle; the weak
    // pointer avoids it.
    listenForSatisfiedMilestoneWithBlock(kAnimationFinishedMilestone, [weak] {
        if (auto self = weak.lock())
            self->_completeTransition();
    });
}

void HTAurigaToAppWorkspaceTransaction::_completeTransition()
{
    // The member is emptied before the call, so the completion runs at most once, even if it leads
    // back here.
    if (auto completion = std::exchange(transitionCompletion_, nullptr))
        completion();
}

// Only an application counts as effective. Now playing and the launcher both give null here, and
// toEntity tells them apart.
std::shared_ptr<HTWorkspaceEntity> HTAurigaToAppWorkspaceTransaction::_effectiveTopEntity() const
{
    auto entity = toEntity();
    return std::dynamic_pointer_cast<HTWorkspaceApplication>(entity) ? entity : nullptr;
}

std::shared_ptr<FNObject> HTAurigaToAppWorkspaceTransaction::_displayForDisplayEntity(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    if (auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity))
        return application->application();
    if (auto alert = std::dynamic_pointer_cast<HTWorkspaceAlert>(entity))
        return alert->alert();
    return nullptr;
}

// Reports two displays. For an application both are that application. For now playing the
// effective one is null and the actual one is the application behind it. For the launcher both are
// null.
void HTAurigaToAppWorkspaceTransaction::_setTopDisplaysWithAnimationFactory(const std::shared_ptr<GWUIAnimationFactory>& factory)
{
    auto effective = _effectiveTopEntity();
    std::shared_ptr<HTWorkspaceEntity> actual = effective;
    if (!actual)
        if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(toEntity()))
            actual = nowPlaying->workspaceApplication();
    // The change came from the car when the entity in front says so.
    const bool fromAuriga = (effective && effective->boolForActivationSetting(HTActivationSettingFromAuriga)) ||
                            (actual && actual->boolForActivationSetting(HTActivationSettingFromAuriga));
    auto controller = aurigaScreenController();
    // True for now playing as well as for the launcher, so the icons are unhidden in both cases,
    // with no animation factory.
    if (!effective)
        if (auto icons = controller->iconController()) {
            icons->setHiddenWithAnimationFactory(false, nullptr);
            // The launcher is in front again: the tapped icon's launch is over (or failed).
            icons->_clearHighlightedIcon();
        }
    controller->setEffectiveTopDisplayActualTopDisplayForAurigaTriggerWithAnimationFactory(
        _displayForDisplayEntity(effective), _displayForDisplayEntity(actual), fromAuriga, factory);
}

void HTAurigaToAppWorkspaceTransaction::transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction,
                                                                                      Continuation continuation)
{
    // Done before failures are looked at, so the assistant is dismissed even when the application
    // could not be shown.
    if (fromAssistant_)
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessaryWithAnimation(2, 1);
    std::vector<std::shared_ptr<HTWorkspaceEntity>> failed;
    // Only failed updates that name an application count, since the plan needs an entity to leave
    // out.
    for (const auto& update : transaction->sceneUpdateTransactions())
        if (update && update->isFailed() && update->application())
            failed.push_back(update->application());
    // An interrupted layout is not retried. If the plan offers no context, control falls through
    // to the normal ending with the failed entity still reported.
    if (!failed.empty() && !transaction->isInterrupted() && continuation) {
        // The car lays itself out again without what could not be shown, unanimated.
        if (auto context = HTMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
                HTAurigaToAppLayoutContext(display(), transaction->transitionContext()), failed)) {
            context->setAnimationDisabled(true);
            // Handing over a context asks for another layout pass. Returning here leaves the top
            // displays unreported for this pass, so the controller is not told of an application
            // that failed.
            continuation(context, HTSceneLayoutWorkspaceTransactionOptionDontSynchronize);
            return;
        }
    }
    // The controller learns the top displays before the continuation lets the layout transaction
    // finish. A null context means that no further pass is wanted.
    _setTopDisplaysWithAnimationFactory(nullptr);
    if (continuation)
        continuation(nullptr, 0);
}
