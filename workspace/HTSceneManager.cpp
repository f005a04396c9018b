/*
 * Sorts one display's scenes into sets, such as application, daemon and workspace scenes, and
 * lends the display a layout controller and window. The scene manager's callbacks drive it:
 * creation files a scene, each settings update recalculates its foreground state and starts or
 * cancels snapshots, and destruction removes it from the sets. The delegate hears only about the
 * reported state, which isHeldBack can keep in the background while the scene's settings say
 * foreground. The passcode lock functions at the end push covered scenes to the background and
 * remember them so the unlock can bring them back. Asynchronous completions hop to the main queue
 * before they touch the sets.
 */
#include "workspace/HTSceneManager.h"

#include <utility>

#include "core/HTPolicyAggregator.h"
#include "core/HTSetupManager.h"
#include "layout/HTAppContainerViewController.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSceneLayoutWindow.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "core/HTCommon.h"
#include "core/HTWindow.h"

#include "stagehand/SHSSettingsDiff.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceLogger.h"
#include "workspace/HTSceneBackgroundedStatusAssertion.h"

#include "alerts/HTMainAlertManager.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewControllerBase.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceHome.h"
#include "telephony/HTTelephonyManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHSSceneSnapshotRequestAction.h"
#include "stagehand/SHSceneSnapshotAction.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "switcher/HTMainSwitcherViewController.h"

namespace {

void logWorkspace(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "", line);
}

void logSnapshot(const std::string& line)
{
    SHWorkspaceLogger::sharedInstance()->logAtLevel(3, "FKSnapshotLog", line);
}

// Gives null when the scene has no client process, as with the shell's own scenes, or when the
// application registry does not exist yet. Callers must handle null.
std::shared_ptr<HTApplication> applicationOfScene(const std::shared_ptr<SHScene>& scene)
{
    const auto& client = scene->clientProcess();
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return client && registry ? registry->applicationWithBundleIdentifier(client->bundleIdentifier()) : nullptr;
}

bool namesScene(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request, const std::shared_ptr<SHScene>& scene)
{
    // A request without a context names no scene, so cancelling by scene passes it over.
    return request->context() && request->context()->sceneID() == scene->identifier();
}

void setMembership(HTSceneSet& set, const std::shared_ptr<SHScene>& scene, bool member)
{
    // Inserting a present scene or erasing an absent one changes nothing, so callers can pass the
    // wanted state without checking the current one.
    if (member)
        set.insert(scene);
    else
        set.erase(scene);
}

// Two scenes a and b give "{a, b}" and an empty set gives "{}". The separator goes in front of
// every identifier except the first, which is recognised by the string still being empty.
std::string identifiers(const HTSceneSet& scenes)
{
    std::string joined;
    for (const auto& scene : scenes)
        joined += (joined.empty() ? "" : ", ") + scene->identifier();
    return "{" + joined + "}";
}

} // namespace

HTSceneManager::HTSceneManager(std::shared_ptr<SHSDisplay> display)
    : sceneManager_(SHSceneManager::sharedInstance()), display_(std::move(display))
{
    // The display type and identifier are read just below, and later by the log lines, so a null
    // display has to stop here.
    FN_ASSERT(display_ != nullptr, "must have a valid display");
    // screen_ may stay null after this. _start() then observes nothing, and no window is made for
    // visible elements.
    screen_ = PWScreen::_screenWithIntegerDisplayID(display_->displayID());
    // The device's own car screen, until the car display comes with a screen of its own.
    if (!screen_ && display_->type() == SHSDisplayTypeCar)
        screen_ = PWScreen::_carScreen();
}

// Kept apart from the constructor because shared_from_this() works only once a shared_ptr owns the
// manager. Call it after construction; without it the disconnection of the screen goes unnoticed.
void HTSceneManager::_start()
{
    if (!screen_)
        return;
    // The observer block holds the manager weakly, so the registration does not keep it alive, and
    // a notification arriving after its end does nothing.
    std::weak_ptr<HTSceneManager> weakSelf = std::static_pointer_cast<HTSceneManager>(shared_from_this());
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, PWScreenDidDisconnectNotification, screen_, nullptr,
                                                              [weakSelf](const std::shared_ptr<FNNotification>&) {
                                                                  if (auto self = weakSelf.lock())
                                                                      self->_screenDidDisconnect();
                                                              });
}

// Creates the window on first use and returns the same one afterwards. The result is null while
// layoutController() has no controller to give; nothing is recorded in that case, so the next call
// tries again. A screen is a precondition.
std::shared_ptr<HTSceneLayoutWindow> HTSceneManager::window()
{
    FN_ASSERT(screen_ != nullptr, "asked for the window without a screen");
    if (!window_)
        if (auto controller = layoutController()) {
            // The scene comes first because the window is built on it. It is kept in windowScene_
            // as well, for the visibility check and for its later destruction.
            windowScene_ = _newSceneWindowScene();
            window_ = HTSceneLayoutWindow::windowWithLayoutController(controller, screen_, _sceneWindowLayoutStrategy(), windowScene_);
            // The controller may have gained elements before the window existed, so its current
            // answer is taken here and not left to the next change.
            layoutHasVisibleElements_ = controller->hasVisibleElements();
            _updateWindowVisibility();
        }
    return window_;
}

