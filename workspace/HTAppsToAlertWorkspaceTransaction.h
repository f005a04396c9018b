#pragma once

#include "workspace/HTAlertWorkspaceTransaction.h"

#include <functional>
#include <memory>
#include <vector>

class HTAlert;
class HTWorkspaceApplication;

// Brings a full-screen alert up over the applications or the home screen: at once, or with the
// animation its kind asks for (from the main switcher, a remote alert comes only once the
// switcher has gone); the applications' scenes change once the alert covers them.
class HTAppsToAlertWorkspaceTransaction : public HTAlertWorkspaceTransaction {
public:
    static constexpr const char* kDeferringAlertActivationMilestone = "HTDeferringAlertActivationTillAnimationCompletesMilestone";

    explicit HTAppsToAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::vector<std::shared_ptr<HTWorkspaceApplication>>& topApplications() const { return topApplications_; }
    const std::shared_ptr<HTWorkspaceAlert>& activatingAlert() const { return activatingAlert_; }
    const std::function<void()>& alertActivationBlock() const { return alertActivationBlock_; }
    void setAlertActivationBlock(std::function<void()> block) { alertActivationBlock_ = std::move(block); }

    // HTUIAnimationControllerObserver
    void animationControllerWillBeginAnimation(const std::shared_ptr<HTUIAnimationController>& controller, bool animated) override;
    void animationControllerDidFinishAnimation(const std::shared_ptr<HTUIAnimationController>& controller) override;

protected:
    void _begin() override;
    void _didComplete() override;
    FNValue::Dictionary _customizedDescriptionProperties() const override;

private:
    void _activateAlert();
    // The animation for the alert's kind; sets deferred when the alert must wait for it.
    std::shared_ptr<HTUIAnimationController> _animationForAlert(bool overApplications, bool& deferred);
    bool _isFromBoot() const;
    // Takes out of the layout under the alert the applications that ended while the animation ran.
    void _dropApplicationsThatExitedMeanwhile();

    std::vector<std::shared_ptr<HTWorkspaceApplication>> topApplications_;
    std::vector<std::shared_ptr<HTWorkspaceApplication>> runningAtBegin_;
    std::shared_ptr<HTWorkspaceAlert> activatingAlert_;
    std::function<void()> alertActivationBlock_;
    bool animatedAppDeactivation_ = false;
};
