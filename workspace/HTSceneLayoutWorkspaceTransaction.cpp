/*
 * Carries a layout change from request to finished scenes, possibly through several transitions in
 * one transaction. Each pass sorts scenes into arriving and leaving, runs a group of scene updates
 * for the arriving ones, begins the layout transition, and lets the delegate perform its part.
 * When the updates and the delegate are done, the leaving scenes are backgrounded and the delegate
 * may continue with another context, which starts a new pass. The commit can be deferred to an
 * outer synchronization delegate, and observers receive the events of the scene updates.
 */
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "core/HTPlatformController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNString.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUIApplicationSceneClientSettings.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneBackgroundedStatusAssertion.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>

namespace {

constexpr const char* kTransitioningMilestone = "transitioning";
constexpr const char* kWaitingForDelegateMilestone = "waitingForDelegate";
constexpr const char* kSuppressKeyboardForSceneLayoutTransition = "HTSuppressKeyboardForSceneLayoutTransition";



std::shared_ptr<HTWorkspaceApplicationTransitionContext> requiredContext(const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // A background context is refused here because this transaction changes which scenes are in
    // the foreground.
    auto context = request ? request->applicationContext() : nullptr;
    FN_PARAMETER_ASSERT_TEXT(context != nullptr, "context != nil");
    FN_PARAMETER_ASSERT_TEXT(!context->isBackground(), "![context isBackground]");
    return context;
}

} // namespace

HTSceneLayoutWorkspaceTransaction::HTSceneLayoutWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTWorkspaceTransaction((requiredContext(request), std::move(request)))
{
    const int displayType = display() ? static_cast<int>(display()->type()) : 0;
    displayLayoutTransition_ = std::make_shared<SHDisplayLayoutTransition>(
        displayType, "HTSceneLayoutWorkspaceTransaction:" + transitionRequest()->uniqueID());
    // Both start as the same context. Follow-up passes replace transitionContext_, while
    // resultContext_ keeps the original, so the requester's result still goes to the context it
    // came with.
    transitionContext_ = resultContext_ = transitionRequest()->applicationContext();
    synchronizeLayoutTransitionWithSceneUpdates_ = true;
    if (!transitionContext_->waitsForSceneUpdates())
        options_ |= HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates;
    // Fills the maps before the transaction begins; _performTransition captures again, since the
    // foreground scenes may have changed by then.
    _captureAppsForTransition();
}

HTSceneLayoutWorkspaceTransaction::~HTSceneLayoutWorkspaceTransaction()
{
    // A transaction destroyed in mid-transition still has to give the scenes back, because the
    // assertion requires invalidation before release.
    if (scenesBackgroundedStatusAssertion_)
        scenesBackgroundedStatusAssertion_->invalidate();
}

std::shared_ptr<HTSceneManager> HTSceneLayoutWorkspaceTransaction::_sceneManager() const
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    return coordinator ? coordinator->sceneManagerForDisplay(display()) : nullptr;
}

// Compares the wanted applications with the scenes now in the foreground. With A and B in front
// and B and C wanted, B and C are activating and A is to be backgrounded. Everything is rebuilt
// from empty, so it can run before each pass.
void HTSceneLayoutWorkspaceTransaction::_captureAppsForTransition()
{
    appsBySceneID_.clear();
    scenesToBackground_.clear();
    activatingAppsBySceneID_.clear();
    deactivatingAppsBySceneID_.clear();
    for (const auto& entity : transitionContext_->applications()) {
        // A breadcrumb entity has no part in the scene changes, so it gets no entry and no update.
        if (entity->layoutRole() == HTLayoutRoleBreadcrumb)
            continue;
        const std::string sceneIdentifier = transitionContext_->sceneIdentifierForApplication(*entity);
        appsBySceneID_[sceneIdentifier] = entity;
        activatingAppsBySceneID_[sceneIdentifier] = entity;
    }
    auto manager = _sceneManager();
    if (!manager)
        return;
    auto applicationController = HTApplicationController::sharedInstanceIfExists();
    for (const auto& scene : manager->externalForegroundApplicationScenes()) {
        if (activatingAppsBySceneID_.contains(scene->identifier()))
            continue;
        // Added before the client is looked up: a scene without a process or a known application
        // still goes to the background and is just absent from the deactivating map.
        scenesToBackground_.insert(scene);
        const auto& client = scene->clientProcess();
        if (!client)
            continue;
        // An entity from the previous layout is preferred; a new one is made from the installed
        // application when that layout has none.
        auto entity = transitionContext_->previousApplicationForBundleID(client->bundleIdentifier());
        if (!entity && applicationController)
            if (auto application = applicationController->applicationWithBundleIdentifier(client->bundleIdentifier()))
                entity = HTWorkspaceApplication::entityForApplication(application);
        if (!entity)
            continue;
        appsBySceneID_[scene->identifier()] = entity;
        deactivatingAppsBySceneID_[scene->identifier()] = entity;
    }
}

