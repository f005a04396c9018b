/*
 * Brings applications, or the home screen, to the front of the main display, with
 * layoutTransaction_ as the child that does the scene work. _willBegin makes this object its
 * delegate, _begin adds it, and its callbacks drive the rest: one prepares the transition, one
 * runs the animation between optional tasks before and after it, and one cleans up and may hand
 * back a follow-up context. transitionCompletion_ carries control from the end of the animation
 * back to the layout transaction. resultContext_ is the context whose requester gets one
 * activation result, from whichever path reports first.
 */
#include "workspace/HTToAppsWorkspaceTransaction.h"

#include "animations/HTDismissOverlaysAnimationController.h"
#include "animations/HTUIAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTStateSettings.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerController.h"
#include "core/HTSetupManager.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTIconController.h"
#include "kernel/KNKernel.h"
#include "keelson/KLSHIDServices.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "lockscreen/HTPasscodeController.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "statusbar/HTAppStatusBarManager.h"
#include "switcher/HTCommandTabController.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTDisplayLayoutContext.h"
#include "workspace/HTMainScreenApplicationSceneTransactionObserver.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceLayoutStateContingencyPlan.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTMainWorkspaceTransitionSource.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>
#include <map>

namespace {

// The first milestone delays the start of the animation, the second the end of the transition, and
// the third keeps a finished animation controller from completing while the layout transition
// still runs.
constexpr const char* kPreAnimationTasksMilestone = "HTWaitingForPreAnimationTasksMilestone";
constexpr const char* kPostAnimationTasksMilestone = "HTWaitingForPostAnimationTasksMilestone";
constexpr const char* kAnimationKeepAliveMilestone = "animationKeepAlive";
// Why the applications' scenes resign active while a transition runs.
constexpr int kResignActiveDeactivationReason = 5;


// Runs inside the base-class initializer, so the checks come before the base sees the request. A
// null request yields a null context and fails the first assertion.
std::shared_ptr<HTWorkspaceTransitionRequest> checkedRequest(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    auto context = request ? request->applicationContext() : nullptr;
    FN_PARAMETER_ASSERT_TEXT(context != nullptr, "context != nil");
    FN_PARAMETER_ASSERT_TEXT(!context->isBackground(), "![context isBackground]");
    return request;
}

// A request of another kind, or a null one, counts as having an unspecified source.
int sourceOf(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    return main ? main->source() : HTMainWorkspaceTransitionSourceUnspecified;
}

// Drops the keys, which are scene identifiers, and keeps the order of the source container.
HTToAppsWorkspaceTransaction::Applications valuesOf(const HTSceneLayoutWorkspaceTransaction::Applications& applications)
{
    HTToAppsWorkspaceTransaction::Applications values;
    for (const auto& entry : applications)
        values.push_back(entry.second);
    return values;
}

bool hasIdentifier(const std::shared_ptr<HTWorkspaceEntity>& entity, const char* identifier)
{
    // Compared as optionals, so an entity without an identifier does not match, and neither does a
    // null entity.
    return entity && entity->identifier() == std::optional<std::string>(identifier);
}

} // namespace

HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(checkedRequest(std::move(request)))
{
    // Without animation there is no assertion at all, which is why its other uses test the pointer
    // first.
    if (!_transitionContext().animationDisabled())
        resignActiveAssertion_ = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kResignActiveDeactivationReason);
    layoutTransaction_ = std::make_shared<HTSceneLayoutWorkspaceTransaction>(transitionRequest());
    // The activation result belongs to this context even when a failed launch makes the layout
    // transaction go on with a follow-up context.
    resultContext_ = transitionRequest()->applicationContext();
}

HTToAppsWorkspaceTransaction::~HTToAppsWorkspaceTransaction()
{
    // The last resort: a requester that has heard nothing by now is told of a failure, code 1.
    if (!resultContext_->hasSentActivationResult())
        resultContext_->sendActivationResultErrorCode(1);
    // Passes a plain pointer, since a shared pointer to this object can no longer be obtained in
    // its destructor.
    if (animationController_)
        animationController_->removeObserver(static_cast<const GWTransactionObserver*>(this));
    if (resignActiveAssertion_)
        resignActiveAssertion_->relinquish();
}

HTWorkspaceApplicationTransitionContext& HTToAppsWorkspaceTransaction::_transitionContext() const
{
    // Dereferenced without a check; checkedRequest made sure at construction that the context
    // exists.
    return *transitionRequest()->applicationContext();
}

HTToAppsWorkspaceTransaction::Applications HTToAppsWorkspaceTransaction::activatingApplications() const
{
    return valuesOf(layoutTransaction_->activatingApplications());
}

