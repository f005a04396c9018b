/*
 * Creates, updates and destroys scenes, and commits their settings to the clients later, on the
 * main queue. An update passes through settingsToApply, becomes the scene's current settings and
 * joins the pending commits. commitReadyUpdates delivers it once the client has launched and takes
 * commits, or fails it when the scene or client is gone. Successful commits then drive the
 * simulated client: its window, picture, status bar and snapshot answers. Occlusion and
 * deactivation are derived from the other scenes and the assertions, and a change in either goes
 * back in as an ordinary update.
 */
#include "stagehand/SHSceneManager.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHApplicationProcessObserver.h"
#include "stagehand/SHProcessState.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHSSettingsDiff.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneManagerDelegate.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSceneSnapshotAction.h"
#include "stagehand/SHSimulatedClientPicture.h"
#include "stagehand/SHWindowContextManager.h"
#include "stagehand/SHWorkspace.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBarTapAction.h"

#include <algorithm>

#include <set>

// Hears the clients' launches and exits, which is when their waiting commits can go.
class SHSceneManager::ClientWatcher : public SHApplicationProcessObserver {
public:
    // The manager owns this watcher, so a strong pointer back would keep both alive for good.
    explicit ClientWatcher(std::weak_ptr<SHSceneManager> manager) : manager_(std::move(manager)) {}

    void applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>&) override
    {
        // Commits made before the launch are still pending, and nothing else may come along to
        // have them looked at again.
        if (auto manager = manager_.lock())
            manager->scheduleCommits();
    }
    void applicationProcessDidExitWithContext(const std::shared_ptr<SHApplicationProcess>& process,
                                              std::shared_ptr<SHApplicationProcessExitContext>) override
    {
        if (auto manager = manager_.lock())
            manager->clientDidExit(process);
    }

private:
    std::weak_ptr<SHSceneManager> manager_;
};

std::shared_ptr<SHSceneManager> SHSceneManager::sharedInstance()
{
    static FNProcessWide<SHSceneManager> manager;
    return manager.get();
}

// Needs a shared owner to exist already, so it can't be used from the constructor or the
// destructor.
std::shared_ptr<SHSceneManager> SHSceneManager::sharedManager()
{
    return std::static_pointer_cast<SHSceneManager>(shared_from_this());
}

void SHSceneManager::addObserver(const std::shared_ptr<SHSceneManagerObserver>& observer)
{
    observers_.add(observer);
}

