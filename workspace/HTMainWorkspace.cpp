/*
 * Creates the main workspace, brings it up in a fixed order and ends it, and turns transition
 * requests into transactions. start makes the single instance, suspends its event queue and
 * resumes it; the resume puts a finishing event at the head of the queue, and that event registers
 * the scene and process observers. Work queued in the meantime therefore runs on an initialised
 * workspace. The remaining methods build requests from option flags, look up the layout, report on
 * a transaction that takes too long and describe the workspace for logs.
 */
#include "workspace/HTMainWorkspace.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWCommon.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWWatchdog.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSystemService.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "alerts/HTMainAlertManager.h"
#include "workspace/HTMainWorkspaceTransitionRequest.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"
#include "workspace/HTWorkspaceDebugging.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <utility>

namespace {

std::shared_ptr<HTMainWorkspace>& instance()
{
    // Never destroyed: torn down by the exit's destruction of statics, the workspace's end would
    // find this holder still naming it, and a teardown that asks for the workspace (an alert
    // manager's orientation assertion does) would take it up again and destroy it twice.
    static auto* workspace = new std::shared_ptr<HTMainWorkspace>();
    return *workspace;
}

// The workspace ends: a lock screen or alert still up and the alert manager hold each other, and
// so do a transaction still under way, or a request waiting in its event queue, and the
// workspace, so the manager lets the stack go here, and the workspace its transactions and
// waiting events, while the whole shell is still there; they and the workspace are freed
// together after every reset.
const FNProcessStateReset kResetMainWorkspace([] {
    // Emptied first, so code that runs during the teardown finds no workspace through
    // _instanceIfExists, and a later start makes a new one.
    auto workspace = std::exchange(instance(), nullptr);
    if (workspace && workspace->alertManager())
        for (auto& alert : workspace->alertManager()->releaseAlertsForEndedOwner())
            FNProcessState::retire(std::move(alert));
    if (workspace) {
        for (auto& transaction : workspace->releaseTransactionsForEndedShell())
            FNProcessState::retire(std::move(transaction));
        for (auto& event : workspace->eventQueue()->releasePendingEvents())
            FNProcessState::retire(std::move(event));
    }
    FNProcessState::retire(std::move(workspace));
});

} // namespace

// Nothing here may use self(): shared_from_this works only once a shared pointer owns the object,
// so the observers and the alert manager wait for start.
HTMainWorkspace::HTMainWorkspace()
    : HTWorkspace(SHDisplayManager::mainDisplay(), SHWorkspaceEventQueue::sharedInstance()),
      sceneManager_(SHSceneManager::sharedInstance()),
      displayLayoutTransition_(std::make_shared<SHDisplayLayoutTransition>(0, "HTWorkspace"))
{
}

HTMainWorkspace::~HTMainWorkspace()
{
    // The event queue is a shared instance, so a lock left behind by an unfinished transaction
    // could keep it held after the workspace is gone.
    if (currentTransactionLock_)
        currentTransactionLock_->relinquish();
}

void HTMainWorkspace::start()
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", FNFormat("%s()", "+[HTMainWorkspace start]"));
    if (!instance()) {
        // Assigned before the set-up calls, since what they reach may ask for sharedInstance,
        // which asserts while this is null.
        instance() = std::make_shared<HTMainWorkspace>();
        SHSystemService::sharedInstance()->setDelegate(instance());
        instance()->_observeState();
        instance()->_createAlertManager();
        // The first _resume depends on this, as it does nothing without the suspension lock. A
        // repeated start skips this block, and its _resume returns at once unless the workspace
        // was suspended again.
        instance()->_suspend();
    }
    instance()->_resume();
}

std::shared_ptr<HTMainWorkspace> HTMainWorkspace::sharedInstance()
{
    FN_ASSERT(instance() != nullptr, "you can't call this before [HTMainWorkspace start]");
    return instance();
}

// For callers that may run before start or after the end: it answers null where sharedInstance
// asserts.
std::shared_ptr<HTMainWorkspace> HTMainWorkspace::_instanceIfExists()
{
    return instance();
}

void HTMainWorkspace::_suspend()
{
    // One lock at most: suspensions do not nest, and one _resume ends however many there were.
    if (!suspensionLock_)
        suspensionLock_ = eventQueue()->acquireLockForReason("HTWorkspaceSuspended");
}

void HTMainWorkspace::_resume()
{
    if (!suspensionLock_)
        return;
    // Held in a local until the end: while the queue is still locked, the finishing event goes in
    // at position 0, ahead of what was queued during the suspension. Letting go earlier could let
    // those events run on a workspace without its observers.
    auto lock = std::move(suspensionLock_);
    suspensionLock_ = nullptr;
    if (!initialized_) {
        std::weak_ptr<HTMainWorkspace> weakSelf = self();
        eventQueue()->executeOrInsertEventAtPosition(
            SHWorkspaceEvent::eventWithNameHandler("HTWorkspaceFinishInitialization",
                                                   [weakSelf] {
                                                       if (auto self = weakSelf.lock())
                                                           self->_finishInitialization();
                                                   }),
            0);
    }
    lock->relinquish();
}

