#pragma once

#include "foundation/FNValue.h"
#include "stagehand/SHTransaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SHApplicationProcess;
class SHApplicationUpdateScenesTransaction;
class SHScene;
class SHSDisplay;
class SHSceneClientSettings;
class SHSceneSettings;

// Brings one scene to new settings: updates it, or creates it (for the process as client) when
// it does not exist, and by default waits for the client to commit ("SceneDidCommitUpdate"). A
// commit that cannot happen (client gone, scene destroyed) fails the transaction.
class SHUpdateSceneTransaction : public SHTransaction {
public:
    using ClientSettingsProvider = std::function<std::shared_ptr<SHSceneClientSettings>()>;

    SHUpdateSceneTransaction(std::string sceneIdentifier, std::shared_ptr<SHApplicationProcess> process,
                             std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHSceneSettings> settings,
                             std::shared_ptr<FNObject> transitionContext,
                             ClientSettingsProvider initialClientSettingsProvider = {});
    ~SHUpdateSceneTransaction() override;

    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    const std::shared_ptr<SHApplicationProcess>& process() const { return process_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    const std::shared_ptr<SHSceneSettings>& settings() const { return settings_; }
    const std::shared_ptr<FNObject>& transitionContext() const { return transitionContext_; }
    // The scene updated or created; nil before the transaction began.
    const std::shared_ptr<SHScene>& scene() const { return scene_; }
    // The scene manager's id of the update; 0 before.
    std::uint32_t transactionID() const { return transactionID_; }
    bool isCommitted() const { return committed_; }

    bool waitsForSceneCommit() const { return waitsForSceneCommit_; }
    // May change while the commit is outstanding.
    void setWaitsForSceneCommit(bool waits);

protected:
    // A commit the client never sends may be given up on; the scene keeps the settings it was sent.
    bool _canBeInterrupted() const override { return true; }
    void _begin() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;
    virtual void _noteWillCommitUpdateForScene(const std::shared_ptr<SHScene>& scene) { (void)scene; }
    virtual void _noteDidCommitUpdateForScene(const std::shared_ptr<SHScene>& scene, bool success)
    {
        (void)scene, (void)success;
    }

private:
    friend class SHApplicationUpdateScenesTransaction;
    class CommitListener;

    void noteWillCommit();
    void noteDidCommit(bool success);

    const std::string sceneIdentifier_;
    const std::shared_ptr<SHApplicationProcess> process_;
    const std::shared_ptr<SHSDisplay> display_;
    const std::shared_ptr<SHSceneSettings> settings_;
    const std::shared_ptr<FNObject> transitionContext_;
    ClientSettingsProvider initialClientSettingsProvider_;
    bool waitsForSceneCommit_ = true;
    bool committed_ = false;
    std::shared_ptr<SHScene> scene_;
    std::uint32_t transactionID_ = 0;
    std::shared_ptr<CommitListener> listener_;
    // The application transaction that made this update, told of its steps; none for one made alone.
    std::weak_ptr<SHApplicationUpdateScenesTransaction> owner_;
};
