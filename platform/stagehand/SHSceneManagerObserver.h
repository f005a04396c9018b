#pragma once

#include <vector>

class PWAction;

#include <cstdint>
#include <memory>

class FNObject;
class SHApplicationProcess;
class SHScene;
class SHSceneClientSettings;
class SHSceneManager;
class SHSceneSettings;
class SHSSettingsDiff;

// What the scene manager tells those watching it about its scenes, on the main thread. Creation,
// update and destruction are told inside the call that makes them; each update (and the creation)
// is later committed by the scene's client: will-commit, then did-commit, on a later main-queue
// turn. Every operation is optional.
class SHSceneManagerObserver {
public:
    virtual ~SHSceneManagerObserver() = default;

    virtual void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                                      const std::shared_ptr<SHScene>& scene,
                                                      const std::shared_ptr<SHApplicationProcess>& clientProcess)
    {
        (void)manager, (void)scene, (void)clientProcess;
    }
    // While the scene still has its old settings.
    virtual void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>& manager,
                                                                          const std::shared_ptr<SHScene>& scene,
                                                                          std::shared_ptr<SHSceneSettings> newSettings,
                                                                          std::shared_ptr<FNObject> transitionContext)
    {
        (void)manager, (void)scene, (void)newSettings, (void)transitionContext;
    }
    virtual void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<SHSceneManager>& manager,
                                                                   const std::shared_ptr<SHScene>& scene,
                                                                   std::uint32_t transactionID)
    {
        (void)manager, (void)scene, (void)transactionID;
    }
    // success is NO when the client went away (or the scene was destroyed) before committing.
    virtual void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>& manager,
                                                                         const std::shared_ptr<SHScene>& scene,
                                                                         std::uint32_t transactionID, bool success)
    {
        (void)manager, (void)scene, (void)transactionID, (void)success;
    }
    // The scene's client published new client settings; the diff names the keys that changed.
    virtual void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext)
    {
        (void)manager, (void)scene, (void)diff, (void)oldClientSettings, (void)transitionContext;
    }
    virtual void sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                              const std::shared_ptr<SHScene>& scene)
    {
        (void)manager, (void)scene;
    }
    virtual void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                             const std::shared_ptr<SHScene>& scene)
    {
        (void)manager, (void)scene;
    }
    // Actions a scene's client sent to its host.
    virtual void sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>& manager,
                                                    const std::shared_ptr<SHScene>& scene,
                                                    const std::vector<std::shared_ptr<PWAction>>& actions)
    {
        (void)manager, (void)scene, (void)actions;
    }
};