void HTSceneLayoutWorkspaceTransaction::_willBegin()
{
    HTWorkspaceTransaction::_willBegin();
    // Paired with endTransition in _didComplete, so one display transition spans all follow-up
    // passes.
    displayLayoutTransition_->beginTransition();
}

void HTSceneLayoutWorkspaceTransaction::_begin()
{
    HTWorkspaceTransaction::_begin();
    _performTransition();
}

// Runs one pass, the first from _begin and later ones from _startFollowUpTransitionWithContext.
// The assertions state what _completeTransition must have cleared before: the running flag, the
// backgrounding assertion and the update group.
void HTSceneLayoutWorkspaceTransaction::_performTransition()
{
    FN_PARAMETER_ASSERT_TEXT(!isComplete(), "![self isComplete]");
    FN_PARAMETER_ASSERT_TEXT(!transitioning_, "!_isTransitioning");
    FN_PARAMETER_ASSERT_TEXT(transitionContext_ != nullptr, "_transitionContext != nil");
    FN_PARAMETER_ASSERT_TEXT(scenesBackgroundedStatusAssertion_ == nullptr, "_scenesBackgroundedStatusAssertion == nil");
    FN_PARAMETER_ASSERT_TEXT(sceneUpdateTransactionGroup_ == nullptr, "_sceneUpdateTransactionGroup == nil");
    auto layoutState = transitionContext_->layoutState();
    _addAuditHistory("------ PERFORM TRANSITION: " + (layoutState ? layoutState->succinctDescription() : std::string("(null)")));
    transitioning_ = true;
    transitionFailed_ = false;
    // Satisfied in _continueWithContextOptions when no further pass follows, so it also covers the
    // time a delegate takes to decide.
    addMilestone(kTransitioningMilestone);

    updateTransactions_.clear();
    _captureAppsForTransition();
    performSceneUpdates_ = (options_ & HTSceneLayoutWorkspaceTransactionOptionNoSceneUpdates) == 0;
    // Updates are made for arriving scenes alone; leaving ones are changed at the end, in
    // _updateScenesForTransitionCompletion.
    if (performSceneUpdates_)
        for (const auto& [sceneIdentifier, entity] : activatingAppsBySceneID_) {
            auto update = std::make_shared<HTApplicationSceneUpdateTransaction>(entity, transitionRequest());
            update->addObserver(std::static_pointer_cast<SHApplicationUpdateScenesTransactionObserver>(self()));
            updateTransactions_.push_back(update);
        }
    if (!updateTransactions_.empty()) {
        sceneUpdateTransactionGroup_ = std::make_shared<SHSynchronizedTransactionGroup>();
        for (const auto& update : updateTransactions_)
            sceneUpdateTransactionGroup_->addSynchronizedTransaction(update);
    }
    // Taken before the update group can start, so the leaving scenes are already marked while the
    // arriving ones change.
    if (auto manager = _sceneManager())
        scenesBackgroundedStatusAssertion_ = manager->assertBackgroundedStatusForScenes(scenesToBackground_);

    if (options_ & HTSceneLayoutWorkspaceTransactionOptionDontSynchronize) {
        synchronizeLayoutTransitionWithSceneUpdates_ = false;
        _addAuditHistory("Layout transition will NOT synchronize with scene updates.");
    } else {
        // Without a group there is nothing to synchronize with, so the layout transition runs on
        // its own even though the options allow synchronizing.
        synchronizeLayoutTransitionWithSceneUpdates_ = sceneUpdateTransactionGroup_ != nullptr;
        _addAuditHistory(synchronizeLayoutTransitionWithSceneUpdates_ ? "Layout transition will synchronize with scene updates."
                                                                      : "Layout transition will NOT synchronize with scene updates.");
    }
    if (sceneUpdateTransactionGroup_) {
        // Set before the group becomes a child, so a group that is ready at once still reports
        // here.
        sceneUpdateTransactionGroup_->setSynchronizationDelegate(
            std::static_pointer_cast<SHSynchronizedTransactionGroupDelegate>(self()));
        addChildTransaction(sceneUpdateTransactionGroup_);
    }
    // When synchronizing, the group's ready callback leads to this same step; otherwise nothing
    // else would start it.
    if (!synchronizeLayoutTransitionWithSceneUpdates_)
        _prepareSynchronizedSceneUpdates();
}

bool HTSceneLayoutWorkspaceTransaction::isReadyForSynchronizedCommit() const
{
    // With no scene updates there is nothing to wait for, so the transaction counts as ready.
    return !sceneUpdateTransactionGroup_ || sceneUpdateTransactionGroup_->isReadyForSynchronizedCommit();
}