// Shows the window only when the layout has visible elements and nobody else has asked to host the
// window scene's content. With visible elements and a hosting requester the window is hidden; once
// the requester is gone, the next call shows it again.
void HTSceneManager::_updateWindowVisibility()
{
    if (!window_)
        return;
    const auto host = windowScene_ ? windowScene_->contextHostManager() : nullptr;
    window_->setHidden(!layoutHasVisibleElements_ || (host && host->hostingRequester()));
}

void HTSceneManager::_destroyWindowScene()
{
    // The member is emptied before anything is destroyed, so a call that comes back here during
    // the destruction finds null and returns.
    auto scene = std::exchange(windowScene_, nullptr);
    if (!scene)
        return;
    // The hosting handler is removed first, so the teardown of the scene cannot call it any more.
    if (const auto& host = scene->contextHostManager())
        host->setHostingDidChangeHandler(nullptr);
    // The scene is looked up by identifier because the scene manager may have dropped it already;
    // in that case nothing is left to destroy.
    if (auto current = sceneManager_->sceneWithIdentifier(scene->identifier()))
        sceneManager_->destroySceneWithTransitionContext(current, nullptr);
}

void HTSceneManager::_screenDidDisconnect()
{
    // The window lets go of the root controller before it is hidden and released. The controller
    // itself stays in layoutController_ and outlives the window.
    if (window_) {
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        window_.reset();
    }
    // With screen_ empty, a note about visible elements that arrives during or after the scene's
    // destruction cannot build a new window.
    screen_.reset();
    _destroyWindowScene();
}

void HTSceneManager::sceneLayoutControllerNoteHasVisibleElements(HTSceneLayoutViewController&, bool hasVisibleElements)
{
    // Called for its effect of creating the window. It happens before the assignment below because
    // window() overwrites layoutHasVisibleElements_ with the controller's own answer, and the
    // value reported here has to win.
    if (hasVisibleElements && screen_)
        window();
    layoutHasVisibleElements_ = hasVisibleElements;
    _updateWindowVisibility();
}

// Uses nothing that needs shared_from_this(), which is no longer available here. Blocks already
// queued hold the manager weakly and find it gone.
HTSceneManager::~HTSceneManager()
{
    if (window_) {
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
    }
    if (layoutController_) {
        // The delegate goes before the invalidation, so that the controller cannot report back to
        // a manager that is being destroyed.
        layoutController_->setDelegate(nullptr);
        layoutController_->_invalidate();
    }
    // Snapshot work still pending in either direction is invalidated, since nobody will be left to
    // record its completion.
    for (const auto& action : outgoingSnapshots_)
        action->invalidate();
    for (const auto& request : incomingSnapshots_)
        request->invalidate();
}

std::string HTSceneManager::_displayName() const
{
    return SHSDisplay::_nameForDisplayType(display_->type());
}

// Raises a count per scene and hands back an object whose invalidation lowers it again through
// backgroundedStatusAssertionInvalidated(). Two assertions on one scene bring the count to 2, so
// ending the first leaves it at 1 and the scene still asserted. An empty set gives null and no
// assertion.
std::shared_ptr<HTSceneBackgroundedStatusAssertion> HTSceneManager::assertBackgroundedStatusForScenes(const HTSceneSet& scenes)
{
    if (scenes.empty())
        return nullptr;
    for (const auto& scene : scenes) {
        logWorkspace(FNFormat("Asserting background status for scenes: %@", scene));
        // The count changes before the state is recalculated, here and in the invalidation, so the
        // recalculation works with the new count. A scene not yet in the map starts from zero.
        ++assertedBackgroundScenes_[scene];
        _updateStateForSceneWithSettings(scene, *scene->settings());
    }
    // The assertion may outlive the manager; its callback then finds nothing to update.
    std::weak_ptr<HTSceneManager> weakSelf = std::static_pointer_cast<HTSceneManager>(shared_from_this());
    return std::make_shared<HTSceneBackgroundedStatusAssertion>(scenes, [weakSelf](const HTSceneSet& held) {
        if (auto self = weakSelf.lock())
            self->backgroundedStatusAssertionInvalidated(held);
    });
}

void HTSceneManager::backgroundedStatusAssertionInvalidated(const HTSceneSet& scenes)
{
    for (const auto& scene : scenes) {
        logWorkspace(FNFormat("Background status assertion invalidated for scene: %@", scene));
        auto held = assertedBackgroundScenes_.find(scene);
        // The entry disappears at zero, so the keys of the map are exactly the scenes with an
        // assertion still in force, which is what description() lists.
        if (held != assertedBackgroundScenes_.end() && --held->second == 0)
            assertedBackgroundScenes_.erase(held);
        // The assertion can outlive its scene. The pointers are compared, not just the
        // identifiers, so a newer scene that took over the identifier does not cause an update for
        // the old one.
        if (sceneManager_->sceneWithIdentifier(scene->identifier()) == scene)
            _updateStateForSceneWithSettings(scene, *scene->settings());
    }
}

