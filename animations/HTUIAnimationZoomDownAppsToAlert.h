#pragma once

#include "animations/HTUIAnimationAppsAlertZoom.h"

inline constexpr const char* HTZoomDownAppsToAlertRequester = "HTZoomDownAppsToAlertRequester";

// A full-screen alert comes up and the applications shrink to half size behind it, fading out;
// the centres and the assistant are put away at the end.
class HTUIAnimationZoomDownAppsToAlert : public HTUIAnimationAppsAlertZoom {
public:
    explicit HTUIAnimationZoomDownAppsToAlert(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    double animationDuration() const;

protected:
    void _prepareAnimation() override;
    void _startAnimation() override;

private:
    void _animationFinished();
};
