#pragma once

#include "animations/HTIconAnimatorDelegate.h"
#include "car/HTUIAurigaScreenAnimationController.h"

#include <memory>

class HTAlert;
class HTIconAnimator;
class HTWorkspaceApplication;
class PWView;

// The way back to the car launcher: the leaving application's car scene shrinks into its icon on
// the car home screen through an icon animator of the car icons, shown again under it (or fades
// out when motion is reduced), and the car status bar's separator comes back with the icons.
class HTUIAurigaZoomDownAppToHomeAnimation : public HTUIAurigaScreenAnimationController, public HTIconAnimatorDelegate {
public:
    static constexpr double kSeparatorDuration = 0.25;
    static constexpr double kSeparatorDelay = 0.235;

    HTUIAurigaZoomDownAppToHomeAnimation(std::shared_ptr<HTWorkspaceApplication> deactivatingApp, std::shared_ptr<HTAlert> alertImpersonator,
                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaZoomDownAppToHomeAnimation() override;

    const std::shared_ptr<HTAlert>& alertImpersonator() const { return alertImpersonator_; }
    bool fromAssistant() const { return fromAssistant_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

    // HTIconAnimatorDelegate
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>& animator) override;

protected:
    // HTUIAnimationController
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

    // The live picture that shrinks: the application's car scene over the container.
    virtual std::shared_ptr<PWView> _viewToAnimate();
    virtual void _disableHosting();
    const std::shared_ptr<HTWorkspaceApplication>& app() const { return app_; }

private:
    void _animateZoom();
    void _finishedAnimation(bool success);

    std::shared_ptr<HTWorkspaceApplication> app_;
    std::shared_ptr<HTAlert> alertImpersonator_;
    bool fromAssistant_ = false;
    std::shared_ptr<PWView> viewToAnimate_;
    std::shared_ptr<HTIconAnimator> iconAnimator_;
    bool animationFinished_ = false;
};