void HTSceneManager::destroyAllScenes()
{
    // Works on a copy because destroying a scene leads to sceneManagerWillDestroyScene(), which
    // erases from allScenes_ and would disturb the loop.
    const auto scenes = allScenes_;
    // Each scene is looked up again just before its turn, since destroying an earlier one may have
    // removed it.
    for (const auto& scene : scenes)
        if (auto current = sceneManager_->sceneWithIdentifier(scene->identifier()))
            sceneManager_->destroySceneWithTransitionContext(current, nullptr);
}

void HTSceneManager::_invalidate()
{
    // Destroying the window's scene can bring the coordinator back here.
    if (invalidated_)
        return;
    // Set before the teardown so that a nested call returns at once. From here on
    // layoutController() creates no controller either, though it still returns one that exists.
    invalidated_ = true;
    _destroyWindowScene();
    if (layoutController_)
        layoutController_->_invalidate();
}

std::vector<std::shared_ptr<PWAction>> HTSceneManager::additionalActionsForApplicationWithTransitionContext(
    const std::shared_ptr<HTApplication>&, const std::shared_ptr<HTWorkspaceApplicationTransitionContext>&)
{
    return {};
}

std::shared_ptr<HTWindowLayoutStrategy> HTSceneManager::_sceneWindowLayoutStrategy()
{
    return HTWindow::defaultLayoutStrategy();
}

int HTSceneManager::_hostingPolicyForScene(const std::shared_ptr<SHScene>&)
{
    return 0;
}

// Does nothing here. The client settings callback below calls it after any synchronised drawing,
// with the list of changed keys.
void HTSceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHScene>&, const std::vector<std::string>&, const std::shared_ptr<SHSceneClientSettings>&,
    const std::shared_ptr<FNObject>&)
{
}

void HTSceneManager::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&,
                                                          const std::shared_ptr<SHScene>& scene,
                                                          const std::shared_ptr<SHApplicationProcess>&)
{
    // The shell's own scenes have no client process; they are application scenes, plug-ins when
    // their in-process client comes from the shell's interface framework, never external.
    const auto& client = scene->clientProcess();
    // The workspace identifier is tested first, so a scene that has one counts as a workspace
    // scene whatever its client is. Each scene ends up in exactly one of workspaceScenes_,
    // applicationScenes_ and daemonScenes_.
    if (scene->workspaceIdentifier()) {
        workspaceScenes_.insert(scene);
    } else if (!client || client->isApplicationProcess()) {
        applicationScenes_.insert(scene);
        // External and plug-in scenes are subsets of the application scenes and exclude each
        // other: the first needs a client process, the second is considered only without one.
        if (client)
            externalApplicationScenes_.insert(scene);
        else if (scene->clientBundleIdentifier() == HTUIFrameworkBundleID())
            pluginScenes_.insert(scene);
    } else {
        // What remains here has a client process that is not an application. Such scenes get no
        // foreground state, because _updateStateForSceneWithSettings() returns early for them.
        daemonScenes_.insert(scene);
    }
    // Before the scene joins the set of all scenes, so the first update is seen as new.
    _updateStateForSceneWithSettings(scene, *scene->settings());
    allScenes_.insert(scene);
}

// Runs before the new settings take effect: the settings argument holds the coming values while
// scene->settings() still holds the old ones, and the snapshot step depends on that difference. An
// update without settings changes no state.
void HTSceneManager::sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                              const std::shared_ptr<SHScene>& scene,
                                                                              const std::shared_ptr<SHSceneSettings>& settings,
                                                                              const std::shared_ptr<FNObject>& transitionContext)
{
    if (!settings)
        return;
    _updateStateForSceneWithSettings(scene, *settings);
    _updateSnapshotsForSceneWithSettingsTransitionContext(scene, *settings, transitionContext);
}

