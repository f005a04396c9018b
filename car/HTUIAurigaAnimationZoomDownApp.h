#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTWorkspaceApplication;
class PWView;

// A car application giving way to a car alert: its picture shrinks to nothing and fades while the
// alert comes up over it. The picture is the live car scene of an application that has finished
// launching frontmost, else a still picture of it, or the alert that stands in for it. Its timing
// is the application's: deactivation settings 1 (duration), 2 (delay) and 14 (start time, used
// instead of the delay).
class HTUIAurigaAnimationZoomDownApp : public HTUIAurigaScreenAnimationController {
public:
    static constexpr double kEndScale = 0.0001;
    static constexpr double kFadeStart = 0.4;
    static constexpr double kFadeLength = 0.6;

    HTUIAurigaAnimationZoomDownApp(std::shared_ptr<HTWorkspaceApplication> deactivatingApp,
                                   std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    HTUIAurigaAnimationZoomDownApp(std::shared_ptr<HTWorkspaceApplication> deactivatingApp, std::shared_ptr<HTAlert> alertImpersonator,
                                   std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaAnimationZoomDownApp() override;

    // 0.5 s on a tablet, else 0.4 s, unless the application says otherwise.
    double animationDuration() const;
    double animationStartTime() const;
    double animationDelay() const;
    // Without a delay the live scene is not rasterised: its own layers are drawn as they come.
    bool prefersLayerHostSnapshot() const { return animationDelay() == 0; }
    const std::shared_ptr<HTAlert>& alertImpersonator() const { return alertImpersonator_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<PWView>& hostView() const { return hostView_; }

protected:
    // HTUIAnimationController
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _disableHosting();
    void _reportEnd(bool finished);
    std::shared_ptr<PWView> _choosePicture();
    bool _pictureIsAlertView() const;

    std::shared_ptr<HTWorkspaceApplication> app_;
    std::shared_ptr<HTAlert> alertImpersonator_;
    std::shared_ptr<PWView> viewToAnimate_;
    std::shared_ptr<PWView> hostView_;
    bool addedHostView_ = false;
    bool reportedEnd_ = false;
};
