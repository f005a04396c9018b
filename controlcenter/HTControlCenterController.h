/*
 * Declares the controller's interface and the state its presentations share. The short show and
 * dismiss calls all narrow down to presentAnimatedCompletion and
 * dismissAnimatedWithAdditionalAnimationsCompletion, so a change there reaches each of them. The
 * state has layers: a window may exist with just the grabber in it, presented_ adds the panel
 * itself, and fullyRevealed_ says that an opening ran to its end, while transitioning_ marks
 * movement between them. Observers and blocks that outlive a call hold their targets weakly, so
 * the object must be owned by a shared_ptr.
 */
#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "core/HTNotifications.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "toolkit/PWViewController.h"
#include "foundation/FNWeakCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class FNTimer;
class HTApplication;
class HTChevronView;
class HTScreenEdgePanGestureRecognizer;
class PWDynamicAnimator;
class _PWBackdropView;
class _PWDynamicValueAnimation;
class HTControlCenterRootView;
class HTSecureWindow;
class HTWindow;
class PWImageView;
class SHDisplayLayoutElement;
class SHScene;
class SHUIApplicationSceneDeactivationAssertion;

// Posted by setPresented with the controller as the object. The first goes out before the panel
// moves, the second after its content has left the window.
inline constexpr const char* HTControlCenterControllerWillPresentNotification = "HTControlCenterControllerWillPresentNotification";
inline constexpr const char* HTControlCenterControllerDidDismissNotification = "HTControlCenterControllerDidDismissNotification";

