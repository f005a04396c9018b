#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <vector>

class PWGestureRecognizer;
class PWTouch;
class PWView;
class PWWindow;

// Where a finger is in its life on the screen.
enum class PWTouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

// Kinds of touch: a finger on the glass, one coming through a pointing device, a stylus.
enum PWTouchType : long { PWTouchTypeDirect = 0, PWTouchTypeIndirect = 1, PWTouchTypeStylus = 2 };

// The touches of one delivery, in the order the fingers went down; "any touch" is the first.
using PWTouchSet = std::vector<std::shared_ptr<PWTouch>>;

// One finger from the moment it goes down until it lifts or is cancelled: where it is (kept in
// its window's space), where it was at the delivery before, and the view and recognizers it was
// handed to when it went down. The same object stands for the finger in every delivery.
class PWTouch : public FNObject {
public:
    PWTouch(const std::shared_ptr<PWWindow>& window, FNPoint locationInWindow, double timestamp,
            long type = PWTouchTypeDirect);

    PWTouchPhase phase() const { return phase_; }
    long type() const { return type_; }
    double timestamp() const { return timestamp_; }
    unsigned tapCount() const { return tapCount_; }
    std::shared_ptr<PWWindow> window() const { return heldWindow_ ? heldWindow_ : window_.lock(); }
    // The view the finger went down on; it keeps the finger even when it leaves its window.
    std::shared_ptr<PWView> view() const { return view_.lock(); }
    std::vector<std::shared_ptr<PWGestureRecognizer>> gestureRecognizers() const;

    // In the view's space; nullptr for the window's.
    FNPoint locationInView(const PWView* view) const;
    FNPoint previousLocationInView(const PWView* view) const;
    FNPoint locationInView(const std::shared_ptr<PWView>& view) const { return locationInView(view.get()); }
    FNPoint previousLocationInView(const std::shared_ptr<PWView>& view) const
    {
        return previousLocationInView(view.get());
    }
    // How hard the finger presses, from 0 up to the panel's maximum (a panel that feels no force
    // reports 0 throughout).
    double force() const { return force_; }
    static constexpr double maximumPossibleForce() { return 6.6666666667; }
    void _setForce(double force) { force_ = force < 0 ? 0 : (force > maximumPossibleForce() ? maximumPossibleForce() : force); }
    // In the space of the screen's scene, whichever window the finger is on.
    FNPoint locationInSceneReferenceSpace() const;
    FNPoint previousLocationInSceneReferenceSpace() const;

    // The deliverer's side: a new place or phase at a time, the hit view and its recognizers.
    void _setPhaseLocationTimestamp(PWTouchPhase phase, FNPoint locationInWindow, double timestamp);
    void _setPhase(PWTouchPhase phase) { phase_ = phase; }
    void _setTapCount(unsigned count) { tapCount_ = count; }
    void _setView(const std::shared_ptr<PWView>& view) { view_ = view; }
    void _setGestureRecognizers(const std::vector<std::shared_ptr<PWGestureRecognizer>>& recognizers);
    void _removeGestureRecognizer(const PWGestureRecognizer* recognizer);
    // A recognizer took the finger: its view hears it cancelled once and nothing after.
    bool _isCancelledForView() const { return cancelledForView_; }
    void _setCancelledForView() { cancelledForView_ = true; }
    // The system cancelled the finger: whatever it does after reaches no one.
    bool _isCancelledBySystem() const { return cancelledBySystem_; }
    void _setCancelledBySystem() { cancelledBySystem_ = true; }
    // The finger is up and every recognizer heard it: the window is no longer kept for it.
    void _releaseWindow() { heldWindow_.reset(); }

    std::string description() const override;

private:
    FNPoint convertFromWindow(FNPoint point, const PWView* view) const;

    PWTouchPhase phase_ = PWTouchPhase::Began;
    long type_;
    double timestamp_;
    unsigned tapCount_ = 1;
    FNPoint location_;
    FNPoint previousLocation_;
    bool cancelledForView_ = false;
    bool cancelledBySystem_ = false;
    double force_ = 0;
    std::vector<std::weak_ptr<PWGestureRecognizer>> gestureRecognizers_;
    std::weak_ptr<PWView> view_;
    // Held while the finger is down, as the finger's events go to it even after its surface left
    // the screen (its recognizers still have to hear the lift); once up, a recognizer that keeps the
    // finger must not keep its window (and so itself) alive.
    std::weak_ptr<PWWindow> window_;
    std::shared_ptr<PWWindow> heldWindow_;
};
