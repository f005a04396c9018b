#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class GWUIAnimationFactory;
class HTAwayViewPluginController;
class HTLockOverlayContext;

// Extra work that goes with a plug-in becoming, or ceasing to be, the displayed one; the factory
// is absent when the change is not animated.
using HTLockScreenPluginAnimationBlock = std::function<void(const std::shared_ptr<GWUIAnimationFactory>&)>;

// The record of one enabled lock-screen plug-in, kept under the name it was enabled with.
class HTLockScreenPlugin : public FNObject {
public:
    HTLockScreenPlugin(std::string bundleName, std::shared_ptr<HTAwayViewPluginController> controller,
                       std::shared_ptr<HTLockOverlayContext> overlay)
        : bundleName_(std::move(bundleName)), controller_(std::move(controller)), overlay_(std::move(overlay))
    {
    }

    const std::string& bundleName() const { return bundleName_; }
    const std::shared_ptr<HTAwayViewPluginController>& controller() const { return controller_; }
    const std::shared_ptr<HTLockOverlayContext>& overlay() const { return overlay_; }
    // Run once, then cleared.
    HTLockScreenPluginAnimationBlock& auxiliaryActivationAnimationBlock() { return auxiliaryActivationAnimationBlock_; }
    HTLockScreenPluginAnimationBlock& auxiliaryDeactivationAnimationBlock() { return auxiliaryDeactivationAnimationBlock_; }

private:
    const std::string bundleName_;
    const std::shared_ptr<HTAwayViewPluginController> controller_;
    const std::shared_ptr<HTLockOverlayContext> overlay_;
    HTLockScreenPluginAnimationBlock auxiliaryActivationAnimationBlock_;
    HTLockScreenPluginAnimationBlock auxiliaryDeactivationAnimationBlock_;
};
