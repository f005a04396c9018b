/*
 * Turns running interface totals into traffic per interval by keeping the last sample with its
 * uptime and comparing each new one against it. Activation takes the first sample, the timer then
 * drives evaluate, and shutdown makes a last evaluation before it stops the timer.
 */
#include "sentrel/SREvaluator.h"

#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "sentrel/SREvaluatorListener.h"
#include "sentrel/SRTrafficSummary.h"

#include <algorithm>

SREvaluator::SREvaluator(std::string networkDevicesPath, double interval, bool includesLoopback)
    : networkDevicesPath_(std::move(networkDevicesPath)), interval_(interval), includesLoopback_(includesLoopback)
{
}

SREvaluator::~SREvaluator()
{
    if (timer_)
        timer_->invalidate();
}

void SREvaluator::addListener(const std::shared_ptr<SREvaluatorListener>& listener)
{
    listeners_.push_back(listener);
}

void SREvaluator::activate()
{
    if (timer_ || shutDown_) {
        FNLogError("sentrel: the evaluator is already %s", shutDown_ ? "shut down" : "active");
        return;
    }
    previous_ = takeSample(previousUptime_);
    FNLog("sentrel: evaluator active on %@, %@, every %g s", networkDevicesPath_,
          SRNetDevReader::countText(previous_ ? previous_->size() : 0), interval_);
    // The timer's block holds the evaluator weakly, so a running timer does not keep it alive. The
    // cast needs the evaluator to be owned by a shared_ptr already.
    std::weak_ptr<SREvaluator> weakSelf = std::static_pointer_cast<SREvaluator>(shared_from_this());
    timer_ = FNTimer::timerWithTimeIntervalRepeatsBlock(interval_, true, [weakSelf](FNTimer&) {
        if (auto self = weakSelf.lock())
            self->evaluate();
    });
    FNRunLoop::main()->addTimerForMode(timer_, kFNRunLoopCommonModes);
}

std::optional<std::vector<SRInterfaceCounters>> SREvaluator::takeSample(double& uptime) const
{
    auto sample = SRNetDevReader::readFile(networkDevicesPath_);
    uptime = FNClock::current().uptime();
    return sample;
}

void SREvaluator::evaluate()
{
    if (shutDown_)
        return;
    double uptime = 0;
    auto current = takeSample(uptime);
    // The old sample and its uptime both stay, so the next good reading covers the gap: samples at
    // 0 s and 20 s with a failure at 10 s give one summary over 20 seconds.
    if (!current)
        return;
    const double seconds = uptime - previousUptime_;
    previousUptime_ = uptime;
    if (!previous_) {
        previous_ = std::move(current);
        FNLog("sentrel: evaluator baseline of %@", SRNetDevReader::countText(previous_->size()));
        return;
    }
    const SRTrafficSummary summary = SRTrafficSummary::between(*previous_, *current, seconds, includesLoopback_);
    previous_ = std::move(current);
    evaluations_ += 1;
    std::erase_if(listeners_, [](const std::weak_ptr<SREvaluatorListener>& listener) { return listener.expired(); });
    // The loop runs over a copy, so a listener that adds another one while being called does not
    // disturb the iteration.
    for (const auto& weakListener : std::vector(listeners_))
        if (auto listener = weakListener.lock())
            listener->evaluatorDidSummarize(*this, summary);
}

void SREvaluator::shutdown()
{
    if (shutDown_)
        return;
    // The last evaluation must come before shutDown_ is set, since evaluate returns at once after
    // that. An evaluator that was not activated has no timer and makes no summary here.
    if (timer_) {
        evaluate();
        timer_->invalidate();
        timer_.reset();
    }
    shutDown_ = true;
}
