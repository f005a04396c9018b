#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"

// A car transition that animates nothing: it finishes as soon as it starts.
class HTUIAurigaNullAnimationController : public HTUIAurigaScreenAnimationController {
public:
    using HTUIAurigaScreenAnimationController::HTUIAurigaScreenAnimationController;

    bool _isNullAnimation() const override { return true; }
};
