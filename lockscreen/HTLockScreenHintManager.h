/*
 * Arbitrates touches among the registered controllers by keeping one gesture state, one active
 * controller and one previous controller for the whole screen. Touches enter on two paths: the
 * manager's own recognizers ask and report through PWGestureRecognizerDelegate, while the
 * controllers' gestures arrive through HTPresentingDelegate. Private tap, press and pan handlers
 * then turn the shared state into positions for the active controller. Registrations hold their
 * controllers weakly, whereas the active and previous ones are held strongly, so registration
 * alone keeps no controller alive.
 */
#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "hearthuiservices/HTUIBiometricEventMonitor.h"
#include "lockscreen/HTCoordinatedPresenting.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because the class holds these types through shared_ptr.
// Code that calls into the view returned by lockScreenView() must include that class's own header.
class FNCancellable;
class FNNotificationObservation;
class HTLockScreenView;

// The local gestures of the hint arbiter: the toolkit's kinds, marked as the arbiter's own.
class HTLockScreenHintTapGestureRecognizer : public PWTapGestureRecognizer {};
// The empty subclasses add no behaviour, but their distinct types let a runtime type check tell
// them from other recognizers of the same toolkit kind.
class HTLockScreenHintLongPressGestureRecognizer : public PWLongPressGestureRecognizer {};
class HTLockScreenHintPanGestureRecognizer : public PWPanGestureRecognizer {};

// The values run in blocks by kind of gesture: 1 and 2 for a tap, 3 to 6 for a press, 7 to 9 for a
// pan. A press and a pan each have separate ending and cancelling states; a tap has just an ending
// one. Inserting a value in the middle would shift the numbers passed to nameForState.
enum HTLockScreenHintGestureState : std::int32_t {
    HTLockScreenHintGestureStateNone = 0,
    HTLockScreenHintGestureStateTapped = 1,
    HTLockScreenHintGestureStateEndingTap = 2,
    HTLockScreenHintGestureStatePressing = 3,
    HTLockScreenHintGestureStatePressed = 4,
    HTLockScreenHintGestureStateEndingPress = 5,
    HTLockScreenHintGestureStateCancellingPress = 6,
    HTLockScreenHintGestureStatePanning = 7,
    HTLockScreenHintGestureStateEndingPan = 8,
    HTLockScreenHintGestureStateCancellingPan = 9,
};