// Compares old and new settings to decide whether pending snapshots are stale and whether new ones
// are due. Going from foreground to background, or coming under the lock, cancels the old ones and
// requests new ones. Moving to the foreground, or an update with a watchdog, only cancels. Other
// updates leave pending snapshots alone.
void HTSceneManager::_updateSnapshotsForSceneWithSettingsTransitionContext(const std::shared_ptr<SHScene>& scene,
                                                                           const SHSceneSettings& settings,
                                                                           const std::shared_ptr<FNObject>& transitionContext)
{
    if (!externalApplicationScenes_.contains(scene))
        return;
    const auto old = scene->settings();
    const bool movedToBackground = !old->isBackgrounded() && settings.isBackgrounded();
    const bool movingToForeground = old->isBackgrounded() && !settings.isBackgrounded();
    const bool nowUnderLock = settings.isUnderLock() && !old->isUnderLock();
    auto sceneContext = std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(transitionContext);
    const bool watchdog = sceneContext && sceneContext->watchdogPolicy() == 1;
    const bool takingSnapshots = movedToBackground || nowUnderLock;
    if (!takingSnapshots && !movingToForeground && !watchdog)
        return;
    // Taking snapshots has precedence in the wording. A background scene that becomes foreground
    // and under lock in one update is reported as taking new snapshots.
    const std::string reason = takingSnapshots     ? "we are taking new snapshots"
                               : movingToForeground ? "the scene is moving to the foreground"
                                                    : "another scene update with a watchdog is happening";
    // Must precede the creation of the new action: cancelling matches by scene identifier and
    // would otherwise drop the fresh action too.
    _cancelSnapshotsForSceneReason(scene, &reason);
    if (!takingSnapshots)
        return;
    logSnapshot(FNFormat("[display:%@] [%@] Requesting snapshot(s) because %@.", _displayName(), scene->identifier(),
                         movedToBackground ? "the scene moved to the background" : "the scene is now under lock"));
    auto requests = _snapshotRequestsForApplicationSceneSettings(applicationOfScene(scene), scene, settings);
    if (requests.empty())
        return;
    const auto& context = sceneContext;
    // The snapshot action travels to the client inside the transition context, so without one the
    // requests are dropped. The older snapshots have been cancelled by then all the same.
    if (!context) {
        logSnapshot(FNFormat("%@: ERROR: No transition context exists for update to scene %@; unable to include snapshot actions.",
                             className(), scene->identifier()));
        return;
    }
    std::weak_ptr<HTSceneManager> weakSelf = std::static_pointer_cast<HTSceneManager>(shared_from_this());
    // The callback has to name the action it belongs to, which does not exist yet when the lambda
    // is written, so a holder is filled in afterwards. It refers weakly because the action owns
    // the callback, and a strong reference would make a cycle that is never freed.
    auto holder = std::make_shared<std::weak_ptr<SHSceneSnapshotAction>>();
    auto action = std::make_shared<SHSceneSnapshotAction>(scene->identifier(), std::move(requests), 5.0, [weakSelf, holder](int) {
        FNQueue::main()->async([weakSelf, holder] {
            auto self = weakSelf.lock();
            if (auto answered = holder->lock(); self && answered)
                self->outgoingSnapshots_.erase(answered);
        });
    });
    *holder = action;
    // The set keeps the action reachable for _cancelSnapshotsForSceneReason() and the destructor
    // until it is answered.
    outgoingSnapshots_.insert(action);
    // The list is read, extended and set back, so actions the context already carries stay in
    // place ahead of this one.
    auto actions = context->actions();
    actions.push_back(action);
    context->setActions(std::move(actions));
}

// Ends the scene's snapshot work in both directions. A null reason is used when the scene is being
// destroyed: nothing is logged and incoming requests are invalidated. With a reason, they receive
// an error response instead.
void HTSceneManager::_cancelSnapshotsForSceneReason(const std::shared_ptr<SHScene>& scene, const std::string* reason)
{
    // The loops run over copies because each match is erased from the member set on the way.
    for (const auto& action : std::set(outgoingSnapshots_)) {
        if (action->sceneIdentifier() != scene->identifier())
            continue;
        if (reason)
            logSnapshot(FNFormat("[display:%@] [%@] Cancelling outgoing snapshot action (%p) because %@.", _displayName(),
                                 scene->identifier(), static_cast<const void*>(action.get()), *reason));
        action->invalidate();
        outgoingSnapshots_.erase(action);
    }
    for (const auto& request : std::set(incomingSnapshots_)) {
        if (!namesScene(request, scene))
            continue;
        if (reason) {
            logSnapshot(FNFormat("[display:%@] [%@] Cancelling incoming snapshot action (%p) because %@.", _displayName(),
                                 scene->identifier(), static_cast<const void*>(request.get()), *reason));
            request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(3));
        } else {
            request->invalidate();
        }
        // Once the request is out of the set, a save still running for it is recognised as
        // cancelled in _snapshotRequestDidComplete(), and its snapshot is deleted.
        incomingSnapshots_.erase(request);
    }
}

// Asks for a single snapshot made from the settings passed in, which are the coming ones and not
// those the scene still has.
std::vector<SHSSceneSnapshotRequest> HTSceneManager::_snapshotRequestsForApplicationSceneSettings(
    const std::shared_ptr<HTApplication>&, const std::shared_ptr<SHScene>&, const SHSceneSettings& settings)
{
    return {SHSSceneSnapshotRequestWithSettings(settings)};
}

void HTSceneManager::sceneManagerSceneDidReceiveActions(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene,
                                                        const std::vector<std::shared_ptr<PWAction>>& actions)
{
    // Null entries are skipped without a log line; only real actions that nobody handled are
    // reported.
    for (const auto& action : actions)
        if (action && !_handleActionForScene(action, scene))
            logWorkspace(FNFormat("Ignoring unhandled action directed at scene %@: %@", scene->identifier(), action));
}

