#pragma once

#include <memory>
#include <string>
#include <vector>

class FNObject;
class SHScene;
class SHSceneClientSettings;
class SHSceneManager;

// The one host that answers the scene manager's questions about its scenes and hears what their
// clients publish, on the main thread. Every operation is optional.
class SHSceneManagerDelegate {
public:
    virtual ~SHSceneManagerDelegate() = default;

    // How the scene's content is hosted; 0 unless the host says otherwise.
    virtual int sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>& manager,
                                                  const std::shared_ptr<SHScene>& scene)
    {
        (void)manager, (void)scene;
        return 0;
    }
    // After the client published new client settings; diff names the changed keys, sorted.
    virtual void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::vector<std::string>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext)
    {
        (void)manager, (void)scene, (void)diff, (void)oldClientSettings, (void)transitionContext;
    }
};
