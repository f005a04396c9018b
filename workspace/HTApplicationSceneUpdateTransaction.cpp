/*
 * The constructor does the gathering: it reads the application's context from the request, works
 * out the scene's settings, client settings and transition context, and queues one scene update
 * with them. From then on the base class drives the work and calls back through the commit hooks,
 * the synchronized commit and completion. The suspended flag read at construction steers both
 * halves, choosing the settings first and the moment of clearing the activation state later. The
 * activation result can be reached from the commit and from completion, and a flag kept in the
 * shared transition context lets one of them through.
 */
#include "workspace/HTApplicationSceneUpdateTransaction.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTStateSettings.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "toolkit/PWAction.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Runs in the base class initializer, before the constructor's assertions, so a null entity has to
// yield an empty string here to get as far as the check.
std::string bundleIdentifierOf(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    return entity ? entity->bundleIdentifier() : std::string();
}

std::string describeAction(const std::shared_ptr<PWAction>& action)
{
    if (const auto* open = dynamic_cast<const PWOpenURLAction*>(action.get()))
        return FNFormat("%@ %@", action->description(), open->url());
    return action->description();
}

} // namespace

// The base class is initialized before appContext_, so the identifier is read from the entity
// before it is moved away. The body must use appContext_, as the parameter is empty by then.
HTApplicationSceneUpdateTransaction::HTApplicationSceneUpdateTransaction(
    std::shared_ptr<HTWorkspaceApplication> entity, const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
    : SHApplicationUpdateScenesTransaction(bundleIdentifierOf(entity)), appContext_(std::move(entity))
{
    FN_PARAMETER_ASSERT(request != nullptr);
    FN_PARAMETER_ASSERT(appContext_ != nullptr);
    transitionContext_ = request->applicationContext();
    FN_PARAMETER_ASSERT(transitionContext_ != nullptr);
    request->finalize();

    auto context = transitionContext_;
    std::weak_ptr<HTWorkspaceApplication> weakEntity = appContext_;
    // The provider keeps the context alive but holds the entity weakly and does not capture this,
    // so storing it in the transaction makes no ownership cycle. Once the entity is gone it
    // answers with a plain dictionary.
    setExecutionContextProvider([context, weakEntity] {
        auto entity = weakEntity.lock();
        return entity ? context->executionContextForApplication(*entity) : FNValue::dictionary();
    });
    display_ = request->display() ? request->display() : SHDisplayManager::mainDisplay();
    suspendedActivation_ = appContext_->boolForActivationSetting(HTActivationSettingSuspended);
    sceneIdentifier_ = context->sceneIdentifierForApplication(*appContext_);
    // Either reason is enough: a suspended activation does not wait even if the context asks for
    // it. The flag also decides which of the two commit hooks below clears the activation state.
    if (suspendedActivation_ || !context->waitsForSceneUpdates())
        setWaitsForSceneCommits(false);

    // On another display sceneTransitionContext_ stays null, so the occlusion reasons, the
    // watchdog policy and the actions sent at completion do not apply there.
    if (!display_ || !display_->isMainDisplay()) {
        settings_ = context->sceneSettingsForApplication(*appContext_);
        clientSettings_ = context->sceneClientSettingsForApplicationWithSceneSettings(*appContext_, *settings_);
    } else {
        // A background launch leaves what an existing scene shows as it is.
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifier_);
        // The copy matters because settings_ is changed below, and the live scene's own object
        // must not change before the update commits. Without a valid scene that has settings, a
        // suspended launch starts from the context's settings like any other.
        if (suspendedActivation_ && scene && scene->isValid() && scene->settings())
            settings_ = scene->settings()->copy();
        else
            settings_ = context->sceneSettingsForApplication(*appContext_);
        // Nor does it bring the scene forward.
        if (suspendedActivation_)
            settings_->setBackgrounded(true);
        sceneTransitionContext_ = context->sceneTransitionContextForApplication(*appContext_);
        // Derived after the backgrounded flag is set; asked for earlier, the client settings would
        // be worked out from a foreground state.
        clientSettings_ = context->sceneClientSettingsForApplicationWithSceneSettings(*appContext_, *settings_);
        // The removal is not idle: settings copied from an existing scene can still carry this
        // reason from an earlier launch.
        if (!suspendedActivation_ && appContext_->boolForActivationSetting(HTActivationSettingLaunchForegroundUnderLockScreen))
            settings_->addIgnoreOcclusionReason(HTAppLaunchDisableOcclusionsRequester);
        else
            settings_->removeIgnoreOcclusionReason(HTAppLaunchDisableOcclusionsRequester);
        if (!suspendedActivation_) {
            const FNValue reason = appContext_->objectForActivationSetting(HTActivationSettingIgnoringOcclusionsReason);
            if (reason.isString())
                settings_->addIgnoreOcclusionReason(reason.stringValue());
        }
    }
    if (context->alwaysRunsWatchdog() && sceneTransitionContext_)
        sceneTransitionContext_->setWatchdogPolicy(1);

    auto clientSettings = clientSettings_;
    updateSceneWithIdentifierDisplaySettingsTransitionContext(sceneIdentifier_, display_, settings_, sceneTransitionContext_,
                                                              [clientSettings] { return clientSettings; });
}

