#pragma once

#include "workspace/HTAlertWorkspaceTransaction.h"

#include <memory>

class FNNotificationObservation;

// Replaces one full-screen alert by another: an alert brought up over the active one, or the top
// alert taken down back to the one below. An activation changes the alerts beside its animation;
// a deactivation with an animation waits for it to end first.
class HTAlertToAlertWorkspaceTransaction : public HTAlertWorkspaceTransaction {
public:
    explicit HTAlertToAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTAlertToAlertWorkspaceTransaction() override;

    const std::shared_ptr<HTWorkspaceAlert>& activatingAlert() const { return activatingAlert_; }
    const std::shared_ptr<HTWorkspaceAlert>& deactivatingAlert() const { return deactivatingAlert_; }
    bool isActivation() const { return activation_; }

    // HTUIAnimationControllerObserver
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    std::shared_ptr<HTUIAnimationController> _activationAnimation();
    std::shared_ptr<HTUIAnimationController> _deactivationAnimation();
    void _doAlertTransition();
    void _deactivateAlertIfNecessary();
    // Leaving the call screen for the lock screen while a call goes on: the next unlock returns
    // to the call unless the home button took the call screen away.
    void _noteReturnToCallIfLeavingTheCallScreen();
    void _takeOutRemoteAlertThatGoesOnLock();

    std::shared_ptr<HTWorkspaceAlert> activatingAlert_;
    std::shared_ptr<HTWorkspaceAlert> deactivatingAlert_;
    std::shared_ptr<FNNotificationObservation> alertAnimationObservation_;
    bool activation_ = false;
    bool animatingAlertDeactivation_ = false;
    bool alertTransitionDone_ = false;
};
