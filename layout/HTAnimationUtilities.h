#pragma once

#include <memory>

class LYMediaTimingFunction;

// Timing shared by the layout animations.
class HTAnimationUtilities {
public:
    // The curve of a primary or side application sliding over another.
    static std::shared_ptr<LYMediaTimingFunction> timingFunctionForPushAndPop();
};