// The one arbiter of touches on the lock screen between the controllers a touch can reveal (the
// notification centre from the top, the camera and the bottom-left application from their
// grabbers, the control centre from the bottom, the notification list and the lock-screen view
// sideways): a tap nudges the touched controller out and back, a press holds it out, a pan
// presents it under the finger. It owns a tap, a press and a pan on the lock-screen view, and
// follows the registered controllers' own gestures through the same state machine. Main thread.
class HTLockScreenHintManager : public FNObject,
                                public PWGestureRecognizerDelegate,
                                public HTPresentingDelegate,
                                public HTControlCenterObserver,
                                public HTUIBiometricEventMonitorDelegate {
public:
    static constexpr double kTapPeriod = 0.1;

    // Use make: the manager observes as a shared object.
    HTLockScreenHintManager() = default;
    ~HTLockScreenHintManager() override;
    // The defaulted constructor does no more than apply the field initialisers below: the three
    // recognizers are null, gesture handling is off and the state is None.
    static std::shared_ptr<HTLockScreenHintManager> make();

    // Like the other accessors here that return a const reference to a shared_ptr, this one
    // exposes the field itself. A caller that needs the old object across a change must copy the
    // pointer first, since the reference will show the new value.
    const std::shared_ptr<HTLockScreenView>& lockScreenView() const { return lockScreenView_; }
    void setLockScreenView(const std::shared_ptr<HTLockScreenView>& view);
    bool isGestureHandlingEnabled() const { return gestureHandlingEnabled_; }
    void setGestureHandlingEnabled(bool enabled);

    void addCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller);
    void removeCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller);
    void resetCoordinatedPresentingController(const std::shared_ptr<HTCoordinatedPresenting>& controller);
    // Takes a raw pointer, so a controller can ask about itself without producing a shared_ptr.
    bool isRegistered(const HTCoordinatedPresenting* controller) const;

    HTLockScreenHintGestureState gestureState() const { return gestureState_; }
    // Takes a plain integer rather than the enum, so a number outside 0 to 9 can reach it and has
    // to be tolerated.
    static std::string nameForState(std::int32_t state);
    const std::shared_ptr<HTCoordinatedPresenting>& activeController() const { return activeController_; }
    const std::shared_ptr<HTCoordinatedPresenting>& previousActiveController() const { return previousActiveController_; }
    // Unlike the accessors around it this is not const, so asking for the edge may update the
    // manager; don't treat it as a plain read of activeHintEdge_.
    unsigned activeHintEdge();
    bool isGuestGestureActive() const { return guestGestureActive_; }
    bool isFingerOnPlinth() const { return fingerOnPlinth_; }
    const std::shared_ptr<HTLockScreenHintTapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<HTLockScreenHintLongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    const std::shared_ptr<HTLockScreenHintPanGestureRecognizer>& panGesture() const { return panGesture_; }
    const HTGestureSet& gestures() const { return gestures_; }

    // Priority order 1, 2, 6, 3, 4, 5: 1 when the first comes earlier, -1 later, 0 when neither
    // is in the order.
    static int compareIdentifiers(long first, long second);

    // Observers.
    void notificationCenterDidDismiss();
    // HTControlCenterObserver
    void controlCenterDidDismiss() override;
    // HTUIBiometricEventMonitorDelegate
    void biometricEventMonitorHandleBiometricEvent(const std::shared_ptr<HTUIBiometricEventMonitor>& monitor,
                                                   unsigned event) override;

    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWGestureRecognizer>& other) override;
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                   const std::shared_ptr<PWGestureRecognizer>& other) override;

    // HTPresentingDelegate
    bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting* controller,
                                                                 const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                 const std::shared_ptr<PWTouch>& touch) override;
    // The controller arrives as a raw pointer in these callbacks, while activeController_ needs
    // shared ownership. Wrapping the pointer in a new shared_ptr would create a second owner and a
    // double delete; sharedControllerFor exists for that conversion.
    bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                          const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller,
                                               const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller) override;
    void presentingControllerConflictingGestureDidBegin(HTCoordinatedPresenting* controller,
                                                        const std::shared_ptr<PWGestureRecognizer>& gesture) override;
    void presentingControllerConflictingGestureDidEnd(HTCoordinatedPresenting* controller,
                                                      const std::shared_ptr<PWGestureRecognizer>& gesture) override;

    // The controller of an identifier (1 to 6) as the shell and the lock screen hold it, or none.
    std::shared_ptr<HTCoordinatedPresenting> controllerForIdentifier(long identifier) const;

