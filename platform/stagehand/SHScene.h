#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <optional>
#include <string>

class SHApplicationProcess;
class SHSceneContextHostManager;
class SHSceneLayerManager;
class SHSimulatedClientStatusBar;
class SHSceneSnapshot;
class SHSceneSnapshotContext;
class SHWindowContextManager;
class SHSDisplay;
class SHSceneClientSettings;
class PWAction;
class SHSceneSettings;

// One scene hosted by the scene server: an identifier, the display it is on, the process that
// draws it (none for the shell's own scenes), the settings its host committed and the settings
// its client published. Valid until its scene manager destroys it.
class SHScene : public FNObject {
public:
    // On the shared main display, with no client.
    SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings);
    SHScene(std::string identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHApplicationProcess> clientProcess,
            std::shared_ptr<SHSceneSettings> settings);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<SHSDisplay>& display() const { return display_; }
    const std::shared_ptr<SHApplicationProcess>& clientProcess() const { return clientProcess_; }
    // For a scene of the shell's own process: the identifier of the bundle its in-process client
    // object comes from; empty otherwise.
    const std::string& clientBundleIdentifier() const { return clientBundleIdentifier_; }
    // The workspace a scene is hosted for, when it is hosted for one.
    const std::optional<std::string>& workspaceIdentifier() const { return workspaceIdentifier_; }
    // The settings last applied by the host; never nil.
    std::shared_ptr<SHSceneSettings> settings() const { return settings_; }
    // The settings of the latest update its client committed; nil before the first commit.
    std::shared_ptr<SHSceneSettings> committedSettings() const { return committedSettings_; }
    // What the client published last; never nil.
    std::shared_ptr<SHSceneClientSettings> clientSettings() const { return clientSettings_; }
    bool isValid() const { return valid_; }
    // The windows its client has ordered in; never nil.
    const std::shared_ptr<SHWindowContextManager>& contextManager() const { return contextManager_; }
    // Who shows its layers live; never nil.
    const std::shared_ptr<SHSceneContextHostManager>& contextHostManager() const { return contextHostManager_; }
    // The layers its client draws; never nil.
    const std::shared_ptr<SHSceneLayerManager>& layerManager() const { return layerManager_; }
    // A picture of its layers as they are now, as the context asks, its pixels put together when it
    // is captured; none for a scene that is no longer valid or a context with an empty frame or a
    // scale of 0 or less.
    std::shared_ptr<SHSceneSnapshot> createSnapshotWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const;
    // The same picture of the layers as they are now, drawn only when the answer is called (a
    // picture that may never be looked at); none where createSnapshotWithContext makes none.
    std::function<std::shared_ptr<SHSceneSnapshot>()>
    snapshotMakerWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const;
    // What the client was handed with its creation or its latest update; nil for none.
    const std::shared_ptr<FNObject>& transitionContext() const { return transitionContext_; }
    // An update (or the creation) has been sent that the client has not committed yet.
    bool isWaitingForResponse() const { return uncommittedUpdates_ > 0; }

    // The host sends the scene's client actions; the simulated client keeps what it received. A
    // client in the shell's own process takes them through its handler, on a later turn of the
    // main queue, as they would come from the server.
    void sendActions(const std::vector<std::shared_ptr<PWAction>>& actions);
    using ActionHandler = std::function<void(const std::vector<std::shared_ptr<PWAction>>&)>;
    void setClientActionHandler(ActionHandler handler) { clientActionHandler_ = std::move(handler); }
    std::vector<std::shared_ptr<PWAction>> receivedActions() const { return receivedActions_; }

    // A finger over the scene where it is shown live, in its frame's space, goes to its client,
    // as the event router sends it to the process that drew there. The simulated application
    // takes a tap on its own status bar; the rest of its window ignores fingers.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void sendTouchToClient(TouchPhase phase, const void* finger, FNPoint point);
    // How often the simulated application brought its content to its top for a tap on its bar.
    std::size_t clientScrollsToTop() const { return clientScrollsToTop_; }

    std::string description() const override;

private:
    friend class SHSceneManager;

    std::vector<std::shared_ptr<PWAction>> receivedActions_;
    ActionHandler clientActionHandler_;

    std::string identifier_;
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<SHApplicationProcess> clientProcess_;
    std::string clientBundleIdentifier_;
    std::optional<std::string> workspaceIdentifier_;
    std::shared_ptr<SHSceneSettings> settings_;
    std::shared_ptr<SHSceneSettings> committedSettings_;
    std::shared_ptr<FNObject> transitionContext_;
    std::shared_ptr<SHSceneClientSettings> clientSettings_;
    std::shared_ptr<SHWindowContextManager> contextManager_;
    std::shared_ptr<SHSceneContextHostManager> contextHostManager_;
    std::shared_ptr<SHSceneLayerManager> layerManager_;
    std::size_t uncommittedUpdates_ = 0;
    bool hasCommitted_ = false;
    // The window its simulated client draws its picture into, once ordered in.
    std::uint32_t clientContentContextID_ = 0;
    // The interface orientation the client's picture was last drawn for.
    int clientContentOrientation_ = 0;
    // An application's client draws its own status bar in a window of its own.
    std::uint32_t clientStatusBarContextID_ = 0;
    std::shared_ptr<SHSimulatedClientStatusBar> clientStatusBar_;
    std::size_t clientScrollsToTop_ = 0;
    bool valid_ = true;
    // The last picture drawn, while someone still holds it.
    struct SnapshotMemo;
    std::shared_ptr<SnapshotMemo> snapshotMemo_;
};