void SHSceneManager::removeObserver(const std::shared_ptr<SHSceneManagerObserver>& observer)
{
    observers_.remove(observer);
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifierDisplayClientProcessSettings(
    const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHApplicationProcess> clientProcess,
    std::shared_ptr<SHSceneSettings> settings, CommitCompletion completion, std::shared_ptr<FNObject> transitionContext)
{
    return _createScene(identifier, std::move(display), std::move(clientProcess), std::move(settings), std::move(completion),
                        [&](SHScene& scene) { scene.transitionContext_ = std::move(transitionContext); });
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifierDisplayClientBundleIdentifierSettings(
    const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::string clientBundleIdentifier,
    std::shared_ptr<SHSceneSettings> settings)
{
    // The scene has no process, only a bundle identifier. Its commits don't wait for a launch,
    // since commitReadyUpdates takes a missing client as ready.
    return _createScene(identifier, std::move(display), nullptr, std::move(settings), nullptr,
                        [&](SHScene& scene) { scene.clientBundleIdentifier_ = std::move(clientBundleIdentifier); });
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifierDisplayClientProcessWorkspaceIdentifierSettings(
    const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHApplicationProcess> clientProcess,
    std::string workspaceIdentifier, std::shared_ptr<SHSceneSettings> settings, CommitCompletion completion)
{
    return _createScene(identifier, std::move(display), std::move(clientProcess), std::move(settings), std::move(completion),
                        [&](SHScene& scene) { scene.workspaceIdentifier_ = std::move(workspaceIdentifier); });
}

std::shared_ptr<SHScene> SHSceneManager::_createScene(const std::string& identifier, std::shared_ptr<SHSDisplay> display,
                                                      std::shared_ptr<SHApplicationProcess> clientProcess,
                                                      std::shared_ptr<SHSceneSettings> settings, CommitCompletion completion,
                                                      const std::function<void(SHScene&)>& configure)
{
    // An identifier names one scene at a time, so the scene that holds it is destroyed before the
    // new one is built.
    if (auto previous = sceneWithIdentifier(identifier))
        destroyScene(previous);
    auto scene = std::make_shared<SHScene>(identifier, std::move(display), clientProcess, nullptr);
    scene->contextHostManager_->_setScene(scene);
    // Has to come before settingsToApply, whose deactivation predicates are handed this scene, and
    // before observers see it.
    if (configure)
        configure(*scene);
    // Without settings from the caller, the ones the scene was constructed with are the starting
    // point.
    scene->settings_ = settingsToApply(scene, settings ? *settings : *scene->settings_);
    // Registered before observers are told, because an update or client action they send back is
    // refused for a scene that sceneWithIdentifier doesn't find.
    scenes_[identifier] = scene;
    if (clientProcess) {
        if (!clientWatcher_)
            clientWatcher_ = std::make_shared<ClientWatcher>(sharedManager());
        clientProcess->addObserver(clientWatcher_);
    }
    auto self = sharedManager();
    notifyObservers([&](SHSceneManagerObserver& observer) {
        observer.sceneManagerDidCreateSceneWithClient(self, scene, clientProcess);
    });
    // Queued after the creation notice, so an update made by an observer during that notice gets a
    // lower transaction ID than this one.
    enqueueCommit(scene, std::move(completion));
    updateOccludedScenes();
    return scene;
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
    const std::string& identifier, std::shared_ptr<SHSDisplay> display, std::shared_ptr<SHSceneSettings> settings,
    std::shared_ptr<SHSceneClientSettings> initialClientSettings, const std::shared_ptr<SHWorkspace>& clientProvider,
    std::shared_ptr<FNObject>)
{
    auto client = clientProvider ? clientProvider->process() : nullptr;
    // A provider that is missing, has no process or whose process has exited gives a null scene,
    // and nothing is registered or told.
    if (!client || client->hasExited()) {
        FNLogError("Refusing to create scene %@ for a client that is gone", identifier);
        return nullptr;
    }
    auto scene = createSceneWithIdentifierDisplayClientProcessSettings(identifier, std::move(display), client, std::move(settings));
    // Stored directly, with no diff and no notice. Observers of the creation, which has been told
    // by now, did not see these client settings on the scene.
    _setInitialClientSettingsForScene(scene, initialClientSettings);
    return scene;
}

std::shared_ptr<SHSceneSettings> SHSceneManager::settingsToApply(const std::shared_ptr<SHScene>& scene,
                                                                 const SHSceneSettings& settings) const
{
    // Works on a copy, so the caller's object stays as it was and every update leaves the scene
    // with a settings object of its own.
    auto applied = settings.copy();
    const auto& client = scene->clientProcess();
    // Clients that are not applications are held to the range from 0 to the maximum; an
    // application's level passes as given.
    if (client && !client->isApplicationProcess())
        applied->setLevel(std::clamp(applied->level(), 0.0, SHSSceneLevelMaximum));
    // Overwrites what the caller put there: the reasons come from the current assertions alone.
    applied->setDeactivationReasons(deactivationReasonsForScene(scene));
    if (client && client->isApplicationProcess()) {
        // Judged with the new frame and level, not those the scene has now, so a scene that moves
        // out from under another is unoccluded in the same update.
        applied->setOccluded(isCoveredByScenesAbove(*scene, *applied, covers()));
        applied->setIgnoringOcclusions(!applied->ignoreOcclusionReasons().empty());
    }
    return applied;
}

namespace {

bool SHSceneManagerSameDisplay(const std::shared_ptr<SHSDisplay>& first, const std::shared_ptr<SHSDisplay>& second)
{
    // A scene made without a display is on the main one.
    const bool firstMain = !first || first->isMainDisplay();
    const bool secondMain = !second || second->isMainDisplay();
    // The pointer comparison settles two uses of the same other display; the flags let a missing
    // display match the main one.
    return first == second || (firstMain && secondMain);
}

} // namespace

// Lists what hides other scenes at this moment. A cover holds the bare address of its scene, so
// the list is for use at once, before anything can destroy a scene.
std::vector<SHSceneManager::Cover> SHSceneManager::covers() const
{
    std::vector<Cover> covers;
    for (const auto& entry : scenes_) {
        const SHScene& other = *entry.second;
        const auto& otherSettings = other.settings();
        const auto& clientSettings = other.clientSettings();
        // A scene without client settings has told of no opaque parts, and a backgrounded one
        // hides nothing.
        if (!otherSettings || !clientSettings || otherSettings->isBackgrounded())
            continue;
        std::vector<FNRect> units = clientSettings->occlusions();
        if (units.empty())
            continue;
        const FNRect& over = otherSettings->frame();
        // The client gives its parts as fractions of its frame. With a frame at (0, 100) of 400 by
        // 200, the part (0, 0.5, 1, 0.5) becomes (0, 200) of 400 by 100.
        for (FNRect& unit : units)
            unit = FNRect::make(over.minX() + unit.minX() * over.width(), over.minY() + unit.minY() * over.height(),
                                unit.width() * over.width(), unit.height() * over.height());
        covers.push_back({&other, otherSettings->level(), std::move(units)});
    }
    return covers;
}

bool SHSceneManager::isCoveredByScenesAbove(const SHScene& scene, const SHSceneSettings& settings,
                                            const std::vector<Cover>& covers) const
{
    const FNRect& frame = settings.frame();
    constexpr double tolerance = 0.001;
    // The parts of every scene above on the same display add up: the frame is covered when no
    // piece of it is left outside all of them. The frame is cut along every part's edges, and
    // each piece is asked whether some part holds it.
    std::vector<FNRect> parts;
    for (const Cover& cover : covers) {
        // A scene doesn't cover itself, and scenes at the same level don't cover one another: the
        // cover's level has to be strictly higher.
        if (cover.scene == &scene || cover.level <= settings.level() ||
            !SHSceneManagerSameDisplay(cover.scene->display(), scene.display()))
            continue;
        // Parts grow by the tolerance on every side, so neighbours with a rounding gap between
        // them still meet. Empty parts are dropped first, or growing would turn them into thin
        // slivers.
        for (const FNRect& opaque : cover.opaque)
            if (opaque.width() > 0 && opaque.height() > 0)
                parts.push_back(FNRect::make(opaque.minX() - tolerance, opaque.minY() - tolerance, opaque.width() + 2 * tolerance,
                                             opaque.height() + 2 * tolerance));
    }
    // Nothing lies above, so the frame is uncovered without any cutting.
    if (parts.empty())
        return false;
    // Take a frame from 0 to 100 both ways and two parts, its left and right halves. Grown, they
    // end at 50.001 and begin at 49.999, so x is cut at 0, 49.999, 50.001 and 100 and y stays
    // uncut. The three middles, 24.9995, 50 and 75.0005, are all held, so the frame is covered.
    // With the left part alone, the piece beyond 50.001 is held by nothing and the answer is
    // false.
    std::vector<double> xs{frame.minX(), frame.maxX()}, ys{frame.minY(), frame.maxY()};
    for (const FNRect& part : parts) {
        for (double x : {part.minX(), part.maxX()})
            if (x > frame.minX() && x < frame.maxX())
                xs.push_back(x);
        for (double y : {part.minY(), part.maxY()})
            if (y > frame.minY() && y < frame.maxY())
                ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (std::size_t column = 0; column + 1 < xs.size(); ++column) {
        // Strips no wider than the tolerance are taken as rounding and can't leave a scene
        // uncovered.
        if (xs[column + 1] - xs[column] <= tolerance)
            continue;
        // No part has an edge inside a piece, so its middle point answers for the whole piece.
        const double x = (xs[column] + xs[column + 1]) / 2;
        for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
            if (ys[row + 1] - ys[row] <= tolerance)
                continue;
            const double y = (ys[row] + ys[row + 1]) / 2;
            const bool held = std::any_of(parts.begin(), parts.end(), [&](const FNRect& part) {
                return x >= part.minX() && x <= part.maxX() && y >= part.minY() && y <= part.maxY();
            });
            if (!held)
                return false;
        }
    }
    return true;
}

void SHSceneManager::updateOccludedScenes()
{
    // The updates made below call this method again. The flag turns those calls away, and the loop
    // looks again by itself.
    if (updatingOcclusions_)
        return;
    updatingOcclusions_ = true;
    // An update told to observers may move other scenes; look again until nothing changes.
    for (int pass = 0; pass < 4; ++pass) {
        // Gathered first and updated afterwards, since an update can change the scenes being
        // walked. There are four passes at most, so scenes that keep changing one another can't
        // hold the loop forever.
        std::vector<std::shared_ptr<SHScene>> changed;
        // Worked out once for each pass and shared by the scenes compared in it.
        const std::vector<Cover> shownCovers = covers();
        for (const auto& entry : scenes_) {
            const auto& scene = entry.second;
            const auto& client = scene->clientProcess();
            const auto& settings = scene->settings();
            // Picks application scenes whose stored flags are out of date. The last comparison is
            // true when the ignoring flag disagrees with the reasons: set while there are none, or
            // unset while there are some.
            if (client && client->isApplicationProcess() && settings &&
                (settings->isOccluded() != isCoveredByScenesAbove(*scene, *settings, shownCovers) ||
                 settings->isIgnoringOcclusions() == settings->ignoreOcclusionReasons().empty()))
                changed.push_back(scene);
        }
        if (changed.empty())
            break;
        auto delegate = delegate_.lock();
        // An earlier update in this list may have led an observer to destroy or replace a later
        // scene, so each is looked up again. Its own settings are passed back, and settingsToApply
        // corrects the flags.
        for (const auto& scene : changed)
            if (sceneWithIdentifier(scene->identifier()) == scene)
                updateSceneWithSettingsTransitionContextCompletion(
                    scene, scene->settings(), delegate ? delegate->sceneManagerCreateDefaultTransitionContextForScene(sharedManager(), scene) : nullptr);
    }
    updatingOcclusions_ = false;
}

std::shared_ptr<SHScene> SHSceneManager::createSceneWithIdentifier(const std::string& identifier,
                                                                   std::shared_ptr<SHSceneSettings> settings)
{
    return createSceneWithIdentifierDisplayClientProcessSettings(identifier, nullptr, nullptr, std::move(settings));
}

std::shared_ptr<SHScene> SHSceneManager::sceneWithIdentifier(const std::string& identifier) const
{
    auto found = scenes_.find(identifier);
    return found == scenes_.end() ? nullptr : found->second;
}

void SHSceneManager::enumerateScenesWithBlock(const std::function<void(const std::shared_ptr<SHScene>&)>& block) const
{
    // A copy lets the block create and destroy scenes. A scene destroyed on the way is still
    // visited, and a new one is not.
    const auto snapshot = scenes_;
    for (const auto& [identifier, scene] : snapshot)
        block(scene);
}

std::uint32_t SHSceneManager::updateSceneWithSettingsTransitionContextCompletion(const std::shared_ptr<SHScene>& scene,
                                                                                 std::shared_ptr<SHSceneSettings> settings,
                                                                                 std::shared_ptr<FNObject> transitionContext,
                                                                                 CommitCompletion completion)
{
    // Comparing the pointer, not just the identifier, also turns away a destroyed scene whose
    // identifier now belongs to another. The completion then hears false from the main queue,
    // after this call has returned, and the answer is 0 in place of a transaction ID.
    if (!scene || sceneWithIdentifier(scene->identifier()) != scene || !settings) {
        FNLogError("Refusing to update %@: it is not a scene of this manager", scene);
        if (completion)
            FNQueue::main()->async([completion = std::move(completion)] { completion(false); });
        return 0;
    }
    auto self = sharedManager();
    auto applied = settingsToApply(scene, *settings);
    // The scene still has its old settings here, so an observer can compare them with the ones
    // about to apply.
    notifyObservers([&](SHSceneManagerObserver& observer) {
        observer.sceneManagerWillUpdateSceneWithSettingsTransitionContext(self, scene, applied, transitionContext);
    });
    scene->settings_ = applied;
    scene->transitionContext_ = transitionContext;
    const std::uint32_t transactionID = enqueueCommit(scene, std::move(completion), std::move(transitionContext));
    // Comes after the commit is queued, so updates that follow from this one get later transaction
    // IDs and commit after it.
    updateOccludedScenes();
    return transactionID;
}

void SHSceneManager::destroySceneWithTransitionContext(const std::shared_ptr<SHScene>& scene, std::shared_ptr<FNObject>)
{
    // A second destroy of the same scene ends here, so its notices go out once.
    if (!scene || sceneWithIdentifier(scene->identifier()) != scene)
        return;
    auto self = sharedManager();
    // During this notice the scene is still valid and can be found by its identifier; by the later
    // one it is neither.
    notifyObservers([&](SHSceneManagerObserver& observer) { observer.sceneManagerWillDestroyScene(self, scene); });
    // From here on the caller's pointer may be the last one, and it has to last through the
    // clean-up and the second notice.
    scenes_.erase(scene->identifier());
    // Marks the scene's pending commits as failed; commitReadyUpdates reads this through
    // isValid().
    scene->valid_ = false;
    SHSimulatedClientStatusBar::keep(std::move(scene->clientStatusBar_));
    if (scene->clientProcess() && clientWatcher_) {
        const auto& client = scene->clientProcess();
        bool clientHasOtherScenes = false;
        // The scene has left the map already, so it doesn't count itself. The shared watcher stays
        // on the client while another scene still needs its launch and exit.
        for (const auto& [identifier, other] : scenes_)
            clientHasOtherScenes = clientHasOtherScenes || other->clientProcess() == client;
        if (!clientHasOtherScenes)
            client->removeObserver(clientWatcher_);
    }
    notifyObservers([&](SHSceneManagerObserver& observer) { observer.sceneManagerDidDestroyScene(self, scene); });
    // Commits that were waiting for a client can now leave as failures, which needs a run of its
    // own.
    scheduleCommits();
    // What this scene covered may be in view again.
    updateOccludedScenes();
}

void SHSceneManager::_setInitialClientSettingsForScene(const std::shared_ptr<SHScene>& scene,
                                                      const std::shared_ptr<SHSceneClientSettings>& clientSettings)
{
    if (scene && clientSettings)
        scene->clientSettings_ = clientSettings->copy();
}

std::uint32_t SHSceneManager::enqueueCommit(const std::shared_ptr<SHScene>& scene, CommitCompletion completion,
                                            std::shared_ptr<FNObject> transitionContext)
{
    const std::uint32_t transactionID = ++lastTransactionID_;
    ++scene->uncommittedUpdates_;
    // Keeps the settings object of this very update. Later updates give the scene a new object and
    // don't alter this one, so each commit delivers its own state.
    pendingCommits_.push_back({scene, transactionID, scene->settings(), std::move(completion), std::move(transitionContext)});
    scheduleCommits();
    return transactionID;
}

// Holds commits back while the block runs, so its updates leave together. It works on the shared
// manager whichever scenes the block touches, and calls may be nested.
void SHSceneManager::synchronizeChanges(const std::function<void()>& block)
{
    auto manager = sharedInstance();
    const std::uint32_t first = manager->lastTransactionID_;
    ++manager->synchronizingDepth_;
    try {
        if (block)
            block();
    } catch (...) {
        // Without this a throwing block would leave the depth above zero, and scheduleCommits
        // would turn every later call away.
        --manager->synchronizingDepth_;
        throw;
    }
    // Only the outermost call records and schedules; an inner one leaves its updates to it.
    if (--manager->synchronizingDepth_ > 0)
        return;
    manager->lastSynchronizedTransactionIDs_.clear();
    // If the last ID was 7 and the block made three updates, this records 8, 9 and 10. A block
    // that changed nothing leaves the list empty.
    for (std::uint32_t id = first + 1; id <= manager->lastTransactionID_; ++id)
        manager->lastSynchronizedTransactionIDs_.push_back(id);
    ++manager->synchronizedChangeCount_;
    manager->scheduleCommits();
}

void SHSceneManager::scheduleCommits()
{
    // One run is queued at a time, however many updates ask for it. While a synchronized block is
    // open none is queued, and the end of that block asks again.
    if (commitsScheduled_ || synchronizingDepth_ > 0 || pendingCommits_.empty())
        return;
    commitsScheduled_ = true;
    std::weak_ptr<SHSceneManager> weakSelf = sharedManager();
    FNQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            // Cleared before the run, so that updates queued by its observers and completions can
            // schedule the next one.
            self->commitsScheduled_ = false;
            self->commitReadyUpdates();
        }
    });
}

