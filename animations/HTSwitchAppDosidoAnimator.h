#pragma once

#include "animations/HTDosidoAnimator.h"

// The swap of the swipe between applications: the base side-by-side slide, with a recoil of the
// container to 98 % half-way, stepped with everything else under the finger.
class HTSwitchAppDosidoAnimator : public HTDosidoAnimator {
public:
    using HTDosidoAnimator::HTDosidoAnimator;

    void animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
};
