#pragma once

#include "core/HTWindow.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWViewController.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class GWUIAnimationFactory;
class HTAurigaSessionConfiguring;
class HTAurigaStatusBarStateProvider;

// The car's status bar: a vertical strip on the driver's side with a one-point separator beside
// it. Hidden while any reason asks; styles requested meanwhile show when it comes back. Its style
// questions and button presses go to the style delegate (the car screen controller).
class HTAurigaStatusBarViewController : public PWViewController, public PWStatusBarStyleDelegate {
public:
    static constexpr std::int64_t kDefaultStyle = 400;
    static constexpr std::int64_t kInCallStyle = 402;
    static constexpr std::int64_t kNavigationStyle = 403;

    explicit HTAurigaStatusBarViewController(std::shared_ptr<HTAurigaSessionConfiguring> configuration);
    const std::shared_ptr<HTAurigaStatusBarStateProvider>& statusBarStateProvider() const { return statusBarStateProvider_; }

    std::shared_ptr<PWStatusBarStyleDelegate> statusBarStyleDelegate() const { return statusBarStyleDelegate_; }
    void setStatusBarStyleDelegate(std::shared_ptr<PWStatusBarStyleDelegate> delegate);

    void setStatusBarHiddenForReasonWithAnimationFactory(bool hidden, const std::string& reason,
                                                         const std::shared_ptr<GWUIAnimationFactory>& factory);
    void updateStatusBarWithRequestedStyleAnimationFactory(std::int64_t style,
                                                           const std::shared_ptr<GWUIAnimationFactory>& factory);
    // New bars the caller owns, for transition animations.
    std::shared_ptr<PWStatusBar> newFakeStatusBar() { return newFakeStatusBarWithStyle(requestedStyle_); }
    std::shared_ptr<PWStatusBar> newFakeStatusBarWithStyle(std::int64_t style);

    bool _isStatusBarHidden() const { return !statusBarHideReasons_.empty(); }
    bool isSeparatorHidden() const { return separatorHidden_; }
    void setSeparatorHidden(bool hidden);

    const std::shared_ptr<PWStatusBar>& statusBarView() const { return statusBarView_; }
    const std::shared_ptr<PWView>& separatorView() const { return separatorView_; }
    std::int64_t requestedStyle() const { return requestedStyle_; }
    double statusBarWidth() const { return statusBarWidth_; }

    // PWViewController
    void loadView() override;
    void viewDidLayoutSubviews() override;

    // PWStatusBarStyleDelegate
    std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar* statusBar, std::int64_t requestedStyle,
                                                          std::uint32_t overrides) override;
    void statusBarWillAnimateFromHeightToHeightDurationAnimation(PWStatusBar* statusBar, double fromHeight,
                                                                 double toHeight, double duration, int animation) override;
    void statusBarDidTriggerButtonTypeWithAction(PWStatusBar* statusBar, std::int64_t buttonType,
                                                 std::int64_t action) override;

private:
    void _layoutStatusBar(PWStatusBar& statusBar);

    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
    const std::shared_ptr<HTAurigaStatusBarStateProvider> statusBarStateProvider_;
    std::shared_ptr<PWStatusBar> statusBarView_;
    std::shared_ptr<PWStatusBarStyleDelegate> statusBarStyleDelegate_;
    std::set<std::string> statusBarHideReasons_;
    std::int64_t requestedStyle_ = 0;
    bool styleHasBeenRequested_ = false;
    double statusBarWidth_ = 0;
    std::shared_ptr<PWView> separatorView_;
    bool separatorHidden_ = true;
};

// The window of the car's status bar. Touches on the strip's empty parts reach the windows below.
class HTAurigaStatusBarWindow : public HTWindow {
public:
    using HTWindow::HTWindow;
    // PWWindow: only a car status bar's controller may be the root.
    void setRootViewController(const std::shared_ptr<PWViewController>& controller) override;
    std::shared_ptr<PWView> hitTestWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) override;
    // The bar takes no presses: the car's buttons go on to the window that has the car's focus.
    void pressesEnded(const Presses& presses, const std::shared_ptr<PWEvent>& event) override;
};
