#pragma once

#include "animations/HTUIAnimationZoomDownApp.h"

#include <string>

class HTIconAnimator;

// The return to the home screen: an icon animator of the folder shown takes the application's
// picture back into its icon among the icons (to the centre when the folder's page does not show
// the icon, a fade under reduced motion).
class HTUIAnimationZoomDownAppToHome : public HTUIAnimationZoomDownApp {
public:
    explicit HTUIAnimationZoomDownAppToHome(std::shared_ptr<HTWorkspaceTransitionRequest> request)
        : HTUIAnimationZoomDownApp(std::move(request))
    {
    }

    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

    // A launch zoom of the application cut short part-way: the next zoom that takes it home
    // starts from that pose (0 at the icon, 1 filling the screen) instead of the full screen.
    static void noteLaunchZoomCutShortAtFraction(const std::string& bundleIdentifier, float fraction);

protected:
    virtual bool _shouldUpdateStatusBarOnContentRestore() { return true; }
    void prepareZoom() override;
    std::shared_ptr<const GWAnimationSettings> animateZoomWithCompletion(ZoomCompletion completion) override;
    void cleanupZoom() override;

private:
    std::shared_ptr<HTIconAnimator> iconAnimator_;
};
