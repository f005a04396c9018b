#pragma once

#include "animations/HTDosidoAnimator.h"

// A swap whose sliding pair dips away from the viewer and comes back on the way: the base
// side-by-side slide under a perspective, with the pictures turned upright in a container turned to
// the outgoing orientation. No transition of the shell chooses it; it is kept for those built on
// the swap animators.
class HTZPositionDosidoAnimator : public HTDosidoAnimator {
public:
    using HTDosidoAnimator::HTDosidoAnimator;

    // The perspective the container gives the pair (about 1/815).
    static constexpr double kPerspective = -0.0012266;

protected:
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
    void _cleanupDosido() override;
};
