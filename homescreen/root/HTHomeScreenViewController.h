#pragma once

#include "foundation/FNHoldRegistry.h"
#include "toolkit/PWViewController.h"

#include <optional>
#include <set>
#include <string>

// The home-screen window's root view controller: it decides whether the home screen may turn now
// (nothing scrolling, dragged, animating or touched, no prevention reason held) and tells the
// wallpaper, reachability and idle timer around every turn.
class HTHomeScreenViewController : public PWViewController {
public:
    void loadView() override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    // Reasons are a set: the same reason twice counts once. Removing the last one re-reads the
    // device orientation while the home screen shows. An empty reason is a programming error.
    void setAllowIconRotationForReason(bool allow, const std::string& reason);
    const std::optional<std::set<std::string>>& iconRotationPreventionReasons() const { return iconRotationPreventionReasons_; }
    void disableAnimationForNextIconRotation() { disableAnimationForNextIconRotation_ = true; }
    void forceIconInterfaceOrientationDuration(int orientation, double duration);

    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;
    void _prepareForTransitionToSizeAndInterfaceOrientationWithTransitionCoordinator(
        FNSize size, int orientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator);
    void _animateTransitionToSizeAndInterfaceOrientationWithTransitionContext(
        FNSize size, int orientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>& context);
    void _cleanupAfterTransitionToSizeFromInterfaceOrientationWithTransitionContext(
        FNSize size, int fromOrientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>& context);

private:
    std::optional<std::set<std::string>> iconRotationPreventionReasons_;
    bool disableAnimationForNextIconRotation_ = false;
    const std::shared_ptr<FNHoldSource> holdSource_ =
        FNHoldRegistry::addSource("HTHomeScreenViewController", [this](FNHoldReport& report) {
            if (iconRotationPreventionReasons_)
                report.addEach("icon rotation prevented", *iconRotationPreventionReasons_);
        });
};
