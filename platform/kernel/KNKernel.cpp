/*
 * Keeps two in-process records, one of trace points and one of hibernate amounts, and sets the
 * calling thread's scheduling. Each record has its own mutex, and the testing functions return
 * copies taken under it. The trace record is bounded and is cleared by a process-state reset; the
 * hibernate record grows until its own reset function empties it.
 */
#include "kernel/KNKernel.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

constexpr std::size_t kTraceRecordLength = 256;

std::mutex traceMutex;
std::deque<KNTracePoint>& traceRecord()
{
    static std::deque<KNTracePoint> record;
    return record;
}

const FNProcessStateReset kResetTraceRecord([] {
    std::lock_guard lock(traceMutex);
    traceRecord().clear();
});

} // namespace

void KNEmitTracePoint(std::uint32_t code, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d)
{
    {
        std::lock_guard lock(traceMutex);
        auto& record = traceRecord();
        record.push_back({code, {a, b, c, d}});
        // One push adds one entry, so one pop is enough: the 257th point drops the oldest and
        // leaves 256.
        if (record.size() > kTraceRecordLength)
            record.pop_front();
    }
    FNLogDebug("trace point 0x%X (%lu, %lu, %lu, %lu)", code, a, b, c, d);
}

std::vector<KNTracePoint> KNRecentTracePointsForTesting()
{
    std::lock_guard lock(traceMutex);
    return {traceRecord().begin(), traceRecord().end()};
}

bool SetAppThreadPriorityForcingFixed(int priority, bool force)
{
    priority = std::clamp(priority, 1, 99);
    const int policy = force ? SCHED_RR : SCHED_OTHER;
    sched_param parameters{};
    // Linux takes only static priority 0 for SCHED_OTHER, so without force the requested number
    // has no effect on the thread. With force, 0 has become 1 by here and 120 has become 99.
    parameters.sched_priority =
        policy == SCHED_OTHER ? 0 : std::clamp(priority, sched_get_priority_min(policy), sched_get_priority_max(policy));
    // The pthread call returns its error number and does not report through errno, so the log text
    // is made from error.
    const int error = pthread_setschedparam(pthread_self(), policy, &parameters);
    if (error != 0) {
        FNLogDebug("Keeping the thread's scheduling; priority %d not applied: %s", priority, std::strerror(error));
        return false;
    }
    return true;
}

namespace {

std::mutex hibernateMutex;

std::vector<int>& hibernateRequests()
{
    static std::vector<int> requests;
    return requests;
}

} // namespace

int process_hibernate(int amount)
{
    FNLogDebug("process hibernate (%d)", amount);
    std::lock_guard lock(hibernateMutex);
    hibernateRequests().push_back(amount);
    return 0;
}

std::vector<int> KNProcessHibernateRequestsForTesting()
{
    std::lock_guard lock(hibernateMutex);
    return hibernateRequests();
}

void KNResetProcessHibernateRequestsForTesting()
{
    std::lock_guard lock(hibernateMutex);
    hibernateRequests().clear();
}