// The one owner of the control centre: the panel's window and root view, its content view
// controller, whether it may open now, every presentation and dismissal (the bottom-edge gesture,
// the lock screen's and the panel's own drags, and the non-interactive ones), the grabber a first
// swipe may show alone, the observers and notifications that keep the shell informed, and its
// dismissal when the device locks. Lives for the process; main thread only.
class HTControlCenterController : public PWViewController,
                                  public HTControlCenterViewControllerDelegate,
                                  public HTSystemGestureRecognizerDelegate,
                                  public HTCoordinatedPresenting {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void()>;

    HTControlCenterController();
    ~HTControlCenterController() override;

    // Creates the controller on first use, with its views and observers. Code that merely wants to
    // know the panel's state should use sharedInstanceIfExists and accept null.
    static std::shared_ptr<HTControlCenterController> sharedInstance() { return _sharedInstanceCreatingIfNeeded(true); }
    static std::shared_ptr<HTControlCenterController> sharedInstanceIfExists() { return _sharedInstanceCreatingIfNeeded(false); }
    static std::shared_ptr<HTControlCenterController> _sharedInstanceCreatingIfNeeded(bool create);
    // Used for full presentations and dismissals alike; an unanimated one passes 0 through the
    // same path, so its completion still goes through the finishing step.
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
    // The additional animations run inside the closing animation. They are skipped when the panel
    // isn't presented, while the completion still runs.
    void dismissAnimatedWithAdditionalAnimationsCompletion(bool animated, const Animations& additionalAnimations,
                                                           Completion completion);
    // A home press while anything of the panel shows puts it away.
    bool handleMenuButtonTap();

    bool isVisible() const;
    // Both parts are needed: the mode flag alone doesn't say that a window is on screen.
    bool isGrabberVisible() const { return isVisible() && inGrabberOnlyMode_; }
    bool isAvailableWhileLocked() const;
    bool allowShowTransition() const;
    bool allowShowTransitionSystemGesture() const;
    bool _allowShowTransitionSystemGesture() const;
    // Hiding by gesture needs a settled, presented panel. This is not the opposite of
    // allowShowTransition, which looks at the surroundings and ignores the panel's own state.
    bool allowHideTransition() const { return !transitioning_ && presented_; }
    bool isPresented() const { return presented_; }
    bool inGrabberOnlyMode() const { return inGrabberOnlyMode_; }
    bool isTransitioning() const { return transitioning_; }
    bool isFullyRevealed() const { return fullyRevealed_; }
    bool isUILocked() const { return uiLocked_; }
    void setUILocked(bool locked);
    float backgroundBrightness() const { return backgroundBrightness_; }

    // Observers are held weakly, so the caller must keep its observer alive; null is ignored.
    void addObserver(const std::shared_ptr<HTControlCenterObserver>& observer);
    void removeObserver(const HTControlCenterObserver* observer) { observers_.remove(observer); }
    // The panel stays up on locking as long as at least one reason is present. Each reason must be
    // withdrawn with the same string that set it.
    void preventDismissalOnLockForReason(bool prevent, const std::string& reason);
    void setAmbiguousActivationMarginForApp(float margin, const std::shared_ptr<HTApplication>& application);
    // Stores the value as given. setAmbiguousActivationMarginForApp with no application writes the
    // same field, but limits it to 0 and above first.
    void setAmbiguousActivationMargin(float margin) { ambiguousActivationMargin_ = margin; }
    float _ambiguousActivationMargin() const;

    std::shared_ptr<HTWindow> _controlCenterWindow() const;
    const std::shared_ptr<HTControlCenterViewController>& viewController() const { return viewController_; }
    // What the device locking does to the panel: away at once, unless a reason keeps it.
    void _dismissOnLock();
    // Do nothing but say so: the interactive entry points are the gesture's.
    void beginTransitionWithTouchLocation(FNPoint location);
    void endTransitionWithVelocityCompletion(FNPoint velocity, const Completion& completion);

    // The bottom-edge gesture and the grabber a first swipe shows alone
    // (HTControlCenterController+Gesture.cpp).
    const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& controlCenterGestureRecognizer() const
    {
        return controlCenterGestureRecognizer_;
    }
    void showGrabberAnimated(bool animated);
    void hideGrabberAnimated(bool animated) { hideGrabberAnimatedCompletion(animated, nullptr); }
    void hideGrabberAnimatedCompletion(bool animated, const Completion& completion);
    const std::shared_ptr<PWView>& fullScreenGrabberContainer() const { return fullScreenGrabberContainer_; }
    bool _shouldShowGrabberOnFirstSwipe() const;
    bool _shouldUseControlCenterRevealConfirmation() const;
    void _handleShowControlCenterGesture(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    // True for as long as an animator exists; a dismissal clears it away through _cleanupAnimator
    // before its own animation starts.
    bool isAnimatingDynamically() const { return animator_ != nullptr; }

    // HTCoordinatedPresenting
    long coordinatedPresentingControllerIdentifier() const override { return 3; }
    unsigned hintEdge() const override { return HTRectEdgeBottom; }
    double hintDisplacement() const override;
    // Answers for the whole time the window is up, so a panel at rest or the grabber alone counts
    // as well. Use isTransitioning() to ask about actual movement.
    bool isPresentingControllerTransitioning() const override { return isVisible(); }
    void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) override;
    void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) override;
    void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled,
                                                         HTCoordinatedPresenting::Completion completion) override;
    void abortAnimatedTransition() override;

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;

    // HTSystemGestureRecognizerDelegate
    std::shared_ptr<PWView> viewForSystemGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) override;

    // PWViewController
    void loadView() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return true; }
    // The controller doesn't turn by itself; viewWillTransitionToSizeWithTransitionCoordinator
    // rotates the root view inside the window instead.
    bool shouldAutorotate() const override { return false; }
    // The panel turns with the window it was made for: its view takes the turned size about the
    // window's centre.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

    // HTControlCenterViewControllerDelegate
    void controlCenterViewControllerWantsDismissal(HTControlCenterViewController&) override { dismissAnimated(true); }
    // Asked before the content's recognizers act, so that a drag can't start in the middle of
    // another transition.
    bool controlCenterViewControllerCanHandleGestureRecognizer(HTControlCenterViewController&,
                                                               const PWGestureRecognizer& recognizer) override;
    void controlCenterViewControllerHandleTap(HTControlCenterViewController&, PWTapGestureRecognizer&) override
    {
        dismissAnimated(true);
    }
    void controlCenterViewControllerHandlePan(HTControlCenterViewController&, PWPanGestureRecognizer& recognizer) override;
    void controlCenterViewControllerBackdropViewDidUpdate(HTControlCenterViewController&,
                                                          const std::shared_ptr<_PWBackdropView>& backdrop) override;

