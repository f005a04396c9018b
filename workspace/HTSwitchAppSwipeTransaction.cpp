/*
 * Keeps a swipe's animation and its layout transaction in step. The layout transaction hands over
 * two callbacks in turn: a completion that ends the layout step under way, then a continuation
 * that takes the next context; both are parked in members and spent by
 * _continueLayoutTransitionWithContext. Finger movement spends them at each change of direction,
 * and the end of the animation spends them to settle on the ending context. After that a timer,
 * then a picture-in-picture child, lead to the scene updates, while a swipe that went back goes to
 * them directly.
 */
#include "workspace/HTSwitchAppSwipeTransaction.h"

#include "animations/HTUISwitchAppSwipeAnimationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNString.h"
#include "foundation/FNTimer.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "toolkit/PWApplication.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTAutoPiPWorkspaceTransaction.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/HTWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <cmath>

namespace {

constexpr double kDelayedAppLaunchInterval = 0.25;
constexpr double kProjectionInterval = 3.0;

// Options of the layout transaction for each step of the swipe. The transition that updates the
// scenes keeps its continuation, answered as it ends, so an application that failed to come up
// can be replaced.
unsigned swipeLayoutOptions(bool toCompletion, bool updateScenes)
{
    // Updating scenes takes precedence over toCompletion: (true, true) gives DontSynchronize,
    // (true, false) gives 15 and (false, false) gives 7.
    if (updateScenes)
        return HTSceneLayoutWorkspaceTransactionOptionDontSynchronize;
    return toCompletion ? 15u : 7u;
}

// The bundle identifier of the context's primary application, "(null)" without one.
std::string primaryBundleIdentifier(const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    auto application = context ? context->applicationForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return application ? application->bundleIdentifier() : "(null)";
}

std::shared_ptr<HTWorkspaceTransitionContext> sharedContext(const HTWorkspaceTransitionContext& context)
{
    // Delegate calls pass a const reference, while the layout code takes a shared pointer to a
    // mutable context. The context must already be owned by a shared pointer, or shared_from_this
    // throws.
    return std::const_pointer_cast<HTWorkspaceTransitionContext>(
        std::static_pointer_cast<const HTWorkspaceTransitionContext>(context.shared_from_this()));
}

} // namespace

HTSwitchAppSwipeTransaction::HTSwitchAppSwipeTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                         std::shared_ptr<HTWorkspaceApplicationTransitionContext> originalTransitionContext)
    : HTSystemGestureWorkspaceTransaction(std::move(request)), originalTransitionContext_(std::move(originalTransitionContext))
{
    // Read through transitionRequest(), because the request parameter was moved into the base
    // class. The layout is captured now as well, since the swipe's own steps change what the
    // controller reports later.
    startingTransitionContext_ = transitionRequest()->applicationContext();
    if (const auto& controller = layoutController())
        layoutAtCreation_ = controller->layoutState();
}

HTSwitchAppSwipeTransaction::~HTSwitchAppSwipeTransaction()
{
    if (sceneLayoutTransaction_ && sceneLayoutTransaction_->isTransitioning())
        FNLogError("[_sceneLayoutTransaction isTransitioning] == NO");
}

void HTSwitchAppSwipeTransaction::setNextTransitionContext(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context)
{
    nextTransitionContext_ = std::move(context);
}

void HTSwitchAppSwipeTransaction::setPreviousTransitionContext(std::shared_ptr<HTWorkspaceApplicationTransitionContext> context)
{
    previousTransitionContext_ = std::move(context);
}

bool HTSwitchAppSwipeTransaction::isFinishedAnimating() const
{
    return animationController_ && animationController_->isFinishedAnimating();
}

void HTSwitchAppSwipeTransaction::startTrackingGesture(const std::shared_ptr<HTTouchTemplateGestureRecognizer>& recognizer)
{
    _detachFromGestureRecognizer();
    setGestureRecognizer(recognizer);
    if (recognizer) {
        // The action holds the transaction weakly, so the closure kept by the recognizer does not
        // prolong its life.
        std::weak_ptr<HTSwitchAppSwipeTransaction> weakSelf = self();
        recognizer->addTargetAction(self(), [weakSelf](const std::shared_ptr<PWGestureRecognizer>& changed) {
            if (auto self = weakSelf.lock())
                self->systemGestureStateChanged(changed);
        });
    }
    trackingGesture_ = true;
    // Makes the percentage count from this swipe's start. If the recognizer stands at 0.4 here,
    // the base is -0.4: a later 0.65 is read as 0.25 to the right, and 0.3 as 0.1 to the left.
    basePercentage_ = recognizer ? -recognizer->cumulativePercentage() : 0;
}

