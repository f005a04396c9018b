/*
 * Keeps one scene manager per display, found by display ID, and routes the scene server's
 * callbacks to the manager of the scene's display. A manager is made when its display connects and
 * is kept until the display is disconnected and its last scene is gone, whichever comes later. The
 * same object is the delegate of application processes' workspaces and answers their requests to
 * create or destroy scenes on the main queue. Callbacks for a scene whose display has no manager
 * are dropped or get a neutral answer. The constructor registers nothing, so start() has to run
 * before any callback can arrive.
 */
#include "workspace/HTSceneManagerCoordinator.h"

#include "car/HTCarDisplaySceneManager.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDigest.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspace.h"
#include "statusbar/HTStatusBarStyleOverridesAssertionManager.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTWorkspaceHome.h"

#include <cmath>
#include <random>

namespace {

// Being the main display is tested before the type, so the main display gets its own manager
// whatever type it reports; a display that is neither main nor a car display gets the base class.
std::shared_ptr<HTSceneManager> newSceneManagerForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    std::shared_ptr<HTSceneManager> manager;
    if (display->isMainDisplay())
        manager = std::make_shared<HTMainDisplaySceneManager>(display);
    else if (display->type() == SHSDisplayTypeCar)
        manager = std::make_shared<HTCarDisplaySceneManager>(display);
    else
        manager = std::make_shared<HTSceneManager>(display);
    // Runs before the caller sets the delegate and enters the manager in the map: code reached
    // from _start() finds no delegate, and looking the display up does not yet give this manager.
    manager->_start();
    return manager;
}

} // namespace

HTSceneManagerCoordinator::HTSceneManagerCoordinator() : sceneManager_(SHSceneManager::sharedInstance()) {}

// Managers are invalidated while the map still holds them, so another owner that outlives the
// coordinator can see from isInvalidated() that its manager was let go. The loop walks the live
// map, so nothing reached from _invalidate() may add or remove entries here.
HTSceneManagerCoordinator::~HTSceneManagerCoordinator()
{
    // The scene server, display and process managers hold the coordinator weakly, so they forget it themselves.
    for (const auto& entry : displayToSceneManagers_)
        entry.second->_invalidate();
    displayToSceneManagers_.clear();
}

std::shared_ptr<HTSceneManagerCoordinator> HTSceneManagerCoordinator::sharedInstance()
{
    static FNProcessWide<HTSceneManagerCoordinator> coordinator([] {
        // Two steps, because start() calls shared_from_this(), which needs a shared_ptr that
        // already owns the object and so cannot be used from the constructor.
        auto made = std::make_shared<HTSceneManagerCoordinator>();
        made->start();
        // Scenes made before the coordinator became the scene server's delegate.
        made->sceneManager_->enumerateScenesWithBlock([&](const std::shared_ptr<SHScene>& scene) {
            // Has to follow start(), which makes the managers of the connected displays; before
            // that managerForScene() would find none and these scenes would be lost. The
            // enumeration gives no client process, so managers get a null client for them.
            made->sceneManagerDidCreateSceneWithClient(made->sceneManager_, scene, nullptr);
        });
        return made;
    });
    return coordinator.get();
}

// Registers for future events and also catches up with what is already there: displays connected
// and processes running before the observers were added get the same treatment as later ones.
void HTSceneManagerCoordinator::start()
{
    auto self = std::static_pointer_cast<HTSceneManagerCoordinator>(shared_from_this());
    sceneManager_->setDelegate(self);
    sceneManager_->addObserver(self);
    auto displays = SHDisplayManager::sharedInstance();
    for (const auto& display : displays->connectedDisplays())
        displayManagerWillConnectDisplay(displays, display);
    displays->addObserver(self);
    auto processes = SHProcessManager::sharedInstance();
    processes->addObserver(self);
    // Daemons started before the coordinator are not among these; the coordinator is made
    // early in the launch, before any.
    for (const auto& process : processes->allApplicationProcesses())
        process->workspace()->setDelegate(self);
}

// Null when there is no main display or no manager for it yet, as the lookup accepts a null
// display and the cast passes null through.
std::shared_ptr<HTMainDisplaySceneManager> HTSceneManagerCoordinator::mainDisplaySceneManager()
{
    return std::dynamic_pointer_cast<HTMainDisplaySceneManager>(
        sharedInstance()->sceneManagerForDisplay(SHDisplayManager::mainDisplay()));
}

