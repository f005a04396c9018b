#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class SHScene;
class SHSceneClientSettings;
class SHWorkspace;

// Who serves the scene requests another process sends over its workspace connection. They arrive
// on the connection queue, already vetted; the completions may be called on any queue.
class SHWorkspaceDelegate {
public:
    virtual ~SHWorkspaceDelegate() = default;

    // No scene unless served.
    virtual void workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<SHWorkspace>& workspace, std::optional<std::string> identifier,
        std::shared_ptr<SHSceneClientSettings> initialClientSettings,
        std::function<void(std::shared_ptr<SHScene>)> completion)
    {
        (void)workspace, (void)identifier, (void)initialClientSettings;
        completion(nullptr);
    }
    virtual void workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(const std::shared_ptr<SHWorkspace>& workspace,
                                                                                  std::string identifier,
                                                                                  std::function<void()> completion)
    {
        (void)workspace, (void)identifier;
        completion();
    }
};