void HTSceneLayoutWorkspaceTransaction::performSynchronizedCommit()
{
    _addAuditHistory("Delegate says perform commit now.");
    _performSynchronizedCommit();
}

void HTSceneLayoutWorkspaceTransaction::_prepareSynchronizedSceneUpdates()
{
    auto delegate = synchronizationDelegate();
    // A delegate takes over the moment of commit only for a synchronized transition; it then
    // commits by calling performSynchronizedCommit. The milestone marks that wait and is satisfied
    // after the commit.
    if (synchronizeLayoutTransitionWithSceneUpdates_ && delegate) {
        addMilestone(SHTMilestoneSynchronizedCommit);
        const auto object = synchronizationDelegateObject_.lock();
        // Used for the log alone: the registered object describes the delegate, or the delegate
        // itself if it happens to be an FNObject.
        const auto* described = object ? object.get() : dynamic_cast<const FNObject*>(delegate.get());
        if (const auto* transaction = dynamic_cast<const GWTransaction*>(described))
            _addAuditHistoryDescribingTransaction("Deferring commit to synchronization delegate: ", *transaction);
        else
            _addAuditHistory("Deferring commit to synchronization delegate: " +
                             (described ? described->description() : std::string("(delegate)")));
        delegate->synchronizedTransactionReadyToCommit(self());
        return;
    }
    _performSynchronizedCommit();
}

void HTSceneLayoutWorkspaceTransaction::_performSynchronizedCommit()
{
    // Copied because the commit can finish this pass and start a follow-up that turns
    // synchronizing off. Reading the member afterwards would then begin the layout transition a
    // second time.
    const bool synchronizing = synchronizeLayoutTransitionWithSceneUpdates_;
    auto keepAlive = self();
    // The scene updates, the delegate's part and the followers' commits reach the scene server
    // as one change.
    SHSceneManager::synchronizeChanges([&] {
        // When synchronizing, this commit calls back into the will and did methods below, which
        // begin the layout transition and finish the work. Otherwise those steps follow here
        // directly.
        if (sceneUpdateTransactionGroup_)
            sceneUpdateTransactionGroup_->performSynchronizedCommit();
        if (!synchronizing) {
            _beginLayoutTransitionNow();
            _synchronizeSceneUpdatesNow();
        }
    });
    satisfyMilestone(SHTMilestoneSynchronizedCommit);
}

void HTSceneLayoutWorkspaceTransaction::synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
{
    // Ignores other transactions and groups of an earlier pass, and an unsynchronized group, whose
    // commit has its own path.
    if (transaction != sceneUpdateTransactionGroup_ || !synchronizeLayoutTransitionWithSceneUpdates_)
        return;
    _addAuditHistory("Scene updates ready to commit.");
    _prepareSynchronizedSceneUpdates();
}

void HTSceneLayoutWorkspaceTransaction::synchronizedTransactionWillCommitSynchronizedTransactions(
    const std::shared_ptr<GWTransaction>& transaction, const Transactions&)
{
    if (transaction != sceneUpdateTransactionGroup_)
        return;
    // Beginning before the updates commit lets the layout change and the scene changes land
    // together. The outer delegate is told in either mode, with this transaction standing for the
    // whole group.
    if (synchronizeLayoutTransitionWithSceneUpdates_)
        _beginLayoutTransitionNow();
    if (auto delegate = synchronizationDelegate())
        delegate->synchronizedTransactionWillCommitSynchronizedTransactions(self(), {self()});
}

void HTSceneLayoutWorkspaceTransaction::synchronizedTransactionDidCommitSynchronizedTransactions(
    const std::shared_ptr<GWTransaction>& transaction, const Transactions&)
{
    if (transaction != sceneUpdateTransactionGroup_ || !synchronizeLayoutTransitionWithSceneUpdates_)
        return;
    _addAuditHistory("Synchronizing with scene updates NOW.");
    _synchronizeSceneUpdatesNow();
}

bool HTSceneLayoutWorkspaceTransaction::synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
    const std::shared_ptr<SHSynchronizedTransactionGroup>&, const std::shared_ptr<GWTransaction>& transaction)
{
    // One failed update marks the pass as failed but does not bring down the group, so the other
    // applications can still arrive.
    transitionFailed_ = true;
    _addAuditHistory(FNFormat("Update transaction failed: %@", transaction->description()));
    return false;
}

