/*
 * Answers each lookup with an empty list and records the name, oldest first, in one mutex-guarded
 * list that tests can read and clear.
 */
#include "foundation/FNHostLookup.h"

#include <mutex>

namespace {

std::mutex& fnHostLookupMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& fnHostLookups()
{
    static std::vector<std::string> lookups;
    return lookups;
}

} // namespace

std::vector<std::string> FNLookUpHost(const std::string& hostName)
{
    std::lock_guard lock(fnHostLookupMutex());
    // Bounded: only the most recent names are kept.
    if (fnHostLookups().size() >= 256)
        fnHostLookups().erase(fnHostLookups().begin());
    fnHostLookups().push_back(hostName);
    return {};
}

std::vector<std::string> FNHostLookupsForTesting()
{
    std::lock_guard lock(fnHostLookupMutex());
    // The copy is made under the lock, so the caller can read it while other threads record more
    // names.
    return fnHostLookups();
}

void FNClearHostLookupsForTesting()
{
    std::lock_guard lock(fnHostLookupMutex());
    fnHostLookups().clear();
}