std::shared_ptr<HTSceneLayoutViewController> HTSceneManagerCoordinator::layoutControllerForDisplay(
    const std::shared_ptr<SHSDisplay>& display) const
{
    auto manager = sceneManagerForDisplay(display);
    return manager ? manager->layoutController() : nullptr;
}

// Lookup goes by displayID(), not by object, so two display objects with the same ID reach the
// same manager. Never creates one; null for a null or unknown display.
std::shared_ptr<HTSceneManager> HTSceneManagerCoordinator::sceneManagerForDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    if (!display)
        return nullptr;
    auto found = displayToSceneManagers_.find(display->displayID());
    return found == displayToSceneManagers_.end() ? nullptr : found->second;
}

void HTSceneManagerCoordinator::removeManagerForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    // This local reference keeps the manager alive across the erase. It matters because the
    // display argument may be a reference to the manager's own member, as when
    // _destroySceneManagerIfNecessary() passes manager->display().
    auto manager = sceneManagerForDisplay(display);
    if (!manager)
        return;
    manager->_invalidate();
    displayToSceneManagers_.erase(display->displayID());
}

std::shared_ptr<HTSceneManager> HTSceneManagerCoordinator::_sceneManagerForDisplayCreatingIfNecessary(
    const std::shared_ptr<SHSDisplay>& display, bool create)
{
    if (!display)
        return nullptr;
    auto manager = sceneManagerForDisplay(display);
    if (!manager && create) {
        manager = newSceneManagerForDisplay(display);
        manager->setDelegate(std::static_pointer_cast<HTSceneManagerCoordinator>(shared_from_this()));
        displayToSceneManagers_[display->displayID()] = manager;
    }
    return manager;
}

// Called after a disconnection and after scene destruction, since either can be last. Say a
// display disconnects with two scenes: the disconnection leaves the manager in place, so does the
// end of the first scene, and the end of the second removes it. A connected display keeps its
// manager even with no scenes.
void HTSceneManagerCoordinator::_destroySceneManagerIfNecessary(const std::shared_ptr<HTSceneManager>& manager)
{
    if (!manager)
        return;
    if (!SHDisplayManager::sharedInstance()->isDisplayConnected(manager->display()) && manager->allScenes().empty())
        removeManagerForDisplay(manager->display());
}

std::shared_ptr<HTSceneManager> HTSceneManagerCoordinator::managerForScene(const std::shared_ptr<SHScene>& scene) const
{
    return scene ? sceneManagerForDisplay(scene->display()) : nullptr;
}

std::string HTSceneManagerCoordinator::description() const
{
    FNValue::Array entries;
    for (const auto& entry : displayToSceneManagers_) {
        const auto& manager = entry.second;
        // The class name tells which kind of manager was chosen for the display, the pointer which
        // instance.
        entries.emplace_back(FNFormat("display = %@, sceneManager = <%@:%p>", manager->display(), manager->className(),
                                      static_cast<const void*>(manager.get())));
    }
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendValue(FNValue(std::move(entries)), "displayToSceneManager");
    return builder->build();
}

void HTSceneManagerCoordinator::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>& manager,
                                                                     const std::shared_ptr<SHScene>& scene,
                                                                     const std::shared_ptr<SHApplicationProcess>& client)
{
    if (auto target = managerForScene(scene))
        target->sceneManagerDidCreateSceneWithClient(manager, scene, client);
}

// Called before the update is applied, so scene->settings() still holds the old state and can be
// compared with the new. From backgrounded to foreground, or back, queues the refresh; a change of
// frame alone does not.
void HTSceneManagerCoordinator::sceneManagerWillUpdateSceneWithSettingsTransitionContext(
    const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene,
    std::shared_ptr<SHSceneSettings> settings, std::shared_ptr<FNObject> transitionContext)
{
    // A main-display scene coming to or leaving the foreground changes which style overrides the
    // foreground must suppress; it is asked once the change is made.
    if (scene && settings && scene->display() && scene->display()->isMainDisplay() && scene->settings() &&
        scene->settings()->isBackgrounded() != settings->isBackgrounded())
        FNQueue::main()->async([] {
            HTStatusBarStyleOverridesAssertionManager::sharedInstance()->updateForegroundApplicationsWithOptionsCompletion(
                HTWorkspaceForegroundApplications(), ~0u, nullptr);
        });
    if (auto target = managerForScene(scene))
        target->sceneManagerWillUpdateSceneWithSettingsTransitionContext(manager, scene, settings, transitionContext);
}

