/*
 * Keeps the last number reported for each key in one process-wide map, with a single mutex held
 * around each read, write and clear.
 */
#include "hearthwallpaper/HTFAnalyticsScalars.h"
#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

std::mutex mutex;
// Built on first call, so it exists whatever runs first; the reference is unguarded, so callers
// hold the mutex.
std::map<std::string, std::int64_t>& scalars()
{
    static std::map<std::string, std::int64_t> values;
    return values;
}

const FNProcessStateReset kResetScalars([] {
    std::lock_guard lock(mutex);
    scalars().clear();
});

} // namespace

void HTFAnalyticsSetValueForScalarKey(std::int64_t value, const std::string& key)
{
    std::lock_guard lock(mutex);
    scalars()[key] = value;
}

std::optional<std::int64_t> HTFAnalyticsValueForScalarKey(const std::string& key)
{
    std::lock_guard lock(mutex);
    auto found = scalars().find(key);
    return found == scalars().end() ? std::nullopt : std::optional<std::int64_t>(found->second);
}

void HTFAnalyticsResetForTesting()
{
    std::lock_guard lock(mutex);
    scalars().clear();
}
