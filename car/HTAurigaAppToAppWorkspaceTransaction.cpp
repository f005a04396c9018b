/*
 * Moves the car between the launcher, applications and now playing: it picks an animation from the
 * entities on both sides and lets the animation's commit block switch the top displays.
 * _beginAnimation asks _setupAnimationFromTo, which a subclass can override, for a controller.
 * With one, it adds a milestone, an observer and a child transaction; without one, it runs the
 * commit block itself. The observer callbacks pass the will and did calls on to the two
 * applications, except that the activation's did call waits for _didComplete.
 */
#include "car/HTAurigaAppToAppWorkspaceTransaction.h"

#include "animations/HTUIAnimationController.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "alerts/HTAlertManager.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaWorkspaceNowPlayingEntity.h"
#include "car/HTAurigaWorkspaceTransitionRequest.h"
#include "car/HTUIAurigaDosidoAnimation.h"
#include "car/HTUIAurigaDosidoNowPlayingAnimation.h"
#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"
#include "car/HTUIAurigaZoomDownNowPlayingToHomeAnimation.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "car/HTUIAurigaZoomUpNowPlayingFromHomeAnimation.h"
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
    // A null entity ends here too, since both casts give null. Callers take null as no application
    // on that side.
    return nullptr;
}

} // namespace

HTAurigaAppToAppWorkspaceTransaction::HTAurigaAppToAppWorkspaceTransaction(const std::shared_ptr<HTAurigaWorkspaceTransitionRequest>& request)
    : HTAurigaToAppWorkspaceTransaction(request)
{
}

std::shared_ptr<HTWorkspaceEntity> HTAurigaAppToAppWorkspaceTransaction::fromEntity() const
{
    // The layout transaction's context wins when it has one; otherwise the request's is used.
    auto context = layoutTransaction()->transitionContext() ? layoutTransaction()->transitionContext()
                                                            : transitionRequest()->applicationContext();
    auto entity = context ? context->previousEntityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    // Any other kind of entity is reported as null, which debugDescription prints as the launcher
    // and the animation choice treats as no application.
    if (std::dynamic_pointer_cast<HTWorkspaceApplication>(entity) || std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(entity))
        return entity;
    return nullptr;
}

