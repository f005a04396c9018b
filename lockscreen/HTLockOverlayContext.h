#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class HTLockOverlayViewController;

// One overlay as the lock screen keeps it: its controller (may be absent), its priority among the
// overlays (higher covers lower) and what to do when it becomes the shown one and when it stops.
class HTLockOverlayContext : public FNObject {
public:
    using Block = std::function<void()>;

    HTLockOverlayContext(std::shared_ptr<HTLockOverlayViewController> viewController, std::uint32_t priority)
        : viewController_(std::move(viewController)), priority_(priority)
    {
    }

    const std::shared_ptr<HTLockOverlayViewController>& viewController() const { return viewController_; }
    std::uint32_t priority() const { return priority_; }
    const Block& activationBlock() const { return activationBlock_; }
    void setActivationBlock(Block block) { activationBlock_ = std::move(block); }
    const Block& deactivationBlock() const { return deactivationBlock_; }
    void setDeactivationBlock(Block block) { deactivationBlock_ = std::move(block); }

    std::string description() const override;

private:
    const std::shared_ptr<HTLockOverlayViewController> viewController_;
    const std::uint32_t priority_;
    Block activationBlock_;
    Block deactivationBlock_;
};
