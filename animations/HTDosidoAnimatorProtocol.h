#pragma once

#include "animations/HTUIAnimationStepping.h"

#include <functional>
#include <memory>

class GWUIAnimationFactory;

// What the swap and swipe controllers drive: a swap animator or a stretch transformer, started
// once with a factory and a completion, stepped by a fraction, and cancelled at any time (the
// pending completion is then dropped unrun).
class HTDosidoAnimatorProtocol : public HTUIAnimationStepping {
public:
    using Completion = std::function<void(bool finished)>;

    virtual void animateDosidoWithFactoryCompletion(const std::shared_ptr<GWUIAnimationFactory>& factory, Completion completion) = 0;
    virtual void cancelDosido() = 0;
};
