#pragma once

#include "workspace/HTSceneManager.h"

#include <memory>

class FNNotificationObservation;
class FNValue;
class HTApplication;
class HTSideAppState;
class HTWorkspaceDefaults;
class SHSceneClientSettings;

// The main display's scene manager: on top of the base it remembers the user's side-application
// state across transitions and runs, in the workspace defaults, turns what applications publish in
// their client settings into their state settings and data-store defaults, and keeps the scenes of
// daemons and plug-ins at the level they ask for.
class HTMainDisplaySceneManager : public HTSceneManager {
public:
    // Reads the remembered state from the defaults (the shell's own when none are given); a
    // stored value that is not a side-application state is logged and ignored.
    explicit HTMainDisplaySceneManager(std::shared_ptr<HTWorkspaceDefaults> defaults = nullptr);
    explicit HTMainDisplaySceneManager(std::shared_ptr<SHSDisplay> display,
                                       std::shared_ptr<HTWorkspaceDefaults> defaults = nullptr);
    ~HTMainDisplaySceneManager() override;
    std::shared_ptr<HTSceneLayoutViewController> _newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) override;

    // The main display's manager, as the scene-manager coordinator keeps it.
    static std::shared_ptr<HTMainDisplaySceneManager> sharedInstance();

    // The remembered state; one naming an application that cannot be shown in the side role
    // reads as the initial state.
    std::shared_ptr<HTSideAppState> sideAppState();
    // Keeps a copy and writes it to the defaults when it differs from the remembered one.
    void setSideAppState(const std::shared_ptr<HTSideAppState>& state);

    // HTSceneManager
    int _hostingPolicyForScene(const std::shared_ptr<SHScene>& scene) override;
    void _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext) override;

    // Brings a daemon's or plug-in's scene to the level its client asks for, within 0 ... SHSSceneLevelMaximum.
    void _updateLevelForSceneTransitionContext(const std::shared_ptr<SHScene>& scene,
                                               const std::shared_ptr<FNObject>& transitionContext);

private:
    void _appKilledInAppSwitcher(const FNValue& userInfo);
    void applicationDidUpdateClientSettingKey(const std::string& key, const std::shared_ptr<SHScene>& scene,
                                              const std::string& bundleIdentifier, const std::shared_ptr<HTApplication>& app);

    std::shared_ptr<HTWorkspaceDefaults> defaults_;
    std::shared_ptr<HTSideAppState> sideAppState_;
    std::shared_ptr<FNNotificationObservation> appSwitcherQuitObservation_;
};
