#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "animations/HTCenterAppIconZoomAnimator.h"
#include "animations/HTCrossfadeIconZoomAnimator.h"
#include "animations/HTIconFadeAnimator.h"
#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaIconContentView.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTLeafIcon.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppLaunchSettings.h"
#include "settings/HTCrossfadeAppLaunchSettings.h"
#include "settings/HTReducedMotionFadeSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootAnimationSettings.h"
#include "settings/HTRootSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"

#include <cmath>

namespace {

constexpr double kHTUIAurigaZoomUpSeparatorDuration = 0.1;

std::shared_ptr<HTApplication> aurigaZoomUpApplication(const std::shared_ptr<HTWorkspaceApplication>& entity)
{
    return entity ? entity->application() : nullptr;
}

} // namespace

HTUIAurigaZoomUpAppFromHomeAnimation::HTUIAurigaZoomUpAppFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                                           std::shared_ptr<HTAlert> alertImpersonator,
                                                                           std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaZoomUpAppFromHomeAnimation(std::move(activatingApp), std::move(alertImpersonator), std::move(aurigaScreenController), true)
{
}

HTUIAurigaZoomUpAppFromHomeAnimation::HTUIAurigaZoomUpAppFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp,
                                                                           std::shared_ptr<HTAlert> alertImpersonator,
                                                                           std::shared_ptr<HTAurigaScreenController> aurigaScreenController,
                                                                           bool readsFromAssistant)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              activatingApp, nullptr),
          std::move(aurigaScreenController)),
      alertImpersonator_(std::move(alertImpersonator))
{
    if (!readsFromAssistant)
        return;
    if (activatingApp)
        fromAssistant_ = activatingApp->boolForActivationSetting(HTActivationSettingFromAssistant);
    else if (alertImpersonator_)
        fromAssistant_ = alertImpersonator_->boolForActivationSetting(HTActivationSettingFromAssistant);
}

HTUIAurigaZoomUpAppFromHomeAnimation::~HTUIAurigaZoomUpAppFromHomeAnimation()
{
    if (iconAnimator_)
        iconAnimator_->setDelegate(nullptr);
    _disableHosting();
}

std::shared_ptr<HTIconAnimator> HTUIAurigaZoomUpAppFromHomeAnimation::iconAnimatorForZoom(const HTAurigaScreenController& controller,
                                                                                         const std::string& leafIdentifier,
                                                                                         const std::shared_ptr<PWView>& picture)
{
    auto icons = controller.iconController();
    auto folder = icons && icons->isLoaded() ? icons->currentFolderController() : nullptr;
    if (!folder)
        return nullptr;
    if (!picture)
        return std::make_shared<HTIconAnimator>(folder);
    auto animations = HTPrototypeController::sharedInstance()->rootSettings()->rootAnimationSettings();
    if (HTReduceMotionEnabled()) {
        auto fade = std::make_shared<HTIconFadeAnimator>(folder, picture);
        fade->setSettings(animations->reducedMotionSettings());
        return fade;
    }
    auto icon = icons->leafIconForIdentifier(leafIdentifier);
    const FNSize size = picture->bounds().size;
    // A picture without size cannot morph out of the icon: it grows from the centre instead.
    if (icon && folder->isDisplayingIcon(icon) && size.width > 0 && size.height > 0) {
        auto crossfade = std::make_shared<HTCrossfadeIconZoomAnimator>(folder, picture, icon);
        crossfade->setSettings(animations->crossfadeLaunchSettings());
        crossfade->setMasksCorners(true);
        return crossfade;
    }
    auto centre = std::make_shared<HTCenterAppIconZoomAnimator>(folder, picture);
    centre->setSettings(animations->centerLaunchSettings());
    return centre;
}

