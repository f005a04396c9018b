#include "workspace/HTToAppsWorkspaceTransaction.h"

#include "applications/HTApplication.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTApplicationSceneUpdateTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

#include <algorithm>


HTWorkspaceApplicationTransitionContext& HTToAppsWorkspaceTransaction::_transitionContext() const
{
    return *transitionRequest()->applicationContext();
}

bool HTToAppsWorkspaceTransaction::_changesLayout() const
{
    return !_transitionContext().isBackground();
}

void HTToAppsWorkspaceTransaction::_begin()
{
    HTMainWorkspaceTransaction::_begin();
    _willActivateApplications();
    activateApplications();
}

void HTToAppsWorkspaceTransaction::activateApplications()
{
    auto& context = _transitionContext();
    if (_changesLayout()) {
        if (auto workspace = HTMainWorkspace::_instanceIfExists())
            workspace->_notePrimaryEntity(context.entityForLayoutRole(HTLayoutRolePrimary));
        if (auto controller = layoutController())
            controller->_beginLayoutStateTransitionWithContext(transitionRequest()->applicationContext());
    }

    const auto applications = context.applications();
    for (const auto& entity : applications)
        if (entity->application())
            addChildTransaction(
                std::make_shared<HTApplicationSceneUpdateTransaction>(entity, transitionRequest(), display()));
    if (!_changesLayout())
        return;
    // What leaves the display only goes to the background: nothing is launched for it, and a
    // leaving application that is gone by now cannot fail the arrival of the others.
    auto scenes = SHSceneManager::sharedInstance();
    for (const auto& previous : context.previousApplications()) {
        const bool stays = std::any_of(applications.begin(), applications.end(), [&](const auto& entity) {
            return entity->bundleIdentifier() == previous->bundleIdentifier();
        });
        const auto& application = previous->application();
        auto scene = application && !stays ? scenes->sceneWithIdentifier(application->sceneIdentifierForDisplay(display()))
                                            : nullptr;
        if (!scene || !scene->isValid() || scene->settings()->isBackgrounded())
            continue;
        auto settings = scene->settings()->copy();
        settings->setBackgrounded(true);
        scenes->updateSceneWithSettingsTransitionContextCompletion(scene, settings, nullptr);
    }
}

void HTToAppsWorkspaceTransaction::_fireAndClearResultBlockIfNecessaryForFailure(bool failure)
{
    auto& context = _transitionContext();
    if (context.hasSentActivationResult())
        return;
    const int code = failure ? 1 : 0;
    _addAuditHistory(FNFormat("Sent activation result; error = %d", code));
    context.sendActivationResultErrorCode(code);
}

void HTToAppsWorkspaceTransaction::_didComplete()
{
    const bool failed = isFailed() || isInterrupted();
    if (_changesLayout())
        if (auto controller = layoutController()) {
            const auto& context = transitionRequest()->applicationContext();
            if (failed)
                controller->_endLayoutStateTransitionForFailedTransactionWithContext(context);
            else
                controller->_endLayoutStateTransitionForContext(context);
        }
    _fireAndClearResultBlockIfNecessaryForFailure(failed);
    HTMainWorkspaceTransaction::_didComplete();
}

void HTToAppsWorkspaceTransaction::_didInterruptWithReason(const std::string& reason)
{
    HTMainWorkspaceTransaction::_didInterruptWithReason(reason);
    _fireAndClearResultBlockIfNecessaryForFailure(true);
}

bool HTToAppsWorkspaceTransaction::shouldWatchdog(std::string* reason)
{
    for (const auto& entity : _transitionContext().applications())
        if (entity->application() && entity->application()->isBeingDebugged()) {
            if (reason)
                *reason = FNFormat("%@ is being debugged", entity->bundleIdentifier());
            return false;
        }
    return HTMainWorkspaceTransaction::shouldWatchdog(reason);
}