void HTSceneManagerCoordinator::sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>& manager,
                                                                   const std::shared_ptr<SHScene>& scene,
                                                                   const std::vector<std::shared_ptr<PWAction>>& actions)
{
    if (auto target = managerForScene(scene))
        target->sceneManagerSceneDidReceiveActions(manager, scene, actions);
}

void HTSceneManagerCoordinator::sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>& manager,
                                                             const std::shared_ptr<SHScene>& scene)
{
    auto target = managerForScene(scene);
    if (!target)
        return;
    // The manager must hear of the destruction first, so that it can drop the scene from
    // allScenes(); the check below looks at that set.
    target->sceneManagerWillDestroyScene(manager, scene);
    _destroySceneManagerIfNecessary(target);
}

void HTSceneManagerCoordinator::sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>&,
                                                            const std::shared_ptr<SHScene>& scene)
{
    // The base scene manager does nothing more once a scene is gone.
    _destroySceneManagerIfNecessary(managerForScene(scene));
}

// Answers 0 when the scene has no manager.
int HTSceneManagerCoordinator::sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>& manager,
                                                                 const std::shared_ptr<SHScene>& scene)
{
    auto target = managerForScene(scene);
    return target ? target->sceneManagerHostingPolicyForScene(manager, scene) : 0;
}

std::shared_ptr<FNObject> HTSceneManagerCoordinator::sceneManagerCreateDefaultTransitionContextForScene(
    const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene)
{
    auto target = managerForScene(scene);
    return target ? target->sceneManagerCreateDefaultTransitionContextForScene(manager, scene) : nullptr;
}

void HTSceneManagerCoordinator::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHSceneManager>& manager, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
    const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& transitionContext)
{
    if (auto target = managerForScene(scene))
        target->sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
            manager, scene, diff, oldClientSettings, transitionContext);
}

// start() also calls this by hand for displays already connected. A display that already has a
// manager keeps it, so a repeated call replaces nothing.
void HTSceneManagerCoordinator::displayManagerWillConnectDisplay(const std::shared_ptr<SHDisplayManager>&,
                                                                 const std::shared_ptr<SHSDisplay>& display)
{
    FN_ASSERT(_sceneManagerForDisplayCreatingIfNecessary(display, true) != nullptr,
              "Scene manager must exist or have been created when a display will connect.");
}

// Relies on the display manager no longer counting the display as connected by now; otherwise the
// manager would stay until a later scene destruction. Scenes still on the display keep it as well.
void HTSceneManagerCoordinator::displayManagerDidDisconnectDisplay(const std::shared_ptr<SHDisplayManager>&,
                                                                   const std::shared_ptr<SHSDisplay>& display)
{
    // A display that goes without scenes has nothing left to wait for.
    _destroySceneManagerIfNecessary(sceneManagerForDisplay(display));
}

void HTSceneManagerCoordinator::processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>&,
                                                            const std::shared_ptr<SHApplicationProcess>& process)
{
    process->workspace()->setDelegate(std::static_pointer_cast<HTSceneManagerCoordinator>(shared_from_this()));
}

// Requests already queued hold the workspace themselves, so they still run and find out there
// whether the process is gone.
void HTSceneManagerCoordinator::processManagerDidRemoveProcess(const std::shared_ptr<SHProcessManager>&,
                                                               const std::shared_ptr<SHApplicationProcess>& process)
{
    process->workspace()->setDelegate(nullptr);
}