std::shared_ptr<const GWAnimationSettings> HTUIAurigaZoomUpAppFromHomeAnimation::iconAnimatorSettings(const HTIconAnimator& animator,
                                                                                                     double delay)
{
    // A plain animator (no picture) carries no settings and takes no time.
    auto factory = animator.settings() ? animator.centralAnimationFactory() : nullptr;
    const double duration = factory && factory->effectiveSettings() ? factory->effectiveSettings()->duration() : 0;
    return GWAnimationSettings::settingsWithDurationDelay(duration, delay);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::installOverrideStrategy(const HTAurigaScreenController& controller,
                                                                   const std::shared_ptr<HTApplication>& application)
{
    if (HTReduceMotionEnabled())
        return;
    if (const auto& icons = controller.iconController())
        icons->setIconLayoutOverrideStrategy(
            HTAurigaIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(application, controller));
}

void HTUIAurigaZoomUpAppFromHomeAnimation::iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&)
{
    _finishedAnimation(false);
}

FNAffineTransform HTUIAurigaZoomUpAppFromHomeAnimation::transformOntoRect(const FNRect& bounds, const FNRect& rect)
{
    if (bounds.size.width <= 0 || bounds.size.height <= 0)
        return FNAffineTransform::identity();
    const double sx = rect.size.width / bounds.size.width;
    const double sy = rect.size.height / bounds.size.height;
    return FNAffineTransform::scale(sx, sy).concatenating(
        FNAffineTransform::translation(rect.midX() - bounds.midX(), rect.midY() - bounds.midY()));
}