void SHSceneManager::commitReadyUpdates()
{
    // A scene's updates commit in order: one that waits holds back the later ones of its scene.
    std::set<const SHScene*> waiting;
    // Ready commits are moved out of the queue before anybody is told, because observers and
    // completions may queue more, which would upset a walk over pendingCommits_.
    std::vector<std::pair<PendingCommit, bool>> ready;
    for (auto pending = pendingCommits_.begin(); pending != pendingCommits_.end();) {
        const auto& scene = pending->scene;
        const auto& client = scene->clientProcess();
        // A commit whose scene or client is gone doesn't wait for readiness; it leaves now and is
        // told as failed.
        const bool gone = !scene->isValid() || (client && client->hasExited());
        const bool clientReady = !client || (client->hasLaunched() && client->commitsSceneUpdates());
        // Say updates 4 and 6 belong to a scene whose client hasn't launched and 5 to a ready one.
        // 4 marks its scene as waiting, 5 goes out, and 6 is held behind 4.
        if (waiting.contains(scene.get()) || (!gone && !clientReady)) {
            waiting.insert(scene.get());
            ++pending;
            continue;
        }
        --scene->uncommittedUpdates_;
        // Success is settled here, before any callback runs. Callbacks may still destroy a scene
        // in this batch, which is why the drawing steps below ask isValid() again.
        ready.emplace_back(std::move(*pending), !gone);
        pending = pendingCommits_.erase(pending);
    }
    auto self = sharedManager();
    for (auto& entry : ready) {
        auto& commit = entry.first;
        const bool success = entry.second;
        notifyObservers([&](SHSceneManagerObserver& observer) {
            observer.sceneManagerWillCommitUpdateForSceneTransactionID(self, commit.scene, commit.transactionID);
        });
        // Set between the two notices: the first still sees the previously committed settings, the
        // second sees these.
        if (success)
            commit.scene->committedSettings_ = commit.settings;
        notifyObservers([&](SHSceneManagerObserver& observer) {
            observer.sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(self, commit.scene, commit.transactionID, success);
        });
        // Comes before the completion, so the client's process state already fits when the caller
        // hears of success.
        if (success)
            updateVisibilityOfClient(commit.scene->clientProcess());
        if (commit.completion)
            commit.completion(success);
        // The order matters from here. The first window must exist before the picture has a layer
        // to go to, the status bar's window is ordered in after it, and snapshots are asked for
        // once both have been drawn.
        orderInFirstContextIfNeeded(*commit.scene, success);
        if (success) {
            drawClientContentIfNeeded(*commit.scene);
            drawClientStatusBarIfNeeded(commit.scene);
            answerSnapshotActionsIfNeeded(commit.scene, commit.transitionContext);
        }
    }
}

