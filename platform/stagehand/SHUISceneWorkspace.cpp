/*
 * Runs hosted scenes from activation to their end. Activation finds or launches the client's
 * process, creates a server scene for it and finishes when the client's first commit succeeds or
 * fails. The workspace observes the shared scene manager and routes its notifications to the
 * hosted scene whose server scene matches. That pointer is therefore cleared before a
 * host-requested teardown, which keeps the resulting notification from looking like a client exit.
 * Launch and commit callbacks hold scenes weakly and carry a generation number, so late ones are
 * ignored.
 */
#include "stagehand/SHUISceneWorkspace.h"

#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"

#include <algorithm>

std::shared_ptr<SHSceneClientSettings> SHUISceneSpecification::newClientSettings() const
{
    return std::make_shared<SHSceneClientSettings>();
}

// A null specification is replaced by the base one, so activation can ask it for client settings
// without a check.
SHUIScene::SHUIScene(std::string name, std::shared_ptr<SHUISceneSpecification> specification, SHUISceneClientIdentity identity,
                     std::weak_ptr<SHUISceneWorkspace> workspace)
    : name_(std::move(name)),
      specification_(specification ? std::move(specification) : std::make_shared<SHUISceneSpecification>()),
      identity_(std::move(identity)), workspace_(std::move(workspace)), settings_(std::make_shared<SHSceneSettings>())
{
}

void SHUIScene::updateSettings(const std::function<void(SHSceneSettings&)>& block)
{
    updateSettingsWithTransitionBlock(
        [&block](SHSceneSettings& settings) -> std::shared_ptr<FNObject> {
            if (block)
                block(settings);
            return nullptr;
        },
        nullptr);
}

void SHUIScene::updateSettingsWithTransitionBlock(const std::function<std::shared_ptr<FNObject>(SHSceneSettings&)>& block,
                                                  std::function<void(bool)> completion)
{
    // Edits a copy and then swaps it in, so a settings object handed out earlier by settings()
    // keeps its old values. The manager gets a further copy, separate from the one kept here.
    auto settings = settings_->copy();
    std::shared_ptr<FNObject> transitionContext = block ? block(*settings) : nullptr;
    settings_ = settings;
    // The new settings are already stored at this point. Without a valid server scene they wait
    // here and go out with the copy passed when one is created. During activation the server scene
    // may already exist, and then the update is sent at once.
    if (!serverScene_ || !serverScene_->isValid()) {
        if (completion)
            completion(false);
        return;
    }
    SHSceneManager::sharedInstance()->updateSceneWithSettingsTransitionContextCompletion(serverScene_, settings_->copy(),
                                                                                         std::move(transitionContext), std::move(completion));
}

