#pragma once

#include <memory>

class FNObject;
class SHScene;
class SHSceneMonitor;
class SHSceneSettings;
class SHSSettingsDiff;

// What a scene monitor tells its delegate about the one scene it watches, on the main thread.
// Every operation is optional.
class SHSceneMonitorDelegate {
public:
    virtual ~SHSceneMonitorDelegate() = default;

    virtual void sceneMonitorSceneWasCreated(SHSceneMonitor& monitor, const std::shared_ptr<SHScene>& scene)
    {
        (void)monitor, (void)scene;
    }
    virtual void sceneMonitorSceneWasDestroyed(SHSceneMonitor& monitor, const std::shared_ptr<SHScene>& scene)
    {
        (void)monitor, (void)scene;
    }
    // The host updated the scene's settings.
    virtual void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(SHSceneMonitor& monitor,
                                                                            const std::shared_ptr<SHSSettingsDiff>& diff,
                                                                            const std::shared_ptr<SHSceneSettings>& previous)
    {
        (void)monitor, (void)diff, (void)previous;
    }
    // The client committed settings that differ from those it committed before.
    virtual void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        SHSceneMonitor& monitor, const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneSettings>& previous)
    {
        (void)monitor, (void)diff, (void)previous;
    }
    virtual void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        SHSceneMonitor& monitor, const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<FNObject>& transitionContext)
    {
        (void)monitor, (void)diff, (void)transitionContext;
    }
};
