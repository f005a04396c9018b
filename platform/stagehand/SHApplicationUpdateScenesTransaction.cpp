/*
 * Finds or launches one application's process, waits until it has launched and then turns the
 * queued scene updates into child transactions. _begin picks the process and watches it.
 * processDidLaunch marks the transaction ready, and the commit follows at once or, with a
 * synchronization delegate, when performSynchronizedCommit is called. Readiness and the request to
 * commit may come in either order, and commitIfDue lets the commit happen once both are there. If
 * the process exits while the transaction runs, the transaction fails.
 */
#include "stagehand/SHApplicationUpdateScenesTransaction.h"

#include "foundation/FNFormat.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHApplicationProcessObserver.h"
#include "stagehand/SHProcessManager.h"

// Hears the process finish launching, or end.
class SHApplicationUpdateScenesTransaction::ProcessWatcher : public SHApplicationProcessObserver {
public:
    explicit ProcessWatcher(std::weak_ptr<SHApplicationUpdateScenesTransaction> transaction)
        : transaction_(std::move(transaction))
    {
    }

    void applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>&) override
    {
        if (auto transaction = transaction_.lock())
            transaction->processDidLaunch();
    }
    void applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>&,
                                              std::shared_ptr<SHApplicationProcessExitContext>) override
    {
        if (auto transaction = transaction_.lock())
            transaction->processDidExit();
    }

private:
    // Held weakly because the transaction owns its watcher: a strong pointer back would make a
    // cycle and keep both alive.
    std::weak_ptr<SHApplicationUpdateScenesTransaction> transaction_;
};

SHApplicationUpdateScenesTransaction::SHApplicationUpdateScenesTransaction(std::string bundleIdentifier, FNValue environment)
    : bundleIdentifier_(std::move(bundleIdentifier)), environment_(std::move(environment))
{
}

SHApplicationUpdateScenesTransaction::~SHApplicationUpdateScenesTransaction()
{
    // The process can outlive the transaction, so the watcher is taken off it. Both pointers are
    // null if the transaction never began or the launch failed.
    if (process_ && watcher_)
        process_->removeObserver(watcher_);
}

std::shared_ptr<SHApplicationUpdateScenesTransaction> SHApplicationUpdateScenesTransaction::sharedTransaction()
{
    return std::static_pointer_cast<SHApplicationUpdateScenesTransaction>(shared_from_this());
}

void SHApplicationUpdateScenesTransaction::updateSceneWithIdentifierDisplaySettingsTransitionContext(
    std::string sceneIdentifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHSceneSettings> settings,
    std::shared_ptr<FNObject> transitionContext, SHUpdateSceneTransaction::ClientSettingsProvider initialClientSettingsProvider)
{
    // After the commit the queue is not read again, so a late update is dropped without a word to
    // the caller.
    if (committed_)
        return;
    queuedUpdates_.push_back({std::move(sceneIdentifier), std::move(display), std::move(settings),
                              std::move(transitionContext), std::move(initialClientSettingsProvider)});
}

void SHApplicationUpdateScenesTransaction::setWaitsForSceneCommits(bool waits)
{
    waitsForSceneCommits_ = waits;
    // Updates already made get the new value here; those still queued get it in
    // _performSynchronizedCommit.
    for (const auto& update : sceneUpdates_)
        update->setWaitsForSceneCommit(waits);
}

void SHApplicationUpdateScenesTransaction::addObserver(const std::shared_ptr<SHApplicationUpdateScenesTransactionObserver>& observer)
{
    observers_.add(observer);
}

void SHApplicationUpdateScenesTransaction::removeObserver(
    const std::shared_ptr<SHApplicationUpdateScenesTransactionObserver>& observer)
{
    observers_.remove(observer);
}

std::shared_ptr<SHSynchronizedTransactionDelegate> SHApplicationUpdateScenesTransaction::synchronizationDelegate() const
{
    return synchronizationDelegate_.lock();
}

