#pragma once

#include "foundation/FNRunLoopItem.h"

#include <cstdint>
#include <functional>

// The points of a run loop's turn an observer can watch.
enum FNRunLoopActivity : unsigned {
    FNRunLoopEntry = 1u << 0,
    FNRunLoopBeforeTimers = 1u << 1,
    FNRunLoopBeforeSources = 1u << 2,
    FNRunLoopBeforeWaiting = 1u << 5,
    FNRunLoopAfterWaiting = 1u << 6,
    FNRunLoopExit = 1u << 7,
    FNRunLoopAllActivities = 0x0FFFFFFFu,
};

// A block a run loop calls at the activities of its mask, for work that coalesces within a turn
// (layer commits, deferred state changes just before the loop sleeps).
class FNRunLoopObserver : public FNRunLoopItem {
public:
    using Block = std::function<void(FNRunLoopActivity)>;

    // activities is a mask of FNRunLoopActivity; observers of lower order run first. A
    // non-repeating observer is invalidated after its first call.
    FNRunLoopObserver(unsigned activities, bool repeats, std::int64_t order, Block block);

    unsigned activities() const { return activities_; }
    bool repeats() const { return repeats_; }
    std::int64_t order() const { return order_; }

protected:
    void releaseBlock() override;

private:
    friend class FNRunLoop;
    // Calls the block unless invalid or already in a call (a nested run of the loop).
    void observe(FNRunLoopActivity activity);

    const unsigned activities_;
    const bool repeats_;
    const std::int64_t order_;
    Block block_;
};