private:
    // Ties one controller to two separate gesture sets. The weak pointer can expire while the
    // entry is still in the list, so it must be locked and tested before use.
    struct Registration {
        std::weak_ptr<HTCoordinatedPresenting> controller;
        HTGestureSet guests;
        HTGestureSet conflicting;
    };

    // A result that points into registrations_ becomes invalid when the vector grows or an earlier
    // entry is erased, so don't keep it across adding or removing a controller.
    Registration* registrationFor(const HTCoordinatedPresenting* controller);
    const Registration* registrationFor(const HTCoordinatedPresenting* controller) const;
    std::shared_ptr<HTCoordinatedPresenting> sharedControllerFor(HTCoordinatedPresenting* controller) const;
    void setState(HTLockScreenHintGestureState state);

    void _installLocalGestures();
    void _removeAllGestures();
    void _setLocalGestureEnabled(const std::shared_ptr<PWGestureRecognizer>& gesture, bool enabled);
    void _setLocalGesturesEnabled(bool enabled);
    void _resetGesture(const std::shared_ptr<PWGestureRecognizer>& gesture);
    void _resetGestureForController(const std::shared_ptr<PWGestureRecognizer>& gesture,
                                    const std::shared_ptr<HTCoordinatedPresenting>& controller);
    void _cancelGuestGesturesExcludingController(const HTCoordinatedPresenting* controller);
    void _reenableGestures();
    void _resetGestureSequence();
    void _resetGestureSequenceAndReenableGestures();
    void setGuestGestureActive(bool active);
    bool isLocal(const std::shared_ptr<PWGestureRecognizer>& gesture) const;

    // This and controlCenter() look the controller up again on each call rather than caching it.
    // Either can come back empty, and two calls may give different objects.
    std::shared_ptr<HTCoordinatedPresenting> notificationCenter() const { return controllerForIdentifier(1); }
    std::shared_ptr<HTCoordinatedPresenting> controlCenter() const { return controllerForIdentifier(3); }
    FNRect zoneForIdentifier(long identifier) const;
    bool _canControllerWithIdentifierBecomeActiveWithTouchAtLocation(long identifier, FNPoint location) const;
    std::shared_ptr<HTCoordinatedPresenting> _controllerForGesture(const std::shared_ptr<PWGestureRecognizer>& gesture) const;
    // Not const, unlike _controllerForGesture: deciding whether a gesture may begin can change the
    // manager's state, so it is not a free query to repeat.
    bool _hintGestureShouldBegin(const std::shared_ptr<PWGestureRecognizer>& gesture);
    bool _isControllerExcludingViewsUnderGesture(const std::shared_ptr<HTCoordinatedPresenting>& controller,
                                                 const std::shared_ptr<PWGestureRecognizer>& gesture) const;
    bool _hasTapPeriodElapsed() const;
    bool _didActiveControllerChange() const;
    std::shared_ptr<PWGestureRecognizer> _tapGestureForActiveController() const;

    void _handleTap();
    void _handlePress();
    void _handlePan();
    void _tapPeriodElapsed();
    void cancelTapPeriod();

    FNPoint edgePoint(FNPoint location, unsigned edge) const;
    FNPoint hintedPoint(FNPoint location, unsigned edge, double displacement) const;
    // Static, so the velocity depends on the given point and edge alone, not on the gesture or the
    // current state.
    static FNPoint endVelocity(FNPoint edgePoint, unsigned edge);
    FNPoint gestureLocation(const std::shared_ptr<PWGestureRecognizer>& gesture) const;
    // The animation is taken by const reference and callers may pass a temporary lambda. An
    // implementation that runs it after returning must copy it first, or the reference dangles.
    void _updateControllerPresentationForTapOrPress(const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                    const std::function<void(FNPoint hinted)>& animation, bool abort);
    void _updateControllerPresentationForTap();
    void _updateActiveControllerPresentationForPress(bool fromCurrentState);
    void _dismissControllerForPress(const std::shared_ptr<HTCoordinatedPresenting>& controller, bool abort);
    void _beginControllerPresentationForPan();
    void _updateControllerPresentationForPan();
    // The state argument lets one function finish a pan either way, with EndingPan (8) told apart
    // from CancellingPan (9).
    void _endControllerPresentationForPanInState(HTLockScreenHintGestureState state);
    void _updateGrabberStateForControllerIfNecessary(const std::shared_ptr<HTCoordinatedPresenting>& controller);

    std::shared_ptr<HTLockScreenView> lockScreenView_;
    bool gestureHandlingEnabled_ = false;
    std::shared_ptr<HTLockScreenHintTapGestureRecognizer> tapGesture_;
    std::shared_ptr<HTLockScreenHintLongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<HTLockScreenHintPanGestureRecognizer> panGesture_;
    HTGestureSet gestures_;
    std::vector<Registration> registrations_;
    HTLockScreenHintGestureState gestureState_ = HTLockScreenHintGestureStateNone;
    // Strong references, so a controller that its owner drops in the middle of a gesture stays
    // alive until these fields let go of it.
    std::shared_ptr<HTCoordinatedPresenting> previousActiveController_;
    std::shared_ptr<HTCoordinatedPresenting> activeController_;
    unsigned activeHintEdge_ = 0;
    // Empty is distinct from a time stamp of 0, so test for presence and not for zero.
    std::optional<double> initialTouchTimeStamp_;
    // Easily confused with the method _tapPeriodElapsed(); this is the flag, and it starts false.
    bool tapPeriodElapsed_ = false;
    // Starts at (-1, -1) rather than (0, 0), because the latter is an ordinary point in a view.
    FNPoint initialPanLocationInViewSpace_{-1, -1};
    bool guestGestureActive_ = false;
    bool didEvaluatePressDelay_ = false;
    bool fingerOnPlinth_ = false;
    bool observingControlCenter_ = false;
    // Fields are destroyed in reverse order, so this call and the observation below are released
    // before the controllers, recognizers and view above.
    std::shared_ptr<FNCancellable> tapPeriodCall_;
    std::shared_ptr<FNNotificationObservation> notificationCenterObservation_;
    // Destroying an optional int releases nothing, so whatever the token was issued for has to be
    // ended explicitly. An empty value, not 0, means there is no token.
    std::optional<int> prefsToken_;
};
