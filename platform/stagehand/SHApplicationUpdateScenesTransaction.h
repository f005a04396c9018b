#pragma once

#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHApplicationUpdateScenesTransactionObserver.h"
#include "stagehand/SHSynchronizedTransaction.h"
#include "stagehand/SHTransaction.h"
#include "stagehand/SHUpdateSceneTransaction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SHApplicationProcess;
class SHSDisplay;
class SHSceneSettings;

// Brings an application's scenes to the settings queued before it begins: launches its process
// when none runs (or waits for one that is still launching), and once the process has launched
// and the commit is due (at once, or when the synchronization delegate says so) creates or updates
// each scene through a child update, waiting for the client's commits unless told not to. A
// launch that fails, or a process that ends before the transaction completed, fails it.
class SHApplicationUpdateScenesTransaction : public SHTransaction, public SHSynchronizedTransaction {
public:
    using ExecutionContextProvider = std::function<FNValue()>;

    SHApplicationUpdateScenesTransaction(std::string bundleIdentifier, FNValue environment = FNValue::dictionary());
    ~SHApplicationUpdateScenesTransaction() override;

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // Asked for the process's execution context when the process must be launched; its
    // "environment" entry replaces the environment given.
    void setExecutionContextProvider(ExecutionContextProvider provider) { executionContextProvider_ = std::move(provider); }

    // Queued until the commit; ignored once committed.
    void updateSceneWithIdentifierDisplaySettingsTransitionContext(
        std::string sceneIdentifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHSceneSettings> settings,
        std::shared_ptr<FNObject> transitionContext,
        SHUpdateSceneTransaction::ClientSettingsProvider initialClientSettingsProvider = {});

    bool waitsForSceneCommits() const { return waitsForSceneCommits_; }
    // Also for the updates already under way.
    void setWaitsForSceneCommits(bool waits);

    // The process whose scenes are updated; nil before the transaction began.
    const std::shared_ptr<SHApplicationProcess>& process() const { return process_; }
    // The updates made at the commit, in the order queued.
    const std::vector<std::shared_ptr<SHUpdateSceneTransaction>>& sceneUpdateTransactions() const { return sceneUpdates_; }

    using GWTransaction::addObserver;
    using GWTransaction::removeObserver;
    void addObserver(const std::shared_ptr<SHApplicationUpdateScenesTransactionObserver>& observer);
    void removeObserver(const std::shared_ptr<SHApplicationUpdateScenesTransactionObserver>& observer);

    // SHSynchronizedTransaction: ready once the process has launched. A commit asked for earlier
    // happens when it is ready.
    bool isReadyForSynchronizedCommit() const override { return ready_; }
    void performSynchronizedCommit() override;
    std::shared_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate() const override;
    void setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate) override;

protected:
    void _begin() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;
    // Makes the scene updates; an override calls the base first.
    virtual void _performSynchronizedCommit();
    virtual void _noteWillCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) { (void)scene; }
    virtual void _noteDidCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) { (void)scene; }

private:
    friend class SHUpdateSceneTransaction;
    class ProcessWatcher;
    struct QueuedUpdate {
        std::string sceneIdentifier;
        std::shared_ptr<SHSDisplay> display;
        std::shared_ptr<SHSceneSettings> settings;
        std::shared_ptr<FNObject> transitionContext;
        SHUpdateSceneTransaction::ClientSettingsProvider initialClientSettingsProvider;
    };

    std::shared_ptr<SHApplicationUpdateScenesTransaction> sharedTransaction();
    void processDidLaunch();
    void processDidExit();
    void commitIfDue();
    // What each of its scene updates tells it, handed on to the observers.
    void sceneUpdateWillUpdateScene(const std::shared_ptr<SHScene>& scene);
    void sceneUpdateDidCreateScene(const std::shared_ptr<SHScene>& scene);
    void sceneUpdateWillCommitScene(const std::shared_ptr<SHScene>& scene);
    void sceneUpdateDidCommitScene(const std::shared_ptr<SHScene>& scene, bool success);
    void notifyObservers(const std::function<void(SHApplicationUpdateScenesTransactionObserver&)>& body);

    const std::string bundleIdentifier_;
    const FNValue environment_;
    ExecutionContextProvider executionContextProvider_;
    std::vector<QueuedUpdate> queuedUpdates_;
    std::vector<std::shared_ptr<SHUpdateSceneTransaction>> sceneUpdates_;
    bool waitsForSceneCommits_ = true;
    bool launchedProcess_ = false;
    bool ready_ = false;
    bool commitRequested_ = false;
    bool committed_ = false;
    std::shared_ptr<SHApplicationProcess> process_;
    std::shared_ptr<ProcessWatcher> watcher_;
    FNWeakCollection<SHApplicationUpdateScenesTransactionObserver> observers_;
    std::weak_ptr<SHSynchronizedTransactionDelegate> synchronizationDelegate_;
};

// The text of an activation result code for logs: "None" for 0 (success), "Failure" for 1.
std::string SHSOpenApplicationErrorCodeToString(int code);
