#pragma once

#include "animations/HTDosidoAnimator.h"

// The swap under reduced motion: both pictures at the origin, the outgoing one fades out while
// the incoming one fades in.
class HTReducedMotionDosidoAnimator : public HTDosidoAnimator {
public:
    using HTDosidoAnimator::HTDosidoAnimator;

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
};
