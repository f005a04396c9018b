#pragma once

#include "car/HTUIAurigaZoomDownAppToHomeAnimation.h"

#include <memory>

// From now playing back to the car launcher: the live now-playing scene shrinks into the
// application's icon as a car application's scene would.
class HTUIAurigaZoomDownNowPlayingToHomeAnimation : public HTUIAurigaZoomDownAppToHomeAnimation {
public:
    using HTUIAurigaZoomDownAppToHomeAnimation::HTUIAurigaZoomDownAppToHomeAnimation;
    ~HTUIAurigaZoomDownNowPlayingToHomeAnimation() override;

protected:
    // HTUIAnimationController
    void _startAnimation() override;
    // HTUIAurigaZoomDownAppToHomeAnimation
    std::shared_ptr<PWView> _viewToAnimate() override;
    void _disableHosting() override;
};
