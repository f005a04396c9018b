#include "workspace/HTExternalDisplayUpdateSlaveTransaction.h"

#include "applications/HTApplication.h"
#include "foundation/FNFormat.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "workspace/HTExternalDisplayController.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <set>

void HTExternalDisplayUpdateSlaveTransaction::_begin()
{
    HTExternalDisplayWorkspaceSlaveTransaction::_begin();
    if (committed_)
        return;
    if (synchronizationDelegate()) {
        addMilestone(SHTMilestoneSynchronizedCommit);
        return;
    }
    performSynchronizedCommit();
}

void HTExternalDisplayUpdateSlaveTransaction::performSynchronizedCommit()
{
    if (committed_)
        return;
    committed_ = true;
    _updateScenes();
    satisfyMilestone(SHTMilestoneSynchronizedCommit);
}

void HTExternalDisplayUpdateSlaveTransaction::_updateScenes()
{
    auto manager = _sceneManager();
    if (!manager)
        return;
    std::set<std::string> expected;
    for (const auto& application : HTExternalDisplayController::sharedInstance()->expectedForegroundAppsOnDisplay(display()))
        expected.insert(application->bundleIdentifier());
    auto scenes = SHSceneManager::sharedInstance();
    int update = 0;
    for (const auto& scene : manager->externalApplicationScenes()) {
        const bool foreground = scene->clientProcess() && expected.contains(scene->clientProcess()->bundleIdentifier());
        const bool wasForeground = manager->externalForegroundApplicationScenes().contains(scene);
        if (foreground == wasForeground)
            continue;
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(!foreground);
        const std::string milestone = FNFormat("sceneUpdate-%d", ++update);
        addMilestone(milestone);
        std::weak_ptr<GWTransaction> weakSelf = std::static_pointer_cast<GWTransaction>(shared_from_this());
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr, [weakSelf, milestone](bool) {
            if (auto self = weakSelf.lock())
                self->satisfyMilestone(milestone);
        });
    }
}