HTToAppsWorkspaceTransaction::Applications HTToAppsWorkspaceTransaction::deactivatingApplications() const
{
    return valuesOf(layoutTransaction_->deactivatingApplications());
}

// Merges the applications being deactivated with those of the previous context, one per bundle
// identifier, in the order of the identifiers. The result is kept until the layout transition
// ends, when it is reset so that a later one works it out anew.
HTToAppsWorkspaceTransaction::Applications HTToAppsWorkspaceTransaction::fromApplications()
{
    if (fromApplications_)
        return *fromApplications_;
    std::map<std::string, std::shared_ptr<HTWorkspaceApplication>> byBundleIdentifier;
    for (const auto& entity : deactivatingApplications())
        byBundleIdentifier[entity->bundleIdentifier()] = entity;
    // emplace does not overwrite, so the deactivating entity wins. With A deactivating and A and B
    // in the previous context, the result is the deactivating A and the previous B.
    for (const auto& entity : _transitionContext().previousApplications())
        byBundleIdentifier.emplace(entity->bundleIdentifier(), entity);
    Applications applications;
    for (const auto& entry : byBundleIdentifier)
        applications.push_back(entry.second);
    fromApplications_ = applications;
    return applications;
}

std::set<std::shared_ptr<SHScene>> HTToAppsWorkspaceTransaction::_scenesToBackground() const
{
    std::set<std::shared_ptr<SHScene>> scenes;
    auto manager = SHSceneManager::sharedInstance();
    // The map's key is the scene identifier. An identifier for which the manager has no scene is
    // skipped.
    for (const auto& entry : layoutTransaction_->deactivatingApplications())
        if (auto scene = manager->sceneWithIdentifier(entry.first))
            scenes.insert(scene);
    return scenes;
}

bool HTToAppsWorkspaceTransaction::isFromMainSwitcher() const
{
    return hasIdentifier(_transitionContext().previousEntityForLayoutRole(HTLayoutRolePrimary), kHTPrimarySwitcherIdentifier);
}

bool HTToAppsWorkspaceTransaction::isGoingToMainSwitcher() const
{
    return hasIdentifier(_transitionContext().entityForLayoutRole(HTLayoutRolePrimary), kHTPrimarySwitcherIdentifier);
}

bool HTToAppsWorkspaceTransaction::isFromSideSwitcher() const
{
    return hasIdentifier(_transitionContext().previousEntityForLayoutRole(HTLayoutRoleSide), kHTSideSwitcherIdentifier);
}

bool HTToAppsWorkspaceTransaction::_anyToApplicationIsFromLockScreenBottomCorner() const
{
    for (const auto& entity : _transitionContext().applications())
        if (entity->boolForActivationSetting(HTActivationSettingFromLockScreenBottomCorner))
            return true;
    return false;
}

void HTToAppsWorkspaceTransaction::enumerateToApplicationsWithBlock(const Block& block) const
{
    if (!block)
        return;
    bool stop = false;
    // The comma runs the block and then tests stop, so the block's own return value plays no part.
    // The loop walks a list made for this call, not the layout transaction's own container.
    for (const auto& application : activatingApplications())
        if (block(application, stop), stop)
            return;
}

void HTToAppsWorkspaceTransaction::enumerateDeactivatingApplicationsWithBlock(const Block& block) const
{
    if (!block)
        return;
    bool stop = false;
    for (const auto& application : deactivatingApplications())
        if (block(application, stop), stop)
            return;
}

void HTToAppsWorkspaceTransaction::addSlaveTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    // The inner cast gets to this class, and the outer one from there to its delegate base.
    _addSlaveTransactionSynchronizedBy(transaction, std::static_pointer_cast<SHSynchronizedTransactionDelegate>(
                                                        std::static_pointer_cast<HTToAppsWorkspaceTransaction>(shared_from_this())));
}

void HTToAppsWorkspaceTransaction::_acquireResignActiveAssertion()
{
    if (resignActiveAssertion_)
        resignActiveAssertion_->acquire();
}

void HTToAppsWorkspaceTransaction::_relinquishResignActiveAssertion()
{
    if (resignActiveAssertion_)
        resignActiveAssertion_->relinquish();
}

void HTToAppsWorkspaceTransaction::_willBegin()
{
    HTMainWorkspaceTransaction::_willBegin();
    // The delegates are installed here because the constructor cannot yet hand out a shared
    // pointer to the object. The flag keeps a second call from adding the observer twice.
    if (!delegatesInstalled_) {
        delegatesInstalled_ = true;
        auto me = self();
        layoutTransaction_->setDelegate(std::static_pointer_cast<HTSceneLayoutWorkspaceTransactionDelegate>(me));
        layoutTransaction_->setSynchronizationDelegateObject(me);
        layoutTransaction_->addObserverFollowingSceneUpdates(std::static_pointer_cast<HTUIAnimationControllerObserver>(me), *me);
    }
    // Held from before the layout transaction is added until _didComplete.
    _acquireResignActiveAssertion();
    // The shell's own bar is back before the home screen shows, at the alpha it had.
    if (isGoingToLauncher() && !HTWorkspaceActiveAlert())
        HTAppStatusBarManager::sharedInstance()->willTransitionToHearth();
}

