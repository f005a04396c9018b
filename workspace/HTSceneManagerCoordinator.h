#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHDisplayManagerObserver.h"
#include "stagehand/SHProcessManagerObserver.h"
#include "stagehand/SHSceneManagerDelegate.h"
#include "stagehand/SHSceneManagerObserver.h"
#include "stagehand/SHWorkspaceDelegate.h"
#include "workspace/HTSceneManager.h"

#include <map>
#include <memory>

class HTMainDisplaySceneManager;
class HTSceneLayoutViewController;
class SHSDisplay;
class SHSSettingsDiff;

// Sits between the scene server, which keeps one scene manager for the whole process, and the
// shell, which keeps one scene manager per display: it makes a manager for every display that
// connects, forwards each scene callback to the manager of the scene's display, lets a manager go
// once its display is gone and its last scene destroyed, and serves other processes' requests to
// create and destroy scenes. Main thread only.
class HTSceneManagerCoordinator : public FNObject,
                                  public SHSceneManagerObserver,
                                  public SHSceneManagerDelegate,
                                  public SHDisplayManagerObserver,
                                  public SHProcessManagerObserver,
                                  public SHWorkspaceDelegate,
                                  public HTSceneManagerDelegate {
public:
    HTSceneManagerCoordinator();
    ~HTSceneManagerCoordinator() override;

    // Made once; the scenes the scene server already had are then reported to it as created.
    static std::shared_ptr<HTSceneManagerCoordinator> sharedInstance();
    // The main display's manager of the shared coordinator; never made here.
    static std::shared_ptr<HTMainDisplaySceneManager> mainDisplaySceneManager();

    // Nil for nil or for a display that has none; never made here.
    std::shared_ptr<HTSceneManager> sceneManagerForDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    // The layout controller of the display's scene manager; nil without one.
    std::shared_ptr<HTSceneLayoutViewController> layoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display) const;
    void removeManagerForDisplay(const std::shared_ptr<SHSDisplay>& display);
    std::shared_ptr<HTSceneManager> _sceneManagerForDisplayCreatingIfNecessary(const std::shared_ptr<SHSDisplay>& display,
                                                                               bool create);
    void _destroySceneManagerIfNecessary(const std::shared_ptr<HTSceneManager>& manager);

    std::string description() const override;

    // SHSceneManagerObserver
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                              const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>& client) override;
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>& manager,
                                                                  const std::shared_ptr<SHScene>& scene,
                                                                  std::shared_ptr<SHSceneSettings> settings,
                                                                  std::shared_ptr<FNObject> transitionContext) override;
    void sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
                                            const std::vector<std::shared_ptr<PWAction>>& actions) override;
    void sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                      const std::shared_ptr<SHScene>& scene) override;
    void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                     const std::shared_ptr<SHScene>& scene) override;
    // SHSceneManagerDelegate
    int sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>& manager,
                                          const std::shared_ptr<SHScene>& scene) override;
    std::shared_ptr<FNObject> sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<SHSceneManager>& manager,
                                                                                const std::shared_ptr<SHScene>& scene) override;
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext) override;
    // SHDisplayManagerObserver
    void displayManagerWillConnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                          const std::shared_ptr<SHSDisplay>& display) override;
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>& manager,
                                            const std::shared_ptr<SHSDisplay>& display) override;
    // SHProcessManagerObserver
    void processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>& manager,
                                     const std::shared_ptr<SHApplicationProcess>& process) override;
    void processManagerDidRemoveProcess(const std::shared_ptr<SHProcessManager>& manager,
                                        const std::shared_ptr<SHApplicationProcess>& process) override;
    // SHWorkspaceDelegate
    void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<SHWorkspace>& workspace, std::optional<std::string> identifier,
        std::shared_ptr<SHSceneClientSettings> initialClientSettings,
        std::function<void(std::shared_ptr<SHScene>)> completion) override;
    void workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(const std::shared_ptr<SHWorkspace>& workspace,
                                                                          std::string identifier,
                                                                          std::function<void()> completion) override;
    // HTSceneManagerDelegate
    void sceneManagerSceneWillTransitionToState(const std::shared_ptr<HTSceneManager>& manager,
                                                const std::shared_ptr<SHScene>& scene, int state) override;

private:
    // Observes the scene, display and process managers and takes the displays they already have.
    void start();
    std::shared_ptr<HTSceneManager> managerForScene(const std::shared_ptr<SHScene>& scene) const;

    const std::shared_ptr<SHSceneManager> sceneManager_;
    // By display identifier; each entry keeps its display.
    std::map<std::uint32_t, std::shared_ptr<HTSceneManager>> displayToSceneManagers_;
};