void SHSceneManager::answerSnapshotActionsIfNeeded(const std::shared_ptr<SHScene>& scene,
                                                   const std::shared_ptr<FNObject>& transitionContext)
{
    // A missing context, or one of another type, gives null here and there is nothing to answer.
    auto context = std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(transitionContext);
    if (!clientsAnswerSnapshotActions_ || !context || !scene->isValid() || !scene->clientProcess() ||
        !scene->clientProcess()->isApplicationProcess())
        return;
    auto screen = PWScreen::mainScreen();
    for (const auto& action : context->actions()) {
        auto snapshots = std::dynamic_pointer_cast<SHSceneSnapshotAction>(action);
        // A context can carry other kinds of action, spent ones, and ones meant for another scene;
        // those are left alone.
        if (!snapshots || !snapshots->isValid() || snapshots->sceneIdentifier() != scene->identifier())
            continue;
        // Turns every wanted snapshot into a request of its own, with the wanted frame and the
        // main screen's scale, or 1 when there is no screen.
        std::vector<std::shared_ptr<PWAction>> requests;
        for (const auto& wanted : snapshots->requests()) {
            auto keep = std::make_shared<SHSSceneSnapshotContext>(scene->identifier(), "");
            keep->setFrame(wanted.frame);
            keep->setScale(screen ? screen->scale() : 1);
            requests.push_back(std::make_shared<SHSSceneSnapshotRequestAction>(SHSSceneSnapshotRequestAction::kTypePerform, keep));
        }
        // The requests reach the observers before the action is answered, so the sender hears back
        // after they were passed on.
        simulateClientActionsForScene(scene, requests);
        snapshots->_respondWithErrorCode(0);
    }
}

