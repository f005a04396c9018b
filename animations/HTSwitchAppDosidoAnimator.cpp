/*
 * Runs the base slide and adds a scale animation to the container layer that goes from 1 to 0.98
 * and back, timed by the same factory when there is one.
 */
#include "animations/HTSwitchAppDosidoAnimator.h"

#include "compositing/LYKeyframeAnimation.h"
#include "compositing/LYLayer.h"
#include "compositing/LYMediaTimingFunction.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWView.h"

void HTSwitchAppDosidoAnimator::animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory,
                                                                   Completion completion)
{
    HTDosidoAnimator::animateDosidoWithFactoryCompletion(factory, std::move(completion));
    auto recoil = LYKeyframeAnimation::animationWithKeyPath("transform");
    const auto scale = [](double s) { return LYTransform3D::fromAffine(FNAffineTransform::scale(s, s)); };
    recoil->setValues({scale(1.0), scale(0.98), scale(1.0)});
    recoil->setKeyTimes({0, 0.5, 1.0});
    // The factory's settings go on first so that the fill mode, duration and timing function set
    // below have the last word. Without a factory the default duration is used.
    if (factory)
        factory->applySettingsToLYAnimation(recoil);
    recoil->setFillMode(kLYFillModeForwards);
    recoil->setDuration(factory ? factory->duration() : defaultDuration());
    // The dip is paced by its key times alone, even under a spring's settings.
    recoil->setTimingFunction(LYMediaTimingFunction::functionWithName(kLYMediaTimingFunctionLinear));
    animationContainerView()->layer()->addAnimationForKey(recoil, "recoil");
}