// Calls the completion once on each path, with null for a refusal. The refusal for lack of
// permission comes at once on the caller's thread; the other answers come later from the main
// queue, where the scene managers have to be used.
void HTSceneManagerCoordinator::workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
    const std::shared_ptr<SHWorkspace>& workspace, std::optional<std::string> identifier,
    std::shared_ptr<SHSceneClientSettings> initialClientSettings, std::function<void(std::shared_ptr<SHScene>)> completion)
{
    if (!workspace->mayRequestScenes()) {
        FNLog("process (%@) requested scene creation but is not a daemon or lacks the entitlement", workspace->process());
        completion(nullptr);
        return;
    }
    // Held weakly so that a queued request does not keep the coordinator alive; if it is gone by
    // then, the request is answered with null.
    std::weak_ptr<HTSceneManagerCoordinator> weakSelf = std::static_pointer_cast<HTSceneManagerCoordinator>(shared_from_this());
    FNQueue::main()->async([weakSelf, workspace, identifier, initialClientSettings, completion] {
        auto self = weakSelf.lock();
        auto process = workspace->process();
        if (!self || !process) {
            completion(nullptr);
            return;
        }
        // Only an absent identifier gets a random one; an empty string that was sent is used as it
        // is.
        const std::string sceneIdentifier = identifier ? *identifier : FNRandomUUIDString();
        // Asking again for a scene the process already owns returns that scene, and the new
        // initial client settings are ignored. Another process's scene is never handed out: the
        // caller gets null.
        if (auto existing = self->sceneManager_->sceneWithIdentifier(sceneIdentifier)) {
            if (existing->clientProcess() != process) {
                FNLog("process (%@) requested scene creation with identifier \"%@\" but a scene with that identifier already exists",
                      process, sceneIdentifier);
                existing = nullptr;
            }
            completion(existing);
            return;
        }
        auto clientSettings = initialClientSettings ? initialClientSettings : std::make_shared<SHSceneClientSettings>();
        double level = clientSettings->preferredLevel();
        // A level that is no number would pass the test below and reach the scene.
        if (!std::isfinite(level) || level < 0) {
            // For example -1, NaN and infinity become 0, while 2.5 is kept. Only the scene's
            // settings get the corrected level; the client settings go on unchanged.
            FNLog("preferred scene level %f is out of bounds; setting level to default for %@", level, process);
            level = 0;
        }
        const int orientation = clientSettings->interfaceOrientation();
        auto main = SHDisplayManager::mainDisplay();
        auto settings = std::make_shared<SHSceneSettings>();
        settings->setFrame(main ? main->referenceBounds() : FNRect());
        settings->setLevel(level);
        // Orientations 1 to 4 pass; 0 or 7, say, becomes 1.
        settings->setInterfaceOrientation(orientation >= 1 && orientation <= 4 ? orientation : 1);
        auto scene = self->sceneManager_->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
            sceneIdentifier, main, settings, clientSettings, workspace, nullptr);
        FNLogDebug("process (%@) requested scene creation -> %@", process, scene);
        completion(scene);
    });
}

// The completion carries no result, so the process is not told of a refusal; that shows only in
// the log. A coordinator already gone is handled like an unknown scene.
void HTSceneManagerCoordinator::workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
    const std::shared_ptr<SHWorkspace>& workspace, std::string identifier, std::function<void()> completion)
{
    std::weak_ptr<HTSceneManagerCoordinator> weakSelf = std::static_pointer_cast<HTSceneManagerCoordinator>(shared_from_this());
    FNQueue::main()->async([weakSelf, workspace, identifier, completion] {
        auto self = weakSelf.lock();
        auto process = workspace->process();
        auto scene = self ? self->sceneManager_->sceneWithIdentifier(identifier) : nullptr;
        if (!scene) {
            FNLog("process (%@) requested scene destruction for a scene that doesn't exist (%@)", process, identifier);
        } else if (scene->clientProcess() != process) {
            // Ownership is compared here, at the time the request runs, so knowing another
            // process's scene identifier is not enough to destroy the scene.
            FNLog("process (%@) requested scene destruction for a scene that it doesn't own -> %@", process, scene);
        } else {
            FNLogDebug("process (%@) requested scene destruction -> %@", process, scene);
            self->sceneManager_->destroySceneWithTransitionContext(scene, nullptr);
        }
        completion();
    });
}

void HTSceneManagerCoordinator::sceneManagerSceneWillTransitionToState(const std::shared_ptr<HTSceneManager>&,
                                                                       const std::shared_ptr<SHScene>&, int)
{
    // The status bar's style overrides follow the main display's foreground once the status bar
    // keeps them; until then no one here needs to hear of it.
}