void HTToAppsWorkspaceTransaction::_begin()
{
    HTMainWorkspaceTransaction::_begin();
    _willActivateApplications();
    activateApplications();
}

void HTToAppsWorkspaceTransaction::activateApplications()
{
    // Notes the primary entity the request asks for. It is noted again from the layout
    // transaction's own context when the layout transition begins.
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        workspace->_notePrimaryEntity(_transitionContext().entityForLayoutRole(HTLayoutRolePrimary));
    // Added before the child, so the milestone is already there if the layout transaction becomes
    // ready to commit while it is being added. It goes once the commit has been performed, or when
    // the layout transaction completes.
    addMilestone(SHTMilestoneSynchronizedCommit);
    addChildTransaction(layoutTransaction_);
}

void HTToAppsWorkspaceTransaction::synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
{
    // A slave reporting that it is ready does not start the commit; the layout transaction alone
    // sets the moment.
    if (transaction != layoutTransaction_)
        return;
    layoutTransaction_->performSynchronizedCommit();
    removeMilestone(SHTMilestoneSynchronizedCommit);
}

void HTToAppsWorkspaceTransaction::synchronizedTransactionDidCommitSynchronizedTransactions(
    const std::shared_ptr<GWTransaction>& transaction, const Transactions&)
{
    // The slaves follow the layout transaction's commit. _childTransactionDidComplete notifies
    // them as well, for a layout transaction that ends without one.
    if (transaction == layoutTransaction_)
        _notifySlavesIfNecessary();
}

void HTToAppsWorkspaceTransaction::transactionWillBeginLayoutTransition(const HTSceneLayoutWorkspaceTransactionDelegate::Transaction&)
{
    _addAuditHistory("------ Will begin layout transition.");
    if (auto workspace = HTMainWorkspace::_instanceIfExists())
        if (const auto& context = layoutTransaction_->transitionContext())
            workspace->_notePrimaryEntity(context->entityForLayoutRole(HTLayoutRolePrimary));
    if (auto icons = HTIconController::sharedInstance()) {
        icons->setIsEditing(false);
        icons->dismissShortcutMenuWithCompletion(nullptr);
    }
    underLockScreenInForeground_ = false;
    // Dragging to resize counts as a gesture too. The flag later skips both the animation and the
    // cancelling of touches, as the user's fingers are still steering the change.
    if (sourceOf(transitionRequest()) == HTMainWorkspaceTransitionSourceSystemGesture)
        gestureInitiated_ = true;
    else
        gestureInitiated_ = layoutController() && layoutController()->isUserResizing();

    auto center = FNNotificationCenter::defaultCenter();
    // Taken once, so the counting, the notifications and the comparison below all work on the same
    // list.
    const auto toApplications = activatingApplications();
    for (const auto& entity : toApplications) {
        const auto& application = entity->application();
        if (application && application->applicationState() == HTApplicationStateForegroundRunning)
            ++preactivationForegroundRunningApplicationCount_;
        if (entity->boolForActivationSetting(HTActivationSettingLaunchForegroundUnderLockScreen))
            underLockScreenInForeground_ = true;
        center->postNotificationName(HTAppWillBecomeForeground, application);
    }

    const auto from = fromApplications();
    // Differs when the sizes differ or when a leaving application has no counterpart. From {A} to
    // {B} the sizes match but A finds no partner, so the result is true; from {A, B} to {B, A} it
    // is false, as order does not count.
    toAndFromApplicationsDiffer_ = from.size() != toApplications.size() ||
                                   std::any_of(from.begin(), from.end(), [&](const auto& leaving) {
                                       return std::none_of(toApplications.begin(), toApplications.end(), [&](const auto& arriving) {
                                           // Two distinct entity objects can stand for the same
                                           // thing, so comparing pointers is not enough.
                                           return leaving == arriving || HTWorkspaceEntityIsAnalogous(leaving, arriving);
                                       });
                                   });

    // No car display is ever connected here, so touches end on the main display only.
    if (!toApplications.empty() && !underLockScreenInForeground_ && !gestureInitiated_)
        _cancelTouchesIfNeeded(false);
    _beginTransition();
}