// The delegate hears first, then the layout controller changes state, then the display layout is
// flushed, and last the requester may get its success.
void HTSceneLayoutWorkspaceTransaction::_beginLayoutTransitionNow()
{
    if (auto delegate = this->delegate())
        delegate->transactionWillBeginLayoutTransition(self());
    _addAuditHistory("Starting layout transition.");
    if (auto controller = layoutController()) {
        controller->_beginLayoutStateTransitionWithContext(transitionContext_);
        // Remembers that a begin took place, so _completeTransition sends the matching end once
        // and sends none when there was no controller.
        layoutTransitionBegun_ = true;
    }
    SHDisplayLayoutTransition::flushLayoutForDisplayType(displayLayoutTransition_->displayType());
    // An update that failed before the commit is reported when the layout transition ends.
    if (!_anySceneUpdateFailed())
        _sendActivationResultWithSuccess(true);
}

bool HTSceneLayoutWorkspaceTransaction::_anySceneUpdateFailed() const
{
    // The updates are also asked directly, so a failure counts even if the group has not reported
    // it.
    return transitionFailed_ || isFailed() || isInterrupted() || std::any_of(updateTransactions_.begin(), updateTransactions_.end(),
                       [](const auto& update) { return update->isFailed(); });
}

void HTSceneLayoutWorkspaceTransaction::_prepareScenesForTransition()
{
    if (!performSceneUpdates_ || !display() || !display()->isMainDisplay())
        return;
    auto platform = HTPlatformController::sharedInstance();
    // Needs more than one arriving application as well as the device type; it governs both the
    // hosted layers and the keyboard rule below.
    const bool multiActivation = platform && platform->isMosaicDevice() && activatingAppsBySceneID_.size() > 1;
    auto scenes = SHSceneManager::sharedInstance();
    // A role with no valid arriving scene keeps its default insets, and these are applied below
    // all the same, replacing those of an application that has left.
    FNEdgeInsets primaryInsets, sideInsets;
    for (const auto& [sceneID, entity] : activatingAppsBySceneID_) {
        auto scene = scenes->sceneWithIdentifier(sceneID);
        if (!scene || !scene->isValid())
            continue;
        const auto& application = entity ? entity->application() : nullptr;
        const bool newerKit = application && application->_appInfo() && application->_appInfo()->isCedarlineLinked();
        // The value 2 needs several arriving applications and an application that passes the link
        // test; each other arriving scene gets -1, the value leaving scenes also get at the end.
        scene->contextHostManager()->setDefaultHostedLayerTypes(multiActivation && newerKit ? 2 : -1);
        if (entity && entity->layoutRole() == HTLayoutRolePrimary)
            primaryInsets = SHUIApplicationSceneClientSettings::windowOverlayInsetsOfClientSettings(scene->clientSettings());
        else if (entity && entity->layoutRole() == HTLayoutRoleSide)
            sideInsets = SHUIApplicationSceneClientSettings::windowOverlayInsetsOfClientSettings(scene->clientSettings());
    }
    if (platform && platform->isMosaicDevice()) {
        // The keyboard stays away while applications come and go beside each other.
        const std::size_t deactivating = deactivatingAppsBySceneID_.size();
        const std::size_t now = transitionContext_ ? transitionContext_->applications().size() : 0;
        const std::size_t before = transitionContext_ ? transitionContext_->previousApplications().size() : 0;
        // One leaving and one in the new layout suppresses, as does two leaving. One leaving with
        // none in the new layout does not. With none leaving and two activating, going from 1 to 2
        // applications suppresses, while staying at 2 does not.
        const bool suppress = deactivating >= 2 || (deactivating == 1 && (multiActivation || now != 0)) ||
                              (deactivating == 0 && multiActivation && (before == 0 || now != before));
        if (suppress)
            HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(
                kSuppressKeyboardForSceneLayoutTransition, nullptr);
    }
    // Floating video keeps clear of what the arriving applications' own bars cover.
    double duration = 0;
    if (transitionContext_ && !transitionContext_->animationDisabled()) {
        const auto& settings = transitionContext_->animationSettings();
        // Half a second is the fallback when animation is on but the context has no settings; with
        // animation off the duration stays 0.
        duration = settings ? settings->duration() : 0.5;
    }
    if (auto manager = HTMainDisplaySceneManager::sharedInstance()) {
        manager->applyWindowOverlayInsetsFromSourceDuration(primaryInsets, HTWindowOverlayInsetsSourcePrimaryApplication, duration);
        manager->applyWindowOverlayInsetsFromSourceDuration(sideInsets, HTWindowOverlayInsetsSourceSideApplication, duration);
    }
    _updateAggregateDictionary();
}

