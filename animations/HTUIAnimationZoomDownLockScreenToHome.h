#pragma once

#include "animations/HTUIAnimationZoomDownAppToHome.h"

#include "foundation/FNGeometry.h"

#include <memory>
#include <optional>

class HTIconAnimator;
class HTLockScreenView;
class HTLockScreenViewController;
class HTLockToAppStatusBarAnimator;
class HTWindowSelfHostWrapper;

// The requester under which the zoom hosts the alert window and hides the lock screen's dimming.
inline constexpr const char* HTZoomDownLockScreenToHomeRequester = "HTUIAnimationZoomDownLockScreenToHome";

// An automatic unlock to the home screen: the lock screen, shown live through a host view of the
// alert window inside the home-screen window, shrinks into the middle of the grid and fades while
// the icons come back from beyond the viewer, as an application going home does.
class HTUIAnimationZoomDownLockScreenToHome : public HTUIAnimationZoomDownAppToHome {
public:
    explicit HTUIAnimationZoomDownLockScreenToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request);

    const std::shared_ptr<HTLockScreenViewController>& lockScreenViewController() const { return lockScreenViewController_; }
    const std::shared_ptr<HTLockToAppStatusBarAnimator>& statusBarAnimator() const { return statusBarAnimator_; }
    const std::shared_ptr<HTIconAnimator>& lockScreenIconAnimator() const { return iconAnimator_; }
    const std::shared_ptr<HTWindowSelfHostWrapper>& alertWindowHostWrapper() const { return alertWindowHostWrapper_; }

protected:
    void _prepareAnimation() override;
    bool _shouldDismissBanner() override;
    void prepareZoom() override;
    std::shared_ptr<const GWAnimationSettings> animateZoomWithCompletion(ZoomCompletion completion) override;
    void cleanupZoom() override;

private:
    std::shared_ptr<HTLockScreenViewController> lockScreenViewController_;
    std::shared_ptr<HTLockToAppStatusBarAnimator> statusBarAnimator_;
    std::shared_ptr<HTIconAnimator> iconAnimator_;
    std::shared_ptr<HTWindowSelfHostWrapper> alertWindowHostWrapper_;
    std::shared_ptr<PWWindow> alertWindow_;
    bool hidAlertWindow_ = false;
    std::shared_ptr<HTLockScreenView> lockView_;
    // The lock-screen view's own transform while the zoom turns it to the home screen's orientation.
    std::optional<FNAffineTransform> lockViewTransform_;
};