void SHApplicationUpdateScenesTransaction::setSynchronizationDelegate(
    const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate)
{
    synchronizationDelegate_ = delegate;
}

void SHApplicationUpdateScenesTransaction::_begin()
{
    SHTransaction::_begin();
    // Added before anything below can commit: with a process that has already launched and no
    // delegate, commitIfDue satisfies it within this very call.
    addMilestone(SHTMilestoneSynchronizedCommit);
    auto manager = processManager();
    // A process that is still launching is reused as well; only one that has exited is passed
    // over. For a reused process launchedProcess_ stays false, so observers get no launch
    // callbacks.
    for (const auto& running : manager->applicationProcessesForBundleIdentifier(bundleIdentifier_))
        if (!running->hasExited()) {
            process_ = running;
            break;
        }
    if (!process_) {
        FNValue environment = environment_;
        std::vector<std::string> arguments;
        double watchdogScaleFactor = 1;
        double watchdogExtension = 0;
        if (executionContextProvider_) {
            const FNValue context = executionContextProvider_();
            // The provider's environment replaces the one given at construction; the two are not
            // merged. The watchdog values change only if they are numbers, so without them the
            // launch keeps a scale of 1 and an extension of 0.
            environment = context["environment"];
            if (const FNValue scale = context["watchdogScaleFactor"]; scale.isNumber())
                watchdogScaleFactor = scale.doubleValue();
            if (const FNValue extension = context["watchdogExtension"]; extension.isNumber())
                watchdogExtension = extension.doubleValue();
            // Only strings make an argument list; anything else in it is no argument.
            if (const auto* list = context["arguments"].asArray())
                for (const auto& argument : *list)
                    if (argument.isString())
                        arguments.push_back(argument.stringValue());
        }
        process_ = manager->launchApplicationProcessForBundleIdentifier(bundleIdentifier_, std::move(environment),
                                                                        std::move(arguments), {}, watchdogScaleFactor,
                                                                        watchdogExtension);
        if (!process_) {
            failWithReason(FNFormat("Failed to launch %@", bundleIdentifier_));
            return;
        }
        launchedProcess_ = true;
        // Read only when the history is: the text is made then, of the process as it is now.
        _addAuditHistoryMadeWhenRead([kept = process_->keptDescription()] { return "Launching " + kept.text(); });
    }
    watcher_ = std::make_shared<ProcessWatcher>(sharedTransaction());
    process_->addObserver(watcher_);
    if (launchedProcess_) {
        auto self = sharedTransaction();
        notifyObservers([&](SHApplicationUpdateScenesTransactionObserver& observer) {
            observer.transactionWillLaunchProcess(self, process_);
        });
    }
    // The process may have launched before the watcher was added, so it is also asked directly.
    // Should the news come both ways, ready_ stops the second.
    if (process_->hasLaunched())
        processDidLaunch();
}

void SHApplicationUpdateScenesTransaction::processDidLaunch()
{
    if (ready_ || !isRunning())
        return;
    ready_ = true;
    auto self = sharedTransaction();
    if (launchedProcess_) {
        _addAuditHistory("Process launched");
        notifyObservers(
            [&](SHApplicationUpdateScenesTransactionObserver& observer) { observer.transactionDidLaunchProcess(self, process_); });
    }
    // With a delegate the transaction only reports that it is ready and waits for
    // performSynchronizedCommit. If that call came earlier, commitRequested_ is already set and
    // the commit goes ahead without asking.
    auto delegate = synchronizationDelegate();
    if (delegate && !commitRequested_) {
        delegate->synchronizedTransactionReadyToCommit(self);
        return;
    }
    commitRequested_ = true;
    commitIfDue();
}

void SHApplicationUpdateScenesTransaction::processDidExit()
{
    if (!isRunning())
        return;
    // ready_ tells the two cases apart: an exit before the launch finished is a failed launch,
    // while a later one cut the scene updates short.
    failWithReason(ready_ ? FNFormat("%@ exited before its scene updates completed", bundleIdentifier_)
                          : FNFormat("%@ failed to launch", bundleIdentifier_));
}

