#pragma once

#include <memory>

class SHApplicationProcess;
class SHApplicationUpdateScenesTransaction;
class SHScene;

// What an application's scene-update transaction tells those watching it: the launch of its
// process, and the creation, update and commit of each scene. Every operation is optional.
class SHApplicationUpdateScenesTransactionObserver {
public:
    using Transaction = std::shared_ptr<SHApplicationUpdateScenesTransaction>;
    virtual ~SHApplicationUpdateScenesTransactionObserver() = default;

    // Only when the transaction launches the process itself.
    virtual void transactionWillLaunchProcess(const Transaction& transaction, const std::shared_ptr<SHApplicationProcess>& process)
    {
        (void)transaction, (void)process;
    }
    virtual void transactionDidLaunchProcess(const Transaction& transaction, const std::shared_ptr<SHApplicationProcess>& process)
    {
        (void)transaction, (void)process;
    }
    virtual void transactionDidCreateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene)
    {
        (void)transaction, (void)scene;
    }
    virtual void transactionWillUpdateScene(const Transaction& transaction, const std::shared_ptr<SHScene>& scene)
    {
        (void)transaction, (void)scene;
    }
    virtual void transactionWillCommitSceneUpdate(const Transaction& transaction, const std::shared_ptr<SHScene>& scene)
    {
        (void)transaction, (void)scene;
    }
    virtual void transactionDidCommitSceneUpdate(const Transaction& transaction, const std::shared_ptr<SHScene>& scene,
                                                 bool success)
    {
        (void)transaction, (void)scene, (void)success;
    }
};
