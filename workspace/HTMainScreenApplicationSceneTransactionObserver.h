#pragma once

#include <atomic>
#include <memory>
#include <vector>

class HTWorkspaceApplication;
class SHApplicationUpdateScenesTransaction;
class SHScene;

// How a child transaction of a main-display to-apps transaction follows the main display's scene
// commits (the car display's followers do).
class HTMainScreenApplicationSceneTransactionObserver {
public:
    HTMainScreenApplicationSceneTransactionObserver() { ++liveCount(); }
    HTMainScreenApplicationSceneTransactionObserver(const HTMainScreenApplicationSceneTransactionObserver&) { ++liveCount(); }
    HTMainScreenApplicationSceneTransactionObserver& operator=(const HTMainScreenApplicationSceneTransactionObserver&) = default;
    virtual ~HTMainScreenApplicationSceneTransactionObserver() { --liveCount(); }
    // Whether any is alive: a transaction looks among its children for one only then, since the
    // cast that finds one costs a search of each child's class tree.
    static bool anyAlive() { return liveCount().load(std::memory_order_relaxed) > 0; }
    virtual void mainScreenApplicationsDidCommitSceneUpdates(const std::vector<std::shared_ptr<HTWorkspaceApplication>>& applications) = 0;
    virtual void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<SHApplicationUpdateScenesTransaction>& transaction) = 0;
    virtual void mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>& scene) = 0;
    virtual void mainScreenApplicationSceneDidCommit(const std::shared_ptr<SHScene>& scene) = 0;

private:
    static std::atomic<int>& liveCount()
    {
        static std::atomic<int> count{0};
        return count;
    }
};
