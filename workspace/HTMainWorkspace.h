#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>

class HTWorkspaceEntity;
class HTWorkspaceTransaction;
class HTWorkspaceTransitionRequest;
class SHWorkspaceEventQueueLock;

// The primary layout role of a display.
inline constexpr int kHTLayoutRolePrimary = 2;

// The workspace of the main display: every change of what it shows is a request that runs as a
// named event on the workspace event queue, one transaction at a time. Until start-up finishes
// the queue is held by "HTWorkspaceSuspended".
class HTMainWorkspace : public FNObject {
public:
    // Creates the workspace (once) and resumes it; its first event finishes its initialisation.
    static void start();
    static std::shared_ptr<HTMainWorkspace> sharedInstance();
    static std::shared_ptr<HTMainWorkspace> _instanceIfExists();

    // Makes a request, lets the builder fill it and runs it when the validator (if any) accepts;
    // answers whether the request was taken.
    bool requestTransitionWithOptionsBuilderValidator(
        unsigned options, const std::function<void(HTWorkspaceTransitionRequest&)>& builder,
        const std::function<bool(HTWorkspaceTransitionRequest&)>& validator);
    std::shared_ptr<HTWorkspaceTransaction> transactionForTransitionRequest(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);
    std::shared_ptr<HTWorkspaceTransaction> transactionForTransitionRequestDeactivatingAlerts(
        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);

    bool isInitialized() const { return initialized_; }
    // Whether split screen is enabled now.
    bool isMosaicEnabled() const { return mosaicEnabled_; }
    void setMosaicEnabled(bool enabled) { mosaicEnabled_ = enabled; }
    std::shared_ptr<HTWorkspaceTransaction> currentTransaction() const { return currentTransaction_; }
    // What the main display's primary role shows (the home screen entity, an application, ...).
    std::shared_ptr<HTWorkspaceEntity> primaryEntity() const { return primaryEntity_; }
    void _setPrimaryEntity(std::shared_ptr<HTWorkspaceEntity> entity) { primaryEntity_ = std::move(entity); }

    std::string description() const override;

private:
    void _suspend();
    void _resume();
    void _finishInitialization();
    void _runTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                               const std::function<bool(HTWorkspaceTransitionRequest&)>& validator);

    bool initialized_ = false;
    bool mosaicEnabled_ = false;
    std::shared_ptr<SHWorkspaceEventQueueLock> suspensionLock_;
    std::shared_ptr<SHWorkspaceEventQueueLock> transactionLock_;
    std::shared_ptr<HTWorkspaceTransaction> currentTransaction_;
    std::shared_ptr<HTWorkspaceEntity> primaryEntity_;
};
