#include "car/HTUIAurigaAnimationZoomDownApp.h"

#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWView.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

std::shared_ptr<HTWorkspaceApplication> aurigaZoomDownAppChecked(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

double aurigaZoomDownAppSetting(const HTWorkspaceApplication& app, HTDeactivationSetting key, double fallback)
{
    return app.objectForDeactivationSetting(key).asReal().value_or(fallback);
}

} // namespace

HTUIAurigaAnimationZoomDownApp::HTUIAurigaAnimationZoomDownApp(std::shared_ptr<HTWorkspaceApplication> deactivatingApp,
                                                               std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              nullptr, aurigaZoomDownAppChecked(deactivatingApp)),
          std::move(aurigaScreenController)),
      app_(std::move(deactivatingApp))
{
}

HTUIAurigaAnimationZoomDownApp::~HTUIAurigaAnimationZoomDownApp()
{
    _disableHosting();
}

double HTUIAurigaAnimationZoomDownApp::animationDuration() const
{
    return aurigaZoomDownAppSetting(*app_, HTDeactivationSettingAppAnimationDuration, HTDeviceIsTablet() ? 0.5 : 0.4);
}

double HTUIAurigaAnimationZoomDownApp::animationStartTime() const
{
    return aurigaZoomDownAppSetting(*app_, HTDeactivationSettingAppAnimationStart, 0);
}

double HTUIAurigaAnimationZoomDownApp::animationDelay() const
{
    return aurigaZoomDownAppSetting(*app_, HTDeactivationSettingAppAnimationDelay, 0);
}

void HTUIAurigaAnimationZoomDownApp::_prepareAnimation()
{
    auto container = containerView();
    auto application = app_->application();
    auto scene = application ? application->carScene() : nullptr;
    viewToAnimate_ = scene ? scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
    if (!viewToAnimate_ || !container)
        return;
    viewToAnimate_->setFrame(container->bounds());
    viewToAnimate_->setAlpha(1);
    container->addSubview(viewToAnimate_);
}

void HTUIAurigaAnimationZoomDownApp::_startAnimation()
{
    const double start = animationStartTime();
    const double delay = animationDelay();
    const double duration = animationDuration();
    // A start time stands in for the delay of both animations.
    const double begin = start > 0 ? start : delay;
    auto view = viewToAnimate_;
    auto weak = _weakSelfAs<HTUIAurigaAnimationZoomDownApp>();
    if (view) {
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, begin, PWViewAnimationOptionCurveEaseInOut,
            [view] { view->setTransform(FNAffineTransform::scale(kEndScale, kEndScale)); },
            [weak](bool finished) {
                if (auto self = weak.lock())
                    self->_reportEnd(finished);
            });
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(kFadeLength * duration, begin + kFadeStart * duration,
                                                                    PWViewAnimationOptionCurveEaseInOut, [view] { view->setAlpha(0); },
                                                                    nullptr);
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(duration, delay));
    // Nothing to shrink: the alert comes up over the application as it stands.
    if (!view)
        _reportEnd(true);
}

void HTUIAurigaAnimationZoomDownApp::_reportEnd(bool finished)
{
    if (reportedEnd_ || isFinishedAnimating())
        return;
    reportedEnd_ = true;
    _noteAnimationDidEnd(finished);
}

void HTUIAurigaAnimationZoomDownApp::_disableHosting()
{
    auto application = app_->application();
    if (auto scene = application ? application->carScene() : nullptr)
        scene->contextHostManager()->disableHostingForRequester(_animationIdentifier());
}

void HTUIAurigaAnimationZoomDownApp::_cleanupAnimation()
{
    _disableHosting();
    if (auto view = std::exchange(viewToAnimate_, nullptr)) {
        view->removeFromSuperview();
        view->setAlpha(1);
        view->setTransform(FNAffineTransform::identity());
    }
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