private:
    // Second half of construction, run once by _sharedInstanceCreatingIfNeeded as soon as a
    // shared_ptr owns the object.
    void start();
    void _enumerateObservers(const std::function<void(HTControlCenterObserver&)>& block);
    // Change presented_ and transitioning_ through these two setters: they tell the observers, and
    // setTransitioning also looks after the chevron and the snapshot.
    void setPresented(bool presented);
    void setTransitioning(bool transitioning);
    void _setupViewForPresentation();
    void _teardownWindowAfterPresentation();
    // May be called again during a presentation; it then just makes sure that the window shows.
    void _beginPresentation();
    void _presentWithDurationCompletion(double duration, Completion completion);
    void _dismissWithDurationAdditionalAnimationsCompletion(double duration, const Animations& additionalAnimations,
                                                           Completion completion);
    // Every animated change ends here, with open telling which end was reached. It releases what
    // _beginPresentation took, so a path that skipped it would leave the idle timer disabled.
    void _finishPresentingCompletion(bool open, const Completion& completion);
    void _endPresentation();
    // Takes a height between _yValueForClosed() and _yValueForOpen() and passes it on as a
    // fraction of the open height.
    void _revealToHeight(double height);
    double _yValueForOpen() const;
    double _yValueForClosed() const { return 0; }

    // HTControlCenterController+Gesture.cpp
    void _createGestureRecognizer();
    void _updateShouldShowGrabberOnFirstSwipe();
    void _handleGestureBegan(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    void _handleGestureChanged(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    void _handleGestureEnded(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    void _beginSystemGesturePresentationWithGestureRecognizer(const std::shared_ptr<HTScreenEdgePanGestureRecognizer>& recognizer);
    void _hideGrabberForSystemGesture();
    void _scheduleHideGrabberForSystemGesture();
    void _cancelTransition();
    void _doSetupBeforeBeginTransition();
    void _beginTransitionWithTouchLocation(FNPoint location);
    void _updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity);
    void _endTransitionWithVelocityCompletion(FNPoint velocity, const Completion& completion);
    void _finishWithValueAnimation(bool open, double reveal, double velocity, const Completion& completion);
    void _finishWithPhysics(double velocity, const Completion& completion);
    void _physicsStep(double stopY, const Completion& completion);
    double _controlCenterHeightForTouchLocation(FNPoint location) const;
    void _revealSlidingViewToHeight(double height);
    void _updateRevealPercentage(double reveal);
    void _setLockHUDHidden(bool hidden);
    double _verticalPercentageMovedOnScreenForYStopY(double y, double stopY) const;
    void _cleanupAnimator();
    void _buildGrabberIfNeeded();
    void _updateGrabberVisibility();
    void _updateCoveredContentSnapshot();
    void _clearCoveredContentSnapshot();
    void _resetControlAlpha();
    void _lockStateChangedNotification();

    // Kept between presentations, unlike window_, so whoever hosts the panel's scene keeps a valid
    // one.
    std::shared_ptr<SHScene> scene_;
    // Null between presentations. A non-null window doesn't mean that the panel is presented, as
    // the grabber uses it too.
    std::shared_ptr<HTSecureWindow> window_;
    // Made once in loadView and moved from window to window with the controller.
    std::shared_ptr<HTControlCenterRootView> rootView_;
    std::shared_ptr<HTControlCenterViewController> viewController_;
    // Exists during a transition only, and then only if a snapshot was called for and could be
    // taken.
    std::shared_ptr<PWImageView> coveredContentSnapshot_;
    // Acquired when the panel is presented and relinquished once it has closed, so the two calls
    // must stay paired.
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> resignActiveAssertion_;
    std::shared_ptr<SHDisplayLayoutElement> displayLayoutElement_;
    std::set<std::string> preventDismissalOnLockReasons_;
    // Starts as false so that start() on a locked device counts as a change and takes the normal
    // locking path.
    bool uiLocked_ = false;
    FNWeakCollection<HTControlCenterObserver> observers_;
    // Read when the window is made and used for the open height and the root view's rotation; 1
    // stands in when no orientation is known.
    int orientation_ = 1;
    bool completingTransitionOpen_ = false;
    // Stays true through the closing animation and turns false in the finishing step, so
    // isPresented() doesn't mean fully open.
    bool presented_ = false;
    // Makes _beginPresentation stop after the window and the grabber. presentAnimatedCompletion
    // clears it, so the full panel can follow in the same window.
    bool inGrabberOnlyMode_ = false;
    bool transitioning_ = false;
    // Set by the finishing step to the end that was reached. While true, a further request to
    // present completes at once.
    bool fullyRevealed_ = false;
    // The backdrop's average brightness, or 0 when it has no colours to offer; the controls' alpha
    // is derived from it.
    float backgroundBrightness_ = 0;
    // Applies when no app is in front, or when an alert or the app switcher covers it.
    float ambiguousActivationMargin_ = 0;
    // Kept with the controller so that the lock notifications keep arriving for as long as it
    // lives.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::shared_ptr<HTScreenEdgePanGestureRecognizer> controlCenterGestureRecognizer_;
    double controlCenterGestureStartTime_ = 0;
    // Can exist without being on screen, which is why the code also tests its superview before
    // relying on it.
    std::shared_ptr<PWView> fullScreenGrabberContainer_;
    std::shared_ptr<_PWBackdropView> fullScreenGrabberBackdrop_;
    std::shared_ptr<HTChevronView> fullScreenChevron_;
    bool animatingInitialPresentation_ = false;
    // Turns true 0.1 after the grabber stops computing its own colours, followed by
    // _updateGrabberVisibility, so the copied colours have settled by then.
    bool gotFirstBackdropUpdate_ = false;
    // Stopped and dropped at the start of a dismissal, so at most one animation drives the panel's
    // height.
    std::shared_ptr<_PWDynamicValueAnimation> bounceAnimation_;
    std::shared_ptr<PWDynamicAnimator> animator_;
    int animatorStopCount_ = 0;
    FNRect animatorStopFrame_;
    std::shared_ptr<FNTimer> hideGrabberTimer_;
};
