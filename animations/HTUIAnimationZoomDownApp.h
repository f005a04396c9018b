#pragma once

#include "animations/HTUIAnimationZoomUpDown.h"
#include "animations/HTUIMainScreenAnimationController.h"

#include <functional>
#include <memory>

class HTAppStatusBarSettingsAssertion;
class HTAppStatusBarTransitionInfo;
class PWStatusBarStyleRequest;
class SHSceneContextHostManager;

// The host requester under which a suspend zoom shows the application live.
inline constexpr const char* HTSuspendWithZoomAnimationRequester = "com.varnel.hearth.suspendwithzoomanimation";
// Held on the controller while the home screen's icons fly back after the zoom.
inline constexpr const char* HTUnscatterIconsMilestone = "UnscatterIcons";

// The suspend of the application in front as a zoom: a picture of it (its live view, a picture
// of its scene taken now, or its launch picture) shrinks into the centre of the screen and fades,
// the wallpaper goes back to the home screen's style, and the icons fly back in; the system
// gesture steps it by the finger. Main thread only.
class HTUIAnimationZoomDownApp : public HTUIMainScreenAnimationController, public HTUIAnimationZoomUpDown {
public:
    using ZoomCompletion = std::function<void(bool finished)>;

    explicit HTUIAnimationZoomDownApp(std::shared_ptr<HTWorkspaceTransitionRequest> request, bool zoomFullLayoutBounds = false);
    ~HTUIAnimationZoomDownApp() override;

    // The application leaving the primary role.
    std::shared_ptr<HTWorkspaceApplication> deactivatingApp() const override;
    // The deactivation's duration (setting 1), else 0.5 s on a tablet and 0.4 s otherwise.
    double _animationDuration() const;
    // The deactivation's delay (setting 2), else 0.
    double _animationDelay() const;
    // A picture taken now zooms only when the zoom starts at once.
    bool prefersLayerHostSnapshot();
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    bool zoomsStatusBar() const { return zoomOther_; }
    // How the status bar changes with the zoom, as worked out when it was prepared.
    const std::shared_ptr<HTAppStatusBarTransitionInfo>& appStatusBarTransitionInfo() const { return appStatusBarTransitionInfo_; }
    std::shared_ptr<HTAppStatusBarTransitionInfo> appStatusBarTransitionInfoWithStartEffectivelyHiddenEndStyleRequestEndOrientation(
        bool startHidden, const std::shared_ptr<PWStatusBarStyleRequest>& end, int endOrientation) const;

    // The view zoomed in place of a picture in a split layout; none otherwise.
    const std::shared_ptr<PWView>& animatableWrapperView() const { return wrapperView_; }

    // HTUIAnimationZoomUpDown
    void setAnimatableWrapperView(std::shared_ptr<PWView> view) override { wrapperView_ = std::move(view); }
    std::shared_ptr<const GWAnimationSettings> animationSettings() override;
    void setAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings) override
    {
        animationSettings_ = std::move(settings);
    }

protected:
    virtual void prepareZoom();
    virtual std::shared_ptr<const GWAnimationSettings> animateZoomWithCompletion(ZoomCompletion completion);
    virtual void cleanupZoom();
    void _animateWallpaperWithFactory(const std::shared_ptr<GWUIAnimationFactory>& factory);
    // The fake home-screen status bar follows the zoom with its timing.
    void _animateFakeStatusBarWithDurationDelay(double duration, double delay) const;
    std::shared_ptr<HTApplication> _deactivatingApplication() const;
    // For a subclass that prepares its own view in place of the application's picture.
    void _setViewToAnimate(std::shared_ptr<PWView> view) { viewToAnimate_ = std::move(view); }

    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;
    std::vector<std::shared_ptr<PWView>> _viewsForAnimationStepping() override;

private:
    std::shared_ptr<PWView> viewToAnimate_;
    std::shared_ptr<HTAppStatusBarTransitionInfo> appStatusBarTransitionInfo_;
    bool zoomOther_ = true;
    std::shared_ptr<const GWAnimationSettings> animationSettings_;
    std::shared_ptr<SHSceneContextHostManager> deactivatingContextHostManager_;
    std::shared_ptr<PWView> wrapperView_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    const bool zoomFullLayoutBounds_;
};