// Only snapshot requests are understood here. Any other kind of action fails the cast and gives
// false, which makes the caller log it as unhandled.
bool HTSceneManager::_handleActionForScene(const std::shared_ptr<PWAction>& action, const std::shared_ptr<SHScene>& scene)
{
    auto request = std::dynamic_pointer_cast<SHSSceneSnapshotRequestAction>(action);
    return request && _handleSnapshotRequestForScene(request, scene);
}

// Returns true on every path, refusals included, because true means the action was recognised and
// not that a snapshot was made. An invalid request is only logged; the others are answered here,
// or by _snapshotRequestDidComplete() once the save ends.
bool HTSceneManager::_handleSnapshotRequestForScene(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request,
                                                    const std::shared_ptr<SHScene>& scene)
{
    const std::string display = _displayName();
    if (!request->isValid()) {
        logSnapshot(FNFormat("[display:%@] [%@] Ignoring invalid snapshot action: %@", display, scene->identifier(), request));
        return true;
    }
    auto application = applicationOfScene(scene);
    if (!application) {
        request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(4));
        return true;
    }
    switch (request->type()) {
    case SHSSceneSnapshotRequestAction::kTypeInvalidate:
        logSnapshot(FNFormat("[display:%@] [%@] Got snapshot-invalidate request with context: %@", display, scene->identifier(),
                             request->context()));
        // The snapshot is deleted before the response goes out, so the sender hears of success
        // only after the deletion has been asked for.
        application->deleteSnapshotForContext(request->context());
        request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(0));
        return true;
    case SHSSceneSnapshotRequestAction::kTypePerform: {
        logSnapshot(FNFormat("[display:%@] [%@] Got snapshot-perform request (%p) with context: %@", display, scene->identifier(),
                             static_cast<const void*>(request.get()), request->context()));
        const auto& settings = scene->settings();
        // A scene qualifies when it is backgrounded or under lock. One in the foreground but under
        // lock is accepted; one in the foreground and not under lock is refused.
        if (!settings->isBackgrounded() && !settings->isUnderLock()) {
            logSnapshot(FNFormat("Ignoring snapshot request from %@ because it is not backgrounded.", scene->identifier()));
            request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(2));
            return true;
        }
        // Registered before the save starts, because the completion treats a request missing from
        // the set as cancelled and deletes its snapshot.
        incomingSnapshots_.insert(request);
        std::weak_ptr<HTSceneManager> weakSelf = std::static_pointer_cast<HTSceneManager>(shared_from_this());
        // The block keeps the request and the scene alive until the save ends, but not the
        // manager. If the manager has gone by then, no response is sent from here.
        application->saveSnapshotForSceneContextCompletion(scene, request->context(), [weakSelf, request, scene](int code) {
            FNQueue::main()->async([weakSelf, request, scene, code] {
                if (auto self = weakSelf.lock())
                    self->_snapshotRequestDidComplete(request, scene, code);
            });
        });
        return true;
    }
    default:
        request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(1));
        return true;
    }
}

// Settles a finished save in one of three ways. A request still registered and valid gets the
// response with the save's code. One registered but invalidated meanwhile is dropped and its
// snapshot deleted. One no longer registered was cancelled, and only the deletion remains.
void HTSceneManager::_snapshotRequestDidComplete(const std::shared_ptr<SHSSceneSnapshotRequestAction>& request,
                                                 const std::shared_ptr<SHScene>& scene, int errorCode)
{
    const std::string display = _displayName();
    const bool pending = incomingSnapshots_.contains(request);
    if (pending && request->isValid()) {
        request->sendResponse(SHSSceneSnapshotActionResponseForErrorCode(errorCode));
        incomingSnapshots_.erase(request);
        return;
    }
    if (pending) {
        logSnapshot(FNFormat("[display:%@] [%@] Snapshot request (%p) was invalidated before it completed!", display,
                             scene->identifier(), static_cast<const void*>(request.get())));
        incomingSnapshots_.erase(request);
    }
    logSnapshot(FNFormat("[display:%@] [%@] Deleting any snapshot taken for now-invalidated action (%p).", display,
                         scene->identifier(), static_cast<const void*>(request.get())));
    if (auto application = applicationOfScene(scene))
        application->deleteSnapshotForContext(request->context());
}

void HTSceneManager::sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene)
{
    // A new set that holds scenes must be added to this list, or it would keep destroyed scenes
    // alive. assertedBackgroundScenes_ is left out on purpose of its counts: those go down when
    // the assertions are invalidated.
    for (HTSceneSet* set : {&allScenes_, &applicationScenes_, &foregroundApplicationScenes_,
                            &reportedForegroundApplicationScenes_, &externalApplicationScenes_,
                            &externalForegroundApplicationScenes_, &reportedExternalForegroundApplicationScenes_,
                            &pluginScenes_, &daemonScenes_, &workspaceScenes_, &backgroundedBehindThePasscodeLock_})
        set->erase(scene);
    _cancelSnapshotsForSceneReason(scene, nullptr);
}

int HTSceneManager::sceneManagerHostingPolicyForScene(const std::shared_ptr<SHSceneManager>&,
                                                      const std::shared_ptr<SHScene>& scene)
{
    return _hostingPolicyForScene(scene);
}

