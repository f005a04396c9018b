#pragma once

#include "bulletins/HTBulletinWindowController.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "gestures/HTReachabilityManager.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "toolkit/PWViewControllerTransitionContext.h"
#include "toolkit/PWViewControllerTransitioningDelegate.h"
#include "toolkit/_PWSettings.h"
#include "workspace/HTExtensionPointHandler.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HTBulletinObserverViewController;
class HTNotificationCenterSettings;
class HTNotificationCenterViewController;
class FNNotificationObservation;
class FNTimer;
class HTChevronView;
class FNCancellable;
class HTLockScreenActionContext;
class HTNotificationCenterBounceAnimator;
class HTNotificationCenterDismissScreenEdgePanGestureRecognizer;
class HTScreenEdgePanGestureRecognizer;
class HTWindow;
class HTWidgetViewController;
class LaunchStatsClient;
class PWImageView;
class PWLongPressGestureRecognizer;
class SHDisplayLayoutElement;
class SHUIApplicationSceneDeactivationAssertion;
class _HTNotificationCenterTransitionContext;
class _PWDynamicValueAnimation;

// Posted on the default centre by the controller around its presentations.
inline constexpr const char* HTNotificationCenterControllerWillPresentNotification = "HTNotificationCenterControllerWillPresent";
inline constexpr const char* HTNotificationCenterControllerDidPresentNotification = "HTNotificationCenterControllerDidPresent";
inline constexpr const char* HTNotificationCenterControllerMayDismissNotification = "HTNotificationCenterControllerMayDismiss";
inline constexpr const char* HTNotificationCenterControllerWillDismissNotification = "HTNotificationCenterControllerWillDismiss";
// Posted (no object) when a dismissal of the sheet has ended.
inline constexpr const char* HTNotificationCenterControllerDidDismissNotification = "HTNotificationCenterControllerDidDismissNotification";
// Posted system-wide.
inline constexpr const char* HTNotificationCenterDidPresentNotification = "HTNotificationCenterDidPresent";
// The orientation-lock override held while anything shows in the notification window for the centre.
inline constexpr const char* HTNotificationCenterControllerOrientationLockForShowList =
    "HTNotificationCenterControllerOrientationLockForShowList";
// The notification-window busy reasons held while the tab or the sheet moves.
inline constexpr const char* HTNotificationCenterControllerBusyForShowingTab = "HTNotificationCenterControllerBusyForShowingTab";
inline constexpr const char* HTNotificationCenterControllerBusyForHideShowList = "HTNotificationCenterControllerBusyForHideShowList";
// The extension point of the widgets the centre launches for debugging.
inline constexpr const char* HTWidgetExtensionPointIdentifier = "com.varnel.widget-extension";
// The workspace event (and its queue lock) of a requested presentation.
inline constexpr const char* HTNotificationCenterPresentEventName = "Present Notification Center";

