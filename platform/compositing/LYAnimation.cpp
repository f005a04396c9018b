#include "compositing/LYAnimation.h"

#include "compositing/LYMediaTimingFunction.h"
#include "foundation/FNFormat.h"

#include <algorithm>

std::optional<double> LYAnimation::progressAtLayerTime(double layerTime) const
{
    const double start = beginTime_ + delay_;
    if (layerTime < start)
        return std::nullopt;
    if (duration_ <= 0 || layerTime >= start + duration_)
        return 1.0;
    const double elapsed = std::clamp((layerTime - start) / duration_, 0.0, 1.0);
    if (pacing_)
        return pacing_(elapsed);
    return timingFunction_ ? timingFunction_->_solveForInput(elapsed) : elapsed;
}

void LYAnimation::copyTimingInto(LYAnimation& other) const
{
    other.beginTime_ = beginTime_;
    other.delay_ = delay_;
    other.duration_ = duration_;
    other.timingFunction_ = timingFunction_;
    other.pacing_ = pacing_;
    other.removedOnCompletion_ = removedOnCompletion_;
    other.delegate_ = delegate_;
}

std::shared_ptr<LYAnimation> LYAnimation::copy() const
{
    auto other = std::make_shared<LYAnimation>();
    copyTimingInto(*other);
    return other;
}

std::string LYAnimation::description() const
{
    return FNFormat("<%s: %p; keyPath = %s; beginTime = %.3f; delay = %.3f; duration = %.3f>", className(), this,
                    keyPath().empty() ? "none" : keyPath(), beginTime_, delay_, duration_);
}
