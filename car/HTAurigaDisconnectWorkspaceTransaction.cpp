/*
 * Takes down what a car connection put up. The begin step gathers the car display's scenes and the
 * main display's scenes marked as ignoring occlusions for the car, then destroys the first group
 * and queues settings updates for the second in one batch. The completion step applies an existing
 * lock to the restored scenes and reports to the screen controller.
 */
#include "car/HTAurigaDisconnectWorkspaceTransaction.h"

#include "car/HTAurigaConnectWorkspaceTransaction.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHUpdateSceneTransaction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <string>
#include <vector>

namespace {

// Gives "()" for an empty set and "(a, b)" for two scenes; a length over 1 means that something
// follows the opening bracket and a comma is due.
std::string aurigaDisconnectSceneList(const HTSceneSet& scenes)
{
    std::string text = "(";
    for (const auto& scene : scenes) {
        if (text.size() > 1)
            text += ", ";
        text += scene->identifier();
    }
    return text + ")";
}

} // namespace

HTAurigaDisconnectWorkspaceTransaction::HTAurigaDisconnectWorkspaceTransaction(
    std::shared_ptr<HTWorkspaceTransitionRequest> request, std::shared_ptr<HTAurigaScreenController> screenController)
    : HTMainWorkspaceTransaction(std::move(request)), screenController_(HTAurigaWorkspaceTransitionRequest::requireScreenController(screenController))
{
}

HTAurigaDisconnectWorkspaceTransaction::HTAurigaDisconnectWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTAurigaDisconnectWorkspaceTransaction(std::move(request), nullptr)
{
}

void HTAurigaDisconnectWorkspaceTransaction::_begin()
{
    auto coordinator = HTSceneManagerCoordinator::sharedInstance();
    const auto carDisplay = screenController_->shsDisplay();
    // Without a manager there is nothing to destroy, but the main display's scenes still get their
    // occlusions back.
    auto carSceneManager = coordinator->sceneManagerForDisplay(carDisplay);

    HTSceneSet scenesToDestroy;
    if (carSceneManager) {
        scenesToDestroy = carSceneManager->externalApplicationScenes();
        const auto& daemons = carSceneManager->daemonScenes();
        scenesToDestroy.insert(daemons.begin(), daemons.end());
    }
    HTSceneSet scenesToRestore;
    if (auto mainSceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager())
        for (const auto& scene : mainSceneManager->externalApplicationScenes())
            if (scene->settings() && scene->settings()->ignoreOcclusionReasons().contains(HTCarIgnoreOcclusionsReason) &&
                scene->display() && scene->display()->isMainDisplay())
                scenesToRestore.insert(scene);
    // Kept for _didComplete, which can no longer find these scenes by their reason: the updates
    // queued below take it off.
    restoresOcclusions_ = !scenesToRestore.empty();

    auto self = std::static_pointer_cast<HTAurigaDisconnectWorkspaceTransaction>(shared_from_this());
    SHSceneManager::synchronizeChanges([&] {
        FNLog("AurigaDisconnected: destroying scenes: %@, un-ignoring occlusions for main display scenes: %@, display: %@, carSceneManager: %@",
              aurigaDisconnectSceneList(scenesToDestroy), aurigaDisconnectSceneList(scenesToRestore),
              carDisplay ? carDisplay->description() : std::string("(null)"),
              carSceneManager ? carSceneManager->description() : std::string("(null)"));
        // The scenes were gathered before the batch, so each is looked up again by identifier and
        // one that has gone meanwhile is skipped.
        auto sceneServer = SHSceneManager::sharedInstance();
        for (const auto& scene : scenesToDestroy)
            if (auto current = sceneServer->sceneWithIdentifier(scene->identifier()))
                sceneServer->destroySceneWithTransitionContext(current, nullptr);
        for (const auto& scene : scenesToRestore) {
            // The filter above let in scenes with settings, so the pointer is not null here. Just
            // the car's reason is taken from the copy; other reasons stay in force.
            auto settings = scene->settings()->copy();
            settings->removeIgnoreOcclusionReason(HTCarIgnoreOcclusionsReason);
            self->addChildTransaction(
                std::make_shared<SHUpdateSceneTransaction>(scene->identifier(), scene->clientProcess(), scene->display(), settings, nullptr));
        }
    });
    HTMainWorkspaceTransaction::_begin();
}

void HTAurigaDisconnectWorkspaceTransaction::_didComplete()
{
    // A scene the car kept running in front stayed there behind a lock that came meanwhile; with
    // its occlusions back it is as covered as the rest and goes where the lock sends them.
    auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
    if (restoresOcclusions_ && lockScreen && lockScreen->isUILocked())
        if (auto mainSceneManager = HTSceneManagerCoordinator::mainDisplaySceneManager())
            mainSceneManager->updateExternalForegroundApplicationScenesUnderLock(true);
    // Sent after the lock has been applied, so the controller hears of the end when the restored
    // scenes have already been dealt with.
    screenController_->_noteDisconnectCompleted();
    HTMainWorkspaceTransaction::_didComplete();
}