// The pull-down notification centre's owner: it makes the sheet, presents it in the bulletin window
// as its own transitioning delegate, animator and interactive driver, and drives
// every presentation and dismissal, requested (as a workspace event), pulled by a finger from the
// top edge, pushed back up from the sheet's bottom edge, or driven by the lock screen's hints; a
// first swipe may leave only the grabber tab. While the sheet is up it holds the notification
// window's busy reasons, a scene deactivation assertion and its display layout element, and tells
// the rest of the shell through its notifications. Main thread only.
class HTNotificationCenterController : public FNObject,
                                       public HTBulletinWindowClient,
                                       public HTNotificationCenterViewControllerDelegate,
                                       public HTSystemGestureRecognizerDelegate,
                                       public HTCoordinatedPresenting,
                                       public HTReachabilityObserver,
                                       public HTExtensionPointHandler,
                                       public PWViewControllerTransitioningDelegate,
                                       public PWViewControllerAnimatedTransitioning,
                                       public PWViewControllerInteractiveTransitioning,
                                       public _PWSettingsKeyObserver {
public:
    using Completion = std::function<void()>;
    using Stepper = std::function<void(float)>;

    // 0 idle, 1 presenting, 2 dismissing.
    enum TransitionState : int { Idle = 0, Presenting = 1, Dismissing = 2 };
    // 0 dismissed, 1 the grabber tab only, 2 fully presented.
    enum PresentedState : int { Dismissed = 0, GrabberTab = 1, Presented = 2 };
    // Points below the top a reveal must reach to open; a dismiss pan must start this far down.
    static constexpr double kRevealCommitDistance = 64;
    static constexpr double kDismissMinimumStart = 40;
    static constexpr double kHideGrabberDelay = 2.0;

    HTNotificationCenterController();
    ~HTNotificationCenterController() override;
    static std::shared_ptr<HTNotificationCenterController> sharedInstance();
    static std::shared_ptr<HTNotificationCenterController> sharedInstanceIfExists();
    static double transitionAnimationDuration() { return 0.35; }
    // A value animation from the initial value to the target, caught there by a boundary.
    static std::shared_ptr<_PWDynamicValueAnimation> newDynamicAnimationForShowTargetValueWithInitialValueVelocityExtraPull(
        bool show, double target, double initial, double velocity, bool extraPull);

    const std::shared_ptr<HTNotificationCenterSettings>& settings() const { return settings_; }
    // 0 phone tall, 1 phone wide, 2 pad tall, 3 pad wide; without a sheet, by the device alone.
    int layoutMode() const;
    bool isVisible() const { return transitionState_ != Idle || presentedState_ > Dismissed; }
    bool isTransitioning() const { return transitionState_ != Idle; }
    int transitionState() const { return transitionState_; }
    int presentedState() const { return presentedState_; }

    // A recommendation to refresh those widgets (by bundle identifier) before the centre opens:
    // while it is not visible every widget column updates them, each calling the completion with
    // the widgets it updated; while it is visible it is ignored and the completion not called.
    void _handleWidgetLaunchRecommendationCompletion(const std::vector<std::string>& widgetIdentifiers,
                                                     std::function<void(const std::vector<std::string>&)> completion);

    // Widgets (HTNotificationCenterController+Widgets.cpp): the sheet's pages hand their widgets'
    // requests here. A widget's URL opens through the workspace, after an unlock when locked; the
    // first widget connection while hidden lays the sheet out once, 2 s later; widgets connect
    // only while the centre shows and a visible page allows it.
    void widgetRequestsLaunchOfURL(const std::shared_ptr<HTWidgetViewController>& widget, const std::string& url) override;
    void remoteViewControllerDidConnectForWidget(const std::shared_ptr<HTWidgetViewController>& widget) override;
    bool shouldRequestWidgetRemoteViewControllers() override;
    bool didCoalesceWidgetsConnections() const { return didCoalesceWidgetsConnections_; }
    // Scrolls the widget's page to it and presents the centre when it is hidden; the completion
    // hears whether the widget could be shown.
    void _makeVisibleWidgetWithIdentifierCompletion(const std::string& identifier, std::function<void(bool)> completion);
    // The workspace's request to open a widget extension for debugging.
    void launchExtensionWithBundleIDOptionsCompletion(const std::string& bundleIdentifier, const FNValue& options,
                                                      std::function<void(bool)> completion) override;
    void enableAllWidgets(std::function<void(bool)> completion);
    // The performance tests: the scroll test of the current page's table (the Today column's with
    // the widgets), presenting the centre first when it is hidden; its end puts the centre away.
    void runScrollTestIterationsDeltaUseAAGView(const std::string& test, int iterations, int delta, bool useAAGView);
    void finishedScrollTest();
    // Finds the widget (showing it when needed) and loads its view between the prelude and the
    // completion, which hears whether it loaded.
    void runWidgetLaunchTestWithWidgetWithIdentifierPreludeCompletion(const std::string& identifier, std::function<void()> prelude,
                                                                      std::function<void(bool)> completion);
    // A cold load of the widget: snapshot, disconnect, then the prelude, its view and a fresh
    // connection; the completion hears whether its remote view went in.
    void _loadViewForWidgetPreludeCompletion(const std::shared_ptr<HTWidgetViewController>& widget, std::function<void()> prelude,
                                             std::function<void(bool)> completion);

    // Screens presented from the sheet keep the notification window as long as they show; a
    // registration while the centre is not up is ignored.
    void registerPresentedViewController(const std::shared_ptr<FNObject>& viewController);
    void unregisterPresentedViewController(const std::shared_ptr<FNObject>& viewController);

    // Whether the pages may show over the lock screen: only after the first passcode unlock since
    // boot, and only those that restrictions allow.
    bool isAvailableWhileLocked() const;
    bool isTodayViewAvailableWhileLocked() const;
    bool isNotificationsViewAvailableWhileLocked() const;

    // As the workspace event "Present Notification Center", holding its queue lock till done;
    // always animated.
    void presentAnimated(bool animated);
    void presentAnimatedCompletion(bool animated, Completion completion);
    void presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostludeCompletion(
        bool animated, Completion setupPrelude, std::function<void(bool)> setupPostlude, Completion animationPrelude,
        std::function<void(bool)> animationPostlude, Completion completion);
    // The window the sheet shows in (the bulletin window) while the centre is visible; none otherwise.
    std::shared_ptr<HTWindow> window() const;
    // The view the sheet lies in: the presentation's container, turned with the bulletin window to
    // the interface; before a presentation the bulletin window's root view, if the window stands.
    std::shared_ptr<PWView> containerView();
    // The sheet, made with the controller, and its notifications page.
    const std::shared_ptr<HTNotificationCenterViewController>& viewController() const { return viewController_; }
    std::shared_ptr<HTBulletinObserverViewController> notificationsColumn() const;
    // A home press hides the tab, and while the centre is up (and no banner moves) puts it away.
    bool handleMenuButtonTap();
    void dismissAnimated(bool animated) { dismissAnimatedCompletion(animated, nullptr); }
    // The completion runs when the dismissal ends, at once when the sheet is not up.
    void dismissAnimatedCompletion(bool animated, Completion completion);
    // The stepper hears how far the content moved in the standard animation.
    void dismissAnimatedWithStepperCompletionFromCurrentState(bool animated, const std::function<void(double)>& stepper,
                                                             Completion completion, bool fromCurrentState);
    bool blursBackground() const;
    void setBlursBackground(bool blurs);

    // Gestures and the grabber tab.
    const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& showSystemGestureRecognizer() const { return showSystemGestureRecognizer_; }
    const std::shared_ptr<HTNotificationCenterDismissScreenEdgePanGestureRecognizer>& dismissGestureRecognizer() const
    {
        return dismissGestureRecognizer_;
    }
    const std::shared_ptr<PWLongPressGestureRecognizer>& grabberPressGesture() const { return grabberPressGesture_; }
    bool isGrabberEnabled() const { return grabberEnabled_; }
    bool isGrabberVisible() const;
    void setGrabberEnabled(bool enabled);
    bool canShowHideGrabberView() const { return grabberEnabled_ && !borrowedGrabberView_; }
    void hideGrabberAnimatedCompletion(bool animated, Completion completion);
    void registerSharedGrabberViewWithWillPresentBlockHideBlockAndCompletion(const std::shared_ptr<HTChevronView>& view,
                                                                           Completion willPresent, std::function<void(bool)> hide,
                                                                           std::function<void(const std::shared_ptr<HTChevronView>&)> completion);
    void unregisterSharedGrabberView();
    void handleGrabberPress(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleShowNotificationCenterGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _handleDismissGesture(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _beginDismissalWithTouchLocation(FNPoint location);
    bool _shouldShowGrabberOnFirstSwipe() const;
    // What holds while the sheet is up.
    bool holdsDeactivationAssertion() const;
    bool isDisplayLayoutElementActive() const;
    // The still picture of the screen shown under the sheet, when one was taken.
    const std::shared_ptr<PWImageView>& coveredContentSnapshot() const { return coveredContentSnapshot_; }
    // The usage-prediction client, none when usage prediction is off.
    const std::shared_ptr<LaunchStatsClient>& launchStats() const { return launchStats_; }

    // HTCoordinatedPresenting
    long coordinatedPresentingControllerIdentifier() const override { return 1; }
    unsigned hintEdge() const override { return 1; }
    double hintDisplacement() const override { return 30.0; }
    bool isPresentingControllerTransitioning() const override { return isTransitioning(); }
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override;
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled, HTCoordinatedPresenting::Completion completion) override;
    void abortAnimatedTransition() override;
    void endTransitionWithVelocityAdditionalValueApplierCompletion(FNPoint velocity, std::function<void(double)> applier, Completion completion);

    // HTSystemGestureRecognizerDelegate
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& first,
                                                                             const std::shared_ptr<PWGestureRecognizer>& second) override;

    // Row actions (HTNotificationCenterController+Actions.cpp): one that needs the interface
    // unlocked or the passcode waits in a lock-screen action context, read and dropped by the lock
    // screen; the answer is false then.
    const std::shared_ptr<HTLockScreenActionContext>& lockScreenActionContext() const { return lockScreenActionContext_; }
    void invalidateLockScreenActionContext() { lockScreenActionContext_ = nullptr; }

    // A finger on the sensor unlocked, or the lock state changed, while the sheet shows: its pages
    // read the lock state again.
    void biometricEventMonitorDidAuthenticate();
    void _updateForChangeInLockedState();
    // _PWSettingsKeyObserver: the grabber follows its animation duration.
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;
    // HTReachabilityObserver: passed to the sheet only while it shows and stands still.
    void handleReachabilityModeActivated() override;
    void handleReachabilityModeDeactivated() override;
    std::string reachabilityObserverClassName() const override { return "HTNotificationCenterController"; }

    // PWViewControllerTransitioningDelegate: the sheet's modal transitions are this controller's.
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
        const std::shared_ptr<PWViewController>& source) override;
    std::shared_ptr<PWViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<PWViewController>& dismissed) override;
    std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>& animator) override;
    std::shared_ptr<PWViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<PWViewControllerAnimatedTransitioning>& animator) override;
    std::shared_ptr<PWPresentationController> presentationControllerForPresentedViewControllerPresentingViewControllerSourceViewController(
        const std::shared_ptr<PWViewController>& presented, const std::shared_ptr<PWViewController>& presenting,
        const std::shared_ptr<PWViewController>& source) override;
    // PWViewControllerAnimatedTransitioning, PWViewControllerInteractiveTransitioning
    double transitionDuration(const std::shared_ptr<PWViewControllerContextTransitioning>&) override
    {
        return transitionAnimationDuration();
    }
    void animateTransition(const std::shared_ptr<PWViewControllerContextTransitioning>& context) override;
    void startInteractiveTransition(const std::shared_ptr<PWViewControllerContextTransitioning>& context) override;
    void animationEnded(bool completed) override;
    // The toolkit's context of the sheet's running modal transition; it stays open in the tab.
    const std::shared_ptr<PWViewControllerContextTransitioning>& activeTransitionContext() const { return activeTransitionContext_; }

    // HTNotificationCenterViewControllerDelegate
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;
    std::shared_ptr<HTWidgetViewControllerDelegate> widgetViewControllerHostDelegate(const HTNotificationCenterViewController&) override
    {
        return std::static_pointer_cast<HTNotificationCenterController>(shared_from_this());
    }

