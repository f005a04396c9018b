#pragma once

#include "stagehand/SHApplicationUpdateScenesTransaction.h"

#include <memory>
#include <string>

class HTWorkspaceApplication;
class HTWorkspaceApplicationTransitionContext;
class HTWorkspaceTransitionRequest;
class PWApplicationSceneTransitionContext;
class SHSDisplay;
class SHSceneClientSettings;
class SHSceneSettings;

// The ignore-occlusion reason of a launch in front of the lock screen.
inline constexpr const char* HTAppLaunchDisableOcclusionsRequester = "HTAppLaunchDisableOcclusionsRequester";

// Brings one application's scene on the request's display (the main display when the request
// names none) into the state its application context asks for, launching the process when
// needed. Once the update commits it clears the application's one-shot activation state, so a
// background launch does not make the next plain activation a background one too. It sends the
// activation result only when asked to. It may be abandoned: a launch that hangs must not hold
// the workspace for good.
class HTApplicationSceneUpdateTransaction : public SHApplicationUpdateScenesTransaction {
public:
    HTApplicationSceneUpdateTransaction(std::shared_ptr<HTWorkspaceApplication> entity,
                                        const std::shared_ptr<HTWorkspaceTransitionRequest>& request);

    const std::shared_ptr<HTWorkspaceApplication>& application() const { return appContext_; }
    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    const std::shared_ptr<SHSceneSettings>& sceneSettings() const { return settings_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    // Nothing on a display other than the main display.
    const std::shared_ptr<PWApplicationSceneTransitionContext>& sceneTransitionContext() const
    {
        return sceneTransitionContext_;
    }
    bool isSuspendedActivation() const { return suspendedActivation_; }
    bool shouldSendActivationResult() const { return shouldSendActivationResult_; }
    void setShouldSendActivationResult(bool flag) { shouldSendActivationResult_ = flag; }

protected:
    bool _canBeInterrupted() const override { return true; }
    void _performSynchronizedCommit() override;
    void _noteWillCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) override;
    void _noteDidCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) override;
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    void _clearApplicationActivationState(const char* record);
    void _sendActivationResultWithSuccess(bool success);

    const std::shared_ptr<HTWorkspaceApplication> appContext_;
    std::shared_ptr<HTWorkspaceApplicationTransitionContext> transitionContext_;
    std::shared_ptr<SHSDisplay> display_;
    std::string sceneIdentifier_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::shared_ptr<PWApplicationSceneTransitionContext> sceneTransitionContext_;
    std::shared_ptr<SHSceneClientSettings> clientSettings_;
    bool suspendedActivation_ = false;
    bool shouldSendActivationResult_ = false;
};
