#pragma once

#include "toolkit/PWGestureRecognizer.h"

// Recognizes fingers held still: it begins once the required fingers have stayed down for the
// minimum duration without straying further than the allowable movement; then every move is a
// change and the lift its end. Lifting or straying before the duration fails it.
class PWLongPressGestureRecognizer : public PWGestureRecognizer {
public:
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    unsigned numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned count) { touchesRequired_ = count > 0 ? count : 1; }

protected:
    // PWGestureRecognizer
    void touchesBegan(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const PWTouchSet& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    unsigned touchesRequired_ = 1;
    FNPoint start_;
};
