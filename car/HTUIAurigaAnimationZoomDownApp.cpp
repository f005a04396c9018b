/*
 * Shrinks and fades a picture of the outgoing car application. Preparation hosts the live car
 * scene under this animation's identifier and settles on one picture, the start step runs a scale
 * and a fade on it, and cleanup puts the views back as they were. The picture and the host view
 * may be the same object, so preparation and cleanup treat that case apart from the one where the
 * scene is only held hidden. An end is reported once, whether it comes from the scale animation or
 * from having no picture.
 */
#include "car/HTUIAurigaAnimationZoomDownApp.h"

#include "alerts/HTAlert.h"
#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "animations/HTZoomView.h"
#include "applications/HTApplication.h"
#include "applications/HTDeactivationSettings.h"
#include "applications/HTStateSettings.h"
#include "car/HTAurigaScreenController.h"
#include "core/HTCommon.h"
#include "core/HTUIController.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNAssert.h"
#include "groundwork/GWAnimationSettings.h"
#include "layout/HTLayoutElementViewController.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTSceneLayoutViewController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "statusbar/HTAppViewStatusBarDescriptor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceApplication.h"

namespace {

// Checked while the base is being built, because the other methods dereference app_ without a null
// test.
std::shared_ptr<HTWorkspaceApplication> aurigaZoomDownAppChecked(std::shared_ptr<HTWorkspaceApplication> app)
{
    FN_ASSERT(app != nullptr, "the 'app' parameter must be valid -> app=%@", std::string("(null)"));
    return app;
}

// Only a setting that yields no real number gives the fallback; a stored 0 is returned as 0.
double aurigaZoomDownAppSetting(const HTWorkspaceApplication& app, HTDeactivationSetting key, double fallback)
{
    return app.objectForDeactivationSetting(key).asReal().value_or(fallback);
}

} // namespace

// The application is copied into the provider and moved into app_ only afterwards: the base is
// initialised before the members, so moving it earlier would leave app_ empty.
HTUIAurigaAnimationZoomDownApp::HTUIAurigaAnimationZoomDownApp(std::shared_ptr<HTWorkspaceApplication> deactivatingApp,
                                                               std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaScreenAnimationController(
          HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::transitionContextProviderWithActivatingAppDeactivatingApp(
              nullptr, aurigaZoomDownAppChecked(deactivatingApp)),
          std::move(aurigaScreenController)),
      app_(std::move(deactivatingApp))
{
}

HTUIAurigaAnimationZoomDownApp::HTUIAurigaAnimationZoomDownApp(std::shared_ptr<HTWorkspaceApplication> deactivatingApp,
                                                               std::shared_ptr<HTAlert> alertImpersonator,
                                                               std::shared_ptr<HTAurigaScreenController> aurigaScreenController)
    : HTUIAurigaAnimationZoomDownApp(std::move(deactivatingApp), std::move(aurigaScreenController))
{
    // Set in the body because a delegating constructor can't also initialise members. Until then
    // the object is a plain one without an alert.
    alertImpersonator_ = std::move(alertImpersonator);
}

// Covers an animation destroyed without its cleanup. After a normal end the hosting is therefore
// disabled a second time under the same identifier.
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

// Picks in order: the alert's view, the live scene, a still picture, and the live scene again if
// no still could be had. Needs hostView_ to be set already, and may return null, which
// _startAnimation treats as nothing to shrink.
std::shared_ptr<PWView> HTUIAurigaAnimationZoomDownApp::_choosePicture()
{
    if (alertImpersonator_)
        return alertImpersonator_->view();
    auto application = app_->application();
    // All three tests must hold; an application that is running but hasn't finished launching
    // frontmost goes on to the still picture.
    if (application && application->isRunning() && application->boolForStateSetting(HTStateSettingFinishedLaunchingFrontmost)) {
        if (hostView_ && !prefersLayerHostSnapshot())
            HTSetLayerRasterizes(hostView_->layer(), true);
        return hostView_;
    }
    // Not drawn frontmost yet: its live scene may show nothing, so a still picture shrinks.
    const auto sceneID = application ? application->carSceneID() : std::nullopt;
    if (sceneID && aurigaScreenController()->screen())
        if (auto still = HTUIController::zoomViewForApplicationSceneIDInterfaceOrientationStatusBarDescriptorDecodeImage(
                application, *sceneID, 1, HTAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true), true))
            return still;
    return hostView_;
}