void SHUIScene::activateWithCompletion(ActivationCompletion completion)
{
    // A repeated request gets false with no error, which tells it apart from a real failure, where
    // an error is given. The activation under way is left alone.
    if (active_ || activating_) {
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    activating_ = true;
    // Identifies this attempt. For example, the first activation takes 1, deactivate() moves the
    // count to 2 and a new activation takes 3; a launch callback still carrying 1 then no longer
    // matches and is dropped, without calling its completion.
    const unsigned generation = ++generation_;
    if (auto delegate = delegate_.lock())
        delegate->sceneWillActivateWithTransitionContext(self(), nullptr);
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(identity_.bundleIdentifier);
    // Takes only a process that has finished launching and not exited; one still starting goes
    // through the launch call below.
    auto running = std::find_if(processes.begin(), processes.end(),
                                [](const auto& process) { return process->hasLaunched() && !process->hasExited(); });
    if (running != processes.end()) {
        createServerSceneForProcess(*running, std::move(completion));
        return;
    }
    std::weak_ptr<SHUIScene> weak = self();
    auto launched = SHProcessManager::sharedInstance()->launchApplicationProcessForBundleIdentifier(
        identity_.bundleIdentifier, FNValue::dictionary(),
        [weak, generation, completion](std::shared_ptr<SHApplicationProcess> process, bool success) {
            auto scene = weak.lock();
            // The generation rejects callbacks from before a deactivation; the activating flag
            // also rejects one whose attempt has already finished under the same generation.
            if (!scene || scene->generation_ != generation || !scene->activating_)
                return;
            if (!success || !process || process->hasExited()) {
                scene->finishActivation(false,
                                        FNError{kSHUISceneErrorDomain, kSHUISceneErrorClientLaunchFailed,
                                                FNFormat("The client %@ did not launch", scene->identity_.bundleIdentifier)},
                                        completion);
                return;
            }
            scene->createServerSceneForProcess(process, completion);
        });
    // No process returned means the launch was refused outright, so the activation fails here
    // instead of waiting for the callback.
    if (!launched)
        finishActivation(false,
                         FNError{kSHUISceneErrorDomain, kSHUISceneErrorClientLaunchFailed,
                                 FNFormat("The client %@ cannot be launched", identity_.bundleIdentifier)},
                         completion);
}

void SHUIScene::createServerSceneForProcess(const std::shared_ptr<SHApplicationProcess>& process, ActivationCompletion completion)
{
    auto workspace = workspace_.lock();
    auto clientSettings = specification_->newClientSettings();
    if (auto delegate = delegate_.lock())
        delegate->sceneConfigureInitialClientSettings(self(), clientSettings);
    process_ = process;
    std::weak_ptr<SHUIScene> weak = self();
    // Reads the count without raising it, because creating the server scene continues the attempt
    // that activateWithCompletion began.
    const unsigned generation = generation_;
    auto manager = SHSceneManager::sharedInstance();
    // The scene becomes active only when this commit callback reports success, not when the server
    // scene is created. A false commit is reported as the client having exited.
    serverScene_ = manager->createSceneWithIdentifierDisplayClientProcessWorkspaceIdentifierSettings(
        identity_.identifier, SHDisplayManager::mainDisplay(), process, workspace ? workspace->identifier() : std::string(),
        settings_->copy(), [weak, generation, completion](bool committed) {
            auto scene = weak.lock();
            if (!scene || scene->generation_ != generation || !scene->activating_)
                return;
            std::optional<FNError> error;
            if (!committed)
                error = FNError{kSHUISceneErrorDomain, kSHUISceneErrorClientExited, "The client ended before showing its scene"};
            scene->finishActivation(committed, std::move(error), completion);
        });
    manager->_setInitialClientSettingsForScene(serverScene_, clientSettings);
    // Hosting is enabled under the same requester name that contentView() later uses to fetch the
    // view, so the two must stay the same.
    serverScene_->contextHostManager()->enableHostingForRequesterPriority(SHUISceneWorkspace::kContentHostRequester, 0);
}

// Settles both flags and, on failure, drops the server scene and process before calling the
// completion, so the completion sees the final state and may start another activation.
void SHUIScene::finishActivation(bool success, std::optional<FNError> error, const ActivationCompletion& completion)
{
    activating_ = false;
    active_ = success;
    if (!success) {
        FNLog("Scene %@ of %@ did not activate: %@", name_, identity_.bundleIdentifier, error ? error->description : std::string());
        // Emptied before destroyScene, so the workspace can no longer match the destroyed scene to
        // this one.
        auto scene = std::exchange(serverScene_, nullptr);
        process_ = nullptr;
        if (scene && scene->isValid())
            SHSceneManager::sharedInstance()->destroyScene(scene);
    }
    if (completion)
        completion(success, std::move(error));
}

void SHUIScene::deactivate()
{
    // Invalidates pending launch and commit callbacks even if the scene is activated again before
    // they arrive.
    ++generation_;
    // Remembered before the flags are cleared, so deactivating an idle scene logs nothing.
    const bool wasUp = active_ || activating_;
    active_ = false;
    activating_ = false;
    process_ = nullptr;
    // With the pointer gone before the scene is destroyed, the destroy notification finds no
    // hosted scene and the delegate is not told.
    auto scene = std::exchange(serverScene_, nullptr);
    if (scene && scene->isValid())
        SHSceneManager::sharedInstance()->destroyScene(scene);
    if (wasUp)
        FNLog("Scene %@ of %@ deactivated by its host", name_, identity_.bundleIdentifier);
}

void SHUIScene::serverSceneDidEnd()
{
    if (activating_ || !active_)
        return; // an activation still running hears of it through its commit
    // State is cleared before the delegate is told, so the delegate sees an inactive scene and can
    // activate it again from within the call.
    active_ = false;
    serverScene_ = nullptr;
    process_ = nullptr;
    if (auto delegate = delegate_.lock())
        delegate->sceneDidDeactivateWithError(self(), FNError{kSHUISceneErrorDomain, kSHUISceneErrorClientExited,
                                                             FNFormat("The client %@ ended", identity_.bundleIdentifier)});
}

std::shared_ptr<PWView> SHUIScene::contentView() const
{
    // Returns no view during activation either, although the server scene may already exist with
    // hosting enabled.
    if (!active_ || !serverScene_ || !serverScene_->isValid())
        return nullptr;
    return serverScene_->contextHostManager()->hostViewForRequester(SHUISceneWorkspace::kContentHostRequester);
}

std::string SHUIScene::description() const
{
    return FNFormat("<SHUIScene:%p %@ %@/%@ active %d>", static_cast<const void*>(this), name_, identity_.bundleIdentifier,
                    identity_.identifier, active_ ? 1 : 0);
}

std::shared_ptr<SHUISceneWorkspace> SHUISceneWorkspace::workspaceWithIdentifier(std::string identifier)
{
    // Uses new because make_shared cannot reach the private constructor.
    return std::shared_ptr<SHUISceneWorkspace>(new SHUISceneWorkspace(std::move(identifier)));
}

SHUISceneWorkspace::~SHUISceneWorkspace()
{
    // Hosts may still hold these scenes, so they are ended explicitly and not left to their
    // destructors.
    for (const auto& scene : scenes_)
        scene->deactivate();
}

std::shared_ptr<SHUIScene> SHUISceneWorkspace::createSceneWithNameSpecificationClientIdentity(
    const std::string& name, std::shared_ptr<SHUISceneSpecification> specification, SHUISceneClientIdentity identity)
{
    // Observing starts with the first scene because shared_from_this() cannot be used in the
    // constructor; the flag keeps later scenes from registering the workspace again.
    if (!observing_) {
        observing_ = true;
        SHSceneManager::sharedInstance()->addObserver(std::static_pointer_cast<SHUISceneWorkspace>(shared_from_this()));
    }
    auto scene = std::make_shared<SHUIScene>(name, std::move(specification), std::move(identity),
                                             std::static_pointer_cast<SHUISceneWorkspace>(shared_from_this()));
    scenes_.push_back(scene);
    return scene;
}

void SHUISceneWorkspace::destroyScene(const std::shared_ptr<SHUIScene>& scene)
{
    auto found = std::find(scenes_.begin(), scenes_.end(), scene);
    if (found == scenes_.end())
        return;
    // Forgotten before it is deactivated; a scene not in the list, such as one destroyed twice, is
    // ignored above.
    scenes_.erase(found);
    scene->deactivate();
}

std::shared_ptr<SHUIScene> SHUISceneWorkspace::sceneForServerScene(const std::shared_ptr<SHScene>& scene) const
{
    // Matches by pointer. Idle scenes hold a null server scene, so a non-null argument never
    // selects them.
    for (const auto& hosted : scenes_)
        if (hosted->serverScene_ == scene)
            return hosted;
    return nullptr;
}

void SHUISceneWorkspace::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
    const std::shared_ptr<SHSceneClientSettings>&, const std::shared_ptr<FNObject>&)
{
    // The shared manager can also report scenes this workspace does not host; those end here.
    auto hosted = sceneForServerScene(scene);
    if (!hosted)
        return;
    if (auto delegate = hosted->delegate())
        delegate->sceneDidUpdateClientSettingsWithDiff(hosted, diff);
}

void SHUISceneWorkspace::sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene)
{
    if (auto hosted = sceneForServerScene(scene))
        hosted->serverSceneDidEnd();
}

void SHUISceneWorkspace::sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene,
                                                            const std::vector<std::shared_ptr<PWAction>>& actions)
{
    auto hosted = sceneForServerScene(scene);
    if (!hosted)
        return;
    auto delegate = hosted->delegate();
    // Actions count as unhandled both when the delegate declines them and when it is unset or
    // gone.
    if (!delegate || !delegate->sceneHandleIncomingActions(hosted, actions))
        FNLog("Scene %@ left %zu actions of its client unhandled", hosted->name(), actions.size());
}

std::string SHUISceneWorkspace::description() const
{
    return FNFormat("<SHUISceneWorkspace:%p %@ scenes %zu>", static_cast<const void*>(this), identifier_, scenes_.size());
}