// Which applications are used side by side, and in which roles.
void HTSceneLayoutWorkspaceTransaction::_updateAggregateDictionary()
{
    // Counts use on the main display when at least two applications arrive; a single one adds
    // nothing.
    if (!display() || !display()->isMainDisplay() || activatingAppsBySceneID_.size() <= 1)
        return;
    auto side = HTMainDisplaySceneManager::sharedInstance() ? HTMainDisplaySceneManager::sharedInstance()->sideAppState() : nullptr;
    std::string tuple;
    for (const auto& [sceneID, entity] : activatingAppsBySceneID_) {
        if (!entity)
            continue;
        const std::string identifier = entity->identifier().value_or("");
        std::string role;
        if (entity->layoutRole() == HTLayoutRoleSide) {
            // Without a side state the role becomes "side-narrow-overlay"; a pinned side
            // application at half width gives plain "side-large".
            role = side && side->presentationWidth() == HTSideAppPresentationWidthHalfScreen ? "side-large" : "side-narrow";
            if (!side || side->presentationStyle() != HTSideAppPresentationStylePinned)
                role += "-overlay";
        } else {
            role = HTLayoutRoleDescription(entity->layoutRole()).value_or("");
        }
        AGClientAddValueForScalarKey(FNFormat("com.varnel.hearth.show.%@.%@", role, identifier), 1);
        // Joins the identifiers in the map's order, so two applications a and b give "a&&b".
        tuple += tuple.empty() ? identifier : "&&" + identifier;
    }
    AGClientAddValueForScalarKey(FNFormat("appTupleActivationCount.%@", tuple), 1);
}

void HTSceneLayoutWorkspaceTransaction::_synchronizeSceneUpdatesNow()
{
    // The preparation, the delegate's transition and the outer delegate's notice are gathered into
    // one change for the scene server.
    SHSceneManager::synchronizeChanges([&] {
        _prepareScenesForTransition();
        if (auto delegate = this->delegate()) {
            // Added before the delegate is called, so a completion that runs at once finds a
            // milestone to satisfy.
            addMilestone(kWaitingForDelegateMilestone);
            std::weak_ptr<HTSceneLayoutWorkspaceTransaction> weakSelf = self();
            delegate->transactionPerformTransitionWithCompletion(self(), [weakSelf] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->satisfyMilestone(kWaitingForDelegateMilestone);
                // Decided when the delegate finishes, from the options of the current pass, and
                // handed to each update so that they wait, or not, in the same way.
                self->waitForSceneUpdates_ = (self->options_ & HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates) == 0;
                for (const auto& update : self->updateTransactions_)
                    update->setWaitsForSceneCommits(self->waitForSceneUpdates_);
                self->_evaluateTransitionCompletion();
            });
        } else {
            // With no delegate there is no completion to read the options, so the pass waits for
            // its updates.
            waitForSceneUpdates_ = true;
        }
        if (auto delegate = synchronizationDelegate())
            delegate->synchronizedTransactionDidCommitSynchronizedTransactions(
                self(), sceneUpdateTransactionGroup_ ? sceneUpdateTransactionGroup_->synchronizedTransactions() : Transactions{});
    });
    // Needed when there was no delegate or the group had already finished, since no later event
    // might come to end the pass.
    _evaluateTransitionCompletion();
}

// Called after each event that could end the pass. Two things hold it back: an unfinished update
// group, if waiting is asked for, and a delegate that has not called its completion.
void HTSceneLayoutWorkspaceTransaction::_evaluateTransitionCompletion()
{
    if (waitForSceneUpdates_ && sceneUpdateTransactionGroup_ && !sceneUpdateTransactionGroup_->isComplete())
        return;
    if (isWaitingForMilestone(kWaitingForDelegateMilestone))
        return;
    _completeTransition();
}

void HTSceneLayoutWorkspaceTransaction::_completeTransition()
{
    // Lets several paths, such as the group's end, the delegate's completion and _didComplete,
    // call this while a pass is finished just once.
    if (!transitioning_)
        return;
    _addAuditHistory(std::string("------ TRANSITION COMPLETE with success: ") + FNYesNo(!transitionFailed_));
    // The scenes are really backgrounded before the assertion is released below, which leaves no
    // gap in which they would count as foreground.
    _updateScenesForTransitionCompletion();
    scenesToBackground_.clear();
    if (scenesBackgroundedStatusAssertion_) {
        scenesBackgroundedStatusAssertion_->invalidate();
        scenesBackgroundedStatusAssertion_ = nullptr;
    }
    if (sceneUpdateTransactionGroup_) {
        // Detached first, so a group that outlives the pass no longer reports here.
        sceneUpdateTransactionGroup_->setSynchronizationDelegate(nullptr);
        sceneUpdateTransactionGroup_ = nullptr;
    }
    // Cleared before the delegate hears of the end, because its continuation may start the next
    // pass at once and that pass asserts that none is running.
    transitioning_ = false;
    if (layoutTransitionBegun_) {
        layoutTransitionBegun_ = false;
        if (auto controller = layoutController())
            controller->_endLayoutStateTransitionForContext(transitionContext_);
    }

    // Shared by all copies of the continuation, so a second call raises whichever copy is used.
    // The weak reference lets a delegate keep the continuation without keeping the transaction
    // alive.
    auto called = std::make_shared<bool>(false);
    std::weak_ptr<HTSceneLayoutWorkspaceTransaction> weakSelf = self();
    HTSceneLayoutWorkspaceTransactionDelegate::Continuation continuation =
        [weakSelf, called](std::shared_ptr<HTWorkspaceApplicationTransitionContext> context, unsigned options) {
            if (*called)
                FNRaiseInternalInconsistency("can't call this more than once");
            *called = true;
            if (auto self = weakSelf.lock())
                self->_continueWithContextOptions(std::move(context), options);
        };
    auto delegate = this->delegate();
    if (!delegate) {
        continuation(nullptr, 0);
    } else if (options_ & HTSceneLayoutWorkspaceTransactionOptionNoContinuation) {
        // The delegate learns of the end but gets a null continuation and so cannot add a pass;
        // the transaction continues by itself with no context.
        delegate->transactionDidEndLayoutTransitionWithContinuation(self(), nullptr);
        continuation(nullptr, 0);
    } else {
        // From here the transaction waits for the delegate: the transitioning milestone stays open
        // until the continuation is called.
        delegate->transactionDidEndLayoutTransitionWithContinuation(self(), continuation);
    }
}