// A client is in the foreground while any of its scenes is, as its committed settings say.
void SHSceneManager::updateVisibilityOfClient(const std::shared_ptr<SHApplicationProcess>& process)
{
    // Before the launch there is no running process to describe. The scene's commits wait for that
    // launch too, so the visibility is set with the first that succeeds.
    if (!process || !process->hasLaunched() || process->hasExited())
        return;
    const bool foreground = std::any_of(scenes_.begin(), scenes_.end(), [&process](const auto& entry) {
        const auto& scene = entry.second;
        return scene->clientProcess() == process && scene->isValid() && scene->settings() && !scene->settings()->isBackgrounded();
    });
    const SHProcessVisibility visibility = foreground ? SHProcessVisibilityForeground : SHProcessVisibilityBackground;
    // The same state again would tell nobody anything.
    if (const auto state = process->state(); state && state->pid() == process->pid() &&
                                            state->taskState() == SHProcessTaskStateRunning && state->visibility() == visibility)
        return;
    // Also reached when the process has no state yet, or one that tells of another pid or of a
    // task that isn't running.
    process->_changeState(std::make_shared<SHProcessState>(process->pid(), SHProcessTaskStateRunning, visibility));
}

void SHSceneManager::orderInFirstContextIfNeeded(SHScene& scene, bool committed)
{
    // A client shows its first window once it has committed its first settings.
    if (!committed || scene.hasCommitted_ || !scene.clientProcess() || !scene.isValid())
        return;
    // Set once and not cleared here, so later commits don't order in a second first window.
    scene.hasCommitted_ = true;
    // One counter serves the content and status bar windows of all scenes, so no two of them share
    // a context ID. The drawing steps read a zero ID as no window yet.
    scene.contextManager()->orderInContext(++lastContextID_);
    scene.clientContentContextID_ = lastContextID_;
}

