#pragma once

#include "animations/HTDosidoAnimator.h"
#include "animations/HTUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTAppView;
class HTLayoutState;
class HTAppStatusBarSettingsAssertion;
class HTSecureWindow;
class HTWindowSelfHostWrapper;

// The swap of what fills the main screen: the outgoing picture (the previous layout, or the home
// screen) and the incoming one move side by side through a swap animator (a slide-over, or a
// cross-fade under reduced motion) in a window of their own; around it the status bar is hidden,
// the bulletin window is busy, the wallpaper takes the incoming application's style, and once
// the slide is over and the incoming applications are active (or one stopped running) the
// animation ends. Main thread only.
class HTUIAnimationDosidoTransitionController : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationDosidoTransitionController(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                                     std::uint32_t direction = HTDosidoDirectionLeft,
                                                     bool fromAppWantsLiveContent = false);
    ~HTUIAnimationDosidoTransitionController() override;

    // The one window every swap animates in, made on first use.
    static std::shared_ptr<HTSecureWindow> transitionWindow();

    std::uint32_t direction() const { return direction_; }
    void setDirection(std::uint32_t direction) { direction_ = direction; }
    bool fromAppWantsLiveContent() const { return fromAppWantsLiveContent_; }
    void setFromAppWantsLiveContent(bool flag) { fromAppWantsLiveContent_ = flag; }
    bool requiresHostView() const { return requiresHostView_; }
    int fromOrientation() const { return fromOrientation_; }
    const std::shared_ptr<HTDosidoAnimator>& dosidoAnimator() const { return dosidoAnimator_; }
    const std::shared_ptr<PWView>& fromView() const { return fromView_; }
    const std::shared_ptr<PWView>& toView() const { return toView_; }
    bool dosidoDidComplete() const { return dosidoDidComplete_; }
    bool finishedActivating() const { return finishedActivating_; }
    bool activationFailed() const { return activationFailed_; }

    bool isReasonableMomentToInterrupt() const override
    {
        return dosidoDidComplete_ && !finishedActivating_ && !requiresHostView_;
    }
    void enableSteppingWithAnimationSettings(std::shared_ptr<const GWAnimationSettings> settings) override;
protected:
    // The succinct form, then the direction of the swap.
    std::optional<std::string> _ownDescription() const override;
    std::shared_ptr<GWUIAnimationFactory> _animationFactory() const;
    bool _isTransitionToLumen() const;
    // An application is launched from the search page, which goes away with the swap.
    bool _isTransitionFromLumen() const;
    // A still picture of what the screen shows, upright, without the banners and text effects:
    // the outgoing picture when no application goes away.
    std::shared_ptr<PWView> _mainScreenSnapshot();

    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    bool _waitsForApplicationActivationIfNecessary() override { return requiresHostView_; }
    Apps _animationProgressDependencies() override;
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    int orientationAtLaunch() const;
    void _performDosido();
    // The picture of the layout: the whole layout when the swap changes it as a whole, else its
    // primary element; each app view set up by the block.
    std::shared_ptr<PWView> _pictureOfLayout(const std::shared_ptr<HTLayoutState>& layout,
                                             const std::function<void(HTAppView&)>& setUp);
    // The return to search: the home screen hosted live, a status bar drawn onto it.
    std::shared_ptr<PWView> _hostedHomeScreenWithStatusBar();
    void _setupDisplayModeForAppViewDisplayMode(HTAppView& appView, int mode);
    void _setupDisplayModeForActivatingAppView(HTAppView& appView);
    void _setupDisplayModeForDeactivatingAppView(HTAppView& appView);
    void _performCrossfadeIfNeeded();
    void _maybeStartCrossfade();
    void _maybeReportAnimationFinished();

    std::shared_ptr<PWView> fromView_;
    std::shared_ptr<PWView> toView_;
    std::shared_ptr<HTDosidoAnimator> dosidoAnimator_;
    int fromOrientation_ = 0;
    bool requiresHostView_ = false;
    bool fromAppWantsLiveContent_ = false;
    bool dosidoDidComplete_ = false;
    bool crossfadeDidComplete_ = false;
    bool activationFailed_ = false;
    bool finishedActivating_ = false;
    bool committed_ = false;
    std::uint32_t direction_ = HTDosidoDirectionLeft;
    std::shared_ptr<HTWindowSelfHostWrapper> homeScreenHostWrapper_;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
};