void HTToAppsWorkspaceTransaction::_cancelTouchesIfNeeded(bool onAllDisplays)
{
    // Queued on a global queue, so the transition does not wait for it. The block captures just
    // the flag and does not keep the transaction alive.
    FNQueue::global()->async([onAllDisplays] {
        if (onAllDisplays)
            KLSHIDServicesCancelTouchesOnAllDisplays();
        else
            KLSHIDServicesCancelTouchesOnMainDisplay();
    });
}

// Starts the animated part of the transition and keeps the completion until the animation and any
// tasks after it are done. With no animation and no tasks, the completion is called before this
// method returns.
void HTToAppsWorkspaceTransaction::transactionPerformTransitionWithCompletion(
    const HTSceneLayoutWorkspaceTransactionDelegate::Transaction&, std::function<void()> completion)
{
    _addAuditHistory("Performing layout transition now.");
    // Stored ahead of everything that could finish the transition, because
    // _callTransitionCompletion takes it from this field.
    transitionCompletion_ = std::move(completion);
    // A launch that already failed is reported when the layout transition ends.
    if (!layoutTransaction_->_anySceneUpdateFailed() && !isInterrupted() && !isFailed())
        _fireAndClearResultBlockIfNecessaryForFailure(false);
    _synchronizeWithSceneUpdates();
    // Lets go of the controller of an earlier layout transition, so it is not mistaken for the
    // animation of this one.
    _clearAnimation();
    auto layoutContext = layoutTransaction_->transitionContext();
    if (gestureInitiated_ || (layoutContext && layoutContext->animationDisabled())) {
        _addAuditHistory("Skipping animation.");
    } else {
        animationController_ = _setupAnimation();
        if (animationController_)
            _addAuditHistoryDescribingTransaction("Subclass specified animation: ", *animationController_, ".");
        else
            _addAuditHistory("Subclass specified animation: (none).");
    }
    const std::uint32_t overlayOptions = _serialOverlayPreDismissalOptions();
    // Overlays go away first. With an animation, the dismissal becomes something its start depends
    // on; without one, even when animation was skipped, the dismissal itself becomes the tracked
    // animation and the transition waits for it.
    if (HTDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(overlayOptions)) {
        auto dismissal = std::make_shared<HTDismissOverlaysAnimationController>(transitionRequest(), overlayOptions);
        if (animationController_)
            animationController_->_prependStartTransactionDependency(dismissal);
        else
            animationController_ = dismissal;
    }

    if (layoutContext && layoutContext->interfaceOrientation()) {
        auto previous = layoutContext->previousLayoutState();
        auto next = layoutContext->layoutState();
        // A layout state missing on either side counts as a change, so the orientation is passed
        // on in doubtful cases.
        const bool changes = !previous || !next || !previous->isEqualToLayoutState(next.get());
        if (changes)
            if (auto hearth = Hearth::sharedApplicationIfExists())
                hearth->noteInterfaceOrientationChangedDurationUpdateMirroredDisplays(layoutContext->interfaceOrientation(), 0, false);
    }

    // Remembers that the animation was started directly, so the check for its end can wait until
    // the end of the method. With no animation, that check may complete the transition, and the
    // observers and unchanged applications must be dealt with before that.
    bool kickedOffNow = false;
    if (_hasPreAnimationTasks()) {
        // Added before the tasks start, so tasks that finish within the call find a milestone to
        // satisfy.
        addMilestone(kPreAnimationTasksMilestone);
        // A weak pointer, so the pending tasks do not keep the transaction alive and a late
        // callback does nothing.
        std::weak_ptr<HTToAppsWorkspaceTransaction> weakSelf = self();
        _performPreAnimationTasksWithCompletion([weakSelf] {
            if (auto self = weakSelf.lock())
                self->satisfyMilestone(kPreAnimationTasksMilestone);
        });
    }
    // Looks at the milestone instead of asking again for tasks: tasks that finished at once have
    // already satisfied it, and the animation then starts directly.
    if (isWaitingForMilestone(kPreAnimationTasksMilestone)) {
        std::weak_ptr<HTToAppsWorkspaceTransaction> weakSelf = self();
        listenForSatisfiedMilestoneWithBlock(kPreAnimationTasksMilestone, [weakSelf] {
            if (auto self = weakSelf.lock()) {
                // By the time this runs, the rest of the method may be long over, so the start and
                // the check for the end are done together here.
                self->_kickOffAnimation();
                self->_checkForAnimationCompletion();
            }
        });
    } else {
        _kickOffAnimation();
        kickedOffNow = true;
    }

    const auto toApplications = activatingApplications();
    for (const auto& observer : _sceneTransactionObserverChildren())
        observer->mainScreenApplicationsDidCommitSceneUpdates(toApplications);
    if (layoutContext) {
        auto previous = layoutContext->previousLayoutState();
        auto next = layoutContext->layoutState();
        // With the same layout before and after, no application changes place, and the settings
        // meant for this activation are dropped.
        if (previous && next && previous->isEqualToLayoutState(next.get()))
            for (const auto& entity : toApplications)
                _handleApplicationDidNotChange(entity);
    }
    if (kickedOffNow)
        _checkForAnimationCompletion();
}