void HTSwitchAppSwipeTransaction::_detachFromGestureRecognizer()
{
    // The target is removed while the pointer is still held; once it is cleared, the recognizer
    // can no longer be reached. With no recognizer this only resets the state, so repeated calls
    // are fine.
    if (const auto& recognizer = gestureRecognizer())
        recognizer->removeTarget(this);
    setGestureRecognizer(nullptr);
    trackingGesture_ = false;
}

// Layout delegate

std::shared_ptr<HTLayoutState> HTSwitchAppSwipeTransaction::_originalLayoutState()
{
    return originalTransitionContext_ ? originalTransitionContext_->layoutState() : layoutAtCreation_;
}

std::shared_ptr<HTLayoutState> HTSwitchAppSwipeTransaction::originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext&)
{
    return _originalLayoutState();
}

std::shared_ptr<HTLayoutState> HTSwitchAppSwipeTransaction::layoutStateForTransitionContext(const HTWorkspaceTransitionContext& context)
{
    // Each step is applied to the layout before the gesture, not to the result of the previous
    // step, so turning back and forth does not pile up changes. Without any original layout the
    // answer is null.
    auto original = _originalLayoutState();
    return original ? original->layoutStateForTransitionContext(sharedContext(context)) : nullptr;
}

FNRect HTSwitchAppSwipeTransaction::transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext& context,
                                                                             const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    const auto& controller = layoutController();
    return controller ? controller->referenceFrameForEntityInLayoutState(entity, sharedContext(context)->layoutState()) : FNRect{};
}

// Begin

void HTSwitchAppSwipeTransaction::_begin()
{
    HTSystemGestureWorkspaceTransaction::_begin();
    sceneLayoutTransaction_ = std::make_shared<HTSceneLayoutWorkspaceTransaction>(transitionRequest());
    // Delegate and options are set before the child is added, since the layout transaction may
    // call back as soon as it begins. The 7 matches what swipeLayoutOptions gives for a plain
    // step.
    sceneLayoutTransaction_->setDelegate(std::static_pointer_cast<HTSceneLayoutWorkspaceTransactionDelegate>(self()));
    sceneLayoutTransaction_->setOptions(7);
    addChildTransaction(sceneLayoutTransaction_);
    animationController_ = std::make_shared<HTUISwitchAppSwipeAnimationController>(transitionRequest());
    animationController_->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(self()));
    addChildTransaction(animationController_);
    // Fingers that lifted before the swipe could begin have nothing more to say: it ends as they left it.
    if (const auto& recognizer = gestureRecognizer(); trackingGesture_ && recognizer &&
                                                      recognizer->state() != PWGestureRecognizerState::Began &&
                                                      recognizer->state() != PWGestureRecognizerState::Changed) {
        // An ended recognizer can still project where the swipe was heading, so it takes the
        // normal path; any other state counts as cancelled. This stands after both children are
        // added because finishing acts on the animation controller.
        if (recognizer->state() == PWGestureRecognizerState::Ended)
            systemGestureStateChanged(recognizer);
        else
            _gestureCancelled();
    }
}

bool HTSwitchAppSwipeTransaction::_canBeInterrupted() const
{
    // Interruption is allowed only with no finger tracked and the animation at rest, which
    // includes the wait for the launch timer. Before _begin there is no controller, so the answer
    // is false.
    return !trackingGesture_ && isFinishedAnimating();
}

// The gesture

