#pragma once

#include "foundation/FNError.h"
#include "foundation/FNObject.h"
#include "stagehand/SHSceneManagerObserver.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWAction;
class PWView;
class SHApplicationProcess;
class SHScene;
class SHSceneClientSettings;
class SHSceneSettings;
class SHSSettingsDiff;
class SHUIScene;
class SHUISceneWorkspace;

// Errors of scenes a workspace hosts.
inline constexpr const char* kSHUISceneErrorDomain = "SHUISceneErrorDomain";
inline constexpr int kSHUISceneErrorClientLaunchFailed = 1;
inline constexpr int kSHUISceneErrorClientExited = 2;

// Which application draws a hosted scene, and the identifier of that client's scene.
struct SHUISceneClientIdentity {
    std::string bundleIdentifier;
    std::string identifier;
};

// What kind of scene to make: the kind of client settings its client publishes.
class SHUISceneSpecification : public FNObject {
public:
    virtual std::shared_ptr<SHSceneClientSettings> newClientSettings() const;
};

// Who a hosted scene tells of its client; main thread. Every operation is optional.
class SHUISceneDelegate {
public:
    virtual ~SHUISceneDelegate() = default;
    // Before the client starts: the settings it starts with, of the kind its scene description names.
    virtual void sceneConfigureInitialClientSettings(const std::shared_ptr<SHUIScene>&, const std::shared_ptr<SHSceneClientSettings>&) {}
    virtual void sceneDidUpdateClientSettingsWithDiff(const std::shared_ptr<SHUIScene>&, const std::shared_ptr<SHSSettingsDiff>&) {}
    // YES when the host handled the client's actions.
    virtual bool sceneHandleIncomingActions(const std::shared_ptr<SHUIScene>&, const std::vector<std::shared_ptr<PWAction>>&) { return false; }
    virtual void sceneWillActivateWithTransitionContext(const std::shared_ptr<SHUIScene>&, const std::shared_ptr<FNObject>&) {}
    // The client went away by itself (exited, crashed); not told for a deactivation the host asked for.
    virtual void sceneDidDeactivateWithError(const std::shared_ptr<SHUIScene>&, const std::optional<FNError>&) {}
};

// A scene of another application that a workspace of the shell hosts: activating it launches its
// client (or takes its running process) and creates its scene on the main display; its content
// view shows the client's layers. Main thread only.
class SHUIScene : public FNObject {
public:
    using ActivationCompletion = std::function<void(bool success, std::optional<FNError> error)>;

    SHUIScene(std::string name, std::shared_ptr<SHUISceneSpecification> specification, SHUISceneClientIdentity identity,
              std::weak_ptr<SHUISceneWorkspace> workspace);

    const std::string& name() const { return name_; }
    const SHUISceneClientIdentity& clientIdentity() const { return identity_; }
    std::shared_ptr<SHUISceneDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SHUISceneDelegate>& delegate) { delegate_ = delegate; }
    bool isActive() const { return active_; }
    bool isActivating() const { return activating_; }
    // The settings the host gives the scene; sent to the client once it is active.
    std::shared_ptr<SHSceneSettings> settings() const { return settings_; }
    void updateSettings(const std::function<void(SHSceneSettings&)>& block);
    // The block changes the settings and answers the transition context the update carries; the
    // completion gets whether the client committed (NO at once while the scene is not active).
    void updateSettingsWithTransitionBlock(const std::function<std::shared_ptr<FNObject>(SHSceneSettings&)>& block,
                                           std::function<void(bool)> completion);
    void activateWithCompletion(ActivationCompletion completion);
    // Ends the scene the host no longer wants; the delegate is not told.
    void deactivate();
    // The client's process and scene while active.
    std::shared_ptr<SHApplicationProcess> clientProcess() const { return process_; }
    std::shared_ptr<SHScene> serverScene() const { return serverScene_; }
    // The view that shows the client's layers while active; none otherwise.
    std::shared_ptr<PWView> contentView() const;

    std::string description() const override;

private:
    friend class SHUISceneWorkspace;
    std::shared_ptr<SHUIScene> self() { return std::static_pointer_cast<SHUIScene>(shared_from_this()); }
    void createServerSceneForProcess(const std::shared_ptr<SHApplicationProcess>& process, ActivationCompletion completion);
    void finishActivation(bool success, std::optional<FNError> error, const ActivationCompletion& completion);
    void serverSceneDidEnd();

    std::string name_;
    std::shared_ptr<SHUISceneSpecification> specification_;
    SHUISceneClientIdentity identity_;
    std::weak_ptr<SHUISceneWorkspace> workspace_;
    std::weak_ptr<SHUISceneDelegate> delegate_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::shared_ptr<SHApplicationProcess> process_;
    std::shared_ptr<SHScene> serverScene_;
    bool active_ = false;
    bool activating_ = false;
    // Counts activations, so that a launch that comes back after a deactivation is dropped.
    unsigned generation_ = 0;
};

// The shell's host of other applications' scenes under one identifier: it makes them, follows
// what the scene server tells of them and destroys them. Main thread only.
class SHUISceneWorkspace : public FNObject, public SHSceneManagerObserver {
public:
    // The requester under which its scenes' layers are shown.
    static constexpr const char* kContentHostRequester = "SHUISceneWorkspace";

    static std::shared_ptr<SHUISceneWorkspace> workspaceWithIdentifier(std::string identifier);
    ~SHUISceneWorkspace() override;
    const std::string& identifier() const { return identifier_; }

    std::shared_ptr<SHUIScene> createSceneWithNameSpecificationClientIdentity(const std::string& name,
                                                                               std::shared_ptr<SHUISceneSpecification> specification,
                                                                               SHUISceneClientIdentity identity);
    // Deactivates it and forgets it.
    void destroyScene(const std::shared_ptr<SHUIScene>& scene);
    const std::vector<std::shared_ptr<SHUIScene>>& scenes() const { return scenes_; }

    // SHSceneManagerObserver
    void sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
        const std::shared_ptr<SHSSettingsDiff>& diff, const std::shared_ptr<SHSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<FNObject>& transitionContext) override;
    void sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene) override;
    void sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
                                            const std::vector<std::shared_ptr<PWAction>>& actions) override;

    std::string description() const override;

private:
    explicit SHUISceneWorkspace(std::string identifier) : identifier_(std::move(identifier)) {}
    std::shared_ptr<SHUIScene> sceneForServerScene(const std::shared_ptr<SHScene>& scene) const;

    std::string identifier_;
    std::vector<std::shared_ptr<SHUIScene>> scenes_;
    bool observing_ = false;
};
