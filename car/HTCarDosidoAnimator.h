#pragma once

#include "animations/HTDosidoAnimator.h"

#include <memory>

class HTAurigaScreenController;

// The car's swap of two pictures side by side: they sit next to each other toward the driver's
// side of the car's layout and move over together while the pair dips back in depth.
class HTCarDosidoAnimator : public HTDosidoAnimator {
public:
    static constexpr const char* kZPositionAnimationKey = "zPosition-in-out";

    HTCarDosidoAnimator(std::shared_ptr<PWView> parentView, int fromOrientation, std::shared_ptr<HTAurigaScreenController> screenController);

    const std::shared_ptr<HTAurigaScreenController>& screenController() const { return screenController_; }

protected:
    // HTDosidoAnimator
    void _prepareDosido() override;
    void _animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) override;
    void _cleanupDosido() override;

private:
    std::shared_ptr<HTAurigaScreenController> screenController_;
};