void HTSceneManager::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, const std::shared_ptr<SHSSettingsDiff>& diff,
    const std::shared_ptr<SHSceneClientSettings>& oldClientSettings, const std::shared_ptr<FNObject>& transitionContext)
{
    // Without a diff the list of keys is empty, and the hook at the end is still called.
    const auto keys = diff ? diff->changedKeys() : std::vector<std::string>{};
    auto context = std::dynamic_pointer_cast<PWApplicationSceneTransitionContext>(transitionContext);
    // Drawing is synchronised only if the context brings an animation fence and the scene
    // qualifies for it. This happens before the hook runs, so the hook's own work comes after the
    // synchronisation.
    if (context && context->animationFence() &&
        _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(scene, keys, oldClientSettings,
                                                                                                  transitionContext))
        PWWindow::_synchronizeDrawing();
    _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(scene, keys, oldClientSettings, transitionContext);
}

bool HTSceneManager::_shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<SHScene>& scene, const std::vector<std::string>&, const std::shared_ptr<SHSceneClientSettings>&,
    const std::shared_ptr<FNObject>&)
{
    if (scene->settings()->isBackgrounded()) {
        logWorkspace(FNFormat("Not fencing scene transistion with scene: %@ because it is backgrounded", scene));
        return false;
    }
    return true;
}

// Only scenes whose client is an application process get a default context. A null scene, a scene
// of the shell itself and a daemon's scene all give null.
std::shared_ptr<FNObject> HTSceneManager::sceneManagerCreateDefaultTransitionContextForScene(const std::shared_ptr<SHSceneManager>&,
                                                                                            const std::shared_ptr<SHScene>& scene)
{
    const auto& client = scene ? scene->clientProcess() : nullptr;
    if (!client || !client->isApplicationProcess())
        return nullptr;
    return std::make_shared<PWApplicationSceneTransitionContext>();
}

HTSceneSet HTSceneManager::scenesForWorkspaceWithID(const std::string& workspaceIdentifier) const
{
    HTSceneSet scenes;
    for (const auto& scene : workspaceScenes_)
        if (scene->workspaceIdentifier() == workspaceIdentifier)
            scenes.insert(scene);
    return scenes;
}

// Derives the four foreground sets from the given settings, which may be coming ones. A foreground
// external scene that isHeldBack holds back stays in both plain foreground sets but leaves both
// reported ones, and the delegate is told state 0 if it was reported before.
void HTSceneManager::_updateStateForSceneWithSettings(const std::shared_ptr<SHScene>& scene, const SHSceneSettings& settings)
{
    if (!applicationScenes_.contains(scene))
        return;
    // Novelty and the previous reported state must be read before the sets change below, as the
    // comparison with the new state rests on them.
    const bool isNew = !allScenes_.contains(scene);
    const bool wasReported = reportedForegroundApplicationScenes_.contains(scene);
    const bool external = externalApplicationScenes_.contains(scene);
    const bool foreground = !settings.isBackgrounded();
    const bool reported = foreground && !isHeldBack(scene);
    setMembership(foregroundApplicationScenes_, scene, foreground);
    setMembership(reportedForegroundApplicationScenes_, scene, reported);
    setMembership(externalForegroundApplicationScenes_, scene, foreground && external);
    setMembership(reportedExternalForegroundApplicationScenes_, scene, reported && external);
    // A new scene is announced even when its state is background; afterwards only a change of the
    // reported state is. The sets are updated by then, so a delegate that queries them sees the
    // new state.
    if (isNew || wasReported != reported)
        if (auto delegate = delegate_.lock())
            delegate->sceneManagerSceneWillTransitionToState(std::static_pointer_cast<HTSceneManager>(shared_from_this()),
                                                             scene, reported ? 1 : 0);
}

std::string HTSceneManager::description() const
{
    // No set is kept for internal scenes, so they are worked out as the application scenes that
    // are not external.
    HTSceneSet internal;
    for (const auto& scene : applicationScenes_)
        if (!externalApplicationScenes_.contains(scene))
            internal.insert(scene);
    HTSceneSet reportedInternal;
    for (const auto& scene : reportedForegroundApplicationScenes_)
        if (!reportedExternalForegroundApplicationScenes_.contains(scene))
            reportedInternal.insert(scene);
    HTSceneSet backgrounding;
    for (const auto& scene : reportedExternalForegroundApplicationScenes_)
        if (!externalForegroundApplicationScenes_.contains(scene))
            backgrounding.insert(scene);
    HTSceneSet asserted;
    for (const auto& entry : assertedBackgroundScenes_)
        asserted.insert(entry.first);
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifiers(allScenes_), "AllScenes");
    builder->appendString(identifiers(internal), "internalAppScenes");
    builder->appendString(identifiers(externalApplicationScenes_), "externalAppScenes");
    builder->appendString(identifiers(reportedInternal), "reportedInternalForegroundAppScenes");
    builder->appendString(identifiers(reportedExternalForegroundApplicationScenes_), "reportedExternalForegroundAppScenes");
    builder->appendString(identifiers(backgrounding), "backgroundingExternalAppScenes");
    builder->appendString(identifiers(asserted), "assertedBackgroundScenes");
    return builder->build();
}

