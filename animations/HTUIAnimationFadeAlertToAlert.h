#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTAlertManager;

// Fades an alert in over the one it replaces (the logout progress over another alert); a
// translucent one brings its wallpaper tunnel along.
class HTUIAnimationFadeAlertToAlert : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationFadeAlertToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    virtual double animationDuration() const { return 0.3; }
    const std::shared_ptr<HTAlert>& fromAlert() const { return fromAlert_; }
    const std::shared_ptr<HTAlert>& toAlert() const { return toAlert_; }
    bool alertIsTransparent() const { return alertIsTransparent_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;

private:
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTAlert> fromAlert_;
    std::shared_ptr<HTAlert> toAlert_;
    bool alertIsTransparent_ = false;
};
