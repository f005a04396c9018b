#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HTAlert;
class HTAppStatusBarSettingsAssertion;
class HTLockScreenViewController;
class HTUILockScreenNotificationAnimationHandler;
class HTSceneLayoutAnimationWrapperView;
class HTWindowSelfHostWrapper;
class PWView;

inline constexpr const char* HTLockScreenToAppZoomInReason = "LockScreenToAppZoomIn";

// The unlock straight into applications: their picture comes in from five times its size over the
// lock screen, shrinking to the screen and fading in, while the lock screen fades away. Applications
// that must show live content are waited for. A lock screen listing notifications animates its
// list away itself and starts the zoom part-way. The transition ends once zoomed, switched to live
// content and the list's animation has ended.
class HTUIAnimationLockScreenToAppZoomIn : public HTUIMainScreenAnimationController {
public:
    explicit HTUIAnimationLockScreenToAppZoomIn(std::shared_ptr<HTWorkspaceTransitionRequest> request);
    ~HTUIAnimationLockScreenToAppZoomIn() override;

    const std::shared_ptr<HTAlert>& fromAlert() const { return fromAlert_; }
    const std::shared_ptr<PWView>& viewToAnimate() const { return viewToAnimate_; }
    const std::shared_ptr<HTSceneLayoutAnimationWrapperView>& animationWrapperView() const { return animationWrapperView_; }
    const std::shared_ptr<HTWindowSelfHostWrapper>& pipWindowWrapper() const { return pipWindowWrapper_; }
    const std::vector<std::string>& appsRequiringHostView() const { return appsRequiringHostView_; }
    bool finishedZooming() const { return finishedZooming_; }
    bool finishedActivating() const { return finishedActivating_; }
    bool finishedCrossfadingToHostView() const { return finishedCrossfadingToHostView_; }
    bool finishedNotificationAnimations() const { return finishedNotificationAnimations_; }
    const std::shared_ptr<HTUILockScreenNotificationAnimationHandler>& notificationAnimationHandler() const
    {
        return notificationAnimationHandler_;
    }

    bool isReasonableMomentToInterrupt() const override;

protected:
    std::shared_ptr<PWWindow> _getTransitionWindow() override;
    void _setHidden(bool hidden) override;
    bool _shouldDismissBanner() override { return false; }
    void _willSetupStartDependencies() override;
    Apps _animationProgressDependencies() override { return activatingApps(); }
    bool _waitsForApplicationActivationIfNecessary() override { return !appsRequiringHostView_.empty(); }
    void _applicationDependencyStateChanged() override;
    void _prepareAnimation() override;
    void _startAnimation() override;
    void _cleanupAnimation() override;

private:
    void _doAnimation(std::function<void(bool)> completion);
    void _finishedZooming();
    void _noteNotificationAnimationsDidFinish();
    void _maybeStartCrossfade();
    void _noteContextHostCrossfadeDidFinish();
    void _maybeReportAnimationFinished();
    bool _requiresHostView(const std::string& identifier) const;
    std::shared_ptr<HTLockScreenViewController> _lockScreenViewController() const;

    std::shared_ptr<HTAlert> fromAlert_;
    std::shared_ptr<HTSceneLayoutAnimationWrapperView> animationWrapperView_;
    std::shared_ptr<HTWindowSelfHostWrapper> pipWindowWrapper_;
    std::shared_ptr<PWView> viewToAnimate_;
    std::vector<std::string> appsRequiringHostView_;
    bool finishedZooming_ = false;
    bool finishedActivating_ = false;
    bool finishedCrossfadingToHostView_ = false;
    bool finishedNotificationAnimations_ = true;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> hideStatusBarAssertion_;
    std::shared_ptr<HTUILockScreenNotificationAnimationHandler> notificationAnimationHandler_;
    // The reveal, the switch to live content and the wallpaper's priority happen once.
    bool crossfadeStarted_ = false;
    bool reportedFinish_ = false;
    bool suppressingKeyboard_ = false;
};
