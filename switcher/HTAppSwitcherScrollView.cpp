/*
 * Turns successive content offsets into a speed in points per millisecond. Offsets that come too
 * soon after the last sample move the content but take no sample, and a speed goes stale once no
 * sample has followed for a while.
 */
#include "switcher/HTAppSwitcherScrollView.h"

#include "foundation/FNClock.h"

#include <cmath>

void HTAppSwitcherScrollView::setContentOffset(FNPoint offset)
{
    // A NaN offset would also spoil every speed computed from it, so it becomes 0 before anything
    // is stored.
    if (std::isnan(offset.x))
        offset.x = 0;
    if (std::isnan(offset.y))
        offset.y = 0;
    const FNPoint current = contentOffset();
    PWScrollView::setContentOffset(offset);
    if (offset == current)
        return;
    const double now = FNClock::current().uptime();
    const double interval = now - previousScrollTime_;
    // The old sample stays, so short steps add up: with steps 5 ms apart, the second one measures
    // the whole 10 ms.
    if (interval <= kMinimumSampleInterval)
        return;
    const double milliseconds = interval * 1000;
    // Moving 30 points in 15 ms gives 30 / 15 = 2.
    rawContentOffsetVelocity_ = {(offset.x - previousContentOffset_.x) / milliseconds,
                                 (offset.y - previousContentOffset_.y) / milliseconds};
    previousContentOffset_ = offset;
    previousScrollTime_ = now;
}

FNPoint HTAppSwitcherScrollView::contentOffsetVelocity() const
{
    if (FNClock::current().uptime() - previousScrollTime_ > kVelocityValidity)
        return {0, 0};
    return rawContentOffsetVelocity_;
}

FNPoint HTAppSwitcherScrollView::contentOffsetVelocityConsideringNextContentOffset(FNPoint offset) const
{
    const double interval = FNClock::current().uptime() - previousScrollTime_;
    // Too short an interval, or one of 5 seconds and more, falls back on the last measured speed.
    if (interval <= kMinimumSampleInterval || interval >= kMaximumPredictionInterval)
        return contentOffsetVelocity();
    const double milliseconds = interval * 1000;
    return {(offset.x - previousContentOffset_.x) / milliseconds, (offset.y - previousContentOffset_.y) / milliseconds};
}
