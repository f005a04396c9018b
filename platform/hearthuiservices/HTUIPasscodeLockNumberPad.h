#pragma once

#include "hearthuiservices/HTNumberPadWithDelegate.h"

// The number pad of the passcode lock views, with the lock screen's key metrics.
class HTUIPasscodeLockNumberPad : public HTNumberPadWithDelegate {
public:
    HTUIPasscodeLockNumberPad();

    static FNSize inputButtonCircleSize() { return {75, 75}; }
    // The spacing around each key's circle.
    static FNEdgeInsets inputButtonCircleSpacing() { return {0, 14, 0, 14}; }
    // Four rows of keys with three gaps between them, and where the keypad lock views set the pad:
    // this far above their bottom edge.
    static constexpr double kPadHeight = 4 * 75 + 3 * 15;
    static constexpr double kPadBottomMargin = 60;
};
