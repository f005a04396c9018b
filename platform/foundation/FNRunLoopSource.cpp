#include "foundation/FNRunLoopSource.h"

FNRunLoopSource::FNRunLoopSource(std::int64_t order, std::function<void()> perform)
    : order_(order), perform_(std::move(perform))
{
}

void FNRunLoopSource::signal()
{
    // A signal still pending has woken the loops already, and they perform it on their next turn
    // in its modes: the main queue is signalled by every block queued, mostly from blocks it runs.
    if (signalled_.exchange(true))
        return;
    wakeRunLoops();
}

void FNRunLoopSource::releaseBlock()
{
    std::function<void()> perform; // dies after the lock is released
    std::lock_guard lock(mutex_);
    perform.swap(perform_);
}

bool FNRunLoopSource::performIfSignalled()
{
    if (!isValid() || !signalled_.exchange(false))
        return false;
    std::function<void()> perform = blockToCall(perform_);
    if (!perform)
        return false;
    perform();
    return true;
}