void SHSceneManager::drawClientContentIfNeeded(SHScene& scene)
{
    // The simulated client fills its window with its picture, drawn again when its size changes.
    if (!scene.clientContentContextID_ || !scene.isValid() || !scene.clientProcess() ||
        !scene.clientProcess()->isApplicationProcess())
        return;
    const FNRect frame = scene.settings()->frame();
    const int orientation = scene.settings()->interfaceOrientation();
    auto layer = scene.layerManager()->layerWithContextID(scene.clientContentContextID_);
    // Skips the drawing when size, place and orientation are as before. A layer without a bitmap
    // doesn't count as drawn, so the picture is tried again with the next commit.
    if (layer && layer->contents() && layer->frame() == frame && scene.clientContentOrientation_ == orientation)
        return;
    // Remembered on its own because a turn between 3 and 4 can leave the frame unchanged, and the
    // frame alone wouldn't show that the picture is stale.
    scene.clientContentOrientation_ = orientation;
    // The frame is in the display's fixed space; a landscape client draws its picture the way its
    // interface is turned, and whoever shows the scene turns it back.
    const bool landscape = orientation == 3 || orientation == 4;
    // With a frame of 300 by 500 and orientation 3 the picture is drawn at 500 by 300, while the
    // layer keeps the 300 by 500 frame.
    const FNSize drawn = landscape ? FNSize{frame.size.height, frame.size.width} : frame.size;
    scene.layerManager()->simulateContentsForContextID(
        scene.clientContentContextID_, frame,
        SHSimulatedClientPictureForApplication(scene.clientProcess()->bundleIdentifier(), drawn, 1.0));
}

void SHSceneManager::drawClientStatusBarIfNeeded(const std::shared_ptr<SHScene>& scene)
{
    // An application's client draws its own status bar in a window of its own, ordered in with
    // its first picture and told in its client settings; the shell hides it where it shows its own.
    if (!scene->clientContentContextID_ || !scene->isValid() || !scene->clientProcess() ||
        !scene->clientProcess()->isApplicationProcess())
        return;
    // The bar and its window are made once for each scene; later commits go straight to the redraw
    // at the end.
    if (!scene->clientStatusBarContextID_) {
        scene->contextManager()->orderInContext(++lastContextID_);
        scene->clientStatusBarContextID_ = lastContextID_;
        // The scene holds the bar and the bar is given these callbacks, so strong pointers in them
        // would keep the scene alive through itself.
        std::weak_ptr<SHScene> weakScene = scene;
        std::weak_ptr<SHSceneManager> weakSelf = sharedManager();
        scene->clientStatusBar_ = SHSimulatedClientStatusBar::create(
            [weakScene, weakSelf] {
                auto self = weakSelf.lock();
                auto scene = weakScene.lock();
                // The scene may outlive its place in the manager, held by somebody else, so being
                // alive isn't enough: it must still be the one registered.
                if (self && scene && self->sceneWithIdentifier(scene->identifier()) == scene)
                    self->drawClientStatusBar(*scene);
            },
            [weakScene, weakSelf](std::int64_t style) {
                auto self = weakSelf.lock();
                auto scene = weakScene.lock();
                if (self && scene && self->sceneWithIdentifier(scene->identifier()) == scene)
                    self->clientStatusBarTapped(scene, style);
            });
        // Drawn before the client settings name the context, so whoever reacts to the new
        // identifier finds its layer in place.
        drawClientStatusBar(*scene);
        // Starts from a copy of the present settings, because the update replaces them whole and
        // the client's other values would be lost.
        auto settings = scene->clientSettings() ? scene->clientSettings()->copy() : std::make_shared<SHSceneClientSettings>();
        settings->setStatusBarContextIdentifier(scene->clientStatusBarContextID_);
        simulateClientSettingsUpdateForSceneTransitionContext(scene, settings, nullptr);
        return;
    }
    drawClientStatusBar(*scene);
}

