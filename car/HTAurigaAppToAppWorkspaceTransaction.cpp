#include "car/HTAurigaAppToAppWorkspaceTransaction.h"

#include "animations/HTUIAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "car/HTUIAurigaDosidoAnimation.h"
#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHScene.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {

// The application behind an application or now-playing entity.
std::shared_ptr<HTWorkspaceApplication> aurigaAppToAppWorkspaceApplication(const std::shared_ptr<HTWorkspaceEntity>& entity)
{
    if (auto application = std::dynamic_pointer_cast<HTWorkspaceApplication>(entity))
        return application;
    if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity))
        return nowPlaying->workspaceApplication();
    return nullptr;
}

} // namespace

HTAurigaAppToAppWorkspaceTransaction::HTAurigaAppToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaToAppWorkspaceTransaction(request)
{
}

std::shared_ptr<HTWorkspaceEntity> HTAurigaAppToAppWorkspaceTransaction::fromEntity() const
{
    auto context = layoutTransaction()->transitionContext() ? layoutTransaction()->transitionContext()
                                                            : transitionRequest()->applicationContext();
    auto entity = context ? context->previousEntityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(entity) || std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity))
        return entity;
    return nullptr;
}

std::shared_ptr<HTUIAnimationController> HTAurigaAppToAppWorkspaceTransaction::_setupAnimationFromTo(
    const std::shared_ptr<HTWorkspaceEntity>& from, const std::shared_ptr<HTWorkspaceEntity>& to)
{
    const auto& context = transitionRequest()->applicationContext();
    if (context && context->animationDisabled())
        return nullptr;
    auto controller = aurigaScreenController();
    const auto fromApp = aurigaAppToAppWorkspaceApplication(from);
    const auto toApp = aurigaAppToAppWorkspaceApplication(to);
    if (fromApp && toApp && HTWorkspaceEntityIsAnalogous(fromApp, toApp))
        return nullptr;
    const bool fromApplication = std::dynamic_pointer_cast<HTWorkspaceApplication>(from) != nullptr;
    const bool toApplication = std::dynamic_pointer_cast<HTWorkspaceApplication>(to) != nullptr;
    const bool toNowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(to) != nullptr;
    // Two applications swap side by side; from an application to the launcher it zooms back into
    // its icon; from the launcher (and not from now playing) into an application it zooms up out
    // of its icon. The car's now-playing animations are not built: those changes are made without
    // animation.
    if (fromApplication && toApplication)
        return std::make_shared<HTUIAurigaDosidoAnimation>(fromApp, toApp, controller);
    if (fromApplication && !toApplication && !toNowPlaying)
        return std::make_shared<HTUIAurigaZoomDownAppToHomeAnimation>(fromApp, nullptr, controller);
    if (!fromApplication && toApplication && !controller->isShowingNowPlaying())
        return std::make_shared<HTUIAurigaZoomUpAppFromHomeAnimation>(toApp, nullptr, controller);
    return nullptr;
}

void HTAurigaAppToAppWorkspaceTransaction::_beginAnimation()
{
    _cleanUpAnimation();
    auto animation = _setupAnimationFromTo(fromEntity(), toEntity());
    const std::weak_ptr<HTAurigaAppToAppWorkspaceTransaction> weak =
        std::static_pointer_cast<HTAurigaAppToAppWorkspaceTransaction>(shared_from_this());
    auto commit = [weak](bool, const std::shared_ptr<const GWAnimationSettings>& settings) {
        if (auto self = weak.lock())
            self->_setTopDisplaysWithAnimationFactory(settings ? GWUIAnimationFactory::factoryWithSettings(settings) : nullptr);
    };
    if (animation) {
        _addAuditHistory(FNFormat("Running animation: %@", animation->className()));
        addMilestone(kAnimationFinishedMilestone);
        animationController_ = animation;
        animation->setCommitBlock(commit);
        animation->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(
            std::static_pointer_cast<HTAurigaAppToAppWorkspaceTransaction>(shared_from_this())));
        addChildTransaction(animation);
    } else {
        _addAuditHistory("Running without animation.");
        commit(true, GWAnimationSettings::settingsWithDuration(0.25));
        aurigaScreenController()->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
    }
    if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(toEntity()))
        aurigaScreenController()->setNowPlayingForWorkspaceApplication(nowPlaying->workspaceApplication());
}

void HTAurigaAppToAppWorkspaceTransaction::_cleanUpAnimation()
{
    if (auto animation = std::exchange(animationController_, nullptr))
        animation->removeObserver(static_cast<HTUIAnimationControllerObserver*>(this));
}

void HTAurigaAppToAppWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&, bool)
{
}

void HTAurigaAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    satisfyMilestone(kAnimationFinishedMilestone);
}

void HTAurigaAppToAppWorkspaceTransaction::mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>& scene)
{
    const auto toApp = aurigaAppToAppWorkspaceApplication(toEntity());
    const auto fromApp = aurigaAppToAppWorkspaceApplication(fromEntity());
    const auto& application = toApp ? toApp->application() : nullptr;
    if (scene && application && scene->identifier() == application->mainSceneID() && fromApp && HTWorkspaceEntityIsAnalogous(fromApp, toApp))
        _handleAppDidNotChange();
    HTAurigaToAppWorkspaceTransaction::mainScreenApplicationSceneWillCommit(scene);
}

void HTAurigaAppToAppWorkspaceTransaction::_handleAppDidNotChange()
{
    auto to = toEntity();
    if (to && to->boolForActivationSetting(HTActivationSettingFromAssistant))
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessary(2);
    aurigaScreenController()->handleUncompletedAppLaunchWithAurigaTrigger(to && to->boolForActivationSetting(HTActivationSettingFromAuriga));
}

bool HTAurigaAppToAppWorkspaceTransaction::_canBeInterrupted() const
{
    if (isWaitingForMilestone(kAnimationFinishedMilestone))
        return false;
    const auto toApp = aurigaAppToAppWorkspaceApplication(toEntity());
    auto scene = toApp && toApp->application() ? toApp->application()->carScene() : nullptr;
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display());
    return scene && manager && manager->externalForegroundApplicationScenes().count(scene) > 0;
}

void HTAurigaAppToAppWorkspaceTransaction::_didComplete()
{
    _cleanUpAnimation();
    HTAurigaToAppWorkspaceTransaction::_didComplete();
}

std::string HTAurigaAppToAppWorkspaceTransaction::debugDescription() const
{
    auto from = fromEntity();
    auto to = toEntity();
    return HTAurigaToAppWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromAurigaApp = %@\n\ttoApp = %@\n\tanimation = %@", from ? from->description() : std::string("AurigaLauncher"),
                    to ? to->description() : std::string("(null)"),
                    animationController_ ? animationController_->description() : std::string("(null)"));
}
