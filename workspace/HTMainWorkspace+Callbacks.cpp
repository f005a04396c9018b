/*
 * Turns scene and process events into activation, deactivation and process state calls on the
 * applications they belong to. Creating or updating a main display scene queues one activation
 * flag under the scene's identifier, and a later commit takes the oldest flag to decide whether
 * the application is told of the transaction that activates it. Process events arrive through an
 * observer attached when the process is added, and their work on the application is passed to the
 * main queue. The launch of the setup application can also end in locking the interface.
 */
#include "workspace/HTMainWorkspace.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "foundation/FNQueue.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessState.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

// A null scene or a scene without a display counts as not on the main display, so callers can use
// this as their null check before they dereference the scene.
bool isOnMainDisplay(const std::shared_ptr<SHScene>& scene)
{
    return scene && scene->display() && scene->display()->isMainDisplay();
}

// Being covered counts only while the settings heed occlusion. A scene that starts to ignore
// occlusions while covered therefore reads as uncovered, and can activate its application.
bool occluded(const SHSceneSettings& settings)
{
    return settings.isOccluded() && !settings.isIgnoringOcclusions();
}

// A scene its client left behind on exiting (until the scene server lets it go) shows nothing of
// the application: no process is left to commit an activation, which would then never end.
bool clientHasExited(const SHScene& scene)
{
    return scene.clientProcess() && scene.clientProcess()->hasExited();
}

bool isHeldBack(const std::shared_ptr<SHScene>& scene)
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    return manager && manager->isHeldBack(scene);
}

} // namespace

void HTMainWorkspace::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&,
                                                           const std::shared_ptr<SHScene>& scene,
                                                           const std::shared_ptr<SHApplicationProcess>&)
{
    if (!isOnMainDisplay(scene))
        return;
    auto application = _applicationForIdentifier(scene->identifier());
    // A scene that starts without settings, in the background or with an exited client does not
    // activate. The false result is still queued below, because the commit callback takes one flag
    // for each commit and a gap would shift the later flags onto the wrong commits.
    const bool activates = scene->settings() && !scene->settings()->isBackgrounded() && !clientHasExited(*scene);
    if (activates && application)
        application->willActivate();
    _noteSceneUpdateDidActivateAppWithSceneIdentifier(activates, scene->identifier());
}

void HTMainWorkspace::sceneManagerWillUpdateSceneWithSettingsTransitionContext(const std::shared_ptr<SHSceneManager>&,
                                                                               const std::shared_ptr<SHScene>& scene,
                                                                               std::shared_ptr<SHSceneSettings> settings,
                                                                               std::shared_ptr<FNObject>)
{
    if (!isOnMainDisplay(scene) || !settings)
        return;
    auto application = _applicationForIdentifier(scene->identifier());
    auto old = scene->settings();
    // The update has not been applied yet, so the scene still holds the old settings and the
    // argument holds the new ones. A scene with no old settings counts as background, which makes
    // its first foreground settings an activation and also guards the dereferences of the old
    // settings further down.
    const bool wasBackground = !old || old->isBackgrounded();
    const bool isBackground = settings->isBackgrounded();
    bool activates = false;
    // Both halves of a deactivation are sent here, before the commit, so only activations need a
    // flag carried to the commit callbacks. The argument is false when the scene goes to the
    // background and true when it is merely covered and stays in the foreground.
    auto deactivate = [&](bool eventsOnly) {
        if (application) {
            application->willDeactivateForEventsOnly(eventsOnly);
            application->didDeactivateForEventsOnly(eventsOnly);
        }
    };
    if (wasBackground && !isBackground) {
        activates = true;
    } else if (!wasBackground && isBackground) {
        deactivate(false);
    } else if (!wasBackground && !isBackground && occluded(*old) && !occluded(*settings)) {
        // Uncovered on its way to the background (what covered it, the lock screen say, went
        // before the transition ended), the application stays deactivated.
        activates = !isHeldBack(scene);
    } else if (!wasBackground && !isBackground && !occluded(*old) && occluded(*settings)) {
        deactivate(true);
    }
    // This applies to both ways of activating, from the background and by being uncovered.
    // Deactivations have already been sent by now and are not held back by an exited client.
    activates = activates && !clientHasExited(*scene);
    if (activates && application)
        application->willActivate();
    _noteSceneUpdateDidActivateAppWithSceneIdentifier(activates, scene->identifier());
}

void HTMainWorkspace::sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<SHSceneManager>&,
                                                                        const std::shared_ptr<SHScene>& scene,
                                                                        std::uint32_t transactionID)
{
    if (!isOnMainDisplay(scene))
        return;
    bool activates = false;
    if (auto found = appActivationFlagsForSceneUpdates_.find(scene->identifier());
        found != appActivationFlagsForSceneUpdates_.end()) {
        // Flags are taken in the order they were queued. With false and then true waiting for a
        // scene, the first commit activates nothing and the second one activates. A commit that
        // finds no entry is treated as activating nothing.
        activates = found->second.front();
        found->second.erase(found->second.begin());
        // Dropping the entry with its last flag means that a stored list has at least one element,
        // which the call to front above depends on. It also keeps identifiers of finished scenes
        // from piling up.
        if (found->second.empty())
            appActivationFlagsForSceneUpdates_.erase(found);
    }
    // Most commits activate nothing: the application is looked up only for one that does.
    if (!activates)
        return;
    auto application = _applicationForIdentifier(scene->identifier());
    if (application && !application->isHearth())
        application->willActivateForSceneTransactionID(scene, transactionID);
}

