/*
 * Turns an animation's timing into when it runs out and how far along it is at a given layer time.
 * Both answers work from the same start, cycle length and repeat count, so a change to one
 * calculation must be matched in the other. Progress is worked out afresh from the time passed in
 * and stores nothing.
 */
#include "compositing/LYAnimation.h"

#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool repeatsForever(double count)
{
    return count >= std::numeric_limits<float>::max();
}

} // namespace

double LYAnimation::endTime() const
{
    const double length = duration_ > 0 ? duration_ * (autoreverses_ ? 2 : 1) : 0;
    // An endless repeat of no length still ends, at its start time.
    if (repeatsForever(repeatCount_) && length > 0)
        return std::numeric_limits<double>::infinity();
    // Begin 1, delay 0.5, duration 2, reversing, 3 repeats: 1.5 + 4 * 3 = 13.5.
    return beginTime_ + delay_ + length * (repeatCount_ > 0 ? repeatCount_ : 1);
}

std::optional<double> LYAnimation::progressAtLayerTime(double layerTime) const
{
    const double start = beginTime_ + delay_;
    if (layerTime < start) {
        if (fill_ != Fill::backwards && fill_ != Fill::both)
            return std::nullopt;
        layerTime = start;
    }
    if (duration_ <= 0)
        return 1.0;
    const double repetitions = repeatCount_ > 0 ? repeatCount_ : 1;
    const double cycle = autoreverses_ ? 2 : 1;
    double elapsed = (layerTime - start) / (duration_ * cycle);
    // A count of 2.5 holds at 0.5 of a cycle; a whole count needs 1.0, as its zero remainder would
    // mean the cycle's start. When reversing, these end as 1 and 0.
    if (!repeatsForever(repeatCount_) && elapsed >= repetitions) {
        // Held where the last repetition stopped.
        elapsed = repetitions - std::floor(repetitions) > 0 ? repetitions - std::floor(repetitions) : 1.0;
    } else {
        elapsed -= std::floor(elapsed);
    }
    // Reversing with duration 2, 3 after the start: 0.75 of a cycle becomes 1.5, then 0.5.
    elapsed = std::clamp(elapsed, 0.0, 1.0) * cycle;
    // The way back retraces the way out.
    if (elapsed > 1)
        elapsed = 2 - elapsed;
    // Wins over a timing function still set; its result is not clamped.
    if (pacing_)
        return (*pacing_)(elapsed);
    return timingFunction_ ? timingFunction_->_solveForInput(elapsed) : elapsed;
}

const char* LYAnimation::fillMode() const
{
    switch (fill_) {
    case Fill::forwards:
        return kLYFillModeForwards;
    case Fill::backwards:
        return kLYFillModeBackwards;
    case Fill::both:
        return kLYFillModeBoth;
    case Fill::removed:
        break;
    }
    return kLYFillModeRemoved;
}

void LYAnimation::setFillMode(std::string_view mode)
{
    if (mode == kLYFillModeForwards)
        fill_ = Fill::forwards;
    else if (mode == kLYFillModeBackwards)
        fill_ = Fill::backwards;
    else if (mode == kLYFillModeBoth)
        fill_ = Fill::both;
    else
        fill_ = Fill::removed;
}

const LYAnimation::Pacing& LYAnimation::pacing() const
{
    // Static, so the returned reference outlives the call.
    static const Pacing none;
    return pacing_ ? *pacing_ : none;
}

const std::string& LYAnimation::keyPath() const
{
    static const std::string none;
    return none;
}

void LYAnimation::copyTimingInto(LYAnimation& other) const
{
    // A timing field added to the class must be added here too, or copies lose it.
    other.beginTime_ = beginTime_;
    other.delay_ = delay_;
    other.duration_ = duration_;
    other.repeatCount_ = repeatCount_;
    other.autoreverses_ = autoreverses_;
    other.timingFunction_ = timingFunction_;
    other.pacing_ = pacing_;
    other.removedOnCompletion_ = removedOnCompletion_;
    other.frameInterval_ = frameInterval_;
    other.fill_ = fill_;
    other.delegate_ = delegate_;
}

std::shared_ptr<LYAnimation> LYAnimation::copy() const
{
    // Makes a plain base object; a subclass must override this to keep its own type and values.
    auto other = std::make_shared<LYAnimation>();
    copyTimingInto(*other);
    return other;
}

std::string LYAnimation::description() const
{
    return FNFormat("<%s: %p; keyPath = %s; beginTime = %.3f; delay = %.3f; duration = %.3f>", className(), this,
                    keyPath().empty() ? "none" : keyPath(), beginTime_, delay_, duration_);
}
