#pragma once

#include "toolkit/PWGestureRecognizer.h"

// Follows the first two fingers that go down in its view: the line from the first to the second,
// as it was when both were down and as it is now (the window's space). It begins once the
// subclass finds the line changed enough, changes with every move and ends when either of the
// two lifts; a finger that lifts before there are two, or a lift before it began, fails it. More
// fingers are ignored.
class PWTwoFingerGestureRecognizer : public PWGestureRecognizer {
protected:
    // Whether the line moved from the first to the present begins the gesture.
    virtual bool _canBeginWithSpans(FNPoint initial, FNPoint current) const = 0;
    // Called before every change of state the line brings, so targets read the new value.
    virtual void _spansChanged(FNPoint initial, FNPoint current) = 0;
    FNPoint initialSpan() const { return initial_; }
    FNPoint currentSpan() const { return current_; }

    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void reset() override;

private:
    FNPoint span() const;

    bool tracking_ = false;
    FNPoint initial_;
    FNPoint current_;
};
