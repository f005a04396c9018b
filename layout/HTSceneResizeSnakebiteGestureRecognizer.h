/*
 * Declares a recognizer for dragging a divider, together with the two interfaces it talks through.
 * Touches arrive at the protected overrides inherited from PWGestureRecognizer, the state of the
 * tracking sits in the private fields, and clients read it back through the inline getters.
 * Positions, area heights, thresholds and the orientation come in through the resize delegate
 * interface. Separate touch pointers exist for a left and right pair, for a single finger and for
 * a finger still waiting to become valid. The debug delegate is an optional listener that the
 * recognizer holds weakly.
 */
#pragma once

#include "foundation/FNGeometry.h"
#include "gestures/HTSystemGestureRecognizerDelegate.h"
#include "toolkit/PWGestureRecognizer.h"

#include <memory>

class FNCancellable;
// The delegate interface below mentions the recognizer before its class is defined. A shared
// pointer to an incomplete type is enough for that, so the two can refer to each other within one
// header.
class HTSceneResizeSnakebiteGestureRecognizer;

// What the divider recognizer needs to know about the layout: where the divider is, how offsets map
// to normalized locations, and the areas a single finger may start in.
class HTSceneResizeSnakebiteGestureRecognizerDelegate : public HTSystemGestureRecognizerDelegate {
public:
    using Recognizer = std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>;
    // None of the methods from here to the end of this class has a default body, so a concrete
    // delegate must answer them all. The recognizer goes along as an argument, which lets one
    // delegate serve several recognizers.
    virtual float locationOfDividerForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual float sceneResizeGestureRecognizerLocationForViewOffset(const Recognizer&, float offset) = 0;
    // Runs the opposite way to the method above, location in and offset out. If a delegate's two
    // mappings are not inverses of each other, a position converted there and back comes out
    // changed.
    virtual float sceneResizeGestureRecognizerViewOffsetForLocation(const Recognizer&, float location) = 0;
    virtual float heightOfSingleTapAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual float heightOfPinningAreaInDividerForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual long interfaceOrientationForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual double minimumDurationForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual float minimumDistanceForSingleTouchForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual float verticalCenterOfSingleTouchRegionForSceneResizeGestureRecognizer(const Recognizer&) = 0;
    virtual bool sceneResizeGestureRecognizerShouldWaitForInvalidSingleTouchToBecomeValidWithDistanceFromDivider(
        const Recognizer&, float distance) = 0;
    virtual bool sceneResizeGestureRecognizerShouldOnlyRecognizeForSingleTouch(const Recognizer&) = 0;
};

// Told whenever the regions the recognizer would draw change.
class HTSceneResizeSnakebiteGestureDebugDelegate {
public:
    virtual ~HTSceneResizeSnakebiteGestureDebugDelegate() = default;
    virtual void debugDrawingUpdatedForSceneResizeGestureRecognizer(
        const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer) = 0;
};

// Recognizes the touches that move the divider between the primary and the side application: one
// finger right on the divider, or two close fingers on both sides of it. It reports the divider's
// new normalized location, the horizontal velocity and the distances travelled; all layout
// knowledge comes from its delegate.
class HTSceneResizeSnakebiteGestureRecognizer : public PWGestureRecognizer {
public:
    ~HTSceneResizeSnakebiteGestureRecognizer() override;

    float dividerPosition() const { return dividerPosition_; }
    float velocity() const { return velocity_; }
    // Replaces the stored value outright, so velocity() reports the caller's number until the
    // field is next written.
    void setVelocity(float velocity) { velocity_ = velocity; }
    float distanceTraveledFromInitialLocation() const { return distanceTraveledFromInitialLocation_; }
    float absoluteDistanceTraveled() const { return absoluteDistanceTraveled_; }
    double initialSingleTouchTimestamp() const { return initialSingleTouchTimestamp_; }
    bool beganTrackingNearDivider() const { return beganTrackingNearDivider_; }
    FNPoint initialTouchLocation() const { return initialTouchLocation_; }
    FNPoint initialWaitingTouchLocation() const { return initialWaitingTouchLocation_; }
    float previousTouchPosition() const { return previousTouchPosition_; }
    double previousTouchTimestamp() const { return previousTouchTimestamp_; }
    bool isWaitingForInvalidTouchToBecomeValid() const { return waitingForInvalidTouchToBecomeValid_; }
    // Gives null when no delegate was set or when it has since been destroyed, so a caller has to
    // test the result. Holding the result keeps the delegate alive during the call.
    std::shared_ptr<HTSceneResizeSnakebiteGestureDebugDelegate> debugDelegate() const { return debugDelegate_.lock(); }
    void setDebugDelegate(const std::shared_ptr<HTSceneResizeSnakebiteGestureDebugDelegate>& delegate)
    {
        debugDelegate_ = delegate;
    }

