#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTAlertManager;
class HTWorkspaceAlert;
class PWView;

// A plug-in's full-screen alert fades out to the home screen, after the delay and over the
// duration the leaving alert's deactivation gives.
class HTUIAnimationFadePluginAlertToHome : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationFadePluginAlertToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    double animationDuration() const;
    double animationDelay() const;

protected:
    void _prepareAnimation() override {}
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTAlertManager> alertManager_;
    std::shared_ptr<HTWorkspaceAlert> entity_;
    std::shared_ptr<HTAlert> alert_;
    std::shared_ptr<PWView> viewToAnimate_;
};
