#pragma once

#include "workspace/HTActivateAppUnderLockScreenWorkspaceTransaction.h"

#include <memory>

class HTWorkspaceApplication;

// Brings the lock screen back over the application that was in front: the request's layout goes
// in under it, and while the interface was unlocked the lock screen slides in over it.
class HTReturnToLockscreenWorkspaceTransaction : public HTActivateAppUnderLockScreenWorkspaceTransaction {
public:
    HTReturnToLockscreenWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                             std::shared_ptr<HTLockScreenViewControllerBase> lockScreenController);

    const std::shared_ptr<HTWorkspaceApplication>& fromApp() const { return fromApp_; }

protected:
    void _begin() override;
    std::uint32_t _serialOverlayPreDismissalOptions() const override { return static_cast<std::uint32_t>(-4); }
    std::shared_ptr<HTUIAnimationController> _setupAnimation() override;
    void _animationWillBegin(bool animated) override;
    void _animationDidFinish() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    std::shared_ptr<HTWorkspaceApplication> fromApp_;
    bool animatedAppDeactivation_ = false;
};
