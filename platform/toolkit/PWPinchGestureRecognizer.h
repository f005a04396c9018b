#pragma once

#include "toolkit/PWTwoFingerGestureRecognizer.h"

// Recognizes two fingers spreading or closing: it begins once their distance changed by its
// hysteresis; the scale is their distance over the distance they began at.
class PWPinchGestureRecognizer : public PWTwoFingerGestureRecognizer {
public:
    static constexpr double kHysteresis = 8;

    double scale() const { return scale_; }
    // Makes the present distance stand for the scale.
    void setScale(double scale);

protected:
    bool _canBeginWithSpans(FNPoint initial, FNPoint current) const override;
    void _spansChanged(FNPoint initial, FNPoint current) override;
    void reset() override;

private:
    // The distance a scale of 1 stands for.
    double unitDistance_ = 0;
    double scale_ = 1;
};
