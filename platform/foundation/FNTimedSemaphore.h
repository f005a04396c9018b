#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>

class FNCancellable;

// A counting semaphore whose wait never blocks a thread: the waiter hears on the main queue either
// that a signal came (true) or that the time ran out first (false), exactly once. The time is
// measured on FNClock, so virtual time bounds every wait. signal() may be called on any thread; a
// signal with no one waiting is kept for the next wait.
class FNTimedSemaphore : public FNObject {
public:
    using Handler = std::function<void(bool signalled)>;

    static std::shared_ptr<FNTimedSemaphore> make();

    void signal();
    // One wait at a time; a second wait while one is pending hears false at once.
    void waitOnMainQueue(double timeoutSeconds, Handler handler);

private:
    void finish(bool signalled);

    std::mutex mutex_;
    long count_ = 0;
    Handler waiter_;
    std::shared_ptr<FNCancellable> timeout_;
};
