#pragma once

#include "foundation/FNGeometry.h"

#include <functional>
#include <memory>
#include <set>

class PWGestureRecognizer;
class PWTouch;
class PWView;
class HTCoordinatedPresenting;

// The edges of a rectangle, as hint edges: bits 1 top, 2 left, 4 bottom, 8 right.
inline constexpr unsigned HTRectEdgeTop = 1;
inline constexpr unsigned HTRectEdgeLeft = 2;
inline constexpr unsigned HTRectEdgeBottom = 4;
inline constexpr unsigned HTRectEdgeRight = 8;

using HTGestureSet = std::set<std::shared_ptr<PWGestureRecognizer>>;
using HTViewSet = std::set<std::shared_ptr<PWView>>;

// What a controller that the lock screen's gestures can reveal asks of the one arbiter about its
// own gestures, and reports to it. The controller may be absent (nullptr) when the asker is a
// helper that speaks for its owner. Without an arbiter every answer is no.
class HTPresentingDelegate {
public:
    virtual ~HTPresentingDelegate() = default;
    virtual bool presentingControllerGestureRecognizerShouldReceiveTouch(HTCoordinatedPresenting* controller,
                                                                         const std::shared_ptr<PWGestureRecognizer>& gesture,
                                                                         const std::shared_ptr<PWTouch>& touch) = 0;
    virtual bool presentingControllerGestureRecognizerShouldBegin(HTCoordinatedPresenting* controller,
                                                                  const std::shared_ptr<PWGestureRecognizer>& gesture) = 0;
    virtual void presentingControllerWillHandleGesture(HTCoordinatedPresenting* controller,
                                                       const std::shared_ptr<PWGestureRecognizer>& gesture) = 0;
    virtual void presentingControllerDidFinishPresentation(HTCoordinatedPresenting* controller) = 0;
    virtual void presentingControllerConflictingGestureDidBegin(HTCoordinatedPresenting*,
                                                                const std::shared_ptr<PWGestureRecognizer>&)
    {
    }
    virtual void presentingControllerConflictingGestureDidEnd(HTCoordinatedPresenting*,
                                                              const std::shared_ptr<PWGestureRecognizer>&)
    {
    }
};

// A controller that a touch on the lock screen can reveal: it is nudged out by its hint
// displacement from its hint edge for a tap, held out for a press, and presented under the finger
// for a pan. Identifiers: 1 notification centre, 2 camera, 3 control centre, 4 notification list,
// 5 lock-screen view, 6 bottom-left application.
class HTCoordinatedPresenting {
public:
    using PresentationBegunHandler = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    virtual ~HTCoordinatedPresenting() = default;

    virtual long coordinatedPresentingControllerIdentifier() const = 0;
    virtual unsigned hintEdge() const = 0;
    virtual double hintDisplacement() const = 0;
    virtual bool isPresentingControllerTransitioning() const = 0;
    virtual void beginPresentationWithTouchLocation(FNPoint location, PresentationBegunHandler handler) = 0;
    virtual void updateTransitionWithTouchLocationVelocity(FNPoint location, FNPoint velocity) = 0;
    virtual void endTransitionWithVelocityWasCancelledCompletion(FNPoint velocity, bool cancelled,
                                                                 Completion completion) = 0;
    virtual void abortAnimatedTransition() = 0;

    // Optional.
    virtual void treatCurrentPositionAsBoundaryforGesture(const std::shared_ptr<PWGestureRecognizer>&) {}
    virtual bool implementsShouldBeginHintForGesture() const { return false; }
    virtual bool shouldBeginHintForGesture(const std::shared_ptr<PWGestureRecognizer>&) { return true; }

    // Registration with the arbiter: a controller without these cannot register.
    virtual bool supportsRegistration() const { return false; }
    virtual std::shared_ptr<HTPresentingDelegate> presentingDelegate() const { return nullptr; }
    virtual void setPresentingDelegate(const std::shared_ptr<HTPresentingDelegate>&) {}
    virtual HTGestureSet gestures() const { return {}; }
    virtual void cancelGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) {}
    virtual void reenableGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) {}
    virtual HTViewSet tapExcludedViews() const { return {}; }
    virtual HTGestureSet conflictingGestures() const { return {}; }
};