void HTMainWorkspace::_finishInitialization()
{
    // Suspending and resuming twice before the event runs queues it twice; the second one must not
    // add the observers again.
    if (initialized_)
        return;
    initialized_ = true;
    sceneManager_->addObserver(self());
    SHProcessManager::sharedInstance()->addObserver(self());
    // Processes that exist already (the shell's own among them) are watched like new ones.
    for (const auto& process : SHProcessManager::sharedInstance()->allApplicationProcesses())
        process->addObserver(self());
    HTWorkspaceUpdateRelaunchingToTargetURL();
    _updateFrontMostApplicationEventPort();
    _startObservingAuriga();
}

std::shared_ptr<HTWorkspaceTransitionRequest> HTMainWorkspace::createRequestWithOptions(unsigned options)
{
    auto request = HTMainWorkspaceTransitionRequest::requestWithDisplay(display());
    if (options & (HTWorkspaceRequestOptionDeactivateSideApplication | HTWorkspaceRequestOptionBackground |
                   HTWorkspaceRequestOptionAnimationDisabled))
        request->modifyApplicationContext([options](HTWorkspaceApplicationTransitionContext& context) {
            // The flags are independent. With the side and background flags set, for example, the
            // side role gets the deactivating entity and background becomes true, while animation
            // keeps the context's own setting.
            if (options & HTWorkspaceRequestOptionDeactivateSideApplication)
                context.setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
            if (options & HTWorkspaceRequestOptionBackground)
                context.setBackground(true);
            if (options & HTWorkspaceRequestOptionAnimationDisabled)
                context.setAnimationDisabled(true);
        });
    return request;
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::transactionForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    return _transactionForTransitionRequestCanDeactivateAlerts(request, false);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::transactionForTransitionRequestDeactivatingAlerts(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    return _transactionForTransitionRequestCanDeactivateAlerts(request, true);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::_transactionForTransitionRequestCanDeactivateAlerts(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, bool canDeactivateAlerts)
{
    FN_ASSERT(currentTransaction_ || eventQueue()->executingEvent(),
              "must be called from a transaction or on a workspace event");
    // Another kind of request ends in the assertion, because the selection works on the main
    // workspace's own request type.
    auto main = std::dynamic_pointer_cast<HTMainWorkspaceTransitionRequest>(request);
    FN_PARAMETER_ASSERT(main != nullptr);
    auto transaction = _selectTransactionForAppActivationRequestCanDeactivateAlerts(main, canDeactivateAlerts);
    SHWorkspaceLogger::sharedInstance()->logAtLevel(
        3, "SHTransactionLog", FNFormat("Prepared %@ for transition request: %@", transaction, request->succinctDescription()));
    return transaction;
}

std::shared_ptr<HTSceneLayoutViewController> HTMainWorkspace::layoutController() const
{
    return HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(display());
}

std::shared_ptr<HTLayoutState> HTMainWorkspace::layoutState() const
{
    // Null while there is no layout controller, so callers have to check.
    auto controller = layoutController();
    return controller ? controller->layoutState() : nullptr;
}

void HTMainWorkspace::watchdogFired(GWWatchdog&)
{
    // Under a debugger a transaction can stand still for as long as someone steps through it, so
    // its duration says nothing.
    if (GWIsBeingDebugged()) {
        FNLog("Ignoring transaction watchdog while Stagehand is being debugged.");
        return;
    }
    // The watchdog can fire when the transaction has just finished or has already been let go.
    if (!currentTransaction_ || currentTransaction_->isComplete()) {
        FNLog("Ignoring transaction watchdog because the transaction is complete.");
        return;
    }
    std::string reason;
    // The transaction has the last word, and its reason is logged when it declines. Even when it
    // agrees, this method just writes debug information and does not end the transaction.
    if (currentTransaction_->shouldWatchdog(&reason)) {
        FNLog("Transaction watchdog fired. Dumping debug info.");
        HTWorkspaceDumpDebugDescription();
    } else {
        FNLog("Ignoring transaction watchdog for reason: %@", reason);
    }
}

std::string HTMainWorkspace::description() const
{
    return FNFormat("<%@: %p; initialized = %d; currentTransaction = %@; primary = %@>", className(),
                    static_cast<const void*>(this), initialized_, currentTransaction_, primaryEntity_);
}

std::string HTMainWorkspace::debugDescription() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBodySectionWithName("", [&] {
        builder->appendObject(sceneManager_, "sceneManager");
        builder->appendObject(currentTransaction_, "currentTransaction");
        builder->appendObject(eventQueue(), "eventQueue");
        // Looked up anew for each description, so it shows the layout of that moment, or null
        // while there is no layout controller.
        builder->appendObject(layoutState(), "layoutState");
    });
    return builder->build();
}
