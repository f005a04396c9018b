#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "core/HTNotifications.h"
#include "toolkit/PWViewController.h"
#include "foundation/FNWeakCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTApplication;
class HTControlCenterRootView;
class HTSecureWindow;
class HTWindow;
class PWImageView;
class SHDisplayLayoutElement;
class SHScene;
class SHUIApplicationSceneDeactivationAssertion;

inline constexpr const char* HTControlCenterControllerWillPresentNotification = "HTControlCenterControllerWillPresentNotification";
inline constexpr const char* HTControlCenterControllerDidDismissNotification = "HTControlCenterControllerDidDismissNotification";

// The one owner of the control centre: the panel's window and root view, its content view
// controller, whether it may open now, every non-interactive presentation and dismissal, the
// observers and notifications that keep the shell informed, and its dismissal when the device
// locks. Lives for the process; main thread only.
class HTControlCenterController : public PWViewController, public HTControlCenterViewControllerDelegate {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void()>;

    HTControlCenterController();
    ~HTControlCenterController() override;

    static std::shared_ptr<HTControlCenterController> sharedInstance() { return _sharedInstanceCreatingIfNeeded(true); }
    static std::shared_ptr<HTControlCenterController> sharedInstanceIfExists() { return _sharedInstanceCreatingIfNeeded(false); }
    static std::shared_ptr<HTControlCenterController> _sharedInstanceCreatingIfNeeded(bool create);
    static double transitionAnimationDuration() { return 0.4; }
    // Counts a use of a control of the panel (a nil name counts nothing).
    static void notifyControlCenterControlDidActivate(const std::optional<std::string>& name, bool activate);

    void presentAnimated(bool animated) { presentAnimatedCompletion(animated, nullptr); }
    void presentAnimatedCompletion(bool animated, Completion completion);
    void dismissAnimated(bool animated) { dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, nullptr); }
    void dismissAnimatedCompletion(bool animated, Completion completion)
    {
        dismissAnimatedWithAdditionalAnimationsCompletion(animated, nullptr, std::move(completion));
    }
    void dismissAnimatedWithAdditionalAnimationsCompletion(bool animated, const Animations& additionalAnimations,
                                                           Completion completion);
    // A home press while anything of the panel shows puts it away.
    bool handleMenuButtonTap();

    bool isVisible() const;
    bool isGrabberVisible() const { return isVisible() && inGrabberOnlyMode_; }
    bool isAvailableWhileLocked() const;
    bool allowShowTransition() const;
    bool allowShowTransitionSystemGesture() const;
    bool _allowShowTransitionSystemGesture() const;
    bool allowHideTransition() const { return !transitioning_ && presented_; }
    bool isPresented() const { return presented_; }
    bool inGrabberOnlyMode() const { return inGrabberOnlyMode_; }
    bool isTransitioning() const { return transitioning_; }
    bool isFullyRevealed() const { return fullyRevealed_; }
    bool isUILocked() const { return uiLocked_; }
    void setUILocked(bool locked);
    float backgroundBrightness() const { return backgroundBrightness_; }

    void addObserver(const std::shared_ptr<HTControlCenterObserver>& observer);
    void removeObserver(const HTControlCenterObserver* observer) { observers_.remove(observer); }
    void preventDismissalOnLockForReason(bool prevent, const std::string& reason);
    void setAmbiguousActivationMarginForApp(float margin, const std::shared_ptr<HTApplication>& application);
    void setAmbiguousActivationMargin(float margin) { ambiguousActivationMargin_ = margin; }
    float _ambiguousActivationMargin() const;

    std::shared_ptr<HTWindow> _controlCenterWindow() const;
    const std::shared_ptr<HTControlCenterViewController>& viewController() const { return viewController_; }
    // What the device locking does to the panel: away at once, unless a reason keeps it.
    void _dismissOnLock();
    // Do nothing but say so: the interactive entry points are the gesture's.
    void beginTransitionWithTouchLocation(FNPoint location);
    void endTransitionWithVelocityCompletion(FNPoint velocity, const Completion& completion);

    // PWViewController
    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }
    bool shouldAutorotate() const override { return false; }
    // The panel turns with the window it was made for: its view takes the turned size about the
    // window's centre.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // HTControlCenterViewControllerDelegate
    void controlCenterViewControllerWantsDismissal(HTControlCenterViewController&) override { dismissAnimated(true); }
    bool controlCenterViewControllerCanHandleGestureRecognizer(HTControlCenterViewController&,
                                                               const PWGestureRecognizer& recognizer) override;
    void controlCenterViewControllerHandleTap(HTControlCenterViewController&, PWTapGestureRecognizer&) override
    {
        dismissAnimated(true);
    }
    void controlCenterViewControllerHandlePan(HTControlCenterViewController&, PWPanGestureRecognizer&) override {}
    void controlCenterViewControllerBackdropViewDidUpdate(HTControlCenterViewController&,
                                                          const std::shared_ptr<_PWBackdropView>& backdrop) override;

private:
    void start();
    void _enumerateObservers(const std::function<void(HTControlCenterObserver&)>& block);
    void setPresented(bool presented);
    void setTransitioning(bool transitioning);
    void _setupViewForPresentation();
    void _teardownWindowAfterPresentation();
    void _beginPresentation();
    void _presentWithDurationCompletion(double duration, Completion completion);
    void _dismissWithDurationAdditionalAnimationsCompletion(double duration, const Animations& additionalAnimations,
                                                           Completion completion);
    void _finishPresentingCompletion(bool open, const Completion& completion);
    void _endPresentation();
    void _revealToHeight(double height);
    double _yValueForOpen() const;
    void _updateCoveredContentSnapshot();
    void _clearCoveredContentSnapshot();
    void _resetControlAlpha();
    void hideGrabberAnimated(bool animated);
    void _lockStateChangedNotification();

    std::shared_ptr<SHScene> scene_;
    std::shared_ptr<HTSecureWindow> window_;
    std::shared_ptr<HTControlCenterRootView> rootView_;
    std::shared_ptr<HTControlCenterViewController> viewController_;
    std::shared_ptr<PWImageView> coveredContentSnapshot_;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    std::set<std::string> preventDismissalOnLockReasons_;
    bool uiLocked_ = false;
    FNWeakCollection<HTControlCenterObserver> observers_;
    int orientation_ = 1;
    bool completingTransitionOpen_ = false;
    bool presented_ = false;
    bool inGrabberOnlyMode_ = false;
    bool transitioning_ = false;
    bool fullyRevealed_ = false;
    float backgroundBrightness_ = 0;
    float ambiguousActivationMargin_ = 0;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
