#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"

#include <memory>

class GWUIAnimationFactory;
class HTCarDosidoAnimator;
class HTWorkspaceApplication;
class PWView;

// One car application swapped for another side by side (the "dosido"): both live car scenes,
// hosted for the animation, move over together once the incoming application's car scene exists
// and it is active; an incoming application that stops running ends it as a failure.
class HTUIAurigaDosidoAnimation : public HTUIAurigaScreenAnimationController {
public:
    static constexpr float kSpacingBetweenViews = 25.0f;
    static constexpr int kStartOrientation = 1;

    HTUIAurigaDosidoAnimation(std::shared_ptr<HTWorkspaceApplication> fromApp, std::shared_ptr<HTWorkspaceApplication> toApp,
                              std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaDosidoAnimation() override;

    const std::shared_ptr<PWView>& fromView() const { return fromView_; }
    const std::shared_ptr<PWView>& toView() const { return toView_; }
    const std::shared_ptr<HTCarDosidoAnimator>& dosidoAnimator() const { return dosidoAnimator_; }
    bool fromAssistant() const { return fromAssistant_; }
    // The reduced-motion fade's settings with reduce motion on, else the switcher's dosido settings.
    static std::shared_ptr<GWUIAnimationFactory> _animationFactory();
    double _animationDelay() const;

protected:
    // HTUIAnimationController
    bool _waitsForApplicationActivationIfNecessary() override { return true; }
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override;
    void _willSetupStartDependencies() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _dosido();
    void _reportEnd(bool finished);
    void _cleanupHosting();

    std::shared_ptr<PWView> fromView_;
    std::shared_ptr<PWView> toView_;
    std::shared_ptr<HTCarDosidoAnimator> dosidoAnimator_;
    bool animationFinished_ = false;
    bool fromAssistant_ = false;
};
