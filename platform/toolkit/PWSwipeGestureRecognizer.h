#pragma once

#include "toolkit/PWGestureRecognizer.h"

// Directions of a swipe, as bits.
enum PWSwipeGestureRecognizerDirection : unsigned {
    PWSwipeGestureRecognizerDirectionRight = 1 << 0,
    PWSwipeGestureRecognizerDirectionLeft = 1 << 1,
    PWSwipeGestureRecognizerDirectionUp = 1 << 2,
    PWSwipeGestureRecognizerDirectionDown = 1 << 3,
};

// Recognizes a quick stroke: the fingers travel 50 points in one of the allowed directions
// (keeping within half that distance of its axis) within half a second of going down. A stroke
// the other way, a slow one, or a lift before it travelled far enough fails it. Discrete.
class PWSwipeGestureRecognizer : public PWGestureRecognizer {
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    unsigned numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned count) { touchesRequired_ = count > 0 ? count : 1; }

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    unsigned direction_ = PWSwipeGestureRecognizerDirectionRight;
    unsigned touchesRequired_ = 1;
    FNPoint start_;
};
