#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class GWUIAnimationFactory;
class HTAwayViewPluginController;

// Extra work that goes with a plug-in becoming, or ceasing to be, the displayed one; the factory
// is absent when the change is not animated.
using HTLockScreenPluginAnimationBlock = std::function<void(const std::shared_ptr<GWUIAnimationFactory>&)>;

// The record of one enabled lock-screen plug-in, kept under the name it was enabled with.
class HTLockScreenPlugin : public FNObject {
public:
    HTLockScreenPlugin(std::string bundleName, std::shared_ptr<HTAwayViewPluginController> controller)
        : bundleName_(std::move(bundleName)), controller_(std::move(controller))
    {
    }

    const std::string& bundleName() const { return bundleName_; }
    const std::shared_ptr<HTAwayViewPluginController>& controller() const { return controller_; }
    // Run once, then cleared.
    HTLockScreenPluginAnimationBlock& auxiliaryActivationAnimationBlock() { return auxiliaryActivationAnimationBlock_; }
    HTLockScreenPluginAnimationBlock& auxiliaryDeactivationAnimationBlock() { return auxiliaryDeactivationAnimationBlock_; }

private:
    const std::string bundleName_;
    const std::shared_ptr<HTAwayViewPluginController> controller_;
    HTLockScreenPluginAnimationBlock auxiliaryActivationAnimationBlock_;
    HTLockScreenPluginAnimationBlock auxiliaryDeactivationAnimationBlock_;
};
