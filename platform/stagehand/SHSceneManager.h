#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "stagehand/SHSceneManagerDelegate.h"
#include "stagehand/SHSceneManagerObserver.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class SHApplicationProcess;
class SHApplicationProcessObserver;
class PWAction;
class SHScene;
class SHSDisplay;
class SHSceneClientSettings;
class SHSceneManagerDelegate;
class SHUIApplicationSceneDeactivationAssertion;
class SHWorkspace;
class SHSceneSettings;

// The scene server's scenes by identifier, and the road of their settings: the host updates a
// scene, the scene's client commits each update in order (a scene without a client at once, on
// the next main-queue turn; a client once it has launched; never a client whose scenes hang), and
// a client that exits fails its outstanding commits and loses its scenes. A client orders in its
// scene's first window context once it has committed the scene's first settings. The scenes of
// daemons never get a level outside 0 ... SHSSceneLevelMaximum. An application's scene is occluded
// while the client occlusions of the scenes above it on its display, not backgrounded, together
// cover its frame; it ignores occlusions while it holds any reason to. Main thread only.
class SHSceneManager : public FNObject {
public:
    // Gets YES when the client committed the update, NO when it could not.
    using CommitCompletion = std::function<void(bool committed)>;

    static std::shared_ptr<SHSceneManager> sharedInstance();

    void addObserver(const std::shared_ptr<SHSceneManagerObserver>& observer);
    void removeObserver(const std::shared_ptr<SHSceneManagerObserver>& observer);
    // Held weakly; told of the clients' settings before the observers are.
    std::shared_ptr<SHSceneManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SHSceneManagerDelegate>& delegate) { delegate_ = delegate; }

    // Makes the scene of that identifier, destroying one that had it; observers hear didCreate at
    // once, and the client commits the initial settings like an update (completion then), handed
    // the transition context it was made with.
    std::shared_ptr<SHScene> createSceneWithIdentifierDisplayClientProcessSettings(
        const std::string& identifier, std::shared_ptr<SHSDisplay> display,
        std::shared_ptr<SHApplicationProcess> clientProcess, std::shared_ptr<SHSceneSettings> settings,
        CommitCompletion completion = {}, std::shared_ptr<FNObject> transitionContext = nullptr);
    // A scene of the shell's own process whose in-process client object comes from the bundle.
    std::shared_ptr<SHScene> createSceneWithIdentifierDisplayClientBundleIdentifierSettings(
        const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::string clientBundleIdentifier,
        std::shared_ptr<SHSceneSettings> settings);
    // A scene hosted for the workspace with that identifier.
    std::shared_ptr<SHScene> createSceneWithIdentifierDisplayClientProcessWorkspaceIdentifierSettings(
        const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHApplicationProcess> clientProcess,
        std::string workspaceIdentifier, std::shared_ptr<SHSceneSettings> settings, CommitCompletion completion = {});
    // A scene asked for over a workspace connection: the client is the connection's process.
    std::shared_ptr<SHScene> createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
        const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHSceneSettings> settings,
        std::shared_ptr<SHSceneClientSettings> initialClientSettings, const std::shared_ptr<SHWorkspace>& clientProvider,
        std::shared_ptr<FNObject> transitionContext);
    // On the main display, with no client.
    std::shared_ptr<SHScene> createSceneWithIdentifier(const std::string& identifier,
                                                       std::shared_ptr<SHSceneSettings> settings);
    std::shared_ptr<SHScene> sceneWithIdentifier(const std::string& identifier) const;
    void enumerateScenesWithBlock(const std::function<void(const std::shared_ptr<SHScene>&)>& block) const;

    // Observers hear willUpdate with the settings that will apply (the scene still has its old
    // ones), then they apply; the commit follows. Returns the update's transaction id (they increase),
    // 0 for a scene that is not one of this manager's (the completion then gets NO).
    std::uint32_t updateSceneWithSettingsTransitionContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                                     std::shared_ptr<SHSceneSettings> settings,
                                                                     std::shared_ptr<FNObject> transitionContext,
                                                                     CommitCompletion completion = {});

    // Observers hear willDestroy, the scene leaves and becomes invalid, observers hear didDestroy.
    // Its uncommitted updates fail. Scenes of other managers are ignored.
    void destroySceneWithTransitionContext(const std::shared_ptr<SHScene>& scene, std::shared_ptr<FNObject> transitionContext);
    void destroyScene(const std::shared_ptr<SHScene>& scene) { destroySceneWithTransitionContext(scene, nullptr); }

    // The client settings a new scene starts with, before anything was committed.
    void _setInitialClientSettingsForScene(const std::shared_ptr<SHScene>& scene,
                                           const std::shared_ptr<SHSceneClientSettings>& clientSettings);

    // What the scene's simulated client publishes: the delegate, then the observers (a delegate
    // that also observes only once), hear the keys that changed with the old client settings. NO (logged) for a scene that is not one of
    // this manager's or whose client has exited; an unchanged publication tells nobody.
    bool simulateClientSettingsUpdateForSceneTransitionContext(const std::shared_ptr<SHScene>& scene,
                                                              const std::shared_ptr<SHSceneClientSettings>& clientSettings,
                                                              std::shared_ptr<FNObject> transitionContext);

    // What the scene's simulated client sends its host: the observers hear the actions. NO for a
    // scene that is not one of this manager's.
    bool simulateClientActionsForScene(const std::shared_ptr<SHScene>& scene, const std::vector<std::shared_ptr<PWAction>>& actions);

    // The deactivation reasons of the acquired deactivation assertions whose predicate selects
    // the scene; 0 for a scene whose client is not an application process.
    std::uint32_t deactivationReasonsForScene(const std::shared_ptr<SHScene>& scene) const;
    // The assertions' side: each change updates the scenes whose reasons it changes, with the
    // assertion's transition context, else the delegate's default context for each scene.
    void _setDeactivationForAssertion(const SHUIApplicationSceneDeactivationAssertion* assertion, int reason,
                                      std::function<bool(const std::shared_ptr<SHScene>&)> predicate,
                                      std::shared_ptr<FNObject> transitionContext);
    void _removeDeactivationForAssertion(const SHUIApplicationSceneDeactivationAssertion* assertion);

    // Runs the block so that every scene creation and update it makes reaches the clients as one
    // change: none of them is committed before the block has returned. Blocks may nest; the
    // outermost one makes the change.
    static void synchronizeChanges(const std::function<void()>& block);
    // The transaction ids of the updates and creations of the latest outermost synchronized
    // change, in order; and how many such changes were made.
    const std::vector<std::uint32_t>& lastSynchronizedTransactionIDs() const { return lastSynchronizedTransactionIDs_; }
    std::size_t synchronizedChangeCount() const { return synchronizedChangeCount_; }

    // Whether the simulated applications answer the snapshot actions their host attaches to an
    // update, as an application does when its scene leaves the screen: on committing the update it
    // asks for each requested picture to be kept, then reports the action done. YES at creation;
    // a test that plays the application itself turns it off.
    bool clientsAnswerSnapshotActions() const { return clientsAnswerSnapshotActions_; }
    void setClientsAnswerSnapshotActions(bool flag) { clientsAnswerSnapshotActions_ = flag; }

    // The transaction id of the latest update or creation; 0 before any.
    std::uint32_t lastTransactionID() const { return lastTransactionID_; }

