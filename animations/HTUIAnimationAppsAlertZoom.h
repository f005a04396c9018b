#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>
#include <string>

class HTAppStatusBarSettingsAssertion;
class HTWindowSelfHostWrapper;
class HTWorkspaceApplication;
class PWStatusBarStyleRequest;
class PWView;

// The applications shrinking away behind a full-screen alert or growing back from behind it, seen
// through a live host of the main display's scene window. The two directions share this.
class HTUIAnimationAppsAlertZoom : public HTUIMainScreenAnimationController {
public:
    ~HTUIAnimationAppsAlertZoom() override;

    const std::shared_ptr<HTWorkspaceApplication>& primaryApp() const { return primaryApp_; }
    std::shared_ptr<PWView> appContextHostView() const;

protected:
    HTUIAnimationAppsAlertZoom(std::shared_ptr<HTWorkspaceTransitionRequest> request, std::string requester,
                               std::shared_ptr<HTWorkspaceApplication> primaryApp);

    // Hosts the applications in the container at the scale and alpha, and with deactivating
    // applications hides the real status bar behind a fake one of the request's style.
    void _prepareZoomFrom(double scale, double alpha, const std::shared_ptr<PWStatusBarStyleRequest>& fakeBarStyle);
    // Moves the fake bar to the style over the duration.
    static void _animateFakeStatusBar(long style, double duration);
    void _cleanupAnimation() override;

private:
    const std::string requester_;
    std::shared_ptr<HTWorkspaceApplication> primaryApp_;
    std::shared_ptr<HTWindowSelfHostWrapper> appContextHostWrapper_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
};
