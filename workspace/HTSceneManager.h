#pragma once

#include "foundation/FNObject.h"
#include "layout/HTSceneLayoutViewController.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HTApplication;
class HTSceneBackgroundedStatusAssertion;
class HTWorkspaceApplicationTransitionContext;
class PWAction;
class SHSceneSnapshotAction;
class SHSSceneSnapshotRequestAction;
struct SHSSceneSnapshotRequest;
class HTSceneManager;
class SHApplicationProcess;
class HTPolicyAggregator;
class HTSceneLayoutWindow;
class HTWindowLayoutStrategy;
class PWScreen;
class SHSDisplay;
class SHScene;
class SHSSettingsDiff;
class SHSceneClientSettings;
class SHSceneManager;
class SHSceneSettings;

using HTSceneSet = std::set<std::shared_ptr<SHScene>>;

// Who hears when a scene of a shell scene manager enters (state 1) or leaves (state 0) the
// reported foreground: the coordinator.
class HTSceneManagerDelegate {
public:
    virtual ~HTSceneManagerDelegate() = default;
    virtual void sceneManagerSceneWillTransitionToState(const std::shared_ptr<HTSceneManager>& manager,
                                                        const std::shared_ptr<SHScene>& scene, int state) = 0;
};

// The shell's scene manager of one display: it sorts the scene server's scenes of that display
// into kinds, keeps the foreground sets of application scenes current from every update, holds
// scenes back from the reported foreground while a backgrounded-status assertion lives, and tells
// its delegate when an application scene enters or leaves the reported foreground. The
// coordinator forwards it the scene server's callbacks for its display. Main thread only.
class HTSceneManager : public FNObject, public HTSceneLayoutViewControllerDelegate {
public:
    // The display must not be nil.
    explicit HTSceneManager(std::shared_ptr<SHSDisplay> display);
    // Invalidates the snapshot work still outstanding.
    ~HTSceneManager() override;

    // Starts following the screen's disconnection; the coordinator calls it once the manager is made.
    void _start();

    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    // The toolkit screen of the display, none once it disconnected (or for a display without one).
    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    // The display's layout window, made on first use; a display without a screen has none to ask for,
    // and one without a layout controller yet gets none.
    std::shared_ptr<HTSceneLayoutWindow> window();
    // The screen went away: the window is dropped with it, for good.
    void _screenDidDisconnect();
    // The scene the layout window draws into, made with the window when the subclass gives one.
    const std::shared_ptr<SHScene>& windowScene() const { return windowScene_; }
    // HTSceneLayoutViewControllerDelegate: the window shows only while the layout shows something
    // and no other view hosts its scene.
    void sceneLayoutControllerNoteHasVisibleElements(HTSceneLayoutViewController& controller, bool hasVisibleElements) override;
    // The view controller that lays out the display's elements, made on first use; none while the
    // subclass has none to give.
    std::shared_ptr<HTSceneLayoutViewController> layoutController();
    // The display's capability policy, made on first use.
    std::shared_ptr<HTPolicyAggregator> policyAggregator();
    std::shared_ptr<HTSceneManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTSceneManagerDelegate>& delegate) { delegate_ = delegate; }
    // Whether the coordinator has let the manager go.
    bool isInvalidated() const { return invalidated_; }

    const HTSceneSet& allScenes() const { return allScenes_; }
    const HTSceneSet& applicationScenes() const { return applicationScenes_; }
    // The reported foreground: foreground application scenes no assertion holds back.
    const HTSceneSet& foregroundApplicationScenes() const { return reportedForegroundApplicationScenes_; }
    const HTSceneSet& externalApplicationScenes() const { return externalApplicationScenes_; }
    const HTSceneSet& externalForegroundApplicationScenes() const { return reportedExternalForegroundApplicationScenes_; }
    // Gives every valid one of those scenes whose lock flag differs the flag.
    void updateExternalForegroundApplicationScenesUnderLock(bool underLock);
    // Once unlocked, the scenes the passcode lock sent to the background that the workspace still
    // shows come back to the foreground: for an unlock that lands on another alert (the call
    // screen) rather than on the applications, whose own layout would bring them back. So do the
    // scenes of shown applications relaunched behind the lock.
    void returnScenesFromBehindThePasscodeLock();
    // The passcode lock came on under a lock screen already up (a restore that held it off ended):
    // the scenes left in front under the lock go to the background, as at a lock with the passcode.
    void sendScenesBehindALatePasscodeLock();
    const HTSceneSet& daemonScenes() const { return daemonScenes_; }
    const HTSceneSet& pluginScenes() const { return pluginScenes_; }
    // The scenes hosted for the workspace with that identifier.
    HTSceneSet scenesForWorkspaceWithID(const std::string& workspaceIdentifier) const;

    // Keeps the scenes out of the reported foreground until the assertion is invalidated; nil
    // for no scenes.
    std::shared_ptr<HTSceneBackgroundedStatusAssertion> assertBackgroundedStatusForScenes(const HTSceneSet& scenes);
    // Whether such an assertion holds the scene: a transition takes it to the background.
    bool isHeldBack(const std::shared_ptr<SHScene>& scene) const { return assertedBackgroundScenes_.contains(scene); }
    // Asks the scene server to destroy every scene of the display.
    void destroyAllScenes();
    // The coordinator lets the manager go.
    virtual void _invalidate();

    // Actions of the display's own for an application's activation; the base adds none.
    virtual std::vector<std::shared_ptr<PWAction>> additionalActionsForApplicationWithTransitionContext(
        const std::shared_ptr<HTApplication>& application, const std::shared_ptr<HTWorkspaceApplicationTransitionContext>& context);

    // Overridable.
    virtual std::shared_ptr<HTSceneLayoutViewController> _newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display);
    // What places the display's layout window: the shell windows' default strategy.
    virtual std::shared_ptr<HTWindowLayoutStrategy> _sceneWindowLayoutStrategy();
    // A local scene for the layout window, so that other views can host it; the base gives none.
    virtual std::shared_ptr<SHScene> _newSceneWindowScene() { return nullptr; }
    virtual std::shared_ptr<HTPolicyAggregator> _newPolicyAggregatorForDisplay(const std::shared_ptr<SHSDisplay>& display);
    virtual int _hostingPolicyForScene(const std::shared_ptr<SHScene>& scene);
    // The base takes the snapshot requests of applications; NO for any other action.
    virtual bool _handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene);
    // The pictures asked of an external application whose scene goes to the background or under
    // the lock: the base asks for one, laid out as the new settings say.
    virtual std::vector<SHSSceneSnapshotRequest> _snapshotRequestsForApplicationSceneSettings(
        const std::shared_ptr<HTApplication>& application, const std::shared_ptr<SHScene>& scene, const SHSceneSettings& settings);
    // Whether the shell's drawing goes with the fence of a client-settings update: not for a
    // scene in the background.
    virtual bool _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& transitionContext);
    virtual void _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHScene>& scene, const std::vector<std::string>& diff,
        const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& transitionContext);

    // Scene-server callbacks for the display's scenes, forwarded by the coordinator.
    void sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                              const std::shared_ptr<SHScene>& scene,
                                              const std::shared_ptr<SHApplicationProcess>& client);
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>& manager,
                                                                  const std::shared_ptr<SHScene>& scene,
                                                                  const std::shared_ptr<SHSceneSettings>& settings,
                                                                  const std::shared_ptr<FNObject>& transitionContext);
    void sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene);
    void sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
                                            const std::vector<std::shared_ptr<PWAction>>& actions);
    // Snapshot actions attached to scene updates and not answered yet; applications' snapshot
    // requests being served.
    const std::set<std::shared_ptr<SHSceneSnapshotAction>>& outgoingSnapshots() const { return outgoingSnapshots_; }
    const std::set<std::shared_ptr<SHSSceneSnapshotRequestAction>>& incomingSnapshots() const { return incomingSnapshots_; }
    int sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>& manager,
                                          const std::shared_ptr<SHScene>& scene);
    // A scene of another application process gets an application-scene transition context; any
    // other scene none.
    std::shared_ptr<FNObject> sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<SHSceneManager>& manager,
                                                                                const std::shared_ptr<SHScene>& scene);
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext);

    std::string description() const override;

