#pragma once

#include "alerts/HTAlertAdapter.h"

#include <memory>
#include <vector>

class FNNotificationObservation;
class HTUIFullscreenAlertController;

// What the adapter posts, with itself as object, as its controller's animations begin (the ends
// are the alert's own names).
inline constexpr char HTAlertAnimationInBeganNotification[] = "HTAlertAnimationInBeganNotification";
inline constexpr char HTAlertAnimationOutBegan[] = "HTAlertAnimationOutBegan";

// Shows a plug-in's full-screen alert controller as a full-screen alert: it passes the alert
// manager's questions and the hardware buttons to the controller, runs the controller's own
// animations and announces them, and keeps a class-wide table from controller to adapter so the
// controller's later deactivation finds its alert. Main thread.
class HTUIFullscreenAlertAdapter : public HTAlertAdapter {
public:
    explicit HTUIFullscreenAlertAdapter(std::shared_ptr<HTUIFullscreenAlertController> controller);
    ~HTUIFullscreenAlertAdapter() override;

    // The controller's entry points. The delay has no effect.
    static void activateAlertForControllerAnimatedAnimateCurrentDisplayOutWithDelayIsSlidingDisplay(
        const std::shared_ptr<HTUIFullscreenAlertController>& controller, bool animated, bool animateCurrentDisplayOut,
        bool withDelay, bool isSlidingDisplay);
    static void deactivateAlertForControllerAnimatedAnimateOldDisplayInWithStyleIsSlidingDisplay(
        const std::shared_ptr<HTUIFullscreenAlertController>& controller, bool animated, long style, bool isSlidingDisplay);
    static void alertAdapterDisplayDidDisappear(const std::shared_ptr<HTUIFullscreenAlertAdapter>& adapter);
    static std::shared_ptr<HTUIFullscreenAlertAdapter> _adapterForController(
        const std::shared_ptr<HTUIFullscreenAlertController>& controller);

    const std::shared_ptr<HTUIFullscreenAlertController>& controller() const { return controller_; }
    bool isAnimatingDeactivation() const { return animatingDeactivation_; }
    void setViewShouldAnimateIn(bool flag);

    void prepareViewToAnimateIn();
    void animateViewIn();
    void prepareViewToAnimateOut();
    void animateViewOut();

    // HTAlert
    bool isFullscreenPluginAlert() const override { return true; }
    bool allowsEventOnlySuspension() const override;
    bool hasTranslucentBackground() const override;
    bool handleMenuButtonTap() override;
    bool handleLockButtonPressed() override;
    bool handleVolumeUpButtonPressed() override;
    bool handleVolumeDownButtonPressed() override;
    bool handleHeadsetButtonPressed(bool down) override;
    void handleAutoLock() override;
    bool allowsStackingOfAlert(const std::shared_ptr<HTAlert>& other) const override;
    bool _shouldDismissSwitcherOnActivation() const override { return false; }
    bool isCurrentlyAnimatingActivation() const override { return animatingActivation_; }
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    void setDisplay(const std::shared_ptr<HTAlertView>& display) override;
    void activate() override;
    void deactivate() override;
    void displayDidDisappear() override;
    void viewWillAppear(bool animated) override;

private:
    void _pluginViewDidAnimatedIn();
    void _pluginViewAnimatedOut();
    void _updateForTransparentDismiss();

    const std::shared_ptr<HTUIFullscreenAlertController> controller_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    bool animatingDeactivation_ = false;
    bool animatingActivation_ = false;
};

// The display view of a plug-in's full-screen alert: it animates out through its alert when the
// content beneath animates back in, and readies the content beneath for a see-through dismissal.
class HTUIFullscreenAlertViewAdapter : public HTAlertViewAdapter {
public:
    explicit HTUIFullscreenAlertViewAdapter(const FNRect& frame) : HTAlertViewAdapter(frame) {}

    void setAlert(const std::shared_ptr<HTAlert>& alert) override;
    bool isReadyToBeRemovedFromView() const override;
    void alertDisplayWillBecomeVisible() override { revealedContentBeneathForDismiss_ = false; }
    bool shouldAnimateIconsIn() const;
    bool isAnimatingOut() const override;
    void viewAnimatedOut();
    void setShouldAnimateIn(bool flag);
    void dismiss() override;
    void updateHearthInPreparationForTransparentDismiss();

private:
    std::shared_ptr<HTUIFullscreenAlertAdapter> adapter() const;

    bool revealedContentBeneathForDismiss_ = false;
    bool animatingOut_ = false;
    bool dismissing_ = false;
};