// The test that viewToAnimate_ is set keeps two null views from comparing equal when the alert has
// no view loaded.
bool HTUIAurigaAnimationZoomDownApp::_pictureIsAlertView() const
{
    return alertImpersonator_ && viewToAnimate_ && viewToAnimate_ == alertImpersonator_->viewIfLoaded();
}

// Hosting is asked for before the picture is chosen, since _choosePicture may return the host
// view. Without a container the views are still kept in the members, but nothing is added or
// reframed.
void HTUIAurigaAnimationZoomDownApp::_prepareAnimation()
{
    auto container = containerView();
    auto application = app_->application();
    auto scene = application ? application->carScene() : nullptr;
    hostView_ = scene ? scene->contextHostManager()->hostViewForRequesterEnableAndOrderFront(_animationIdentifier(), true) : nullptr;
    if (hostView_ && container)
        hostView_->setFrame(container->bounds());
    viewToAnimate_ = _choosePicture();
    if (!container)
        return;
    // The alert's view stays in its own place in the view tree; only a host view or a still is
    // framed and moved into the container.
    if (viewToAnimate_ && !_pictureIsAlertView()) {
        viewToAnimate_->setFrame(container->bounds());
        container->addSubview(viewToAnimate_);
    }
    // The scene is held here unseen while another picture stands for it.
    if (hostView_ && !hostView_->superview()) {
        // Reached when the picture is a still or the alert, as a host view that is the picture has
        // just gained a superview. addedHostView_ tells cleanup that this view needs its own
        // removal and unhiding.
        hostView_->setHidden(true);
        container->addSubview(hostView_);
        addedHostView_ = true;
    }
    if (viewToAnimate_)
        viewToAnimate_->setAlpha(1);
}

void HTUIAurigaAnimationZoomDownApp::_startAnimation()
{
    // For a start of 0.3 and a delay of 0.1, both animations begin at 0.3; for a start of 0 they
    // begin at 0.1.
    const double start = animationStartTime();
    const double delay = animationDelay();
    const double duration = animationDuration();
    // A start time stands in for the delay of both animations.
    const double begin = start > 0 ? start : delay;
    // The shrinking picture takes the place of the car layout's leaving view.
    auto layout = HTSceneManagerCoordinator::sharedInstance()->layoutControllerForDisplay(aurigaScreenController()->shsDisplay());
    if (auto leaving = layout ? layout->_transitioningFromLayoutElementControllerForLayoutRole(HTLayoutRolePrimary) : nullptr)
        leaving->containerView()->setHidden(true);
    auto view = viewToAnimate_;
    auto weak = _weakSelfAs<HTUIAurigaAnimationZoomDownApp>();
    if (view) {
        // The scale alone reports the end. The blocks hold the view strongly but the controller
        // weakly, so a pending completion doesn't keep the controller alive.
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, begin, PWViewAnimationOptionCurveEaseInOut,
            [view] { view->setTransform(FNAffineTransform::scale(kEndScale, kEndScale)); },
            [weak](bool finished) {
                if (auto self = weak.lock())
                    self->_reportEnd(finished);
            });
        // Ends together with the scale: for a duration of 0.5 and a begin of 0, the fade starts at
        // 0.2 and lasts 0.3.
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(kFadeLength * duration, begin + kFadeStart * duration,
                                                                    PWViewAnimationOptionCurveEaseInOut, [view] { view->setAlpha(0); },
                                                                    nullptr);
    }
    _noteAnimationDidCommitWithSettings(true, GWAnimationSettings::settingsWithDurationDelay(duration, delay));
    // Nothing to shrink: the alert comes up over the application as it stands.
    if (!view)
        _reportEnd(true);
}

// The flag is set before the base is told, so a call that comes back in here returns at once.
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
    // Must be read before the exchange below empties viewToAnimate_, after which the answer would
    // be false and the alert's view would be pulled out of its superview.
    const bool alertView = _pictureIsAlertView();
    if (auto view = std::exchange(viewToAnimate_, nullptr)) {
        if (!alertView)
            view->removeFromSuperview();
        // Done for the alert's view too, which stays in use and would otherwise be left
        // transparent and scaled to 0.0001.
        view->setAlpha(1);
        view->setTransform(FNAffineTransform::identity());
    }
    if (auto host = std::exchange(hostView_, nullptr)) {
        HTSetLayerRasterizes(host->layer(), false);
        // False when the host view was itself the picture, which has already been removed above.
        if (std::exchange(addedHostView_, false)) {
            host->removeFromSuperview();
            host->setHidden(false);
        }
    }
    HTUIAurigaScreenAnimationController::_cleanupAnimation();
}