namespace {

// Applications are shown by their container, the main and side switchers each by their one controller.
void registerElementViewControllers()
{
    // The registration is shared between managers, so each class is checked first and a second
    // manager's call leaves the existing entries as they are.
    if (!HTLayoutElementViewController::isViewControllerClassRegistered("HTAppContainerViewController"))
        HTLayoutElementViewController::registerViewControllerClass(
            "HTAppContainerViewController",
            [](const std::shared_ptr<SHSDisplay>& display) { return std::make_shared<HTAppContainerViewController>(display); });
    if (!HTLayoutElementViewController::isViewControllerClassRegistered("HTMainSwitcherViewController"))
        HTLayoutElementViewController::registerViewControllerClass(
            "HTMainSwitcherViewController", [](const std::shared_ptr<SHSDisplay>&) -> std::shared_ptr<HTLayoutElementViewController> {
                return HTMainSwitcherViewController::sharedInstance();
            });
    if (!HTLayoutElementViewController::isViewControllerClassRegistered("HTSideSwitcherViewController"))
        HTLayoutElementViewController::registerViewControllerClass(
            "HTSideSwitcherViewController", [](const std::shared_ptr<SHSDisplay>&) -> std::shared_ptr<HTLayoutElementViewController> {
                return HTSideSwitcherViewController::sharedInstance();
            });
}

} // namespace

std::shared_ptr<HTSceneLayoutViewController> HTSceneManager::layoutController()
{
    // After invalidation nothing new is created, so a late caller gets null if there never was a
    // controller.
    if (!layoutController_ && !invalidated_) {
        // The view controller classes are registered before the layout controller is made, so it
        // can find them from the start.
        registerElementViewControllers();
        // A display may have none yet (a car screen before its controller); it is asked again later.
        layoutController_ = _newLayoutControllerForDisplay(display_);
        if (layoutController_)
            layoutController_->setDelegate(std::static_pointer_cast<HTSceneManager>(shared_from_this()));
    }
    return layoutController_;
}

std::shared_ptr<HTSceneLayoutViewController> HTSceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTSceneLayoutViewController>(display);
}

std::shared_ptr<HTPolicyAggregator> HTSceneManager::policyAggregator()
{
    // Created on first request and then kept, so all callers of this manager share one aggregator.
    if (!policyAggregator_)
        policyAggregator_ = _newPolicyAggregatorForDisplay(display_);
    return policyAggregator_;
}

std::shared_ptr<HTPolicyAggregator> HTSceneManager::_newPolicyAggregatorForDisplay(const std::shared_ptr<SHSDisplay>& display)
{
    return std::make_shared<HTPolicyAggregator>(display);
}

namespace {

// The lock screen is up, or under an alert over it (the call screen): whatever the applications
// show is behind it.
bool lockScreenCoversTheApplications()
{
    // Without a lock screen manager nothing covers the applications, so the answer is false.
    auto manager = HTLockScreenManager::sharedInstanceIfExists();
    return manager && HTWorkspaceIsAlertActiveOrPending(manager->lockScreenViewControllerIfExists());
}

// What may go on running in the foreground while passcode-locked: a scene launched to come up over
// the lock (the camera slid up from it, which ignores the lock screen's occlusion), the setup
// assistant while it runs the setup, and the telephone a call brought in front of the lock. The
// rest is covered, so nothing needs it in front; the telephone too once the lock screen comes back
// over it, however the lock came (a lock after the call screen, a lock that waited for a launch),
// and the setup assistant once setup is over, when another process opens it as any application.
bool mayStayInFrontBehindThePasscodeLock(const std::shared_ptr<SHScene>& scene)
{
    // Tested before the application is looked up, so a scene ignoring occlusions stays in front
    // even when no application is known for it.
    if (scene->settings()->isIgnoringOcclusions())
        return true;
    const auto& client = scene->clientProcess();
    auto registry = HTApplicationController::sharedInstanceIfExists();
    auto application = client && registry ? registry->applicationWithBundleIdentifier(client->bundleIdentifier()) : nullptr;
    // A scene that cannot be tied to an application has no claim to stay in front.
    if (!application)
        return false;
    // Setup mode alone decides for the setup assistant; the telephone rule below is not consulted
    // for it.
    if (application->isSetup())
        return HTSetupManager::sharedInstance()->isInSetupMode();
    // The argument false keeps this check from creating a telephony manager. If none exists, there
    // is no call to keep the telephone in front for.
    auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
    // With a call in progress and the lock screen not covering the applications, the telephone
    // stays. As soon as the lock screen is active or pending, the same call no longer keeps it in
    // front.
    return application->behavesLikePhone() && telephony && telephony->inCall() && !lockScreenCoversTheApplications();
}

} // namespace