void HTToAppsWorkspaceTransaction::_clearAnimation()
{
    if (!animationController_)
        return;
    // The observer is removed before the pointer is dropped, so a controller still running
    // elsewhere no longer reports here.
    animationController_->removeObserver(static_cast<const GWTransactionObserver*>(this));
    animationController_ = nullptr;
}

void HTToAppsWorkspaceTransaction::_kickOffAnimation()
{
    if (!animationController_) {
        _addAuditHistory("No animation specified.");
        return;
    }
    // Observed before it is added as a child, so callbacks made during the add are not missed.
    animationController_->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(self()));
    addChildTransaction(animationController_);
}

void HTToAppsWorkspaceTransaction::_checkForAnimationCompletion()
{
    // Stands in for the callback that cannot come when there is no controller. With one,
    // animationControllerDidFinishAnimation reports the end.
    if (!animationController_)
        _noteAnimationFinished();
}

void HTToAppsWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller,
                                                                         bool willAnimate)
{
    _addAuditHistoryDescribingTransaction("Animation will begin: ", *controller);
    // A controller that is not the current one is written to the history but does not drive the
    // transition.
    if (controller == animationController_)
        _animationWillBegin(willAnimate);
    else
        _addAuditHistory(FNFormat("!!!! Animation began that we weren't tracking: %@", controller->description()));
}

void HTToAppsWorkspaceTransaction::animationControllerDidRevealApplication(const std::shared_ptr<HTUIAnimationController>& controller)
{
    if (controller == animationController_)
        _animationDidRevealApplication();
}

void HTToAppsWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller)
{
    _addAuditHistoryDescribingTransaction("Animation did finish: ", *controller);
    if (controller != animationController_) {
        _addAuditHistory(FNFormat("!!!! Animation completed that we weren't tracking: %@", controller->description()));
        return;
    }
    // The animation can be done while the layout transition is not. This must come before
    // _noteAnimationFinished, which may call the completion and so lead to
    // transactionDidEndLayoutTransitionWithContinuation, where the milestone is satisfied.
    if (layoutTransaction_->isTransitioning())
        controller->addMilestone(kAnimationKeepAliveMilestone);
    _animationDidFinish();
    _noteAnimationFinished();
}

// Follows the same pattern as the tasks before the animation: the milestone is added, the tasks
// run, and the completion is called at once if the milestone is already satisfied, or else from
// its listener.
void HTToAppsWorkspaceTransaction::_noteAnimationFinished()
{
    if (_hasPostAnimationTasks()) {
        addMilestone(kPostAnimationTasksMilestone);
        std::weak_ptr<HTToAppsWorkspaceTransaction> weakSelf = self();
        _performPostAnimationTasksWithCompletion([weakSelf] {
            if (auto self = weakSelf.lock())
                self->satisfyMilestone(kPostAnimationTasksMilestone);
        });
    }
    if (isWaitingForMilestone(kPostAnimationTasksMilestone)) {
        std::weak_ptr<HTToAppsWorkspaceTransaction> weakSelf = self();
        listenForSatisfiedMilestoneWithBlock(kPostAnimationTasksMilestone, [weakSelf] {
            if (auto self = weakSelf.lock())
                self->_callTransitionCompletion();
        });
        return;
    }
    _callTransitionCompletion();
}

void HTToAppsWorkspaceTransaction::_callTransitionCompletion()
{
    // Empties the field before the call. A second call then does nothing, and a new completion
    // stored while this one runs is not wiped out.
    auto completion = std::exchange(transitionCompletion_, nullptr);
    if (completion)
        completion();
}

