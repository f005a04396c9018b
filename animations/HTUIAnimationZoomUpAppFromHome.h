#pragma once

#include "animations/HTIconAnimatorDelegate.h"
#include "animations/HTUIAnimationZoomUpApp.h"

class HTIconAnimator;

// The launch from the home screen: an icon animator of the folder shown moves the icons and the
// application's picture together, so that the application comes out of its icon (or grows from
// the centre when the folder's page does not show the icon, or fades under reduced motion).
class HTUIAnimationZoomUpAppFromHome : public HTUIAnimationZoomUpApp, public HTIconAnimatorDelegate {
public:
    using HTUIAnimationZoomUpApp::HTUIAnimationZoomUpApp;
    ~HTUIAnimationZoomUpAppFromHome() override;

    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

    // HTIconAnimatorDelegate
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>& animator) override;

protected:
    void prepareZoom() override;
    std::shared_ptr<const GWAnimationSettings> animateZoomWithCompletion(ZoomCompletion completion) override;
    void cleanupZoom() override;
    void _cleanupAnimation() override;

private:
    std::shared_ptr<HTIconAnimator> iconAnimator_;
};
