#pragma once

#include "foundation/FNRunLoopItem.h"

#include <atomic>
#include <cstdint>
#include <functional>

// Work that a run loop performs on its own thread once the source is signalled: services, the
// main queue and other threads' hand-overs. Any thread may signal; signals before a perform merge.
class FNRunLoopSource : public FNRunLoopItem {
public:
    // Sources of lower order perform first within one turn of the loop.
    FNRunLoopSource(std::int64_t order, std::function<void()> perform);

    std::int64_t order() const { return order_; }

    // Marks the source for performing and wakes every run loop it is in (any thread).
    void signal();
    bool isSignalled() const { return signalled_.load(); }

protected:
    void releaseBlock() override;

private:
    friend class FNRunLoop;
    // Clears the signal and performs; false when the source was not signalled or is invalid.
    bool performIfSignalled();

    const std::int64_t order_;
    std::atomic<bool> signalled_{false};
    std::function<void()> perform_;
};