// Closes a layout transition and decides what follows. Without failures, or after an interruption,
// the continuation gets no context and the matter ends. Otherwise it gets either the same layout
// for one retry or a fallback from the contingency plan.
void HTToAppsWorkspaceTransaction::transactionDidEndLayoutTransitionWithContinuation(
    const HTSceneLayoutWorkspaceTransactionDelegate::Transaction&, Continuation continuation)
{
    const auto observers = _sceneTransactionObserverChildren();
    std::vector<std::shared_ptr<HTApplicationSceneUpdateTransaction>> failed;
    for (const auto& update : layoutTransaction_->sceneUpdateTransactions()) {
        // The observers hear of an update before its failure is handled.
        for (const auto& observer : observers)
            observer->mainScreenApplicationUpdateScenesTransactionCompleted(update);
        if (update->isFailed()) {
            failed.push_back(update);
            _handleApplicationUpdateScenesTransactionFailed(update);
        }
    }
    if (shouldPerformToAppStateCleanupOnCompletion())
        performToAppStateCleanup();
    // The one retry after a voluntary exit may still bring the application up: its requester
    // hears the follow-up's outcome. An interrupted transition did not bring its applications up.
    const bool retries = continuation && !failed.empty() && !layoutTransaction_->isInterrupted() &&
                         !retriedAfterVoluntaryExit_ && std::any_of(failed.begin(), failed.end(), [](const auto& update) {
                             const auto& process = update->process();
                             const auto exit = process ? process->exitContext() : nullptr;
                             // The exit reason is a set of bits, so one is tested by masking. A
                             // process that has no exit context does not count as having left
                             // voluntarily.
                             return exit && (exit->exitReason() & SHApplicationProcessExitContext::kExitReasonGraceful);
                         });
    // When a retry is coming, nothing is reported yet; an early failure would be final, since a
    // result is sent once.
    if (!retries)
        _fireAndClearResultBlockIfNecessaryForFailure(!failed.empty() || layoutTransaction_->_anySceneUpdateFailed() ||
                                                      isInterrupted() || isFailed());
    _endTransition();
    // Lets the finished animation controller complete, now that the layout transition it was kept
    // for is over.
    if (animationController_)
        animationController_->satisfyMilestone(kAnimationKeepAliveMilestone);
    fromApplications_.reset();
    _addAuditHistory("------ Layout transition completed!");
    if (!continuation)
        return;
    if (failed.empty() || layoutTransaction_->isInterrupted()) {
        continuation(nullptr, 0);
        return;
    }

    std::vector<std::shared_ptr<HTWorkspaceEntity>> failedEntities;
    std::shared_ptr<HTApplicationSceneUpdateTransaction> exitedVoluntarily;
    for (const auto& update : failed) {
        failedEntities.push_back(update->application());
        const auto& process = update->process();
        const auto exit = process ? process->exitContext() : nullptr;
        // Keeps the first voluntary exit. One is enough to choose the retry, even if other updates
        // failed for other reasons.
        if (exit && (exit->exitReason() & SHApplicationProcessExitContext::kExitReasonGraceful) && !exitedVoluntarily)
            exitedVoluntarily = update;
    }
    auto layoutContext = layoutTransaction_->transitionContext();
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> followUp;
    unsigned options = 0;
    // On a first failure with a voluntary exit the retry is taken. If that round fails too, the
    // flag is already set and the contingency plan decides, so a process that exits on each launch
    // cannot cause an endless loop.
    if (retriedAfterVoluntaryExit_ || !exitedVoluntarily) {
        followUp = HTMainWorkspaceLayoutStateContingencyPlan().transitionContextForLayoutContextFailedEntities(
            HTGivenDisplayLayoutContext(display(), layoutContext ? layoutContext->layoutState() : nullptr), failedEntities);
        // Applies to the fallback alone; a retry goes on with options 0.
        options = HTSceneLayoutWorkspaceTransactionOptionDontSynchronize;
    } else {
        retriedAfterVoluntaryExit_ = true;
        _addAuditHistory(FNFormat("Retrying after voluntary exit of %@", exitedVoluntarily->bundleIdentifier()));
        // The same layout again: each role keeps a fresh copy of its entity, so the exited
        // application is launched anew.
        followUp = HTWorkspaceApplicationTransitionContext::context();
        if (layoutContext)
            for (HTLayoutRole role : {HTLayoutRolePrimary, HTLayoutRoleSide})
                if (auto entity = layoutContext->entityForLayoutRole(role))
                    followUp->setEntityForLayoutRole(entity->copy(), role);
    }
    if (!followUp) {
        // Nothing to fall back to: end the transition rather than leave the display held.
        FNLogError("%@: we better have a follow-up transition", description());
        continuation(nullptr, 0);
        return;
    }
    // The follow-up puts a failed transition right and is shown without movement:
    // transactionPerformTransitionWithCompletion skips its animation when this is set.
    followUp->setAnimationDisabled(true);
    continuation(followUp, options);
}

bool HTToAppsWorkspaceTransaction::transactionShouldConsiderLockStateForForegroundScenesDuringTransition(
    const HTSceneLayoutWorkspaceTransactionDelegate::Transaction&)
{
    return _shouldUpdateUnderLockStateForForegroundScenes();
}

