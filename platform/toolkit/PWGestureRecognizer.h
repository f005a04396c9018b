#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWTouch.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PWPress;
class FNTimer;
class PWEvent;
class PWGestureRecognizer;
class PWView;

enum class PWGestureRecognizerState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

// The state's name in lower case ("began"), as logs and analytics keys spell it.
const char* PWGestureRecognizerStateName(PWGestureRecognizerState state);

// What a recognizer's owner may say about it; every answer is optional.
class PWGestureRecognizerDelegate {
public:
    virtual ~PWGestureRecognizerDelegate() = default;
    // Asked when the recognizer would leave the possible state; no makes it fail.
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>&) { return true; }
    // Asked for every finger that goes down in its view; no keeps that finger from it.
    virtual bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>&,
                                                     const std::shared_ptr<PWTouch>&)
    {
        return true;
    }
    // Yes lets both recognize from the same fingers.
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<PWGestureRecognizer>&, const std::shared_ptr<PWGestureRecognizer>&)
    {
        return false;
    }
    // Yes makes the other wait for this one to fail before it recognizes.
    virtual bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&,
                                                                           const std::shared_ptr<PWGestureRecognizer>&)
    {
        return false;
    }
};

// Turns the fingers that go down in its view (or below it) into one gesture, through the states
// possible → began → changed… → ended or cancelled for a continuous gesture, possible → ended
// (recognized) for a discrete one, or possible → failed. Fingers shared by several recognizers go
// to the first that recognizes: the others still possible fail, unless a delegate lets both go
// on; a recognizer that must wait for another to fail holds its recognition back until that
// one fails (and fails itself when that one recognizes). Recognizing takes the fingers from the
// view: it hears them cancelled, unless cancelsTouchesInView is off. Targets hear every state but
// possible and failed, at once, in the order they were added. Once its gesture is over and its
// fingers are up, the recognizer goes back to possible (reset). Main thread only.
class PWGestureRecognizer : public FNObject {
public:
    using State = PWGestureRecognizerState;
    using Action = std::function<void(const std::shared_ptr<PWGestureRecognizer>& recognizer)>;

    PWGestureRecognizer() = default;
    ~PWGestureRecognizer() override;

    // One action per target; the target is held weakly and its action skipped once it is gone.
    void addTargetAction(const std::shared_ptr<FNObject>& target, Action action);
    void removeTarget(const FNObject* target);

    State state() const { return state_; }
    // Subclasses move the state; anyone may end a gesture (cancelled) or give it up (failed).
    void setState(State state);

    std::shared_ptr<PWView> view() const { return view_.lock(); }
    std::shared_ptr<PWGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
    // Switching a recognizer off mid-gesture cancels it (or fails it while still possible).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool flag) { cancelsTouchesInView_ = flag; }
    // Whether this one, recognizing, fails the other that shares its fingers, and whether the
    // other may do that to this one; both yes unless a subclass says otherwise.
    virtual bool canPreventGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const { return true; }
    virtual bool canBePreventedByGestureRecognizer(const std::shared_ptr<PWGestureRecognizer>&) const { return true; }
    // This recognizer recognizes only once the other has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<PWGestureRecognizer>& other);
    // Takes back a requirement asked before; a recognization held back only for it goes ahead.
    void removeFailureRequirement(const std::shared_ptr<PWGestureRecognizer>& other);
    bool _requiresFailureOf(const std::shared_ptr<PWGestureRecognizer>& other) const;
    // The kinds of touch (PWTouchType) it is handed; every kind at first.
    const std::vector<long>& allowedTouchTypes() const { return allowedTouchTypes_; }
    void setAllowedTouchTypes(std::vector<long> types) { allowedTouchTypes_ = std::move(types); }
    bool _acceptsTouchType(long type) const;
    // The kinds of press (PWPressType) it recognizes from; none at first.
    const std::vector<long>& allowedPressTypes() const { return allowedPressTypes_; }
    void setAllowedPressTypes(std::vector<long> types) { allowedPressTypes_ = std::move(types); }
    // A press of one of its kinds was released: it recognizes, unless switched off or its
    // delegate says no. Answers whether it recognized.
    bool _deliverPressEnded(const std::shared_ptr<PWPress>& press);

