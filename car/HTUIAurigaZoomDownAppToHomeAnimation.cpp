#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
#include "animations/HTIconAnimator.h"
#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "car/HTAurigaIconController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "car/HTUIAurigaZoomUpAppFromHomeAnimation.h"
#include "compositing/LYMediaTimingFunction.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWView.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

std::shared_ptr<HTWorkspaceApplication> aurigaZoomDownCheckedApp(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

} // namespace

HTUIAurigaZoomDownAppToHomeAnimation::HTUIAurigaZoomDownAppToHomeAnimation(std::shared_ptr<HTWorkspaceApplication> deactivatingApp,
                                                                           std::shared_ptr<HTAlert> alertImpersonator,
                                                                           std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              nullptr, aurigaZoomDownCheckedApp(deactivatingApp)),
          std::move(aurigaScreenController)),
      app_(std::move(deactivatingApp)), alertImpersonator_(std::move(alertImpersonator))
{
    fromAssistant_ = app_->boolForActivationSetting(HTActivationSettingFromAssistant);
}

HTUIAurigaZoomDownAppToHomeAnimation::~HTUIAurigaZoomDownAppToHomeAnimation()
{
    if (iconAnimator_)
        iconAnimator_->setDelegate(nullptr);
    _disableHosting();
}

void HTUIAurigaZoomDownAppToHomeAnimation::iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>&)
{
    _finishedAnimation(false);
}

void HTUIAurigaZoomDownAppToHomeAnimation::_prepareAnimation()
{
    auto container = containerView();
    viewToAnimate_ = _viewToAnimate();
    if (viewToAnimate_ && container)
        container->addSubview(viewToAnimate_);
    HTUIAurigaZoomUpAppFromHomeAnimation::installOverrideStrategy(*aurigaScreenController(), app_->application());
    // The icons come back under the leaving application.
    if (auto icons = aurigaScreenController()->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
    const FNValue leaf = app_->objectForDeactivationSetting(HTDeactivationSettingAppToIconWithLeafIdentifier);
    const std::string identifier = leaf.isString() ? leaf.stringValue() : app_->bundleIdentifier();
    iconAnimator_ = HTUIAurigaZoomUpAppFromHomeAnimation::iconAnimatorForZoom(*aurigaScreenController(), identifier, viewToAnimate_);
    if (!iconAnimator_)
        return;
    iconAnimator_->setDelegate(std::dynamic_pointer_cast<HTIconAnimatorDelegate>(shared_from_this()));
    iconAnimator_->prepare();
    iconAnimator_->setFraction(1.0f);
}

std::shared_ptr<PWView> HTUIAurigaZoomDownAppToHomeAnimation::_viewToAnimate()
{
    return HTUIAurigaZoomUpAppFromHomeAnimation::hostViewForZoom(*this, app_->application(), alertImpersonator_);
}

void HTUIAurigaZoomDownAppToHomeAnimation::_startAnimation()
{
    auto weak = _weakSelfAs<HTUIAurigaZoomDownAppToHomeAnimation>();
    HTUIAurigaZoomUpAppFromHomeAnimation::runAfterAssistantDismissal(fromAssistant_, [weak] {
        if (auto self = weak.lock(); self && self->_animationState() == HTUIAnimationStateRunning)
            self->_animateZoom();
    });
}

void HTUIAurigaZoomDownAppToHomeAnimation::_animateZoom()
{
    // The zooming picture takes the place of the car layout's leaving view, which would cover the icons.
    auto layout = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(aurigaScreenController()->shsDisplay());
    if (auto leaving = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary) : nullptr)
        leaving->containerView()->setHidden(true);
    auto weak = _weakSelfAs<HTUIAurigaZoomDownAppToHomeAnimation>();
    auto completion = [weak](bool finished) {
        if (auto self = weak.lock())
            self->_finishedAnimation(finished);
    };
    // No application activates here, so nothing delays the zoom.
    std::shared_ptr<const GWAnimationSettings> commitSettings;
    if (iconAnimator_) {
        iconAnimator_->animateToFractionAfterDelayWithCompletion(0.0f, 0, completion);
        commitSettings = HTUIAurigaZoomUpAppFromHomeAnimation::iconAnimatorSettings(*iconAnimator_, 0);
    } else {
        // No car icons to land on: the picture fades out where it stands.
        auto settings = HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings();
        auto view = viewToAnimate_;
        GWUIAnimationFactory::animateWithFactoryActionsCompletion(
            GWUIAnimationFactory::factoryWithSettings(settings),
            [view] {
                if (view)
                    view->setAlpha(0);
            },
            completion);
        commitSettings = GWAnimationSettings::settingsWithDurationDelay(settings->duration(), 0);
    }
    if (auto statusBar = aurigaScreenController()->statusBarController())
        GWUIAnimationFactory::animateWithFactoryActions(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kSeparatorDuration, kSeparatorDelay,
                                                                        LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0)),
            [statusBar] { statusBar->setSeparatorHidden(false); });
    _noteAnimationDidCommitWithSettings(true, commitSettings);
}

void HTUIAurigaZoomDownAppToHomeAnimation::_finishedAnimation(bool success)
{
    if (animationFinished_ || isFinishedAnimating())
        return;
    animationFinished_ = true;
    _noteAnimationDidEnd(success);
}

void HTUIAurigaZoomDownAppToHomeAnimation::_disableHosting()
{
    _disableSceneHostingAskedFor();
    if (auto alerts = aurigaScreenController()->alertManager(); alerts && alerts->contextHostManager())
        alerts->contextHostManager()->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaZoomDownAppToHomeAnimation::_cleanupAnimation()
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
