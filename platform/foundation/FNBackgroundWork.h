#pragma once

#include "foundation/FNObject.h"

#include <chrono>

// Counts work handed to other threads that may still hand results back to the main thread (queued
// blocks of serial queues, caught signals not yet passed on), so that tests can wait for it to
// drain instead of sleeping. Whoever hands work over calls begin() before and end() when done.
class FNBackgroundWork : public FNObject {
public:
    // Safe in a signal handler.
    static void begin() noexcept;
    // The last end() wakes the main run loop, which may be waiting for the work to drain.
    static void end();
    static bool isIdle() noexcept;
    // Waits on this thread until the work has drained, at most for the bound; whether it did.
    static bool waitUntilIdle(std::chrono::milliseconds bound);
};
