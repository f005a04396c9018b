#pragma once

#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHTransaction.h"

#include <memory>

class SHScene;

// Waits until one scene is destroyed: completes as soon as its scene manager destroys it, at once
// when it is gone already. Interrupting it ends the wait unsuccessfully.
class SHWaitForSceneDestructionTransaction : public SHTransaction, public SHSceneManagerObserver {
public:
    static constexpr const char* kWaitingForDestructionMilestone = "WaitingForSceneDestruction";

    explicit SHWaitForSceneDestructionTransaction(std::shared_ptr<SHScene> scene);
    ~SHWaitForSceneDestructionTransaction() override;

    const std::shared_ptr<SHScene>& scene() const { return scene_; }
    // Whether the scene went: the wait neither failed nor was interrupted.
    bool succeeded() const { return isComplete() && !isFailed() && !isInterrupted(); }

    // SHSceneManagerObserver
    void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene) override;

protected:
    void _begin() override;
    void _didComplete() override;
    bool _canBeInterrupted() const override { return true; }
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    void _stopObserving();

    std::shared_ptr<SHScene> scene_;
    std::weak_ptr<SHSceneManager> observedManager_;
};
