#include "foundation/FNBackgroundWork.h"

#include "foundation/FNRunLoop.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

constinit std::atomic<long> pendingWork{0};
static_assert(std::atomic<long>::is_always_lock_free, "begin() runs in signal handlers");

// For waitUntilIdle; never touched by begin(), which signal handlers call.
std::mutex& idleMutex()
{
    static auto* mutex = new std::mutex; // lives as long as the process
    return *mutex;
}

std::condition_variable& idleCondition()
{
    static auto* condition = new std::condition_variable;
    return *condition;
}

} // namespace

void FNBackgroundWork::begin() noexcept
{
    pendingWork.fetch_add(1);
}

void FNBackgroundWork::end()
{
    if (pendingWork.fetch_sub(1) == 1) {
        FNRunLoop::main()->wakeUp();
        std::lock_guard lock(idleMutex());
        idleCondition().notify_all();
    }
}

bool FNBackgroundWork::isIdle() noexcept
{
    return pendingWork.load() == 0;
}

bool FNBackgroundWork::waitUntilIdle(std::chrono::milliseconds bound)
{
    std::unique_lock lock(idleMutex());
    return idleCondition().wait_for(lock, bound, [] { return pendingWork.load() == 0; });
}
