#pragma once

#include "animations/HTIconAnimatorDelegate.h"
#include "car/HTUIAurigaScreenAnimationController.h"
#include "foundation/FNGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GWAnimationSettings;
class HTAlert;
class HTApplication;
class HTIconAnimator;
class HTWorkspaceApplication;
class PWView;

// The launch from the car launcher: the application's car scene grows out of its icon on the car
// home screen to the whole car screen through an icon animator of the car icons (or fades in when
// motion is reduced), once its car scene exists and it is active; the car status bar's separator
// goes with the icons.
class HTUIAurigaZoomUpAppFromHomeAnimation : public HTUIAurigaScreenAnimationController, public HTIconAnimatorDelegate {
public:
    HTUIAurigaZoomUpAppFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<HTAlert> alertImpersonator,
                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaZoomUpAppFromHomeAnimation() override;

    const std::shared_ptr<HTAlert>& alertImpersonator() const { return alertImpersonator_; }
    bool fromAssistant() const { return fromAssistant_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }

    // The transform that lays a view of these bounds over the rectangle.
    static FNAffineTransform transformOntoRect(const FNRect& bounds, const FNRect& rect);
    // Runs the step now, or once the assistant's view has gone when the change came from it.
    static void runAfterAssistantDismissal(bool fromAssistant, const std::function<void()>& step);
    // The live picture of a car zoom: the application's car scene over the animation's container;
    // with an alert standing in for it, the car alerts' scene, the application's own held unseen.
    static std::shared_ptr<PWView> hostViewForZoom(HTUIAurigaScreenAnimationController& animation,
                                                   const std::shared_ptr<HTApplication>& application,
                                                   const std::shared_ptr<HTAlert>& alertImpersonator);
    // The car zooms' timing: the centre-launch animation settings.
    static std::shared_ptr<const GWAnimationSettings> zoomSettings();
    // The icon animator of a car zoom between the picture and the icon of the leaf identifier on
    // the car's current folder: a fade under reduce motion, the crossfade out of the icon when the
    // folder shows it, else the centre zoom; a plain one with no picture. None while the car shows
    // no icons.
    static std::shared_ptr<HTIconAnimator> iconAnimatorForZoom(const HTAurigaScreenController& controller, const std::string& leafIdentifier,
                                                               const std::shared_ptr<PWView>& picture);
    // The commit's timing of a zoom run by the animator.
    static std::shared_ptr<const GWAnimationSettings> iconAnimatorSettings(const HTIconAnimator& animator, double delay);
    // While the application zooms, the car icons spread under the car status bar when it draws there.
    static void installOverrideStrategy(const HTAurigaScreenController& controller, const std::shared_ptr<HTApplication>& application);

    const std::shared_ptr<HTIconAnimator>& iconAnimator() const { return iconAnimator_; }

    // HTIconAnimatorDelegate
    void iconAnimatorWasInvalidated(const std::shared_ptr<HTIconAnimator>& animator) override;

protected:
    // Without taking the assistant flag from the application or the impersonator.
    HTUIAurigaZoomUpAppFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<HTAlert> alertImpersonator,
                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController, bool readsFromAssistant);

    // HTUIAnimationController
    bool _waitsForApplicationActivationIfNecessary() override { return true; }
    Apps _animationProgressDependencies() override { return activatingApps(); }
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

    // The live picture that zooms: the application's car scene over the container.
    virtual std::shared_ptr<PWView> _viewToAnimate();
    virtual void _disableHosting();
    void _finishedAnimation(bool success);

private:
    void _zoom();

    std::shared_ptr<HTAlert> alertImpersonator_;
    bool fromAssistant_ = false;
    std::shared_ptr<PWView> viewToAnimate_;
    std::shared_ptr<HTIconAnimator> iconAnimator_;
    bool animationFinished_ = false;
};
