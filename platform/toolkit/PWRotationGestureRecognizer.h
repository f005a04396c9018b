#pragma once

#include "toolkit/PWTwoFingerGestureRecognizer.h"

// Recognizes two fingers turning about each other: it begins once the line between them turned
// by its hysteresis; the rotation is how far it turned since they went down, in radians,
// clockwise on the screen positive, counted on past a half turn.
class PWRotationGestureRecognizer : public PWTwoFingerGestureRecognizer {
public:
    static constexpr double kHysteresis = 0.1;

    double rotation() const { return rotation_; }
    // Makes the present line stand for the rotation.
    void setRotation(double rotation);

protected:
    bool _canBeginWithSpans(FNPoint initial, FNPoint current) const override;
    void _spansChanged(FNPoint initial, FNPoint current) override;
    void reset() override;

private:
    // The line's last angle, to count whole turns on.
    bool following_ = false;
    double lastAngle_ = 0;
    double turned_ = 0;
    double rotation_ = 0;
};