void HTSwitchAppSwipeTransaction::systemGestureStateChanged(const std::shared_ptr<PWGestureRecognizer>& changed)
{
    using State = PWGestureRecognizerState;
    auto recognizer = std::dynamic_pointer_cast<HTTouchTemplateGestureRecognizer>(changed);
    if (!recognizer)
        return;
    switch (recognizer->state()) {
    case State::Changed:
        _gestureChanged(recognizer->cumulativePercentage() + basePercentage_);
        break;
    case State::Ended:
        _gestureEndedWithCompletionType(recognizer->projectedCompletionTypeForInterval(kProjectionInterval));
        break;
    case State::Cancelled:
    case State::Failed:
        _gestureCancelled();
        break;
    default:
        break;
    }
}

void HTSwitchAppSwipeTransaction::_gestureChanged(double percentage)
{
    HTSwitchAppGestureExtendLatchedOrientation();
    // Movement reported before _begin has created the controller is dropped; the next change
    // carries the full distance anyway, because percentages are cumulative.
    if (!animationController_)
        return;
    auto right = nextTransitionContext_;
    auto left = previousTransitionContext_;
    // With layout direction 1 the neighbours trade sides, so the next application lies to the
    // left.
    if (auto application = PWApplication::sharedApplication(); application && application->userInterfaceLayoutDirection() == 1)
        std::swap(right, left);
    const std::uint32_t direction = animationController_->currentDirection();
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> target;
    std::uint32_t turn = HTDosidoDirectionUnknown;
    // Only a change of side counts as a turn. Going 0.2, 0.3, -0.1 turns right at 0.2, merely
    // steps at 0.3, and turns left at -0.1; exactly 0 keeps the current side. A side with no
    // neighbour still turns, with a null target.
    if (percentage > 0 && direction != HTDosidoDirectionRight) {
        _addAuditHistoryAndDebugLogWithFormat("Now going RIGHT to %@", primaryBundleIdentifier(right));
        turn = HTDosidoDirectionRight;
        target = right;
    } else if (percentage < 0 && direction != HTDosidoDirectionLeft) {
        _addAuditHistoryAndDebugLogWithFormat("Now going LEFT to %@", primaryBundleIdentifier(left));
        turn = HTDosidoDirectionLeft;
        target = left;
    }
    if (turn != HTDosidoDirectionUnknown) {
        // Back to the layout this swipe began with, then on towards the new side.
        _continueLayoutTransitionWithContext(startingTransitionContext_, false, false, false);
        animationController_->startAnimatingInDirectionWithContext(turn, target);
    }
    // The sign has already been spent on the direction, so the animation gets the distance alone:
    // -0.1 becomes 0.1 to the left.
    animationController_->setStepPercentage(static_cast<float>(std::fabs(percentage)));
}

void HTSwitchAppSwipeTransaction::_gestureEndedWithCompletionType(int completionType)
{
    _addAuditHistoryAndDebugLogWithFormat("Gesture ended with completionType: %ld", static_cast<long>(completionType));
    finishWithCompletionType(completionType);
}

void HTSwitchAppSwipeTransaction::_gestureCancelled()
{
    _addAuditHistoryAndDebugLogWithFormat("Gesture cancelled");
    // The -1 does double duty: it sends the animation back to its start, and
    // animationControllerDidFinishAnimation tests for it to skip the launch timer.
    _gestureEndedWithCompletionType(-1);
}

void HTSwitchAppSwipeTransaction::_finishWithCompletionType(int completionType)
{
    if (completingAnimation_)
        FNRaiseInternalInconsistency("can't complete multiple times");
    // The ending context is set only when the animation comes to rest, so having one here would
    // mean the animation had ended before it was told where to go.
    if (endingTransitionContext_)
        FNRaiseInternalInconsistency("can't have an end transition yet");
    completingAnimation_ = true;
    if (completionType == 1) {
        _addAuditHistoryAndDebugLogWithFormat("Finish with completion type: ForwardToEnd.");
        if (animationController_)
            animationController_->finishSteppingForwardToEnd();
    } else {
        _addAuditHistoryAndDebugLogWithFormat("Finish with completion type: BackwardToStart.");
        if (animationController_)
            animationController_->finishSteppingBackwardToStart();
    }
    // Detaching clears trackingGesture_, which _canBeInterrupted needs, and keeps later recognizer
    // changes from steering an animation that is running out by itself.
    _detachFromGestureRecognizer();
}

// The layout transaction

