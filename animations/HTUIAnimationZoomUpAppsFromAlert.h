#pragma once

#include "animations/HTUIAnimationAppsAlertZoom.h"

class HTAlert;

inline constexpr const char* HTZoomUpAppsFromAlertRequester = "HTZoomUpAppsFromAlertRequester";

// A full-screen alert goes and the applications grow back from half size, fading in, once the
// alert's view has been dismissed.
class HTUIAnimationZoomUpAppsFromAlert : public HTUIAnimationAppsAlertZoom {
public:
    explicit HTUIAnimationZoomUpAppsFromAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    // The single-precision 0.3 the zoom was tuned with.
    double animationDuration() const { return static_cast<double>(0.3f); }
    double animationDelay() const { return 0.75; }
    const std::shared_ptr<HTAlert>& alert() const { return alert_; }

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;

private:
    std::shared_ptr<HTAlert> alert_;
};