private:
    class ClientWatcher;
    std::shared_ptr<SHScene> _createScene(const std::string& identifier, std::shared_ptr<SHSDisplay> display,
                                          std::shared_ptr<SHApplicationProcess> clientProcess, std::shared_ptr<SHSceneSettings> settings,
                                          CommitCompletion completion, const std::function<void(SHScene&)>& configure);
    struct PendingCommit {
        std::shared_ptr<SHScene> scene;
        std::uint32_t transactionID;
        std::shared_ptr<SHSceneSettings> settings;
        CommitCompletion completion;
        std::shared_ptr<FNObject> transitionContext;
    };
    struct Deactivation {
        const SHUIApplicationSceneDeactivationAssertion* assertion;
        int reason;
        std::function<bool(const std::shared_ptr<SHScene>&)> predicate;
    };

    std::shared_ptr<SHSceneManager> sharedManager();
    // The settings as they will apply to the scene: deactivation reasons set, a daemon's level clamped.
    std::shared_ptr<SHSceneSettings> settingsToApply(const std::shared_ptr<SHScene>& scene, const SHSceneSettings& settings) const;
    void updateDeactivatedScenes(const std::shared_ptr<FNObject>& transitionContext);
    // Whether another scene above this one on its display hides all of the frame.
    // The shown scenes whose clients say what of them is opaque: the only ones that may cover
    // another, each with its opaque parts in display points.
    struct Cover {
        const SHScene* scene;
        double level;
        std::vector<FNRect> opaque;
    };
    std::vector<Cover> covers() const;
    bool isCoveredByScenesAbove(const SHScene& scene, const SHSceneSettings& settings, const std::vector<Cover>& covers) const;
    // Updates the application scenes whose occlusion no longer matches the scenes above them.
    void updateOccludedScenes();
    std::uint32_t enqueueCommit(const std::shared_ptr<SHScene>& scene, CommitCompletion completion,
                                std::shared_ptr<FNObject> transitionContext = nullptr);
    void answerSnapshotActionsIfNeeded(const std::shared_ptr<SHScene>& scene, const std::shared_ptr<FNObject>& transitionContext);
    void scheduleCommits();
    // Commits, in order, every pending update whose client is ready or gone.
    void commitReadyUpdates();
    void updateVisibilityOfClient(const std::shared_ptr<SHApplicationProcess>& process);
    void orderInFirstContextIfNeeded(SHScene& scene, bool committed);
    void drawClientContentIfNeeded(SHScene& scene);
    void drawClientStatusBarIfNeeded(const std::shared_ptr<SHScene>& scene);
    void drawClientStatusBar(SHScene& scene);
    void clientStatusBarTapped(const std::shared_ptr<SHScene>& scene, std::int64_t style);
    void clientDidExit(const std::shared_ptr<SHApplicationProcess>& process);
    void notifyObservers(const std::function<void(SHSceneManagerObserver&)>& body);

    std::map<std::string, std::shared_ptr<SHScene>> scenes_;
    std::deque<PendingCommit> pendingCommits_;
    std::uint32_t lastTransactionID_ = 0;
    std::uint32_t lastContextID_ = 0;
    bool commitsScheduled_ = false;
    bool clientsAnswerSnapshotActions_ = true;
    bool updatingOcclusions_ = false;
    int synchronizingDepth_ = 0;
    std::vector<std::uint32_t> lastSynchronizedTransactionIDs_;
    std::size_t synchronizedChangeCount_ = 0;
    FNWeakCollection<SHSceneManagerObserver> observers_;
    std::weak_ptr<SHSceneManagerDelegate> delegate_;
    std::vector<Deactivation> deactivations_;
    std::shared_ptr<ClientWatcher> clientWatcher_;
    // Each acquired deactivation assertion, by its reason's number.
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource("SHSceneManager", [this](FNHoldReport& report) {
        for (const Deactivation& deactivation : deactivations_)
            report.add("scene deactivation", "reason " + std::to_string(deactivation.reason));
    });
};
