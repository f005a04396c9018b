#pragma once

#include <memory>

class FNObject;
class SHScene;
class SHSceneClientSettings;
class SHSceneManager;
class SHSSettingsDiff;

// The one host that answers the scene manager's questions about its scenes and hears what their
// clients publish (the shell's coordinator), on the main thread, before the observers. Every
// operation is optional.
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
    // The transition context an update the scene server makes of its own accord carries when
    // nobody gave it one; none unless the host makes one.
    virtual std::shared_ptr<FNObject> sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<SHSceneManager>& manager,
                                                                                       const std::shared_ptr<SHScene>& scene)
    {
        (void)manager, (void)scene;
        return nullptr;
    }
    // The scene's client published new client settings; the diff names the keys that changed.
    virtual void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext)
    {
        (void)manager, (void)scene, (void)diff, (void)oldClientSettings, (void)transitionContext;
    }
};