void HTSwitchAppSwipeTransaction::transactionWillBeginLayoutTransition(const Transaction& transaction)
{
    _addAuditHistoryAndDebugLogWithFormat("Starting layout transition to %@.", primaryBundleIdentifier(transaction->transitionContext()));
}

void HTSwitchAppSwipeTransaction::transactionPerformTransitionWithCompletion(const Transaction&, std::function<void()> completion)
{
    // While the animation runs, the layout step must stay open, so its completion is kept. Once at
    // rest, no further animation end will come to spend it, so it is called at once.
    layoutCompletion_ = nullptr;
    if (isFinishedAnimating())
        completion();
    else
        layoutCompletion_ = std::move(completion);
}

void HTSwitchAppSwipeTransaction::transactionDidEndLayoutTransitionWithContinuation(const Transaction& transaction,
                                                                                    Continuation continuation)
{
    if (endingTransitionContext_ && !isFinishedAnimating())
        FNRaiseInternalInconsistency("must be animating or have an ending context");
    layoutContinuation_ = nullptr;
    const std::string target = primaryBundleIdentifier(transaction->transitionContext());
    // The flag covers one transition only. Resetting it as it is read keeps the end of a later
    // transition from being taken for the end of a scene update.
    const bool updatedScenes = std::exchange(updatingScenes_, false);
    if (isComplete()) {
        _addAuditHistoryAndDebugLogWithFormat("Layout transition to %@ complete; ending it now.", target);
        // With the swipe complete nothing will spend a parked continuation, so it is answered now
        // with no further context.
        if (continuation)
            continuation(nullptr, 0);
        return;
    }
    if (updatedScenes && continuation) {
        auto followUp = _followUpForFailedSceneUpdates(transaction);
        _addAuditHistoryAndDebugLogWithFormat("Layout transition to %@ complete; scenes updated; follow-up? %@", target,
                                              FNYesNo(followUp != nullptr));
        // A replacement layout goes out with NoContinuation, so its own failures are not asked
        // about again and there is at most one follow-up. Without failures the null context ends
        // the layout transaction.
        continuation(followUp, followUp ? HTSceneLayoutWorkspaceTransactionOptionDontSynchronize |
                                              HTSceneLayoutWorkspaceTransactionOptionNoContinuation
                                        : 0);
        return;
    }
    _addAuditHistoryAndDebugLogWithFormat("Layout transition to %@ complete; pending continuation...", target);
    layoutContinuation_ = std::move(continuation);
}

void HTSwitchAppSwipeTransaction::_continueLayoutTransitionToCompletion(bool toCompletion, bool startAutoPiP, bool updateScenes)
{
    // Before the animation has ended there is no ending context, and the call then falls back to
    // the starting context.
    _continueLayoutTransitionWithContext(endingTransitionContext_, toCompletion, startAutoPiP, updateScenes);
}

void HTSwitchAppSwipeTransaction::_continueLayoutTransitionWithContext(
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context, bool toCompletion, bool startAutoPiP, bool updateScenes)
{
    // Taken out of the member before it is called, because ending the step can lead straight back
    // into transactionDidEndLayoutTransitionWithContinuation, which parks the continuation used
    // further down. One already parked would be overwritten, hence the check.
    if (auto completion = std::exchange(layoutCompletion_, nullptr)) {
        if (layoutContinuation_)
            FNRaiseInternalInconsistency("trying to finish layout transition but we already have a continuation");
        completion();
    }
    if (startAutoPiP) {
        if (autoPiPTransaction_)
            FNRaiseInternalInconsistency("must not have auto pip transaction");
        if (!endingTransitionContext_)
            FNRaiseInternalInconsistency("must have an ending context");
        auto workspace = transitionRequest()->workspace();
        auto request = workspace->createRequestWithOptions(4);
        request->setEventLabel(std::string("AutoPiPAfterSwitchAppSwipe"));
        auto ending = endingTransitionContext_;
        request->modifyApplicationContext([&](HTWorkspaceApplicationTransitionContext& pip) {
            // Copies each filled role of the ending layout into the new request; empty roles are
            // left unset.
            HTLayoutRoleEnumerateAllRoles([&](HTLayoutRole role) {
                if (auto entity = ending->entityForLayoutRole(role))
                    pip.setEntityForLayoutRole(entity, role);
            });
        });
        // With this transaction as layout delegate, the new request is also measured against the
        // layout before the gesture.
        request->applicationContext()->setLayoutDelegate(std::static_pointer_cast<HTWorkspaceTransitionLayoutDelegate>(self()));
        autoPiPTransaction_ = std::make_shared<HTAutoPiPWorkspaceTransaction>(request);
        addChildTransaction(autoPiPTransaction_);
        // The layout continuation stays parked while this child runs; _childTransactionDidComplete
        // picks it up again for the scene updates.
        return;
    }
    // With nothing parked there is no transition to move on, which lets _didComplete call this
    // whatever stage the swipe reached.
    if (!layoutContinuation_)
        return;
    _addAuditHistoryAndDebugLogWithFormat("Continuing layout transition; toCompletion? %@; updateScenes? %@", FNYesNo(toCompletion),
                                          FNYesNo(updateScenes));
    // The member is emptied and updatingScenes_ set before the call, since the continuation may
    // run the next transition to its end immediately and park a new continuation. Clearing
    // afterwards would lose that one.
    auto continuation = std::exchange(layoutContinuation_, nullptr);
    updatingScenes_ = toCompletion && updateScenes;
    continuation(context ? context : startingTransitionContext_, swipeLayoutOptions(toCompletion, updateScenes));
}