void HTSceneLayoutWorkspaceTransaction::_updateScenesForTransitionCompletion()
{
    if (!performSceneUpdates_)
        return;
    auto delegate = this->delegate();
    // Without a delegate the lock state is considered. A delegate that declines skips just the
    // last step; leaving scenes get their under-lock value either way.
    const bool considerLockState = !delegate || delegate->transactionShouldConsiderLockStateForForegroundScenesDuringTransition(self());
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    // Limited to the main display, so scenes on other displays are never marked as under the lock
    // here.
    const bool underLock = display() && display()->isMainDisplay() && lockScreen && lockScreen->isUILocked();
    auto scenes = SHSceneManager::sharedInstance();
    for (const auto& scene : scenesToBackground_) {
        if (!scene->isValid() || !scene->settings())
            continue;
        // Changes go into a copy and reach the scene through the update, not by editing the
        // settings it holds.
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(true);
        settings->setUnderLock(underLock);
        // The update carries a context of its own, so the snapshot request the scene manager
        // attaches as the scene leaves the screen reaches the application.
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings,
                                                                   std::make_shared<PWApplicationSceneTransitionContext>());
        scene->contextHostManager()->setDefaultHostedLayerTypes(-1);
    }
    // Called even when this pass started no suppression, since the start depends on several
    // conditions that are not kept.
    HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(kSuppressKeyboardForSceneLayoutTransition);
    if (!considerLockState)
        return;
    if (auto manager = _sceneManager())
        manager->updateExternalForegroundApplicationScenesUnderLock(underLock);
}

void HTSceneLayoutWorkspaceTransaction::_continueWithContextOptions(
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> context, unsigned options)
{
    _addAuditHistory(std::string("Transition continuation called with follow-up transition: ") + FNYesNo(context != nullptr) + ".");
    // Null when nothing follows, so a finished transaction holds no old context as its current
    // one; resultContext_ still has the first.
    transitionContext_ = context;
    if (context) {
        if (isComplete()) {
            _addAuditHistory("Ignoring continuation because we have already completed.");
            return;
        }
        // The options of the new pass replace the old ones entirely instead of adding to them.
        options_ = options;
        _startFollowUpTransitionWithContext(context);
        return;
    }
    // Both bits must be clear. The orientation follow-up below sets the second one, so its own end
    // fails this test and cannot lead to another such pass.
    const bool canUpdateScenes = (options_ & (HTSceneLayoutWorkspaceTransactionOptionNoSceneUpdates |
                                              HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates)) == 0;
    const std::optional<int> override = canUpdateScenes ? _overrideInterfaceOrientationForOrientationMismatch() : std::nullopt;
    // The normal end: with no further pass to run, the milestone opened at the start of the pass
    // is satisfied.
    if (!override || isComplete()) {
        _addAuditHistory(FNFormat("Not performing additional scene layout update for override orientation. (canUpdateScenes = %d, "
                                  "wantsOverride = %d, isComplete = %d",
                                  canUpdateScenes, override.has_value(), isComplete()));
        satisfyMilestone(kTransitioningMilestone);
        return;
    }
    // Built as a fresh context with copied entities, so the finished context and its entities are
    // not altered by the extra pass.
    auto followUp = HTWorkspaceApplicationTransitionContext::context();
    // The entities of the layout stay where they are; only the orientation changes.
    if (auto previous = transitionRequest()->applicationContext())
        for (HTLayoutRole role : {HTLayoutRolePrimary, HTLayoutRoleSide})
            if (auto entity = previous->entityForLayoutRole(role))
                followUp->setEntityForLayoutRole(entity->copy(), role);
    followUp->setFencesAnimations(true);
    followUp->setInterfaceOrientation(*override);
    // This pass neither waits for the scenes nor synchronizes, and the delegate cannot continue
    // from it, which makes it the last.
    options_ = HTSceneLayoutWorkspaceTransactionOptionDontSynchronize | HTSceneLayoutWorkspaceTransactionOptionDontWaitForSceneUpdates |
               HTSceneLayoutWorkspaceTransactionOptionNoContinuation;
    // The outer commit has already taken place, so the extra pass must not defer to that delegate
    // again.
    setSynchronizationDelegate(nullptr);
    _addAuditHistory("Performing additional scene layout update for override orientation.");
    _startFollowUpTransitionWithContext(followUp);
}

