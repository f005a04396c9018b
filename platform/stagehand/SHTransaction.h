#pragma once

#include "groundwork/GWTransaction.h"

#include <memory>

class SHProcessManager;
class SHSceneManager;

// Base of the scene server's transactions: a transaction that works on one process manager and
// one scene manager (the shared ones unless told otherwise).
class SHTransaction : public GWTransaction {
public:
    std::shared_ptr<SHProcessManager> processManager() const;
    void setProcessManager(std::shared_ptr<SHProcessManager> manager) { processManager_ = std::move(manager); }
    std::shared_ptr<SHSceneManager> sceneManager() const;
    void setSceneManager(std::shared_ptr<SHSceneManager> manager) { sceneManager_ = std::move(manager); }

protected:
    // Gives another transaction this one's managers.
    void _shareManagersWith(SHTransaction& other) const;

private:
    std::shared_ptr<SHProcessManager> processManager_;
    std::shared_ptr<SHSceneManager> sceneManager_;
};
