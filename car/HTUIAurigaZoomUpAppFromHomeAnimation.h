#pragma once

#include "car/HTUIAurigaScreenAnimationController.h"
#include "foundation/FNGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GWAnimationSettings;
class HTAlert;
class HTApplication;
class HTWorkspaceApplication;
class PWView;

// The launch from the car launcher: the application's car scene grows out of its icon on the car
// home screen to the whole car screen (or fades in when motion is reduced), once its car scene
// exists and it is active; the car status bar's separator goes with the icons.
class HTUIAurigaZoomUpAppFromHomeAnimation : public HTUIAurigaScreenAnimationController {
public:
    HTUIAurigaZoomUpAppFromHomeAnimation(std::shared_ptr<HTWorkspaceApplication> activatingApp, std::shared_ptr<HTAlert> alertImpersonator,
                                         std::shared_ptr<HTAurigaScreenController> aurigaScreenController);
    ~HTUIAurigaZoomUpAppFromHomeAnimation() override;

    const std::shared_ptr<HTAlert>& alertImpersonator() const { return alertImpersonator_; }
    bool fromAssistant() const { return fromAssistant_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }

    // Where the car home screen shows the icon, in the coordinates of the view; none when no icon
    // view shows it.
    static std::optional<FNRect> iconFrameInView(const HTAurigaScreenController& controller, const std::string& leafIdentifier,
                                                 const PWView& view);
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
    bool animationFinished_ = false;
};