void SHApplicationUpdateScenesTransaction::performSynchronizedCommit()
{
    // The request is remembered, so a call made before the process has launched takes effect from
    // processDidLaunch.
    commitRequested_ = true;
    commitIfDue();
}

void SHApplicationUpdateScenesTransaction::commitIfDue()
{
    if (!commitRequested_ || !ready_ || committed_ || !isRunning())
        return;
    // Set before the work starts. An observer that queues another update from within the commit is
    // then turned away, where otherwise it would grow queuedUpdates_ while the loop is walking it.
    committed_ = true;
    _performSynchronizedCommit();
    // Satisfied only after the children are added, so the milestone stays open while the updates
    // are being set up.
    satisfyMilestone(SHTMilestoneSynchronizedCommit);
}

void SHApplicationUpdateScenesTransaction::_performSynchronizedCommit()
{
    for (QueuedUpdate& queued : queuedUpdates_) {
        auto update = std::make_shared<SHUpdateSceneTransaction>(queued.sceneIdentifier, process_, queued.display,
                                                                  queued.settings, queued.transitionContext,
                                                                  std::move(queued.initialClientSettingsProvider));
        // The managers, the wait flag and the owner are all in place before the update is added as
        // a child, so it cannot start without them.
        _shareManagersWith(*update);
        update->setWaitsForSceneCommit(waitsForSceneCommits_);
        update->owner_ = sharedTransaction();
        sceneUpdates_.push_back(update);
        addChildTransaction(update);
    }
    queuedUpdates_.clear();
}

void SHApplicationUpdateScenesTransaction::sceneUpdateWillUpdateScene(const std::shared_ptr<SHScene>& scene)
{
    auto self = sharedTransaction();
    notifyObservers([&](SHApplicationUpdateScenesTransactionObserver& observer) { observer.transactionWillUpdateScene(self, scene); });
}

void SHApplicationUpdateScenesTransaction::sceneUpdateDidCreateScene(const std::shared_ptr<SHScene>& scene)
{
    auto self = sharedTransaction();
    notifyObservers([&](SHApplicationUpdateScenesTransactionObserver& observer) { observer.transactionDidCreateScene(self, scene); });
}

void SHApplicationUpdateScenesTransaction::sceneUpdateWillCommitScene(const std::shared_ptr<SHScene>& scene)
{
    auto self = sharedTransaction();
    _noteWillCommitUpdateForScene(scene);
    notifyObservers(
        [&](SHApplicationUpdateScenesTransactionObserver& observer) { observer.transactionWillCommitSceneUpdate(self, scene); });
}

void SHApplicationUpdateScenesTransaction::sceneUpdateDidCommitScene(const std::shared_ptr<SHScene>& scene, bool success)
{
    auto self = sharedTransaction();
    // A failed commit is not noted as done, though observers still hear of it, with success false.
    if (success)
        _noteDidCommitUpdateForScene(scene);
    notifyObservers([&](SHApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionDidCommitSceneUpdate(self, scene, success);
    });
}

FNValue::Dictionary SHApplicationUpdateScenesTransaction::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties{{"BundleID", bundleIdentifier_}, {"WaitsForSceneCommits", waitsForSceneCommits_}};
    // There is no process before _begin or after a failed launch, and the entry is then left out.
    if (process_)
        properties["Process"] = process_->description();
    return properties;
}

void SHApplicationUpdateScenesTransaction::notifyObservers(
    const std::function<void(SHApplicationUpdateScenesTransactionObserver&)>& body)
{
    observers_.forEach([&](const std::shared_ptr<SHApplicationUpdateScenesTransactionObserver>& observer) { body(*observer); });
}

std::string SHSOpenApplicationErrorCodeToString(int code)
{
    switch (code) {
    case 0:
        return "None";
    case 1:
        return "Failure";
    // Codes other than 0 and 1 keep their number in the text, so 2 gives "Unknown (2)".
    default:
        return FNFormat("Unknown (%d)", code);
    }
}