void HTToAppsWorkspaceTransaction::transactionWillCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction&,
                                                                    const std::shared_ptr<SHScene>& scene)
{
    // Passed on to those children that observe the main screen's scenes, as in the method below.
    for (const auto& observer : _sceneTransactionObserverChildren())
        observer->mainScreenApplicationSceneWillCommit(scene);
}

void HTToAppsWorkspaceTransaction::transactionDidCommitSceneUpdate(const SHApplicationUpdateScenesTransactionObserver::Transaction&,
                                                                   const std::shared_ptr<SHScene>& scene, bool)
{
    for (const auto& observer : _sceneTransactionObserverChildren())
        observer->mainScreenApplicationSceneDidCommit(scene);
}

std::vector<std::shared_ptr<HTMainScreenApplicationSceneTransactionObserver>>
HTToAppsWorkspaceTransaction::_sceneTransactionObserverChildren() const
{
    std::vector<std::shared_ptr<HTMainScreenApplicationSceneTransactionObserver>> observers;
    // Spares the casts over the children when no observer exists at all.
    if (!HTMainScreenApplicationSceneTransactionObserver::anyAlive())
        return observers;
    // The result holds its own shared pointers, so a callback that adds or removes children does
    // not disturb the caller's loop.
    for (const auto& child : childTransactions())
        if (auto observer = std::dynamic_pointer_cast<HTMainScreenApplicationSceneTransactionObserver>(child))
            observers.push_back(observer);
    return observers;
}

void HTToAppsWorkspaceTransaction::_handleApplicationDidNotChange(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    // An entity may have no application, in which case there is nothing to clear.
    if (const auto& application = entity->application()) {
        application->clearActivationSettings();
        application->clearProcessSettings();
    }
}

// Brings the shell's state into line with the new front: flags, command-tab display, assistant,
// notifications, icons and banners. Runs when a layout transition ends, if
// shouldPerformToAppStateCleanupOnCompletion allows it, and before the activation result for that
// end is sent.
void HTToAppsWorkspaceTransaction::performToAppStateCleanup()
{
    const auto toApplications = activatingApplications();
    for (const auto& entity : toApplications)
        if (const auto& application = entity->application())
            application->setFlagForStateSetting(GWSettingFlagNotSet, HTStateSettingAnimate);
    HTCommandTabController::sharedInstance()->dismiss();
    const int source = sourceOf(transitionRequest());
    // The assistant is dismissed here when it was the source of the transition; for other sources
    // it is left as it is.
    if (source == HTMainWorkspaceTransitionSourceVesper)
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessaryWithAnimation(1, 0);
    auto center = FNNotificationCenter::defaultCenter();
    for (const auto& entity : toApplications)
        center->postNotificationName(HTAppDidBecomeForeground, entity->application());
    auto ui = HTUIController::sharedInstanceIfExists();
    // Three cases: towards the home screen its content may be restored and the orientation is
    // noted afresh; towards the main switcher the icons stay as they are; towards an application
    // the icon list and bar are torn down.
    if (isGoingToLauncher()) {
        if (ui && shouldRestoreHearthContentOnCleanup())
            ui->restoreContent();
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->noteInterfaceOrientationChanged(hearth->interfaceOrientationForCurrentDeviceOrientation());
    } else if (ui && !isGoingToMainSwitcher()) {
        ui->tearDownIconListAndBar();
    }
    if (auto banners = HTBannerController::sharedInstanceIfExists())
        banners->setBannerAlpha(1.0);
    // The swipe's own steps keep the list it walks.
    if (ui && source != HTMainWorkspaceTransitionSourceSystemGesture)
        ui->clearSwitchAppList();
}

void HTToAppsWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    // Catches a layout transaction that ends without having committed. The slaves would otherwise
    // go on waiting, and the milestone would stay on this transaction.
    if (child == layoutTransaction_) {
        _notifySlavesIfNecessary();
        removeMilestone(SHTMilestoneSynchronizedCommit);
    }
    HTMainWorkspaceTransaction::_childTransactionDidComplete(child);
}

void HTToAppsWorkspaceTransaction::_fireAndClearResultBlockIfNecessaryForFailure(bool failure)
{
    auto& context = *resultContext_;
    // The first report wins. If success was sent when the transition was performed and an
    // interruption follows, the failure reported then is dropped and the requester keeps code 0.
    if (context.hasSentActivationResult())
        return;
    const int code = failure ? 1 : 0;
    context.sendActivationResultErrorCode(code);
    _addAuditHistory("Sent activation result; error = " + SHSOpenApplicationErrorCodeToString(code));
}

