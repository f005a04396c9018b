/*
 * Adds depth to the base swap by extending its three stages. Preparing turns the views and sets a
 * perspective, animating lays a z-position keyframe animation over the base slide, and cleanup
 * takes the perspective and the animations off before the base cleans up.
 */
#include "animations/HTZPositionDosidoAnimator.h"

#include "animations/HTZOrderAnimatableView.h"
#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "compositing/LYTransform3D.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

namespace {

constexpr const char* kDipAnimationKey = "zPosition-in-out";

} // namespace

void HTZPositionDosidoAnimator::_prepareDosido()
{
    _rotateViewForOrientation(animationContainerView(), fromOrientation(), false);
    _rotateViewForOrientation(fromView(), fromOrientation(), true);
    // The incoming view is turned by fromOrientation() too, so both pictures match the container's
    // turn.
    _rotateViewForOrientation(toView(), fromOrientation(), true);
    HTDosidoAnimator::_prepareDosido();
    animationContainerView()->layer()->setSublayerTransform(LYTransform3D::perspective(kPerspective));
}

void HTZPositionDosidoAnimator::_animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                    Completion completion)
{
    // The completion goes to the base slide alone; the dip reports to nobody and borrows the
    // factory's duration, or the default without a factory.
    HTDosidoAnimator::_animateDosidoWithFactoryCompletion(factory, std::move(completion));
    auto dip = LYKeyframeAnimation::animationWithKeyPath(kLYLayerZPositionKeyPath);
    // Depth goes from 0 to -100 and back. With a viewing distance of about 815, the far point
    // shows at roughly 815 / 915, or 0.89 of full size.
    dip->setValues({0.0, -100.0, 0.0});
    dip->setKeyTimes({0, 0.5, 1.0});
    dip->setCalculationMode(kLYAnimationCubicPaced);
    dip->setDuration(factory ? factory->duration() : defaultDuration());
    dip->setTimingFunction(LYMediaTimingFunction::functionWithControlPoints(0.25, 0.1, 0.252, 1.0));
    dip->setRepeatCount(0);
    dip->setFillMode(kLYFillModeBackwards);
    _transformedContentView()->layer()->addAnimationForKey(dip, kDipAnimationKey);
}

void HTZPositionDosidoAnimator::_cleanupDosido()
{
    if (isCleanedUp())
        return;
    animationContainerView()->layer()->setSublayerTransform(LYTransform3D::identity());
    _transformedContentView()->layer()->removeAllAnimations();
    HTDosidoAnimator::_cleanupDosido();
}