void HTSceneLayoutWorkspaceTransaction::_startFollowUpTransitionWithContext(
    const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context)
{
    // The order matters: the request and this transaction must share the new context, and the
    // layout delegate has to be set before finalize. The pass starts last, on a finished context.
    transitionContext_ = context;
    transitionRequest()->setApplicationContext(context);
    if (auto controller = layoutController())
        context->setLayoutDelegate(controller);
    context->finalize();
    _performTransition();
}

// Finds an orientation that a client has turned to but its scene settings do not have yet. If the
// settings say 1 and the client reports 3, the result is 3; if they agree, that scene adds
// nothing.
std::optional<int> HTSceneLayoutWorkspaceTransaction::_overrideInterfaceOrientationForOrientationMismatch()
{
    std::optional<int> override;
    for (const auto& update : updateTransactions_) {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(update->sceneIdentifier());
        if (!scene || !scene->isValid() || !scene->settings() || !scene->clientSettings())
            continue;
        const auto& client = *scene->clientSettings();
        // The host must let the scene follow the device, and the client must say it does, for
        // the orientation the client reports to be its own turn rather than one it has not made yet.
        if (!scene->settings()->deviceOrientationEventsEnabled() || !client.deviceOrientationEventsEnabled()) {
            _addAuditHistory("Don't need to do any orientation override, the settings don't have orientation events enabled");
            // One scene without orientation events ends the search for all of them, even if an
            // earlier scene had already given an override.
            return std::nullopt;
        }
        const int reported = client.interfaceOrientation();
        // Zero counts as no report from the client.
        if (reported == 0 || reported == scene->settings()->interfaceOrientation())
            continue;
        // Two scenes may ask for the same turn, but 3 from one and 4 from another cannot both be
        // met and raise an error.
        if (override && *override != reported)
            FNRaiseInternalInconsistency(FNFormat("Multiple override interface orientations don't make sense (%@ vs %@)",
                                                  HTInterfaceOrientationName(*override),
                                                  HTInterfaceOrientationName(reported)));
        override = reported;
        _addAuditHistory(FNFormat("Scene Layout Transaction needs to override orientation to %@ for %@",
                                  HTInterfaceOrientationName(reported), update->bundleIdentifier()));
    }
    return override;
}

void HTSceneLayoutWorkspaceTransaction::_sendActivationResultWithSuccess(bool success)
{
    // The first result wins: later calls find it sent and do nothing, so this can be called at
    // launch, at the start of the layout transition and on completion.
    if (!resultContext_ || resultContext_->hasSentActivationResult() || !resultContext_->hasResultBlock())
        return;
    const int code = success ? 0 : 1;
    _addAuditHistory("Sent activation result; error = " + SHSOpenApplicationErrorCodeToString(code));
    resultContext_->sendActivationResultErrorCode(code);
}

void HTSceneLayoutWorkspaceTransaction::_willInterruptWithReason(const std::string& reason)
{
    HTWorkspaceTransaction::_willInterruptWithReason(reason);
    // Set before the transaction ends, so the pass closed by _didComplete is logged as failed and
    // reports no early success.
    transitionFailed_ = true;
}

void HTSceneLayoutWorkspaceTransaction::_willFailWithReason(const std::string& reason)
{
    HTWorkspaceTransaction::_willFailWithReason(reason);
    transitionFailed_ = true;
}

void HTSceneLayoutWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    HTWorkspaceTransaction::_childTransactionDidComplete(child);
    // Compared with the current group, so other children and groups of earlier passes do not end
    // this pass.
    if (child == sceneUpdateTransactionGroup_)
        _evaluateTransitionCompletion();
}

void HTSceneLayoutWorkspaceTransaction::_didComplete()
{
    // Reports the outcome for a transaction that ended before any result was sent, such as one
    // interrupted before its layout transition began.
    _sendActivationResultWithSuccess(!isFailed() && !isInterrupted());
    // Closes a pass that is still open. The delegate is released after this, so it still hears the
    // end, and the assertion below can then hold.
    _completeTransition();
    delegate_.reset();
    displayLayoutTransition_->endTransition();
    FN_PARAMETER_ASSERT_TEXT(scenesBackgroundedStatusAssertion_ == nullptr, "_scenesBackgroundedStatusAssertion == nil");
    HTWorkspaceTransaction::_didComplete();
}

