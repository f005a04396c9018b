#include "workspace/HTApplicationSceneUpdateTransaction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTApplicationSceneUpdateTransaction::HTApplicationSceneUpdateTransaction(
    std::shared_ptr<HTWorkspaceApplication> entity, const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
    std::shared_ptr<SHSDisplay> display)
    : SHApplicationUpdateScenesTransaction(entity ? entity->bundleIdentifier() : std::string()),
      appContext_(std::move(entity)),
      suspendedActivation_(appContext_ && appContext_->boolForActivationSetting(HTActivationSettingSuspended))
{
    FN_PARAMETER_ASSERT(request != nullptr);
    FN_PARAMETER_ASSERT(appContext_ != nullptr);
    const auto context = request->applicationContext();
    FN_PARAMETER_ASSERT(context != nullptr);
    const FNValue execution = context->executionContextForApplication(*appContext_);
    setExecutionContextProvider([execution] { return execution; });
    if (suspendedActivation_ || !context->waitsForSceneUpdates())
        setWaitsForSceneCommits(false);

    const std::string sceneIdentifier = context->sceneIdentifierForApplication(*appContext_);
    // A background launch leaves what an existing scene shows as it is.
    std::shared_ptr<SHSceneSettings> settings;
    if (auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifier);
        suspendedActivation_ && scene && scene->isValid())
        settings = scene->settings()->copy();
    else
        settings = context->sceneSettingsForApplication(*appContext_);
    if (suspendedActivation_)
        settings->setBackgrounded(true);
    auto clientSettings = context->sceneClientSettingsForApplicationWithSceneSettings(*appContext_, *settings);
    updateSceneWithIdentifierDisplaySettingsTransitionContext(sceneIdentifier, std::move(display), settings,
                                                              context->sceneTransitionContextForApplication(*appContext_),
                                                              [clientSettings] { return clientSettings; });
}

void HTApplicationSceneUpdateTransaction::_clearApplicationActivationState(const char* record)
{
    _addAuditHistory(record);
    const auto& application = appContext_->application();
    if (!application)
        return;
    application->setFlagForStateSetting(GWSettingFlagNotSet, HTStateSettingAnimate);
    application->clearProcessSettings();
    application->clearActivationSettings();
}

void HTApplicationSceneUpdateTransaction::_noteWillCommitUpdateForScene(const std::shared_ptr<SHScene>& scene)
{
    SHApplicationUpdateScenesTransaction::_noteWillCommitUpdateForScene(scene);
    if (!waitsForSceneCommits())
        _clearApplicationActivationState("Clearing app activation state");
}

void HTApplicationSceneUpdateTransaction::_noteDidCommitUpdateForScene(const std::shared_ptr<SHScene>& scene)
{
    SHApplicationUpdateScenesTransaction::_noteDidCommitUpdateForScene(scene);
    if (waitsForSceneCommits())
        _clearApplicationActivationState("Clearing app activation state");
}

void HTApplicationSceneUpdateTransaction::_performSynchronizedCommit()
{
    SHApplicationUpdateScenesTransaction::_performSynchronizedCommit();
    if (suspendedActivation_)
        _clearApplicationActivationState("Clearing app activation state after background scene commit");
}

FNValue::Dictionary HTApplicationSceneUpdateTransaction::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties = SHApplicationUpdateScenesTransaction::_customizedDescriptionProperties();
    properties["Application"] = appContext_->bundleIdentifier();
    properties["Launch Suspended"] = suspendedActivation_;
    return properties;
}
