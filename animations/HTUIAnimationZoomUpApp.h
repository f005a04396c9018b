#pragma once

#include "animations/HTUIAnimationZoomUpDown.h"
#include "animations/HTUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <string>

class HTAppView;
class HTAppStatusBarSettingsAssertion;
class HTAppStatusBarTransitionInfo;
class PWStatusBarStyleRequest;
class SHSceneContextHostManager;

// The host requester under which a launch zoom shows the application live.
inline constexpr const char* HTLaunchWithZoomAnimationRequester = "com.varnel.hearth.launchwithzoomanimation";
// The picture of the application a launch zooms while the application is not yet active.
inline constexpr const char* HTSuspendSnapshotImageName = "HTSuspendSnapshot";

enum HTUIAnimationZoomUpTransition : std::int32_t {
    HTUIAnimationZoomUpTransitionNone = 0,
    HTUIAnimationZoomUpTransitionZoom = 1,
    HTUIAnimationZoomUpTransitionFade = 2,
    HTUIAnimationZoomUpTransitionReducedMotionFade = 3,
};

// The launch of an application as a zoom: a picture of the application (its launch picture in a
// crossfade view over its live view, or the live view itself for a resumed application) grows in
// the container, the wallpaper takes the application's style, and once both the zoom has ended
// and the application is active the picture cross-fades to the live view and the animation ends.
// An application that stops running on the way ends it without the crossfade. Main thread only.
class HTUIAnimationZoomUpApp : public HTUIMainScreenAnimationController, public HTUIAnimationZoomUpDown {
public:
    using ZoomCompletion = std::function<void(bool finished)>;

    explicit HTUIAnimationZoomUpApp(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationZoomUpApp() override;

    // The activation's duration (setting 56), else 0.5 s on a tablet and 0.4 s otherwise.
    double animationDuration() const;
    // The activation's delay (setting 11), else 0.
    double animationDelay() const;
    std::int32_t animationTransition() const { return animationTransition_; }
    void setAnimationTransition(std::int32_t transition) { animationTransition_ = transition; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<PWView>& contextHostView() const { return contextHostView_; }
    bool zoomHostView() const { return zoomHostView_; }
    // Whether the application's own status bar is part of the zooming picture.
    bool zoomsStatusBar() const { return zoomOther_; }
    // How the status bar changes with the zoom, as worked out when it was prepared.
    const std::shared_ptr<HTAppStatusBarTransitionInfo>& appStatusBarTransitionInfo() const { return appStatusBarTransitionInfo_; }
    std::shared_ptr<HTAppStatusBarTransitionInfo>
    appStatusBarTransitionInfoWithStartStyleRequestStartOrientation(const std::shared_ptr<PWStatusBarStyleRequest>& start,
                                                                    int startOrientation) const;
    bool finishedZooming() const { return finishedZooming_; }
    bool finishedActivating() const { return finishedActivating_; }
    bool finishedCrossfadingToHostView() const { return finishedCrossfadingToHostView_; }

    // The view zoomed in place of a picture in a split layout; none otherwise.
    const std::shared_ptr<PWView>& animatableWrapperView() const { return placeholderView_; }

    // HTUIAnimationZoomUpDown
    void setAnimatableWrapperView(std::shared_ptr<PWView> view) override { placeholderView_ = std::move(view); }
    std::shared_ptr<const GWAnimationSettings> animationSettings() override;
    void setAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings) override
    {
        animationSettings_ = std::move(settings);
    }

    bool isReasonableMomentToInterrupt() const override
    {
        return finishedZooming_ && !finishedActivating_ && !zoomHostView_;
    }

protected:
    // Hooks for the zoom from the home screen.
    virtual void prepareZoom();
    virtual std::shared_ptr<const GWAnimationSettings> animateZoomWithCompletion(ZoomCompletion completion);
    virtual void cleanupZoom() {}
    std::shared_ptr<GWUIAnimationFactory> crossfadeAnimationFactory() const;
    std::shared_ptr<HTApplication> _activatingApplication() const;
    void noteDependencyDidInvalidate();
    // The main application object turns to the target layout's orientation.
    void _noteTargetInterfaceOrientation() const;

    void _willSetupStartDependencies() override;
    Apps _animationProgressDependencies() override { return activatingApps(); }
    bool _waitsForApplicationActivationIfNecessary() override { return zoomHostView_; }
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _noteZoomDidFinish();
    void _maybeStartCrossfade();
    void _noteContextHostCrossfadeDidFinish();
    // In a split layout, the app view of the primary element the zoom moves.
    std::shared_ptr<HTAppView> _placeholderAppView() const;
    void _maybeReportAnimationFinished();

    std::shared_ptr<const GWAnimationSettings> animationSettings_;
    std::shared_ptr<PWView> contextHostView_;
    bool zoomHostView_ = false;
    std::shared_ptr<SHSceneContextHostManager> activatingContextHostManager_;
    bool zoomOther_ = true;
    std::int32_t animationTransition_ = HTUIAnimationZoomUpTransitionNone;
    std::shared_ptr<PWView> placeholderView_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTAppStatusBarTransitionInfo> appStatusBarTransitionInfo_;
    bool finishedZooming_ = false;
    bool finishedActivating_ = false;
    bool finishedCrossfadingToHostView_ = false;
    bool animationFinished_ = false;
    std::shared_ptr<PWView> viewToAnimate_;
};
