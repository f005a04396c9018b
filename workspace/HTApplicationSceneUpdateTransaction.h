#pragma once

#include "stagehand/SHApplicationUpdateScenesTransaction.h"

#include <memory>

class HTWorkspaceApplication;
class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceTransitionRequest;
class SHSDisplay;

// Brings one application's scene on the request's display into the state its application context
// asks for, launching the process when needed. Once the update commits it clears the
// application's one-shot activation state, so a background launch does not make the next plain
// activation a background one too. It may be abandoned: a launch that hangs must not hold the
// workspace for good.
class HTApplicationSceneUpdateTransaction : public SHApplicationUpdateScenesTransaction {
public:
    HTApplicationSceneUpdateTransaction(std::shared_ptr<HTWorkspaceApplication> entity,
                                        const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                        std::shared_ptr<SHSDisplay> display);

    const std::shared_ptr<HTWorkspaceApplication>& application() const { return appContext_; }
    bool isSuspendedActivation() const { return suspendedActivation_; }

protected:
    bool _canBeInterrupted() const override { return true; }
    void _performSynchronizedCommit() override;
    void _noteWillCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) override;
    void _noteDidCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    void _clearApplicationActivationState(const char* record);

    const std::shared_ptr<HTWorkspaceApplication> appContext_;
    const bool suspendedActivation_;
};