// Brings the lock flag of the external foreground scenes in line with underLock and, under a
// passcode lock, also backgrounds those that may not stay in front. Locking without a passcode
// only sets the flag. With underLock false it only clears the flag on scenes still in the
// foreground; returnScenesFromBehindThePasscodeLock() handles the backgrounded ones.
void HTSceneManager::updateExternalForegroundApplicationScenesUnderLock(bool underLock)
{
    // Behind a passcode lock the rest goes to the background: the unlock brings it back.
    const bool passcodeLocked = underLock && HTDeviceLockController::sharedController()->isPasscodeLocked();
    auto scenes = SHSceneManager::sharedInstance();
    // Taken as a copy, since each update below comes back through
    // sceneManagerWillUpdateSceneWithSettingsTransitionContext() and can change the set.
    const HTSceneSet foreground = externalForegroundApplicationScenes();
    for (const auto& scene : foreground) {
        if (!scene->isValid() || !scene->settings())
            continue;
        const bool background = passcodeLocked && !mayStayInFrontBehindThePasscodeLock(scene);
        // Scenes with nothing to change are skipped. One that is already under lock still goes on
        // if the passcode lock now requires it in the background.
        if (scene->settings()->isUnderLock() == underLock && !background)
            continue;
        // The change is made on a copy because the update callback compares the scene's present
        // settings with the new ones to notice the move and request snapshots.
        auto settings = scene->settings()->copy();
        settings->setUnderLock(underLock);
        if (!background) {
            scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
            continue;
        }
        settings->setBackgrounded(true);
        FNLog("[display:%@] [%@] Moving the scene to the background behind the passcode lock.", display_->name(),
              scene->identifier());
        // Recorded before the update, so that if the scene is destroyed in the course of it, its
        // entry is erased with the others.
        backgroundedBehindThePasscodeLock_.insert(scene);
        // A context is supplied because the move to the background requests snapshots, and those
        // can only be attached to a transition context.
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings,
                                                                   std::make_shared<PWApplicationSceneTransitionContext>());
    }
}

// Covers a passcode lock that takes effect when the lock screen is already up. It does nothing
// unless the interface is locked, the passcode lock is on, and the lock screen is the active alert
// or is held by the alert manager.
void HTSceneManager::sendScenesBehindALatePasscodeLock()
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (!lockScreen || !lockScreen->isUILocked() || !HTDeviceLockController::sharedController()->isPasscodeLocked())
        return;
    // A lock screen still coming backgrounds them itself once it is up. One up under an alert
    // (the network's question over it) has come, and the passcode lock still sends the rest behind.
    auto controller = lockScreen->lockScreenViewControllerIfExists();
    auto alerts = HTWorkspaceAlertManager();
    if (!controller || (HTWorkspaceActiveAlert() != controller && !(alerts && alerts->containsAlert(controller))))
        return;
    updateExternalForegroundApplicationScenesUnderLock(true);
}

void HTSceneManager::returnScenesFromBehindThePasscodeLock()
{
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    // Both locks must be off. If either is still on, the remembered scenes stay in the set for a
    // later call.
    if ((lockScreen && lockScreen->isUILocked()) || HTDeviceLockController::sharedController()->isPasscodeLocked())
        return;
    const auto shown = [](const std::shared_ptr<HTApplication>& application, const std::shared_ptr<SHScene>& scene) {
        return application && application->mainScene() == scene;
    };
    auto scenes = SHSceneManager::sharedInstance();
    // The set is emptied in one step, so each remembered scene gets a single chance to return.
    // Scenes of applications no longer shown are dropped from it and stay in the background. Being
    // a set, it also merges a remembered scene with the same scene added by the loop below.
    HTSceneSet returning = std::exchange(backgroundedBehindThePasscodeLock_, {});
    // An application shown that ended behind the lock and was relaunched there has a new scene,
    // made in the background as a relaunch's is: it shows again as the one it replaced would.
    for (const auto& application : {HTWorkspaceFrontmostApplication(), HTWorkspaceSideApplication()})
        if (auto scene = application ? application->mainScene() : nullptr)
            returning.insert(scene);
    for (const auto& scene : returning) {
        // A scene that has come to the foreground some other way needs no update, and one that
        // became invalid cannot take one.
        if (!scene->isValid() || !scene->settings() || !scene->settings()->isBackgrounded())
            continue;
        // Checked against what is shown now, not at the time of the lock. If application A was
        // backgrounded and B is frontmost at the unlock, with nothing at the side, A's scene stays
        // behind.
        if (!shown(HTWorkspaceFrontmostApplication(), scene) && !shown(HTWorkspaceSideApplication(), scene))
            continue;
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(false);
        // Both flags change in one update, so the scene does not pass through a foreground state
        // that is still under lock, which would count as a reason for new snapshots if the flag
        // were newly set.
        settings->setUnderLock(false);
        FNLog("[display:%@] [%@] Bringing the scene back from behind the passcode lock.", display_->name(), scene->identifier());
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings,
                                                                   std::make_shared<PWApplicationSceneTransitionContext>());
    }
}
