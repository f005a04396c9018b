/*
 * Adds one more moving layer to the centre zoom: a wrapper that holds the application's view. The
 * constructor wraps the view, preparation puts the wrapper into the zoom view the base class
 * builds, and a fraction from 0 (far away, transparent) to 1 (in place, opaque) then sets its
 * depth, offset and alpha, directly or through animations. Cleanup takes the wrapper out before
 * the base class drops the zoom view.
 */
#include "animations/HTCenterAppIconZoomAnimator.h"

#include "animations/HTZoomableView.h"
#include "compositing/LYLayer.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderControllerAnimationContext.h"
#include "homescreen/HTFolderView.h"
#include "settings/HTAnimationSettings.h"
#include "settings/HTCenterAppZoomSettings.h"
#include "toolkit/PWWindow.h"

HTCenterAppIconZoomAnimator::HTCenterAppIconZoomAnimator(std::shared_ptr<HTFolderController> folderController,
                                                         const std::shared_ptr<PWView>& appView)
    : HTCenterIconZoomAnimator(std::move(folderController)), destinationFrame_(appView->frame())
{
    appView_ = std::make_shared<HTZoomableView>(destinationFrame_);
    // The wrapper takes over the position: a view at (20, 40) sized 300 × 500 moves to (0, 0)
    // inside a wrapper at (20, 40). destinationFrame_ was copied before this line changes the
    // frame.
    appView->setFrame(FNRect{{0, 0}, destinationFrame_.size});
    appView_->addSubview(appView);
    if (_isDelayedForRotation()) {
        // Kept out of sight in the home-screen window until the preparation can run.
        appView_->setHidden(true);
        auto controller = HTUIController::sharedInstanceIfExists();
        std::shared_ptr<PWView> window = controller ? std::static_pointer_cast<PWView>(controller->window()) : nullptr;
        if (!window && animationContext())
            window = animationContext()->animationWindow();
        if (window)
            window->addSubview(appView_);
    }
}

std::shared_ptr<HTCenterAppZoomSettings> HTCenterAppIconZoomAnimator::appSettings() const
{
    // The settings must be HTCenterAppZoomSettings; for another type the cast gives null, and the
    // callers here use the result unchecked.
    return std::dynamic_pointer_cast<HTCenterAppZoomSettings>(settings());
}

FNPoint HTCenterAppIconZoomAnimator::cameraPosition() const
{
    auto zoom = zoomView();
    const FNPoint center{destinationFrame_.midX(), destinationFrame_.midY()};
    return zoom ? zoom->convertPointFromView(center, referenceView().get()) : center;
}

double HTCenterAppIconZoomAnimator::_iconZoomDelay() const
{
    // One signed setting feeds both delays, so at most one is above 0: a head start of 0.1 holds
    // the icons back 0.1 s, and -0.1 holds the application back instead.
    const double headStart = appSettings()->appHeadStart();
    return headStart > 0 ? headStart : 0;
}

double HTCenterAppIconZoomAnimator::_appZoomDelay() const
{
    const double headStart = appSettings()->appHeadStart();
    return headStart < 0 ? -headStart : 0;
}

void HTCenterAppIconZoomAnimator::_prepareAnimation()
{
    appView_->setHidden(false);
    // Has to come first, as it creates the zoom view the wrapper is placed in.
    HTCenterIconZoomAnimator::_prepareAnimation();
    auto zoom = zoomView();
    if (!zoom)
        return;
    const FNRect reference = referenceView()->bounds();
    // The wrapper rests at the middle of the reference view; _zoomAppForZoomFraction shifts it
    // from there to the centre of its destination frame.
    appView_->setCenter(zoom->convertPointFromView({reference.midX(), reference.midY()}, referenceView().get()));
    zoom->addSubview(appView_);
}

void HTCenterAppIconZoomAnimator::_zoomAppForZoomFraction(float fraction)
{
    // Depth is linear in the fraction, apparent size is not: from a scale of 0.01, halfway gives
    // about 1 / 50.5, or 0.02, and 0.9 about 0.09. Most of the growth comes at the end.
    appView_->layer()->setZPosition((1 - fraction) * HTCenterIconZoomScaleToZPosition(distantScale_));
    const FNPoint camera = cameraPosition();
    const FNPoint center = appView_->center();
    appView_->setTransform(FNAffineTransform::translation(fraction * (camera.x - center.x), fraction * (camera.y - center.y)));
}

void HTCenterAppIconZoomAnimator::_fadeAppForZoomFraction(float fraction) { appView_->setAlpha(fraction); }

void HTCenterAppIconZoomAnimator::_setAnimationFraction(float fraction)
{
    HTCenterIconZoomAnimator::_setAnimationFraction(fraction);
    _zoomAppForZoomFraction(fraction);
    _fadeAppForZoomFraction(fraction);
}

unsigned HTCenterAppIconZoomAnimator::_numberOfSignificantAnimations()
{
    // The extra one is the zoom; the fade gets no shared completion and must not be counted.
    return HTCenterIconZoomAnimator::_numberOfSignificantAnimations() + 1;
}

void HTCenterAppIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(float fraction, double delay,
                                                                                  Completion shared)
{
    HTCenterIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, shared);
    const double appDelay = _appZoomDelay() + delay;
    auto settings = appSettings();
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActionsCompletion(
        GWUIAnimationFactory::factoryWithSettings(settings->appZoomSettings()->GWAnimationSettings()), appDelay,
        _weakStep(&HTCenterAppIconZoomAnimator::_zoomAppForZoomFraction, fraction), std::move(shared));
    // Runs on its own settings beside the zoom, so a fade that lasts longer does not hold up the
    // shared completion.
    GWUIAnimationFactory::animateWithFactoryAdditionalDelayActions(
        GWUIAnimationFactory::factoryWithSettings(settings->appFadeSettings()->GWAnimationSettings()), appDelay,
        _weakStep(&HTCenterAppIconZoomAnimator::_fadeAppForZoomFraction, fraction));
}

void HTCenterAppIconZoomAnimator::_cleanupAnimation()
{
    appView_->setTransform(FNAffineTransform::identity());
    appView_->layer()->setZPosition(0);
    appView_->removeFromSuperview();
    HTCenterIconZoomAnimator::_cleanupAnimation();
}