std::shared_ptr<HTUIAnimationController> HTAurigaAppToAppWorkspaceTransaction::_setupAnimationFromTo(
    const std::shared_ptr<HTWorkspaceEntity>& from, const std::shared_ptr<HTWorkspaceEntity>& to)
{
    const auto& context = transitionRequest()->applicationContext();
    // Null makes _beginAnimation commit directly, so the top displays still change.
    if (context && context->animationDisabled())
        return nullptr;
    auto controller = aurigaScreenController();
    const auto fromApp = aurigaAppToAppWorkspaceApplication(from);
    const auto toApp = aurigaAppToAppWorkspaceApplication(to);
    const bool fromApplication = std::dynamic_pointer_cast<HTWorkspaceApplication>(from) != nullptr;
    const bool toApplication = std::dynamic_pointer_cast<HTWorkspaceApplication>(to) != nullptr;
    const bool toNowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(to) != nullptr;
    // Read before this change touches the controller, so it tells what the car shows now. It
    // separates a start from now playing from a start from the launcher in the cases below.
    const bool showingNowPlaying = controller->isShowingNowPlaying();
    // The same application on both sides: only its first move into now playing animates.
    if (fromApp && toApp && HTWorkspaceEntityIsAnalogous(fromApp, toApp)) {
        // For example, when an application moves to its own now-playing entity while now playing
        // is not showing, it zooms up as if from the launcher. With now playing already showing,
        // the answer is null.
        if (toNowPlaying && !showingNowPlaying)
            return _newAnimationFromLauncherToNowPlaying(toApp);
        return nullptr;
    }
    // Only an application entity counts here. A now-playing source falls through and is judged,
    // like a launcher source, by what the controller shows.
    if (fromApplication) {
        if (toApplication)
            return _newAnimationFromAppToApp(fromApp, toApp);
        if (toNowPlaying)
            return _newAnimationFromAppToNowPlaying(fromApp);
        return _newAnimationFromAppToLauncher(fromApp);
    }
    if (toApplication)
        return showingNowPlaying ? _newAnimationFromNowPlayingToApp(toApp) : _newAnimationFromLauncherToApp(toApp);
    // The same application on both sides has been dealt with above, so now playing to now playing
    // means a different application, or a side whose application is not known.
    if (toNowPlaying)
        return showingNowPlaying ? _newAnimationFromNowPlayingToNowPlaying() : _newAnimationFromLauncherToNowPlaying(toApp);
    // Neither side is an application entity and the target is not now playing, so with now playing
    // off the screen there is nothing to animate.
    if (!showingNowPlaying)
        return nullptr;
    // Now playing back to the launcher shrinks into the icon of the application it played.
    auto playing = fromApp ? fromApp : controller->nowPlayingApplication();
    // The source entity's application is preferred to the controller's. If neither is known, there
    // is no icon to shrink into and the change runs without an animation.
    return playing ? _newAnimationFromNowPlayingToLauncher(playing) : nullptr;
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromAppToApp(const std::shared_ptr<HTWorkspaceApplication>& fromApp,
                                                                const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return std::make_shared<HTUIAurigaDosidoAnimation>(fromApp, toApp, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromAppToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    return HTUIAurigaDosidoNowPlayingAnimation::fromAppToNowPlayingWithAurigaScreenController(fromApp, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromAppToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    return std::make_shared<HTUIAurigaZoomDownAppToHomeAnimation>(fromApp, nullptr, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromLauncherToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return std::make_shared<HTUIAurigaZoomUpAppFromHomeAnimation>(toApp, nullptr, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToApp(const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToAppAurigaScreenController(toApp, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController> HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToNowPlaying()
{
    // Takes no application; the new one reaches the controller at the end of _beginAnimation.
    return HTUIAurigaDosidoNowPlayingAnimation::fromNowPlayingToNowPlayingWithAurigaScreenController(aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromNowPlayingToLauncher(const std::shared_ptr<HTWorkspaceApplication>& fromApp)
{
    return std::make_shared<HTUIAurigaZoomDownNowPlayingToHomeAnimation>(fromApp, nullptr, aurigaScreenController());
}

std::shared_ptr<HTUIAnimationController>
HTAurigaAppToAppWorkspaceTransaction::_newAnimationFromLauncherToNowPlaying(const std::shared_ptr<HTWorkspaceApplication>& toApp)
{
    return std::make_shared<HTUIAurigaZoomUpNowPlayingFromHomeAnimation>(toApp, nullptr, aurigaScreenController());
}

void HTAurigaAppToAppWorkspaceTransaction::_beginAnimation()
{
    // Detaches a controller left from an earlier call, so that its finish cannot satisfy the
    // milestone of the new one.
    _cleanUpAnimation();
    auto animation = _setupAnimationFromTo(fromEntity(), toEntity());
    // The transaction owns the animation and the animation keeps the block, so a strong capture
    // would form a cycle and neither would be freed.
    const std::weak_ptr<HTAurigaAppToAppWorkspaceTransaction> weak =
        std::static_pointer_cast<HTAurigaAppToAppWorkspaceTransaction>(shared_from_this());
    auto commit = [weak](bool, const std::shared_ptr<const GWAnimationSettings>& settings) {
        if (auto self = weak.lock())
            self->_setTopDisplaysWithAnimationFactory(settings ? GWUIAnimationFactory::factoryWithSettings(settings) : nullptr);
    };
    if (animation) {
        _addAuditHistory(FNFormat("Running animation: %@", animation->className()));
        // The milestone, the block and the observer are all set before the animation becomes a
        // child, so they are ready even if it begins or finishes at once.
        addMilestone(kAnimationFinishedMilestone);
        animationController_ = animation;
        animation->setCommitBlock(commit);
        animation->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(
            std::static_pointer_cast<HTAurigaAppToAppWorkspaceTransaction>(shared_from_this())));
        addChildTransaction(animation);
    } else {
        _addAuditHistory("Running without animation.");
        // The same block is called by hand, so the top displays change with a 0.25 second factory.
        // No observer is registered on this path, so no will or did calls come from it.
        commit(true, GWAnimationSettings::settingsWithDuration(0.25));
        aurigaScreenController()->cleanupForTopDisplayIfNecessaryWithAnimationFactory(nullptr);
    }
    // Comes last because _setupAnimationFromTo reads the controller's now-playing state and must
    // see it as it was before this change. It runs with or without an animation.
    if (auto nowPlaying = std::dynamic_pointer_cast<HTAurigaWorkspaceNowPlayingEntity>(toEntity()))
        aurigaScreenController()->setNowPlayingForWorkspaceApplication(nowPlaying->workspaceApplication());
}

void HTAurigaAppToAppWorkspaceTransaction::_cleanUpAnimation()
{
    // Both _beginAnimation and _didComplete come here; emptying the member first makes a second
    // call do nothing.
    if (auto animation = std::exchange(animationController_, nullptr))
        animation->removeObserver(static_cast<HTUIAnimationControllerObserver*>(this));
}

// For a now-playing target this is the application behind it, so that application gets the
// activation calls as well.
std::shared_ptr<HTApplication> HTAurigaAppToAppWorkspaceTransaction::_toApplication() const
{
    const auto app = aurigaAppToAppWorkspaceApplication(toEntity());
    return app ? app->application() : nullptr;
}

std::shared_ptr<HTApplication> HTAurigaAppToAppWorkspaceTransaction::_fromApplication() const
{
    const auto app = aurigaAppToAppWorkspaceApplication(fromEntity());
    return app ? app->application() : nullptr;
}

void HTAurigaAppToAppWorkspaceTransaction::animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>&,
                                                                                bool willAnimate)
{
    const auto toApplication = _toApplication();
    // The two flags are set even when a side has no application; the did calls look the
    // application up again and skip a null one.
    if (willAnimate) {
        animatedActivation_ = true;
        if (toApplication)
            toApplication->willAnimateActivationOnAurigaScreenController(aurigaScreenController());
        animatedDeactivation_ = true;
        if (const auto application = _fromApplication())
            application->willAnimateDeactivationOnAurigaScreenController(aurigaScreenController());
    }
    // The car's alert window turns see-through under an application coming in, animated or not.
    if (toApplication)
        if (const auto& manager = aurigaScreenAlertManager())
            manager->applicationWillAnimateActivation();
}

void HTAurigaAppToAppWorkspaceTransaction::animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>&)
{
    // Only the deactivation is closed here. The activation's did call is sent from _didComplete,
    // when the whole transaction ends.
    if (animatedDeactivation_)
        if (const auto application = _fromApplication())
            application->didAnimateDeactivationOnAurigaScreenController(aurigaScreenController());
    // Satisfied whether or not anything moved, as _canBeInterrupted refuses for as long as this
    // milestone is waited for.
    satisfyMilestone(kAnimationFinishedMilestone);
}

void HTAurigaAppToAppWorkspaceTransaction::mainScreenApplicationSceneWillCommit(const std::shared_ptr<SHScene>& scene)
{
    const auto toApp = aurigaAppToAppWorkspaceApplication(toEntity());
    const auto fromApp = aurigaAppToAppWorkspaceApplication(fromEntity());
    const auto& application = toApp ? toApp->application() : nullptr;
    // Catches a launch that leads back to the application the car came from: the committing scene
    // is the target's main scene, and source and target are analogous. A non-null application
    // implies a non-null toApp, so only fromApp needs its own check.
    if (scene && application && scene->identifier() == application->mainSceneID() && fromApp && HTWorkspaceEntityIsAnalogous(fromApp, toApp))
        _handleAppDidNotChange();
    // The base gets the commit in either case.
    HTAurigaToAppWorkspaceTransaction::mainScreenApplicationSceneWillCommit(scene);
}

void HTAurigaAppToAppWorkspaceTransaction::_handleAppDidNotChange()
{
    auto to = toEntity();
    // The assistant is dismissed only when the activation came from it, and is not created just
    // for that.
    if (to && to->boolForActivationSetting(HTActivationSettingFromAssistant))
        if (auto assistant = HTAssistantController::sharedInstanceIfExists())
            assistant->dismissAssistantViewIfNecessary(2);
    // A null target counts as not triggered from the car.
    aurigaScreenController()->handleUncompletedAppLaunchWithAurigaTrigger(to && to->boolForActivationSetting(HTActivationSettingFromAuriga));
}

bool HTAurigaAppToAppWorkspaceTransaction::_canBeInterrupted() const
{
    // No interruption while the animation runs. After that it is allowed once the target's car
    // scene is among the external foreground scenes of this display's manager. A target without an
    // application has no such scene, so the answer is false.
    if (isWaitingForMilestone(kAnimationFinishedMilestone))
        return false;
    const auto toApp = aurigaAppToAppWorkspaceApplication(toEntity());
    auto scene = toApp && toApp->application() ? toApp->application()->carScene() : nullptr;
    auto manager = HTSceneManagerCoordinator::sharedInstance()->sceneManagerForDisplay(display());
    return scene && manager && manager->externalForegroundApplicationScenes().count(scene) > 0;
}

void HTAurigaAppToAppWorkspaceTransaction::_didComplete()
{
    // The flag is set only by a will callback that really animated, so a change without animation
    // sends no did call.
    if (animatedActivation_)
        if (const auto application = _toApplication())
            application->didAnimateActivationOnAurigaScreenController(aurigaScreenController());
    _cleanUpAnimation();
    HTAurigaToAppWorkspaceTransaction::_didComplete();
}

std::string HTAurigaAppToAppWorkspaceTransaction::debugDescription() const
{
    auto from = fromEntity();
    auto to = toEntity();
    // A null source prints as AurigaLauncher and a null target as (null). The animation also
    // prints as (null) once _cleanUpAnimation has run.
    return HTAurigaToAppWorkspaceTransaction::debugDescription() +
           FNFormat("\n\tfromAurigaApp = %@\n\ttoApp = %@\n\tanimation = %@", from ? from->description() : std::string("AurigaLauncher"),
                    to ? to->description() : std::string("(null)"),
                    animationController_ ? animationController_->description() : std::string("(null)"));
}
