#include "foundation/FNBackgroundWork.h"

#include "foundation/FNRunLoop.h"

#include <atomic>

namespace {

constinit std::atomic<long> pendingWork{0};
static_assert(std::atomic<long>::is_always_lock_free, "begin() runs in signal handlers");

} // namespace

void FNBackgroundWork::begin() noexcept
{
    pendingWork.fetch_add(1);
}

void FNBackgroundWork::end()
{
    if (pendingWork.fetch_sub(1) == 1)
        FNRunLoop::main()->wakeUp();
}

bool FNBackgroundWork::isIdle() noexcept
{
    return pendingWork.load() == 0;
}
