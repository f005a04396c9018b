#include "aggregation/AGClient.h"

#include "foundation/FNProcessState.h"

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

const FNProcessStateReset kResetScalars([] {
    std::lock_guard lock(scalarsMutex());
    scalars().clear();
});

} // namespace

void AGClientAddValueForScalarKey(const std::string& key, std::int64_t value)
{
    std::lock_guard lock(scalarsMutex());
    scalars()[key] += value;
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
