#pragma once

#include "foundation/FNObject.h"

#include <atomic>

// One piece of work run once by start, on whatever thread calls it (a queue's worker): main runs
// unless the operation was cancelled first. Cancelling only sets the flag, from any thread; the
// work looks at it where it can stop.
class FNOperation : public FNObject {
public:
    void start();
    virtual void main() {}
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isExecuting() const { return executing_; }
    bool isFinished() const { return finished_; }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};
