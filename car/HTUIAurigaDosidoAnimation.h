#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"

#include <memory>

class GWUIAnimationFactory;
class HTAlert;
class HTApplication;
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
    // An application and a car alert that stands in for an application, either way round: the
    // alert's side is the car alerts' scene.
    static std::shared_ptr<HTUIAurigaDosidoAnimation>
    fromAppToAlertImpersonatorAurigaScreenController(std::shared_ptr<HTWorkspaceApplication> fromApp, std::shared_ptr<HTAlert> alert,
                                                     std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    static std::shared_ptr<HTUIAurigaDosidoAnimation>
    fromAlertImpersonatorToAppAurigaScreenController(std::shared_ptr<HTAlert> alert, std::shared_ptr<HTWorkspaceApplication> toApp,
                                                     std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaDosidoAnimation() override;

    const std::shared_ptr<HTAlert>& alertImpersonator() const { return alertImpersonator_; }
    // The application an alert of either side stands for when it is neither side's: its car
    // scene is hosted hidden during the swap, so that it shows nowhere else.
    const std::shared_ptr<HTApplication>& impersonatedApplication() const { return impersonatedApplication_; }
    const std::shared_ptr<PWView>& viewToHide() const { return viewToHide_; }

    const std::shared_ptr<PWView>& fromView() const { return fromView_; }
    const std::shared_ptr<PWView>& toView() const { return toView_; }
    const std::shared_ptr<HTCarDosidoAnimator>& dosidoAnimator() const { return dosidoAnimator_; }
    bool fromAssistant() const { return fromAssistant_; }
    // The reduced-motion fade's settings with reduce motion on, else the switcher's dosido settings.
    static std::shared_ptr<GWUIAnimationFactory> _animationFactory();
    double _animationDelay() const;

protected:
    // For the members that take their pictures elsewhere; the to side's assistant flag is theirs to set.
    HTUIAurigaDosidoAnimation(std::shared_ptr<HTUIAnimationControllerTransitionContextProvider> provider,
                              std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    void _setFromAssistant(bool fromAssistant) { fromAssistant_ = fromAssistant; }
    // Takes the alert of one side (the target when alertIsTarget), its assistant flag when it is
    // the target, and the third application it may stand for.
    void _commonInitAlert(std::shared_ptr<HTAlert> alert, bool alertIsTarget);
    bool alertIsTarget() const { return alertIsTarget_; }
    // The car alerts' scene shown for the animation, over the container.
    std::shared_ptr<PWView> _alertHostView();
    // The two live pictures, hosted for the animation and framed in the container; the incoming
    // one may be none until its scene exists.
    virtual std::shared_ptr<PWView> _newFromView();
    virtual std::shared_ptr<PWView> _newToView();
    // A car scene's host view of the application, over the container.
    std::shared_ptr<PWView> _hostViewForApplication(const std::shared_ptr<HTWorkspaceApplication>& entity);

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
    std::shared_ptr<PWView> viewToHide_;
    std::shared_ptr<HTAlert> alertImpersonator_;
    bool alertIsTarget_ = false;
    std::shared_ptr<HTApplication> impersonatedApplication_;
    std::shared_ptr<HTCarDosidoAnimator> dosidoAnimator_;
    bool animationFinished_ = false;
    bool fromAssistant_ = false;
};
