#pragma once

#include "foundation/FNObject.h"

#include <mutex>

// The display's backlight as the server drives it: a factor from 0 (off) to 1 that moves to each
// requested factor in a straight line over the fade duration, measured on the clock, so a test
// sees it reach the target exactly when the fade ends.
class KLSBacklight : public FNObject {
public:
    // Starts from the factor shown now, also in the middle of a fade. The factor is clamped into
    // [0, 1]; a factor or duration that is not a number is refused with a log line.
    void setFactorWithFadeDuration(float factor, double fadeSeconds);
    // The factor shown now.
    float factor() const;
    float targetFactor() const;
    bool isFading() const;
    // The duration of the last request.
    double fadeDuration() const;

    // The shell says a new factor is about to come.
    bool isFactorPending() const;
    void setFactorPending(bool pending);

    // 0 where the backlight switches rather than ramps.
    int architectureVersion() const;
    void setArchitectureVersion(int version);

    // Back to a lit backlight that ramps, nothing pending.
    void resetForTesting();

    std::string description() const override;

private:
    float factorLocked(double now) const;

    struct State {
        float startFactor = 1;
        float targetFactor = 1;
        double fadeStart = 0;
        double fadeDuration = 0;
        bool factorPending = false;
        int architectureVersion = 1;
    };

    mutable std::mutex mutex_;
    State state_;
};
