#pragma once

#include <memory>
#include <vector>

class HTWorkspaceApplication;
class SHApplicationUpdateScenesTransaction;
class SHScene;

// How a child transaction of a main-display to-apps transaction follows the main display's scene
// commits (the car display's followers do).
class HTMainScreenApplicationSceneTransactionObserver {
public:
    virtual ~HTMainScreenApplicationSceneTransactionObserver() = default;
    virtual void mainScreenApplicationsDidCommitSceneUpdates(const std::vector<std::shared_ptr<HTWorkspaceApplication>>& applications) = 0;
    virtual void mainScreenApplicationUpdateScenesTransactionCompleted(
        const std::shared_ptr<SHApplicationUpdateScenesTransaction>& transaction) = 0;
    virtual void mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>& scene) = 0;
    virtual void mainScreenApplicationSceneDidCommit(const std::shared_ptr<SHScene>& scene) = 0;
};