    // These getters hand out shared ownership: a caller that stores the result prolongs the touch
    // object's life beyond the tracking. A null result means that no touch is held in that role.
    std::shared_ptr<PWTouch> _leftTouch() const { return leftTouch_; }
    std::shared_ptr<PWTouch> _rightTouch() const { return rightTouch_; }
    std::shared_ptr<PWTouch> _singleTrackingTouch() const { return singleTrackingTouch_; }
    std::shared_ptr<PWTouch> _waitingTouch() const { return waitingTouch_; }
    bool _ignoresTouchesMoved() const { return ignoresTouchesMoved_; }
    void _setIgnoresTouchesMoved(bool flag) { ignoresTouchesMoved_ = flag; }

    FNPoint interfaceOrientedLocationInView(const std::shared_ptr<PWView>& view) const;
    // Whether the touch, where it is now, may start single-touch tracking.
    bool willAllowResizeForSingleTouch(const std::shared_ptr<PWTouch>& touch);
    // The interface-oriented bounds of the recognizer's view.
    FNRect _interfaceOrientedBounds() const;
    void _drawDebugRegions();
    void _stopDrawingDebugRegions();

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizerDelegate> resizeDelegate() const;
    // The delegate methods take a shared pointer to the recognizer, which a plain this cannot
    // supply. The object therefore has to be owned by a shared pointer before it can pass itself
    // on.
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> self();
    long _interfaceOrientation();
    FNPoint _interfaceOrientedPoint(const std::shared_ptr<PWTouch>& touch);
    float _dividerViewOffset();
    float _normalizedLocationForViewOffset(float offset);
    float distanceFromDivider(const FNPoint& point);
    bool _canStartAnyKindOfTrackingWithTouch(const std::shared_ptr<PWTouch>& touch);
    bool _shouldStartTrackingSingleTouchAtLocationDistanceFromDivider(FNPoint location, float distance);
    bool _singleTouchStartedInPinningAreaWithLocation(FNPoint location);
    bool _shouldContinueTrackingInvalidTouchWithDistanceFromDivider(float distance);
    void _startTrackingWithTouchAndTouch(const std::shared_ptr<PWTouch>& first, const std::shared_ptr<PWTouch>& second);
    bool _checkInitialValidityOfTouchAndTouch(FNPoint a, FNPoint b);
    void _startTrackingWithSingleTouch(const std::shared_ptr<PWTouch>& touch);
    void _handleTouchesMovedForMultipleTouchTracking(const PWTouchSet& touches);
    void _handleTouchesMovedForSingleTouchTracking(const PWTouchSet& touches);
    // Takes a bare position and time instead of a touch, so it does not depend on which of the
    // touch pointers is in use.
    void _updateStatsForTouchPositionTimestamp(float position, double timestamp);
    bool _shouldConsiderSingleTouchTrackingAsFailed();
    // Moves to began from possible and ignores moves until the main queue's next turn.
    void beginTracking();
    void failAndClear();
    void _clearTrackingTouches();
    void _debugRegionsDidChange();

    // A new recognizer starts with its flags off and its numbers at zero. A zero position or
    // timestamp can therefore mean that nothing has been measured yet.
    bool beganTrackingNearDivider_ = false;
    bool ignoresTouchesMoved_ = false;
    bool waitingForInvalidTouchToBecomeValid_ = false;
    float dividerPosition_ = 0;
    float velocity_ = 0;
    float distanceTraveledFromInitialLocation_ = 0;
    float absoluteDistanceTraveled_ = 0;
    float previousTouchPosition_ = 0;
    double initialSingleTouchTimestamp_ = 0;
    double previousTouchTimestamp_ = 0;
    FNPoint initialWaitingTouchLocation_;
    FNPoint initialTouchLocation_;
    // Each of these four pointers keeps its touch alive while it is set, so a finished tracking
    // has to clear them to let the touches go.
    std::shared_ptr<PWTouch> leftTouch_;
    std::shared_ptr<PWTouch> rightTouch_;
    std::shared_ptr<PWTouch> singleTrackingTouch_;
    std::shared_ptr<PWTouch> waitingTouch_;
    std::shared_ptr<FNCancellable> waitingTimeout_;
    // Weak, so a debug delegate that itself owns the recognizer does not form a cycle that would
    // keep both alive.
    std::weak_ptr<HTSceneResizeSnakebiteGestureDebugDelegate> debugDelegate_;
};
