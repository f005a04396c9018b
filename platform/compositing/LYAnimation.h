#pragma once

#include "compositing/LYAnimationValue.h"
#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LYAnimationDelegate;
class LYMediaTimingFunction;

// What an animation shows outside its active time (see fillMode).
inline constexpr const char* kLYFillModeRemoved = "removed";
inline constexpr const char* kLYFillModeForwards = "forwards";
inline constexpr const char* kLYFillModeBackwards = "backwards";
inline constexpr const char* kLYFillModeBoth = "both";

// A change of a layer over time. Its timing is in the time of the layer that holds it: it starts
// at its begin time (0: when it is added) plus its delay and runs for its duration, paced by its
// timing function (linear when none). A layer holds a copy of what it is given, so changing an
// animation after adding it changes nothing on screen. The base animates no property; it marks
// time (a layer still tells its delegate when it runs out).
class LYAnimation : public FNObject {
public:
    static std::shared_ptr<LYAnimation> animation() { return std::make_shared<LYAnimation>(); }

    double beginTime() const { return beginTime_; }
    void setBeginTime(double time) { beginTime_ = time; }
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    const std::shared_ptr<LYMediaTimingFunction>& timingFunction() const { return timingFunction_; }
    // Replaces a pace of its own set before.
    void setTimingFunction(std::shared_ptr<LYMediaTimingFunction> function)
    {
        timingFunction_ = std::move(function);
        pacing_ = nullptr;
    }
    // A pace of its own (a spring's motion), from the fraction of the duration elapsed to the
    // fraction of the change made; it replaces the timing function until one is set again.
    using Pacing = std::function<double(double elapsed)>;
    const Pacing& pacing() const;
    // Shared, never changed, by the copies a layer keeps: copying an animation copies no callable.
    void setPacing(Pacing pacing) { pacing_ = pacing ? std::make_shared<const Pacing>(std::move(pacing)) : nullptr; }
    // A pace made once and handed to many animations (nullptr: none of its own).
    void setSharedPacing(std::shared_ptr<const Pacing> pacing) { pacing_ = std::move(pacing); }
    // Runs this many times in a row (0 and 1: once; a fraction ends part-way); the largest
    // finite 32-bit float, or more, repeats without end.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    // Each repetition runs forwards, then backwards over the same duration again.
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool flag) { autoreverses_ = flag; }
    // Removed from its layer when it runs out (YES by default); one that stays holds its end.
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool flag) { removedOnCompletion_ = flag; }
    // The shortest time between two frames of the animation (0: every display frame).
    double frameInterval() const { return frameInterval_; }
    void setFrameInterval(double interval) { frameInterval_ = interval; }
    // What it shows outside its active time: "removed" (by default) shows the model before it
    // starts; "backwards" and "both" show its start from the moment it is added, through any
    // delay. Past its end it holds its end until it is removed. A name of no mode acts as
    // "removed" and reads back as it.
    const char* fillMode() const;
    void setFillMode(std::string_view mode);
    // Held weakly.
    std::shared_ptr<LYAnimationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LYAnimationDelegate>& delegate) { delegate_ = delegate; }

    // Where the animation is at a local time of its layer: before its start (nothing, or 0 when
    // filled backwards), running (the paced fraction of the current repetition, 0...1) or past
    // its end (1).
    std::optional<double> progressAtLayerTime(double layerTime) const;
    // The layer time at which it runs out; infinite for one that repeats without end.
    double endTime() const;

    // The property it changes, empty for none.
    virtual const std::string& keyPath() const;
    // The property's value at a fraction, over the value under it (the model's, or what the
    // animations added before it made).
    virtual LYAnimationValue valueAtFractionOver(double fraction, const LYAnimationValue& under) const
    {
        (void)fraction;
        return under;
    }
    virtual std::shared_ptr<LYAnimation> copy() const;

    std::string description() const override;

    // Gives the other animation this one's timing: begin time, delay, duration, repeats and reversal, pace,
    // fill mode, removal, frame interval and delegate.
    void copyTimingInto(LYAnimation& other) const;

private:
    double beginTime_ = 0;
    double delay_ = 0;
    double duration_ = 0;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    std::shared_ptr<LYMediaTimingFunction> timingFunction_;
    std::shared_ptr<const Pacing> pacing_;
    bool removedOnCompletion_ = true;
    double frameInterval_ = 0;
    // Kept as a code, so that every animation a change makes copies no name.
    enum class Fill : unsigned char { removed, forwards, backwards, both };
    Fill fill_ = Fill::removed;
    std::weak_ptr<LYAnimationDelegate> delegate_;
};