protected:
    const std::shared_ptr<SHSceneManager>& sceneManager() const { return sceneManager_; }
    // Shows the layout window while the layout has visible elements and nobody hosts its scene.
    void _updateWindowVisibility();

private:
    void _destroyWindowScene();
    void _updateStateForSceneWithSettings(const std::shared_ptr<SHScene>& scene, const SHSceneSettings& settings);
    void backgroundedStatusAssertionInvalidated(const HTSceneSet& scenes);
    void _updateSnapshotsForSceneWithSettingsTransitionContext(const std::shared_ptr<SHScene>& scene,
                                                              const SHSceneSettings& settings,
                                                              const std::shared_ptr<FNObject>& transitionContext);
    void _cancelSnapshotsForSceneReason(const std::shared_ptr<SHScene>& scene, const std::string* reason);
    bool _handleSnapshotRequestForScene(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request,
                                        const std::shared_ptr<SHScene>& scene);
    void _snapshotRequestDidComplete(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request,
                                     const std::shared_ptr<SHScene>& scene, int errorCode);
    std::string _displayName() const;

    const std::shared_ptr<SHSceneManager> sceneManager_;
    const std::shared_ptr<SHSDisplay> display_;
    HTSceneSet allScenes_;
    HTSceneSet daemonScenes_;
    HTSceneSet pluginScenes_;
    HTSceneSet workspaceScenes_;
    HTSceneSet applicationScenes_;
    HTSceneSet foregroundApplicationScenes_;
    HTSceneSet reportedForegroundApplicationScenes_;
    HTSceneSet externalApplicationScenes_;
    HTSceneSet externalForegroundApplicationScenes_;
    HTSceneSet reportedExternalForegroundApplicationScenes_;
    // Once per assertion that holds the scene.
    std::map<std::shared_ptr<SHScene>, int> assertedBackgroundScenes_;
    HTSceneSet backgroundedBehindThePasscodeLock_;
    std::set<std::shared_ptr<SHSceneSnapshotAction>> outgoingSnapshots_;
    std::set<std::shared_ptr<SHSSceneSnapshotRequestAction>> incomingSnapshots_;
    std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<HTSceneLayoutWindow> window_;
    std::shared_ptr<SHScene> windowScene_;
    bool layoutHasVisibleElements_ = false;
    std::shared_ptr<HTSceneLayoutViewController> layoutController_;
    std::shared_ptr<HTPolicyAggregator> policyAggregator_;
    bool invalidated_ = false;
    std::weak_ptr<HTSceneManagerDelegate> delegate_;
};