private:
    std::shared_ptr<HTNotificationCenterController> self()
    {
        return std::static_pointer_cast<HTNotificationCenterController>(shared_from_this());
    }
    void _init();
    void _registerNotificationCenterBulletinWindowClient(const std::shared_ptr<FNObject>& client);
    void _unregisterNotificationCenterBulletinWindowClient(const FNObject* client);
    static bool _isNotificationCenterViewWithFeatureKeyAvailableWhileLocked(const std::string& key,
                                                                            bool* isLockedDownByRestrictions);
    static bool _isNotificationCenterViewAvailableWhileLocked(const std::string& key);

    bool _handleActionOrRequestWithDefaultActionLockedAction(const std::function<bool()>& defaultAction,
                                                             const std::function<std::shared_ptr<HTLockScreenActionContext>()>& lockedAction);
    static bool _requiresUIUnlockForActionContext(const std::shared_ptr<HTLockScreenActionContext>& context);
    static bool _requiresAuthenticationForActionContext(const std::shared_ptr<HTLockScreenActionContext>& context);
    void _handleActionContextRequiringUIUnlock(const std::shared_ptr<HTLockScreenActionContext>& context);
    void _handleActionContextRequiringAuthentication(const std::shared_ptr<HTLockScreenActionContext>& context);

    // The sheet's modal presentation in its window (HTNotificationCenterController+Transitions.cpp).
    void _presentSheet();
    void _dismissSheet();
    void _storeTransitionContext(const char* operation, const std::shared_ptr<PWViewControllerContextTransitioning>& context);
    void _completeTransition(bool didComplete);
    bool _transitionWasCancelled() const { return activeTransitionContext_ && activeTransitionContext_->transitionWasCancelled(); }
    // A dismissal asked for (not a finger's) runs: a finger still on the screen no longer moves the sheet.
    bool _requestedDismissalRuns() const;
    void _cancelInteractiveTransition();
    void _presentAnimatedSetupPreludeSetupPostludeAnimationPreludeAnimationPostlude(bool animated, Completion setupPrelude,
                                                                                    std::function<void(bool)> setupPostlude,
                                                                                    Completion animationPrelude,
                                                                                    std::function<void(bool)> animationPostlude);
    void _beginPresentationWithTouchLocation(FNPoint location, const Completion& setupPrelude, const std::function<void(bool)>& setupPostlude,
                                             Completion begunHandler, const Completion& animationPrelude);
    void _endTransitionWithVelocityAdditionalValueApplierAnimationPostludeCompletion(FNPoint velocity, std::function<void(double)> applier,
                                                                                     std::function<void(bool)> postlude, Completion completion);
    void _cancelTransition();
    void _presentWithStandardAnimationStepperFromCurrentState(bool present, bool animated, const Stepper& stepper, bool fromCurrentState);
    void _presentStepper(bool present, const Stepper& stepper);
    void _setupForPresentationWithTouchLocation(FNPoint location);
    void _setupForViewPresentation();
    void _setupForDismissal();
    void _cleanupAfterTransition(bool presented);
    void _setViewUserInteractionEnabled(bool enabled);
    void _updateCoveredContentSnapshot();
    void _insertCoveredContentSnapshotIfNecessary(const std::shared_ptr<HTBulletinWindowController>& windowController);
    void _removeCoveredContentSnapshot();
    void _invalidateCoveredContentSnapshot();
    void _startObservingKeyboard();
    void _stopObservingKeyboard();
    void _setGrabberChevronState(int state, bool animated);
    FNRect _positionContent(double y);
    double _windowHeight();

    // Gestures and grabber (HTNotificationCenterController+Gestures.cpp).
    void _createShowSystemGestureRecognizer();
    void _createSheetGestureRecognizers();
    void _showNotificationCenterGestureBeganWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _showNotificationCenterGestureChangedWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _showNotificationCenterGestureEndedWithGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer);
    void _showNotificationCenterGestureCancelled();
    void _showNotificationCenterGestureFailed();
    void _setGrabberEnabled(bool enabled);
    void _hideGrabberForSystemGesture();
    void _scheduleHideGrabberForSystemGesture();
    void _updateShouldShowGrabberOnFirstSwipe();

    std::shared_ptr<HTNotificationCenterViewController> viewController_;
    std::shared_ptr<PWImageView> coveredContentSnapshot_;
    std::shared_ptr<HTChevronView> borrowedGrabberView_;
    Completion borrowedGrabberWillPresentBlock_;
    std::function<void(bool)> borrowedGrabberHideBlock_;
    std::function<void(const std::shared_ptr<HTChevronView>&)> borrowedGrabberCompletionBlock_;
    std::shared_ptr<PWLongPressGestureRecognizer> grabberPressGesture_;
    std::shared_ptr<FNNotificationObservation> keyboardNotificationObserverToken_;
    std::shared_ptr<HTLockScreenActionContext> lockScreenActionContext_;
    bool didCoalesceWidgetsConnections_ = false;
    std::shared_ptr<FNCancellable> widgetConnectionsTimer_;
    int transitionState_ = Idle;
    int presentedState_ = Dismissed;
    std::shared_ptr<HTNotificationCenterSettings> settings_;
    bool grabberEnabled_ = false;
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    std::shared_ptr<LaunchStatsClient> launchStats_;
    std::shared_ptr<HTScreenEdgePanGestureRecognizer> showSystemGestureRecognizer_;
    std::shared_ptr<HTNotificationCenterDismissScreenEdgePanGestureRecognizer> dismissGestureRecognizer_;
    std::shared_ptr<HTNotificationCenterBounceAnimator> currentBounceAnimator_;
    std::shared_ptr<_PWDynamicValueAnimation> currentValueAnimation_;
    // Only while some client is registered; held weakly, as the controller is one of them.
    std::optional<std::vector<std::weak_ptr<FNObject>>> bulletinWindowClients_;
    std::shared_ptr<PWViewControllerContextTransitioning> activeTransitionContext_;
    std::shared_ptr<_HTNotificationCenterTransitionContext> activeNCTransitionContext_;
    std::shared_ptr<FNTimer> hideGrabberTimer_;
    std::shared_ptr<FNNotificationObservation> biometricObservation_;
    std::shared_ptr<FNNotificationObservation> lockStateObservation_;
    std::shared_ptr<_PWSettingsKeyObserverForwarder> settingsForwarder_;
};