void SHSceneManager::clientStatusBarTapped(const std::shared_ptr<SHScene>& scene, std::int64_t style)
{
    // The toolkit of an application asks the system to act on a tapped double-height band; any
    // other tap on its bar brings its own content to the top.
    if (PWStatusBar::isDoubleHeightStyle(style)) {
        // Goes out as an action from the client, the way its other requests reach the observers.
        simulateClientActionsForScene(scene, {std::make_shared<PWStatusBarTapAction>(style)});
        return;
    }
    ++scene->clientScrollsToTop_;
}

void SHSceneManager::drawClientStatusBar(SHScene& scene)
{
    if (!scene.clientStatusBar_ || !scene.isValid())
        return;
    const FNRect frame = scene.settings()->frame();
    const int orientation = scene.settings()->interfaceOrientation();
    const auto& client = scene.clientSettings();
    // Before the client has told any settings, the bar is drawn in style 0 and not hidden.
    const int style = client ? client->statusBarStyle() : 0;
    const bool hidden = client && client->statusBarHidden();
    // Upright, the bar is a band along the top of the frame; turned, the client draws its whole
    // window the way its interface is turned, as it does its picture, and the host turns it back.
    const bool upright = orientation <= 1;
    // Orientation 2 is neither upright nor landscape: the bar's layer takes the whole frame, but
    // the sides are not swapped.
    const bool landscape = orientation == 3 || orientation == 4;
    const FNSize drawn = landscape ? FNSize{frame.size.height, frame.size.width} : frame.size;
    // A frame lower than the bar cuts the bar's height to its own.
    const double height = std::min(frame.size.height, scene.clientStatusBar_->heightForClient(orientation, style));
    // For a frame of 300 by 500 and a bar height of 20, the upright layer is the top 300 by 20. In
    // orientation 3 it is the full 300 by 500, with a picture drawn at 500 by 300.
    const FNRect at = upright ? FNRect::make(frame.origin.x, frame.origin.y, frame.size.width, height) : frame;
    auto picture = scene.clientStatusBar_->pictureForClient(drawn, orientation, style, hidden, !upright);
    // Contents are compared by object, without making the pixels. The same object at the same
    // place means no update, which spares the layers' change handler a call.
    if (auto layer = scene.layerManager()->layerWithContextID(scene.clientStatusBarContextID_);
        layer && layer->frame() == at && layer->layerContents() == picture)
        return;
    scene.layerManager()->simulateLayerContentsForContextID(scene.clientStatusBarContextID_, at, std::move(picture));
}

bool SHSceneManager::simulateClientSettingsUpdateForSceneTransitionContext(
    const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSceneClientSettings>& clientSettings,
    std::shared_ptr<FNObject> transitionContext)
{
    const bool clientGone = scene && scene->clientProcess() && scene->clientProcess()->hasExited();
    // A scene that has no client process is accepted; only one whose process has exited is
    // refused.
    if (!scene || sceneWithIdentifier(scene->identifier()) != scene || clientGone || !clientSettings) {
        FNLogError("Refusing client settings for %@: no such scene or its client is gone", scene);
        return false;
    }
    // Kept for the receivers, who get it beside the diff. It may be null when the client had told
    // nothing before.
    auto old = scene->clientSettings();
    auto diff = SHSSettingsDiff::diffFromClientSettingsToClientSettings(old, clientSettings);
    // Settings that change nothing count as accepted, but nobody is told.
    if (diff->isEmpty())
        return true;
    // Stored before anyone is told, so the delegate and the observers read the new values from the
    // scene, and as a copy, so later changes to the caller's object don't reach it.
    scene->clientSettings_ = clientSettings->copy();
    auto self = sharedManager();
    auto delegate = delegate_.lock();
    if (delegate)
        delegate->sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(self, scene, diff, old,
                                                                                                     transitionContext);
    // A delegate that also observes has heard it already.
    const void* delegateObject = delegate ? dynamic_cast<const void*>(delegate.get()) : nullptr;
    notifyObservers([&](SHSceneManagerObserver& observer) {
        // The cast to const void gives the address of the complete object, so one object is
        // recognised although the two pointers have different base types.
        if (dynamic_cast<const void*>(&observer) == delegateObject)
            return;
        observer.sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(self, scene, diff, old,
                                                                                                    transitionContext);
    });
    // Only a change in the opaque parts can alter what this scene covers. Having no earlier
    // settings counts as having had no such parts.
    if (old ? old->occlusions() != clientSettings->occlusions() : !clientSettings->occlusions().empty())
        updateOccludedScenes();
    return true;
}