// An application that exited or failed while its scene was brought up must not stay in the layout
// without a scene: the layout's contingency plan shows what stands in its place, as after a launch.
std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTSwitchAppSwipeTransaction::_followUpForFailedSceneUpdates(
    const Transaction& transaction)
{
    // An interrupted layout transaction gets no replacement layout, even if some of its scene
    // updates failed.
    if (transaction->isInterrupted())
        return nullptr;
    std::vector<std::shared_ptr<HTWorkspaceEntity>> failed;
    for (const auto& update : transaction->sceneUpdateTransactions())
        if (update->isFailed()) {
            _addAuditHistoryAndDebugLogWithFormat("Scene update failed for %@.", update->bundleIdentifier());
            failed.push_back(update->application());
        }
    if (failed.empty())
        return nullptr;
    const auto& context = transaction->transitionContext();
    auto followUp = HTMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
        HTGivenDisplayLayoutContext(display(), context ? context->layoutState() : nullptr), failed);
    // The plan may offer nothing, in which case null is returned and the layout simply ends.
    // Otherwise the replacement appears without animation.
    if (followUp)
        followUp->setAnimationDisabled(true);
    return followUp;
}

// The animation

void HTSwitchAppSwipeTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (controller != animationController_)
        FNRaiseInternalInconsistency("_animationController == controller");
    // The animation may end only once per swipe; the ending context, set just below, serves as the
    // mark that it has.
    if (endingTransitionContext_)
        FNRaiseInternalInconsistency("_endingTransitionContext == nil");
    auto ending = animationController_->endingTransitionContext();
    if (!ending)
        FNRaiseInternalInconsistency("[controller endingTransitionContext] != nil");
    endingTransitionContext_ = ending;
    endingTransitionContext_->setAnimationDisabled(true);
    _addAuditHistoryAndDebugLogWithFormat("Finished animating to %@.", primaryBundleIdentifier(ending));
    // Ended from outside (home forced, a failure): the layout is wound up at completion, not moved on.
    if (isFailed() || isInterrupted())
        return;
    // An animation cut short under the finger ends the swipe: the finger drives nothing more.
    if (trackingGesture_)
        _detachFromGestureRecognizer();
    // A layout step must still be open here. The call below runs its completion, passes the ending
    // context to the continuation, and, as the animation is now at rest, that new transition
    // completes at once and parks another continuation, which the next check demands.
    if (!layoutCompletion_)
        FNRaiseInternalInconsistency("animation finished without a layout transition completion");
    // The stepped layout ends, and the layout moves on to where the animation came to rest.
    _continueLayoutTransitionWithContext(endingTransitionContext_, false, false, false);
    if (!layoutContinuation_)
        FNRaiseInternalInconsistency("finished layout transition but we have no continuation");
    // The delegate hears of the rest while the continuation is parked and before any scene is
    // updated. It may interrupt or complete this transaction in the call, so both are tested again
    // afterwards.
    if (auto delegate = this->delegate())
        delegate->swipeTransactionFinishedAnimating(self());
    if (isInterrupted() || isComplete())
        return;
    if (completionType() == -1) {
        // Going back skips both the wait and the picture-in-picture step and updates the scenes
        // right away.
        _continueLayoutTransitionToCompletion(true, false, true);
        return;
    }
    // Any earlier timer is dropped first, so at most one launch is pending. The new one fires once
    // and holds the transaction weakly.
    _cancelPendingAppLaunch();
    _addAuditHistoryAndDebugLogWithFormat("Starting pending app launch timer.");
    std::weak_ptr<HTSwitchAppSwipeTransaction> weakSelf = self();
    delayedAppLaunchTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(kDelayedAppLaunchInterval, false, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->_startPendingAppLaunch();
    });
}

