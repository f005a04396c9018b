#include "aggregation/AGClient.h"

#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"

#include <cmath>

#include <mutex>

namespace {

std::mutex& scalarsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::int64_t>& scalars()
{
    static std::map<std::string, std::int64_t> values;
    return values;
}

std::map<std::string, AGDistributionSummary>& distributions()
{
    static std::map<std::string, AGDistributionSummary> values;
    return values;
}

const FNProcessStateReset kResetScalars([] {
    std::lock_guard lock(scalarsMutex());
    scalars().clear();
    distributions().clear();
});

} // namespace

void AGClientAddValueForScalarKey(const std::string& key, std::int64_t value)
{
    std::lock_guard lock(scalarsMutex());
    scalars()[key] += value;
}

void AGClientSetValueForScalarKey(const std::string& key, std::int64_t value)
{
    std::lock_guard lock(scalarsMutex());
    scalars()[key] = value;
}

std::int64_t AGClientValueForScalarKey(const std::string& key)
{
    std::lock_guard lock(scalarsMutex());
    auto found = scalars().find(key);
    return found == scalars().end() ? 0 : found->second;
}

std::map<std::string, std::int64_t> AGClientScalars()
{
    std::lock_guard lock(scalarsMutex());
    return scalars();
}

std::uint64_t AGMonotonicTimeGetCurrent()
{
    return static_cast<std::uint64_t>(std::llround(FNClock::current().uptime() * 1e9));
}

void AGClientSetValueForDistributionKey(double value, const std::string& key)
{
    std::lock_guard lock(scalarsMutex());
    auto& summary = distributions()[key];
    ++summary.count;
    summary.sum += value;
    summary.last = value;
}

void AGPushTimeIntervalForDistributionKeySinceStartTime(const std::string& key, std::uint64_t startTime)
{
    const std::uint64_t now = AGMonotonicTimeGetCurrent();
    // A start time from the future (another clock's) measures nothing rather than wrapping.
    AGClientSetValueForDistributionKey(now > startTime ? static_cast<double>(now - startTime) / 1e9 : 0, key);
}

AGDistributionSummary AGClientDistributionForKey(const std::string& key)
{
    std::lock_guard lock(scalarsMutex());
    auto found = distributions().find(key);
    return found == distributions().end() ? AGDistributionSummary{} : found->second;
}