    // The fingers it follows now, and where they are: their centroid, or one of them.
    std::size_t numberOfTouches() const { return touches_.size(); }
    FNPoint locationInView(const PWView* view) const;
    FNPoint locationInView(const std::shared_ptr<PWView>& view) const { return locationInView(view.get()); }
    FNPoint locationOfTouchInView(std::size_t index, const PWView* view) const;
    // How hard the hardest-pressing of its fingers presses now (0 without fingers).
    double _maximumForceOfTouches() const;

    // The delivery: the window hands each finger's changes to its recognizers before its view.
    void _setView(const std::shared_ptr<PWView>& view) { view_ = view; }
    // A finger went down where it sees it: a gesture over starts anew, and it competes.
    void _prepareForNewTouch();
    void _deliverTouches(PWTouchPhase phase, const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event);
    bool _isPending() const { return pending_.has_value(); }
    // Set by the screen while the recognizer is on a display's system gesture layer: no view's
    // recognizer takes its fingers unless it is held back by another, and once it begins it takes
    // them from the views' recognizers.
    bool _isSystemGesture() const { return systemGesture_; }
    void _setSystemGesture(bool flag) { systemGesture_ = flag; }

protected:
    // What the subclasses recognize from; the fingers are already counted in or out.
    virtual void touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&) {}
    virtual void touchesMoved(const PWTouchSet&, const std::shared_ptr<PWEvent>&) {}
    virtual void touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&) {}
    virtual void touchesCancelled(const PWTouchSet&, const std::shared_ptr<PWEvent>&) {}
    // Back to possible: forget the gesture (timers, points).
    virtual void reset() {}
    const PWTouchSet& touches() const { return touches_; }
    // One one-shot timer on the main run loop, for what happens when fingers rest: starting
    // another replaces it, and it stops with the reset.
    void startTimer(double seconds, std::function<void(PWGestureRecognizer&)> fired);
    void stopTimer();
    bool isTimerRunning() const { return timer_ != nullptr; }

private:
    struct Target {
        std::weak_ptr<FNObject> target;
        const FNObject* key;
        Action action;
    };

    std::shared_ptr<PWGestureRecognizer> self();
    bool isFinished() const;
    bool isRecognizing() const;
    bool sharesTouchWith(const PWGestureRecognizer& other) const;
    bool mayRecognizeWith(const std::shared_ptr<PWGestureRecognizer>& other);
    // Whether recognizing, this one fails the other: both must allow it.
    bool prevents(const std::shared_ptr<PWGestureRecognizer>& other);
    // A system gesture outranks the views' recognizers.
    bool outranks(const std::shared_ptr<PWGestureRecognizer>& other) const;
    // Whether this one must wait for the other to fail: asked of it, or said by the other's delegate.
    bool waitsForFailureOf(const std::shared_ptr<PWGestureRecognizer>& other);
    // Possible → began or recognized, once nothing stands in the way.
    void recognize(State state);
    void resolvePending();
    void apply(State state);
    void tellTargets();
    void takeTouchesFromViews();
    void failedOrRecognized();
    void resetIfDone();

    State state_ = State::Possible;
    std::optional<State> pending_;
    bool enabled_ = true;
    bool systemGesture_ = false;
    bool cancelsTouchesInView_ = true;
    PWTouchSet touches_;
    std::shared_ptr<PWEvent> event_;
    std::shared_ptr<FNTimer> timer_;
    std::vector<Target> targets_;
    std::vector<std::weak_ptr<PWGestureRecognizer>> failureRequirements_;
    std::vector<long> allowedTouchTypes_{PWTouchTypeDirect, PWTouchTypeIndirect, PWTouchTypeStylus};
    std::vector<long> allowedPressTypes_;
    std::weak_ptr<PWGestureRecognizerDelegate> delegate_;
    std::weak_ptr<PWView> view_;
};
