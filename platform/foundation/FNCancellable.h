#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <functional>
#include <mutex>

// A handle on work that has not run yet (a delayed block): cancelling it keeps the work from
// running. Dropping the handle does not cancel.
class FNCancellable : public FNObject {
public:
    // The action runs once, on the first cancel().
    explicit FNCancellable(std::function<void()> cancelAction = {});

    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> cancelAction_;
};