void HTSceneLayoutWorkspaceTransaction::_forwardToObservers(
    const std::function<void(SHApplicationUpdateScenesTransactionObserver&)>& body)
{
    // Observers without a scene updates side are passed over; they still get the plain transaction
    // events as ordinary observers.
    _enumerateObserversWithBlock([&](const std::shared_ptr<GWTransactionObserver>& observer) {
        if (auto* interested = _sceneUpdatesSideOfObserver(observer))
            body(*interested);
    });
}

void HTSceneLayoutWorkspaceTransaction::addObserverFollowingSceneUpdates(
    const std::shared_ptr<GWTransactionObserver>& observer, SHApplicationUpdateScenesTransactionObserver& sceneUpdates)
{
    addObserver(observer);
    // For an observer whose scene events go to a different object. If a side is already recorded,
    // even by the lookup below, that record stays. The side is a plain pointer, so it must live as
    // long as its observer.
    if (observer && !_knownSceneUpdatesSide(observer))
        sceneUpdatesSides_.push_back({observer, observer.get(), &sceneUpdates});
}

const HTSceneLayoutWorkspaceTransaction::SceneUpdatesSide* HTSceneLayoutWorkspaceTransaction::_knownSceneUpdatesSide(
    const std::shared_ptr<GWTransactionObserver>& observer) const
{
    const auto sameObserver = [&](const SceneUpdatesSide& known) {
        // An address can be used again once an observer is gone, so the ownership must match too;
        // otherwise a new observer could inherit the side of a dead one.
        return known.address == observer.get() && !known.observer.owner_before(observer) &&
               !observer.owner_before(known.observer);
    };
    auto known = std::find_if(sceneUpdatesSides_.begin(), sceneUpdatesSides_.end(), sameObserver);
    return known == sceneUpdatesSides_.end() ? nullptr : &*known;
}

SHApplicationUpdateScenesTransactionObserver* HTSceneLayoutWorkspaceTransaction::_sceneUpdatesSideOfObserver(
    const std::shared_ptr<GWTransactionObserver>& observer)
{
    if (const auto* known = _knownSceneUpdatesSide(observer))
        return known->side;
    auto* side = dynamic_cast<SHApplicationUpdateScenesTransactionObserver*>(observer.get());
    // The result of the cast is stored even when null, so each observer is cast once and not on
    // every event.
    sceneUpdatesSides_.push_back({observer, observer.get(), side});
    return side;
}

// Reports early for a single update: a running process gives success, an exited one failure. With
// two or more updates one process cannot answer for the request, so the result comes later.
void HTSceneLayoutWorkspaceTransaction::transactionWillLaunchProcess(const Transaction& transaction,
                                                                     const std::shared_ptr<SHApplicationProcess>& process)
{
    // Only what the process already reports: one still launching may yet fail, and a launch that
    // fails must not reach the requester as a success.
    if (updateTransactions_.size() < 2 && process && (process->isRunning() || process->hasExited()))
        _sendActivationResultWithSuccess(process->isRunning());
    _forwardToObservers([&](auto& observer) { observer.transactionWillLaunchProcess(transaction, process); });
}

void HTSceneLayoutWorkspaceTransaction::transactionDidLaunchProcess(const Transaction& transaction,
                                                                    const std::shared_ptr<SHApplicationProcess>& process)
{
    _forwardToObservers([&](auto& observer) { observer.transactionDidLaunchProcess(transaction, process); });
}

void HTSceneLayoutWorkspaceTransaction::transactionDidCreateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene)
{
    _forwardToObservers([&](auto& observer) { observer.transactionDidCreateScene(transaction, scene); });
}

void HTSceneLayoutWorkspaceTransaction::transactionWillUpdateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene)
{
    _forwardToObservers([&](auto& observer) { observer.transactionWillUpdateScene(transaction, scene); });
}

void HTSceneLayoutWorkspaceTransaction::transactionWillCommitSceneUpdate(const Transaction& transaction,
                                                                         const std::shared_ptr<SHScene>& scene)
{
    _forwardToObservers([&](auto& observer) { observer.transactionWillCommitSceneUpdate(transaction, scene); });
}

// The success flag is passed on unchanged and does not mark the pass as failed here; failures
// arrive through the update group.
void HTSceneLayoutWorkspaceTransaction::transactionDidCommitSceneUpdate(const Transaction& transaction,
                                                                        const std::shared_ptr<SHScene>& scene, bool success)
{
    _forwardToObservers([&](auto& observer) { observer.transactionDidCommitSceneUpdate(transaction, scene, success); });
}
