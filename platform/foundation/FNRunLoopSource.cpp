#include "foundation/FNRunLoopSource.h"

FNRunLoopSource::FNRunLoopSource(std::int64_t order, std::function<void()> perform)
    : order_(order), perform_(std::move(perform))
{
}

void FNRunLoopSource::signal()
{
    signalled_.store(true);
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