void HTMainWorkspace::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(const std::shared_ptr<SHSceneManager>&,
                                                                              const std::shared_ptr<SHScene>& scene,
                                                                              std::uint32_t transactionID, bool success)
{
    if (!isOnMainDisplay(scene) || !success)
        return;
    // Unlike the step before the commit, this consults no flag and makes no exception for the
    // shell itself: a successful commit on the main display is reported to its application whether
    // or not it was queued as an activation.
    if (auto application = _applicationForIdentifier(scene->identifier()))
        application->didActivateForSceneTransactionID(scene, transactionID);
}

void HTMainWorkspace::_noteSceneUpdateDidActivateAppWithSceneIdentifier(bool activates, const std::string& sceneIdentifier)
{
    appActivationFlagsForSceneUpdates_[sceneIdentifier].push_back(activates);
}

void HTMainWorkspace::processManagerDidAddProcess(const std::shared_ptr<SHProcessManager>&,
                                                  const std::shared_ptr<SHApplicationProcess>& process)
{
    // Only application processes are observed, so the launch, state and debugging callbacks below
    // concern those alone. The matching removal happens when the process exits.
    if (process && process->isApplicationProcess())
        process->addObserver(self());
}

void HTMainWorkspace::processDidExit(const std::shared_ptr<SHApplicationProcess>& process)
{
    if (process)
        process->removeObserver(self());
}

// The work runs later on the main queue, never inside the caller. The process is kept alive until
// then, but the workspace is not, and the work is dropped if the workspace has gone or no
// application matches the bundle identifier. The application is looked up when the block runs, not
// when the event arrived.
void HTMainWorkspace::_withApplicationOfProcess(const std::shared_ptr<SHApplicationProcess>& process,
                                                std::function<void(const std::shared_ptr<HTApplication>&)> work)
{
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    FNQueue::main()->async([weakSelf, process, work = std::move(work)] {
        auto self = weakSelf.lock();
        if (!self || !process)
            return;
        if (auto application = self->_applicationForIdentifier(process->bundleIdentifier()))
            work(application);
    });
}

void HTMainWorkspace::applicationProcessWillLaunch(const std::shared_ptr<SHApplicationProcess>& process)
{
    _withApplicationOfProcess(process, [process](const auto& application) { application->processWillLaunch(process); });
}

void HTMainWorkspace::applicationProcessDidLaunch(const std::shared_ptr<SHApplicationProcess>& process)
{
    // The helper hands the work only an application, so the workspace is captured again here,
    // weakly, to reach the setup handling. That handling comes after the application has been told
    // of its launch.
    std::weak_ptr<HTMainWorkspace> weakSelf = self();
    _withApplicationOfProcess(process, [process, weakSelf](const auto& application) {
        application->processDidLaunch(process);
        auto registry = HTApplicationController::sharedInstanceIfExists();
        if (auto self = weakSelf.lock(); self && registry && registry->setupApplication() == application)
            self->_handleStewardLaunchFinished();
    });
}

void HTMainWorkspace::processStateDidChangeFromStateToState(const std::shared_ptr<SHApplicationProcess>& process,
                                                            std::shared_ptr<SHProcessState>, std::shared_ptr<SHProcessState> to)
{
    _withApplicationOfProcess(process, [to](const auto& application) { application->updateProcessState(to); });
    auto& pids = foregroundAppPidsWhenDisplaySecureModeWasEnabled_;
    // A null new state counts as having left the foreground. With pids 12 and 34 recorded, 12
    // leaving keeps 34; when 34 leaves too, the whole record is reset, so an empty set is not left
    // behind looking like an active one.
    if (pids && process && (!to || !to->isForeground())) {
        pids->erase(process->pid());
        if (pids->empty())
            pids.reset();
    }
}

void HTMainWorkspace::applicationProcessDebuggingStateDidChange(const std::shared_ptr<SHApplicationProcess>& process)
{
    _withApplicationOfProcess(process, [process](const auto& application) {
        application->setBeingDebugged(process->isBeingDebugged());
    });
}

void HTMainWorkspace::_handleStewardLaunchFinished()
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (shell && shell->bootingToSetupForUserSwitch())
        return;
    // The boot consumed the saved marks of a language relaunch; the application object keeps them.
    const bool languageSetup = shell && shell->isRestartForLanguageSetup();
    // A user switch has already returned above. An ordinary setup launch locks the interface,
    // while a relaunch for a language change locks it only if it was locked when the relaunch
    // began, so that someone who was using the device unlocked is not locked out.
    if (!languageSetup || shell->isRestartForLanguageWhileLocked())
        HTLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(
            7, FNValue::dictionary({{"HTUILockOptionsUseScreenOffModeKey", false},
                                    {"HTUILockOptionsLockAutomaticallyKey", true},
                                    {"HTUILockOptionsForceLockKey", true}}));
}