void HTSwitchAppSwipeTransaction::_startPendingAppLaunch()
{
    _addAuditHistoryAndDebugLogWithFormat("Timer fired. Activating target transition context.");
    // Clears the spent timer, so hasPendingAppLaunch turns false before the launch goes on.
    _cancelPendingAppLaunch();
    // Asks for picture in picture first. The false for updateScenes does not cancel the updates:
    // they follow with true when that child completes.
    _continueLayoutTransitionToCompletion(true, true, false);
}

void HTSwitchAppSwipeTransaction::_cancelPendingAppLaunch()
{
    if (!delayedAppLaunchTimer_)
        return;
    _addAuditHistoryAndDebugLogWithFormat("Cancelling pending app launch timer.");
    // The member is emptied before the timer is invalidated, so no invalid timer is ever seen as
    // pending.
    std::exchange(delayedAppLaunchTimer_, nullptr)->invalidate();
}

// Completion

bool HTSwitchAppSwipeTransaction::_shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const
{
    // A failed picture-in-picture child does not fail the swipe; other children are judged by the
    // base class.
    return child != autoPiPTransaction_ && HTSystemGestureWorkspaceTransaction::_shouldFailForChildTransaction(child);
}

void HTSwitchAppSwipeTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // Resumes the layout continuation left parked by the picture-in-picture step, this time with
    // scene updates.
    if (child == autoPiPTransaction_)
        _continueLayoutTransitionToCompletion(true, false, true);
    HTSystemGestureWorkspaceTransaction::_childTransactionDidComplete(child);
}

void HTSwitchAppSwipeTransaction::_didComplete()
{
    // A layout transition that ended with this transaction cut short waits for nothing more.
    if ((isFailed() || isInterrupted()) && layoutContinuation_)
        layoutCompletion_ = nullptr;
    // Winds up whatever is still open with (true, false, false), so no scene is updated: a swipe
    // cut short during the timer's wait ends on the ending context, one cut short earlier on the
    // starting context. A swipe that ran its full course has nothing left to continue.
    _continueLayoutTransitionToCompletion(true, false, false);
    _cancelPendingAppLaunch();
    // Let go only after the last continuation above, because the layout transaction reports back
    // through this delegate.
    if (sceneLayoutTransaction_)
        sceneLayoutTransaction_->setDelegate(nullptr);
    if (animationController_)
        animationController_->removeObserver(static_cast<HTUIAnimationControllerObserver*>(this));
    _detachFromGestureRecognizer();
    HTSystemGestureWorkspaceTransaction::_didComplete();
}

FNValue::Dictionary HTSwitchAppSwipeTransaction::_customizedDescriptionProperties() const
{
    auto properties = HTSystemGestureWorkspaceTransaction::_customizedDescriptionProperties();
    // Holds pointers to the members, so no reference counts change; contexts not set yet are left
    // out of the description.
    const std::pair<const char*, const std::shared_ptr<HTWorkspaceApplicationTransitionContext>*> contexts[] = {
        {"startingApp", &startingTransitionContext_},
        {"previousApp", &previousTransitionContext_},
        {"nextApp", &nextTransitionContext_},
        {"endingApp", &endingTransitionContext_}};
    for (const auto& [key, context] : contexts)
        if (*context)
            properties[key] = FNValue(primaryBundleIdentifier(*context));
    return properties;
}
