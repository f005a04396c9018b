#pragma once

#include "compositing/LYAnimation.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

class LYMediaTimingFunction;

// What an animation takes: how long it runs, how long it waits before it starts, and its pace
// (no timing function: the platform's default pace). An immutable value.
class GWAnimationSettings : public FNObject {
public:
    GWAnimationSettings(double duration, double delay, std::shared_ptr<LYMediaTimingFunction> timingFunction);

    static std::shared_ptr<GWAnimationSettings> settingsWithDuration(double duration);
    static std::shared_ptr<GWAnimationSettings> settingsWithDurationDelay(double duration, double delay);
    static std::shared_ptr<GWAnimationSettings>
    settingsWithDurationTimingFunction(double duration, std::shared_ptr<LYMediaTimingFunction> timingFunction);
    static std::shared_ptr<GWAnimationSettings>
    settingsWithDurationDelayTimingFunction(double duration, double delay,
                                            std::shared_ptr<LYMediaTimingFunction> timingFunction);

    virtual double duration() const { return duration_; }
    double delay() const { return delay_; }
    const std::shared_ptr<LYMediaTimingFunction>& timingFunction() const { return timingFunction_; }
    virtual bool isSpringAnimation() const { return false; }
    // A pace of the settings' own that replaces the timing function (a spring's motion); nullptr
    // for none. Shared by every animation given these settings.
    virtual const std::shared_ptr<const LYAnimation::Pacing>& pacing() const;

    // The same animation with time running the factor slower: delay and duration stretched.
    virtual std::shared_ptr<GWAnimationSettings> settingsSlowedDownByFactor(double factor) const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const double duration_;
    const double delay_;
    const std::shared_ptr<LYMediaTimingFunction> timingFunction_;
};
