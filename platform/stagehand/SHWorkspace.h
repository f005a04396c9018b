#pragma once

#include "foundation/FNObject.h"
#include "stagehand/SHApplicationProcess.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNQueue;
class GWAuditToken;
class SHScene;
class SHSceneClientSettings;
class SHWorkspaceDelegate;

// The scene-server connection of one process: what that process asks of the host about scenes
// (tests send its requests), handed to the delegate on the connection queue. A creation request
// never reaches the delegate unless it comes from a daemon holding the scene-request
// entitlement; the requester's completion always runs on the main queue.
class SHWorkspace : public FNObject {
public:
    static constexpr const char* kRequestSceneEntitlement = "com.varnel.hearth.requestScene-daemon";

    explicit SHWorkspace(const std::shared_ptr<SHApplicationProcess>& process);

    // Nil once the process is gone.
    std::shared_ptr<SHApplicationProcess> process() const { return process_.lock(); }
    std::shared_ptr<GWAuditToken> auditToken() const { return auditToken_; }
    // Held weakly.
    std::shared_ptr<SHWorkspaceDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SHWorkspaceDelegate>& delegate) { delegate_ = delegate; }

    // Whether the process may ask for scenes: a daemon with the entitlement.
    bool mayRequestScenes() const;

    // The process at the other end asks.
    void requestSceneCreation(std::optional<std::string> identifier, std::shared_ptr<SHSceneClientSettings> initialClientSettings,
                              std::function<void(std::shared_ptr<SHScene>)> completion);
    void requestSceneDestruction(std::string identifier, std::function<void()> completion);

    // Where the requests arrive.
    static std::shared_ptr<FNQueue> connectionQueue();

    std::string description() const override;

private:
    std::shared_ptr<SHWorkspace> sharedWorkspace();

    const std::weak_ptr<SHApplicationProcess> process_;
    const bool applicationProcess_;
    // The process as it was when the connection was made; its text is made when read.
    const std::optional<SHApplicationProcess::KeptDescription> processDescription_;
    std::string processDescription() const;
    const std::shared_ptr<GWAuditToken> auditToken_;
    std::weak_ptr<SHWorkspaceDelegate> delegate_;
};