void HTToAppsWorkspaceTransaction::_didComplete()
{
    _relinquishResignActiveAssertion();
    // Read once, so the home screen steps and the setup check below judge by the same answer.
    const bool noActiveAlert = HTWorkspaceActiveAlert() == nullptr;
    if (isGoingToLauncher() && noActiveAlert) {
        HTPasscodeController::sharedInstance()->checkPasscodeCompliance();
        FNNotificationCenter::defaultCenter()->postNotificationName(HTHomescreenIconsDidAppearNotification, self());
        process_hibernate(-1);
    }
    // The application in front draws its own bar: the shell's steps aside, at full alpha for
    // when it comes back.
    if (!isGoingToLauncher()) {
        HTAppStatusBarManager::sharedInstance()->setStatusBarAlpha(1);
        HTAppStatusBarManager::sharedInstance()->didTransitionFromHearth();
    }
    auto setup = HTSetupManager::sharedInstance();
    auto mainWorkspace = HTMainWorkspace::_instanceIfExists();
    // updateInSetupMode is asked only after isInSetupMode has said yes, and a workspace that holds
    // back the setup launch stops it here.
    if (setup->isInSetupMode() && setup->updateInSetupMode() && noActiveAlert &&
        !(mainWorkspace && mainWorkspace->isHoldingBackSetupLaunch())) {
        auto current = HTWorkspaceCurrentApplication();
        // A setup assistant whose process is still starting is on its way already.
        auto setupStarting = [] {
            auto registry = HTApplicationController::sharedInstanceIfExists();
            auto setup = registry ? registry->setupApplication() : nullptr;
            return setup && !SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(setup->bundleIdentifier()).empty();
        };
        // An application in front that may run during setup is left there. Otherwise setup is
        // launched, unless a process for it already exists.
        if ((!current || !current->isLaunchableDuringSetup()) && !setupStarting())
            if (auto applications = HTApplicationController::sharedInstanceIfExists())
                if (auto setupApplication = applications->setupApplication()) {
                    SHWorkspaceLogger::sharedInstance()->logAtLevel(
                        3, "SHWorkspaceLog",
                          FNFormat("%s: In setup mode. At end of transaction %@. activeAlert = %@ activeApplication = %@. "
                                   "Forcibly launching setup.",
                                   "-[HTToAppsWorkspaceTransaction _didComplete]", description(), "(null)",
                                   current ? current->description() : std::string("(null)")));
                    HTWorkspaceActivateApplication(setupApplication);
                }
    }
    // The setup assistant is up: the logo that covered its start goes once this frame is drawn.
    for (const auto& entity : activatingApplications())
        if (entity->bundleIdentifier() == HTSetupApplicationBundleIdentifier) {
            FNQueue::main()->async([] { HTWorkspaceHideSetupLogoWindow(); });
            // One match is enough, so the window is hidden once.
            break;
        }
    // Speaks up for transactions that end without a result so far, such as one whose layout
    // transition never got as far as being performed.
    _fireAndClearResultBlockIfNecessaryForFailure(isFailed() || isInterrupted());
    HTMainWorkspaceTransaction::_didComplete();
}

void HTToAppsWorkspaceTransaction::_didInterruptWithReason(const std::string& reason)
{
    HTMainWorkspaceTransaction::_didInterruptWithReason(reason);
    // Comes after the base has handled the interruption, and has no effect if a result was already
    // sent.
    _fireAndClearResultBlockIfNecessaryForFailure(true);
}

FNValue::Dictionary HTToAppsWorkspaceTransaction::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties = HTMainWorkspaceTransaction::_customizedDescriptionProperties();
    FNValue::Array activating;
    for (const auto& entity : activatingApplications())
        activating.push_back(entity->description());
    // No activating application is shown as the shell itself, while an empty list of deactivating
    // ones is left out altogether.
    properties["Activating Apps"] = activating.empty() ? FNValue("(Hearth)") : FNValue(std::move(activating));
    FNValue::Array deactivating;
    for (const auto& entity : deactivatingApplications())
        deactivating.push_back(entity->description());
    if (!deactivating.empty())
        properties["Deactivating Apps"] = FNValue(std::move(deactivating));
    return properties;
}

bool HTToAppsWorkspaceTransaction::shouldWatchdog(std::string* reason)
{
    // The base is asked first because it may fill in the reason; a debugged application then
    // replaces both its answer and its reason.
    const bool platform = HTMainWorkspaceTransaction::shouldWatchdog(reason);
    // An application stopped in a debugger can hold up the transition for any length of time, so
    // one among those being activated is enough to keep the watchdog off.
    for (const auto& entity : activatingApplications())
        if (entity->application() && entity->application()->isBeingDebugged()) {
            if (reason)
                *reason = FNFormat("\"%@\" is being debugged", entity->bundleIdentifier());
            return false;
        }
    return platform;
}