std::uint32_t SHSceneManager::deactivationReasonsForScene(const std::shared_ptr<SHScene>& scene) const
{
    // Assertions apply to application scenes alone; for anything else the answer is no reasons.
    if (!scene || !scene->clientProcess() || !scene->clientProcess()->isApplicationProcess())
        return 0;
    std::uint32_t reasons = 0;
    // Each matching assertion sets the bit of its reason: reasons 1 and 3 give 2 + 8 = 10. Two
    // assertions with the same reason share a bit, which stays until neither matches. A missing
    // predicate matches every application scene, and a reason must be from 0 to 31 for the shift
    // to hold.
    for (const auto& deactivation : deactivations_)
        if (!deactivation.predicate || deactivation.predicate(scene))
            reasons |= 1u << deactivation.reason;
    return reasons;
}

void SHSceneManager::_setDeactivationForAssertion(const SHUIApplicationSceneDeactivationAssertion* assertion, int reason,
                                                  std::function<bool(const std::shared_ptr<SHScene>&)> predicate,
                                                  std::shared_ptr<FNObject> transitionContext)
{
    // The assertion's address is just a key here and isn't followed. It must be taken out with
    // _removeDeactivationForAssertion before another assertion can come to the same address.
    auto found = std::find_if(deactivations_.begin(), deactivations_.end(),
                              [assertion](const Deactivation& deactivation) { return deactivation.assertion == assertion; });
    // Setting an assertion again replaces its predicate; the reason it was first given stays.
    if (found == deactivations_.end())
        deactivations_.push_back({assertion, reason, std::move(predicate)});
    else
        found->predicate = std::move(predicate);
    updateDeactivatedScenes(transitionContext);
}

void SHSceneManager::_removeDeactivationForAssertion(const SHUIApplicationSceneDeactivationAssertion* assertion)
{
    std::erase_if(deactivations_, [assertion](const Deactivation& deactivation) { return deactivation.assertion == assertion; });
    // There is no context to pass on, so the delegate is asked for a default one for every scene
    // that changes.
    updateDeactivatedScenes(nullptr);
}

void SHSceneManager::updateDeactivatedScenes(const std::shared_ptr<FNObject>& transitionContext)
{
    // Collected before updating, since observers of an update may create or destroy scenes while
    // the map is walked.
    std::vector<std::shared_ptr<SHScene>> changed;
    for (const auto& entry : scenes_)
        if (entry.second->settings()->deactivationReasons() != deactivationReasonsForScene(entry.second))
            changed.push_back(entry.second);
    auto delegate = delegate_.lock();
    // Passing a scene its own settings is enough, as settingsToApply works the reasons out anew. A
    // context from the caller is shared by all these updates; otherwise the delegate makes one for
    // each, and without a delegate it is null.
    for (const auto& scene : changed)
        updateSceneWithSettingsTransitionContextCompletion(
            scene, scene->settings(),
            transitionContext || !delegate ? transitionContext
                                           : delegate->sceneManagerCreateDefaultTransitionContextForScene(sharedManager(), scene));
}

void SHSceneManager::clientDidExit(const std::shared_ptr<SHApplicationProcess>& process)
{
    // After the exit has been told everywhere: fail what the client never committed, then let
    // its scenes go.
    std::weak_ptr<SHSceneManager> weakSelf = sharedManager();
    // Holds the process itself, so the scenes can still be matched to it when the block runs, but
    // the manager only weakly.
    FNQueue::main()->async([weakSelf, process] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Runs before the scenes are destroyed, so the failed completions are called while their
        // scenes are still registered.
        self->commitReadyUpdates();
        // destroyScene takes entries out of the map, so the scenes to go are listed first.
        std::vector<std::shared_ptr<SHScene>> orphans;
        for (const auto& [identifier, scene] : self->scenes_)
            if (scene->clientProcess() == process)
                orphans.push_back(scene);
        for (const auto& scene : orphans)
            self->destroyScene(scene);
    });
}

void SHSceneManager::notifyObservers(const std::function<void(SHSceneManagerObserver&)>& body)
{
    observers_.forEach([&](const std::shared_ptr<SHSceneManagerObserver>& observer) { body(*observer); });
}

bool SHSceneManager::simulateClientActionsForScene(const std::shared_ptr<SHScene>& scene,
                                                   const std::vector<std::shared_ptr<PWAction>>& actions)
{
    // Actions from a scene that was destroyed or replaced are dropped without a notice. A true
    // answer means the observers were told, not that one of them acted.
    if (!scene || sceneWithIdentifier(scene->identifier()) != scene)
        return false;
    auto self = sharedManager();
    notifyObservers([&](SHSceneManagerObserver& observer) { observer.sceneManagerSceneDidReceiveActions(self, scene, actions); });
    return true;
}