std::shared_ptr<const GWAnimationSettings> HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings()
{
    auto root = HTPrototypeController::sharedInstance()->rootSettings();
    auto launch = root ? root->rootAnimationSettings()->centerLaunchSettings() : nullptr;
    auto central = launch ? launch->centralAnimationSettings() : nullptr;
    return central ? central->GWAnimationSettings() : GWAnimationSettings::settingsWithDuration(0.4);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_applicationDependencyStateChanged()
{
    auto application = aurigaZoomUpApplication(activatingApp());
    if (application && application->activationState() == HTActivationStateNotRunning)
        _finishedAnimation(false);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_prepareAnimation()
{
    auto container = containerView();
    auto entity = activatingApp();
    viewToAnimate_ = _viewToAnimate();
    if (viewToAnimate_ && container)
        container->addSubview(viewToAnimate_);
    installOverrideStrategy(*aurigaScreenController(), aurigaZoomUpApplication(entity));
    std::string identifier;
    if (entity) {
        const FNValue leaf = entity->objectForActivationSetting(HTActivationSettingFromIconWithLeafIdentifier);
        identifier = leaf.isString() ? leaf.stringValue() : entity->bundleIdentifier();
    }
    iconAnimator_ = iconAnimatorForZoom(*aurigaScreenController(), identifier, viewToAnimate_);
    if (iconAnimator_) {
        iconAnimator_->setDelegate(std::dynamic_pointer_cast<HTIconAnimatorDelegate>(shared_from_this()));
        iconAnimator_->prepare();
        iconAnimator_->setFraction(0);
        return;
    }
    // No car icons to zoom out of: the picture grows from the middle of the screen.
    if (!viewToAnimate_ || !container)
        return;
    viewToAnimate_->setAlpha(0);
    if (HTReduceMotionEnabled())
        return;
    const FNRect bounds = viewToAnimate_->bounds();
    viewToAnimate_->setTransform(transformOntoRect(bounds, FNRect::make(bounds.midX() - bounds.size.width / 8, bounds.midY() - bounds.size.height / 8,
                                                                  bounds.size.width / 4, bounds.size.height / 4)));
}

std::shared_ptr<PWView> HTUIAurigaZoomUpAppFromHomeAnimation::hostViewForZoom(HTUIAurigaScreenAnimationController& animation,
                                                                             const std::shared_ptr<HTApplication>& application,
                                                                             const std::shared_ptr<HTAlert>& alertImpersonator)
{
    auto container = animation.containerView();
    if (!container)
        return nullptr;
    const std::string requester = animation._animationIdentifier();
    auto scene = application ? application->carScene() : nullptr;
    if (scene)
        animation.noteSceneHostingAskedOf(scene->contextHostManager());
    auto appView = scene ? scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(requester, true) : nullptr;
    if (appView)
        appView->setFrame(container->bounds());
    if (!alertImpersonator)
        return appView;
    // The alert that stands for the application moves; the application's own scene is held here,
    // unseen, so that it shows nowhere else.
    if (appView) {
        appView->setAlpha(0);
        container->addSubview(appView);
    }
    auto alerts = animation.aurigaScreenController()->alertManager();
    auto manager = alerts ? alerts->contextHostManager() : nullptr;
    auto view = manager ? manager->hostViewForRequesterEnableAndOrderFront(requester, true) : nullptr;
    if (view)
        view->setFrame(container->bounds());
    return view;
}

std::shared_ptr<PWView> HTUIAurigaZoomUpAppFromHomeAnimation::_viewToAnimate()
{
    return hostViewForZoom(*this, aurigaZoomUpApplication(activatingApp()), alertImpersonator_);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::runAfterAssistantDismissal(bool fromAssistant, const std::function<void()>& step)
{
    auto assistant = fromAssistant ? HTAssistantController::sharedInstanceIfExists() : nullptr;
    if (!assistant) {
        step();
        return;
    }
    assistant->dismissAssistantViewIfNecessaryWithAnimationCompletion(2, 1, step);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaZoomUpAppFromHomeAnimation>();
    runAfterAssistantDismissal(fromAssistant_, [weak] {
        if (auto self = weak.lock(); self && self->_animationState() == HTUIAnimationStateRunning)
            self->_zoom();
    });
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_zoom()
{
    auto entity = activatingApp();
    const FNValue delayValue = entity ? entity->objectForActivationSetting(HTActivationSettingAnimationDelay) : FNValue();
    const double delay = delayValue.isNumber() ? delayValue.doubleValue() : 0;
    auto weak = _weakSelfAs<HTUIAurigaZoomUpAppFromHomeAnimation>();
    auto completion = [weak](bool finished) {
        if (auto self = weak.lock())
            self->_finishedAnimation(finished);
    };
    std::shared_ptr<const GWAnimationSettings> commitSettings;
    if (iconAnimator_) {
        iconAnimator_->animateToFractionAfterDelayWithCompletion(1.0f, delay, completion);
        commitSettings = iconAnimatorSettings(*iconAnimator_, delay);
    } else {
        auto settings = zoomSettings();
        auto view = viewToAnimate_;
        GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
            GWUIAnimationFactory::factoryWithSettings(settings), delay,
            [view] {
                if (!view)
                    return;
                view->setTransform(FNAffineTransform::identity());
                view->setAlpha(1);
            },
            completion);
        commitSettings = GWAnimationSettings::settingsWithDurationDelay(settings->duration(), delay);
    }
    if (auto statusBar = aurigaScreenController()->statusBarController()) {
        const bool hidden = alertImpersonator_ == nullptr;
        GWUIAnimationFactory::animateWithFactoryActions(
            GWUIAnimationFactory::factoryWithDurationTimingFunction(kHTUIAurigaZoomUpSeparatorDuration,
                                                                   LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0)),
            [statusBar, hidden] { statusBar->setSeparatorHidden(hidden); });
    }
    _noteAnimationDidCommitWithSettings(true, commitSettings);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_finishedAnimation(bool success)
{
    if (animationFinished_ || isFinishedAnimating())
        return;
    animationFinished_ = true;
    _noteAnimationDidEnd(success);
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_disableHosting()
{
    _disableSceneHostingAskedFor();
    if (auto alerts = aurigaScreenController()->alertManager(); alerts && alerts->contextHostManager())
        alerts->contextHostManager()->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaZoomUpAppFromHomeAnimation::_cleanupAnimation()
{
    if (auto animator = std::exchange(iconAnimator_, nullptr)) {
        animator->setDelegate(nullptr);
        animator->cleanup();
    }
    if (const auto& icons = aurigaScreenController()->iconController())
        icons->setIconLayoutOverrideStrategy(nullptr);
    _disableHosting();
    if (auto view = std::exchange(viewToAnimate_, nullptr))
        view->removeFromSuperview();
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
