#pragma once

#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>

class HTUIFullscreenAlertController;

// What a plug-in's full-screen alert controller posts, with itself as object.
inline constexpr char HTPluginFullscreenAlertDidAnimateInNotification[] = "HTPluginFullscreenAlertDidAnimateInNotification";
inline constexpr char HTPluginFullscreenAlertAnimatedOutNotification[] = "HTPluginFullscreenAlertAnimatedOutNotification";
inline constexpr char HTPluginFullscreenAlertUpdateForTransparentDismissNotification[] =
    "HTPluginFullscreenAlertUpdateForTransparentDismissNotification";

// A deactivation the shell handed back because it came too early, with its arguments.
struct HTUIFullscreenAlertDeactivationInvocation {
    bool animated = false;
    long style = 0;
    bool slidingDisplay = false;
    std::function<void()> invoke;
};

// The view controller of a plug-in's full-screen alert: it answers the shell's questions about
// the alert, runs its own in and out animations and posts when they end, and keeps a deactivation
// the shell handed back until it replays it. Main thread.
class HTUIFullscreenAlertController : public PWViewController {
public:
    virtual bool allowSuspension() const { return true; }
    virtual bool hasTranslucentBackground() const { return false; }
    virtual bool viewIsReadyToBeRemoved() const { return true; }
    virtual bool handleMenuButtonTap() { return false; }
    virtual bool handleLockButtonPressed() { return false; }
    virtual bool handleVolumeUpButtonPressed() { return false; }
    virtual bool handleVolumeDownButtonPressed() { return false; }
    virtual bool handleHeadsetButtonPressed(bool) { return false; }
    virtual void handleAutoLock() {}
    virtual bool allowStackingOfAlert(const std::shared_ptr<HTUIFullscreenAlertController>&) const { return false; }
    virtual void didFinishLaunchingFrontmost() {}

    bool shouldAnimateIn() const { return shouldAnimateIn_; }
    void setShouldAnimateIn(bool flag) { shouldAnimateIn_ = flag; }
    double animationStartTime() const { return animationStartTime_; }
    void setAnimationStartTime(double time) { animationStartTime_ = time; }

    // The animations; by default each ends at once with its notification.
    virtual void viewWillAnimateIn() {}
    virtual void animateViewIn();
    virtual void viewWillAnimateOut() {}
    virtual void animateViewOut();

    const std::optional<HTUIFullscreenAlertDeactivationInvocation>& pendingDeactivationInvocation() const
    {
        return pendingDeactivation_;
    }
    void setPendingDeactivationInvocation(HTUIFullscreenAlertDeactivationInvocation invocation)
    {
        pendingDeactivation_ = std::move(invocation);
    }
    // Replays the handed-back deactivation once, if there is one.
    void invokePendingDeactivation();

private:
    bool shouldAnimateIn_ = false;
    double animationStartTime_ = 0;
    std::optional<HTUIFullscreenAlertDeactivationInvocation> pendingDeactivation_;
};

// A full-screen alert that slides in, telling the shell how long the content beneath waits.
class HTUISlidingFullscreenAlertController : public HTUIFullscreenAlertController {
public:
    double animationDelayForOthersActivation() const { return animationDelayForOthersActivation_; }
    void setAnimationDelayForOthersActivation(double delay) { animationDelayForOthersActivation_ = delay; }

private:
    double animationDelayForOthersActivation_ = 0;
};
