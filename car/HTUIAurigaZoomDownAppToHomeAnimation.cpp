#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"

#include "alerts/HTAlert.h"
#include "alerts/HTAlertManager.h"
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
    _disableHosting();
}

void HTUIAurigaZoomDownAppToHomeAnimation::_prepareAnimation()
{
    auto container = containerView();
    viewToAnimate_ = _viewToAnimate();
    // The icons come back under the leaving application.
    if (auto icons = aurigaScreenController()->iconController())
        icons->setHiddenWithAnimationFactory(false, nullptr);
    if (!viewToAnimate_ || !container)
        return;
    container->addSubview(viewToAnimate_);
    if (HTReduceMotionEnabled())
        return;
    const FNValue leaf = app_->objectForDeactivationSetting(HTDeactivationSettingAppToIconWithLeafIdentifier);
    const std::string identifier = leaf.isString() ? leaf.stringValue() : app_->bundleIdentifier();
    const FNRect bounds = viewToAnimate_->bounds();
    const FNRect end = HTUIAurigaZoomUpAppFromHomeAnimation::iconFrameInView(*aurigaScreenController(), identifier, *container)
                           .value_or(FNRect{bounds.midX() - bounds.size.width / 8, bounds.midY() - bounds.size.height / 8,
                                            bounds.size.width / 4, bounds.size.height / 4});
    endTransform_ = HTUIAurigaZoomUpAppFromHomeAnimation::transformOntoRect(bounds, end);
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
    auto settings = HTUIAurigaZoomUpAppFromHomeAnimation::zoomSettings();
    auto view = viewToAnimate_;
    const FNAffineTransform end = endTransform_;
    auto weak = _weakSelfAs<HTUIAurigaZoomDownAppToHomeAnimation>();
    GWUIAnimationFactory::animateWithFactoryActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings),
        [view, end] {
            if (!view)
                return;
            view->setTransform(end);
            view->setAlpha(0);
        },
        [weak](bool finished) {
            if (auto self = weak.lock())
                self->_finishedAnimation(finished);
        });
    if (auto statusBar = aurigaScreenController()->statusBarController())
        GWUIAnimationFactory::animateWithFactoryActions(
            GWUIAnimationFactory::factoryWithDurationDelayTimingFunction(kSeparatorDuration, kSeparatorDelay,
                                                                        LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.25, 1.0)),
            [statusBar] { statusBar->setSeparatorHidden(false); });
    // No application activates here, so nothing delays the zoom.
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(settings->duration(), 0));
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
    auto application = app_->application();
    if (auto scene = application ? application->carScene() : nullptr)
        scene->contextHostManager()->disableHostingForRequester(_animationIdentifier());
    if (auto alerts = aurigaScreenController()->alertManager(); alerts && alerts->contextHostManager())
        alerts->contextHostManager()->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaZoomDownAppToHomeAnimation::_cleanupAnimation()
{
    _disableHosting();
    if (auto view = std::exchange(viewToAnimate_, nullptr))
        view->removeFromSuperview();
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