// May run more than once for one update, as a suspended activation reaches it from a commit hook
// and again from the synchronized commit. The history entry is written even when the entity has no
// application to clear.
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

// This hook and the next test opposite values of the same flag, so a scene's commit clears the
// state in one of them: here, ahead of the commit, when nobody waits for it, otherwise after it.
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

// Success is reported as soon as the commit is done. A failure noticed later no longer changes the
// answer, because the call in _didComplete then finds a result already sent.
void HTApplicationSceneUpdateTransaction::_performSynchronizedCommit()
{
    SHApplicationUpdateScenesTransaction::_performSynchronizedCommit();
    if (suspendedActivation_)
        _clearApplicationActivationState("Clearing app activation state after background scene commit");
    _sendActivationResultWithSuccess(true);
}

// The scene is looked up again by identifier, as it may not have existed at construction. After a
// failure the actions are not sent, and a result not yet sent goes out as an error.
void HTApplicationSceneUpdateTransaction::_didComplete()
{
    SHApplicationUpdateScenesTransaction::_didComplete();
    // What the activation asks of the application reaches its scene once the scene is updated.
    if (!isFailed() && sceneTransitionContext_ && !sceneTransitionContext_->actions().empty())
        if (auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(sceneIdentifier_))
            scene->sendActions(sceneTransitionContext_->actions());
    _sendActivationResultWithSuccess(!isFailed());
}

void HTApplicationSceneUpdateTransaction::_sendActivationResultWithSuccess(bool success)
{
    // The sent flag lives in the transition context, not here, so transactions that share one
    // context answer the activation once between them.
    if (!shouldSendActivationResult_ || transitionContext_->hasSentActivationResult())
        return;
    const int code = success ? 0 : 1;
    transitionContext_->sendActivationResultErrorCode(code);
    _addAuditHistory("Sent activation result; error = " + SHSOpenApplicationErrorCodeToString(code));
}

// A single action is listed under "Action" and several as an array under "Actions"; with none, or
// without a transition context, neither key appears.
FNValue::Dictionary HTApplicationSceneUpdateTransaction::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties = SHApplicationUpdateScenesTransaction::_customizedDescriptionProperties();
    properties["Application"] = appContext_->description();
    properties["SceneID"] = sceneIdentifier_;
    properties["Display"] = display_ ? display_->description() : std::string("(none)");
    properties["Launch Suspended"] = suspendedActivation_;
    if (sceneTransitionContext_) {
        const auto& actions = sceneTransitionContext_->actions();
        if (actions.size() == 1) {
            properties["Action"] = describeAction(actions.front());
        } else if (actions.size() > 1) {
            FNValue::Array described;
            for (const auto& action : actions)
                described.push_back(describeAction(action));
            properties["Actions"] = FNValue(std::move(described));
        }
    }
    return properties;
}
