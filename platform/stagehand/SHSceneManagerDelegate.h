#pragma once

#include <memory>

class FNObject;
class SHScene;
class SHSceneClientSettings;
class SHSceneManager;
class SHSSettingsDiff;

// The one object the scene manager asks about its scenes' clients (the shell's coordinator),
// told before the observers. Every operation is optional.
class SHSceneManagerDelegate {
public:
    virtual ~SHSceneManagerDelegate() = default;

    // The scene's client published new client settings; the diff names the keys that changed.
    virtual void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext)
    {
        (void)manager, (void)scene, (void)diff, (void)oldClientSettings, (void)transitionContext;
    }
};
