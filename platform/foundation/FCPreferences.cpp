#include "foundation/FCPreferences.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"

#include <map>
#include <mutex>

namespace {

std::string domainFor(const std::string& application, const std::string& host)
{
    const std::string base = application == kFCPreferencesAnyApplication ? ".GlobalPreferences" : application;
    return host == kFCPreferencesCurrentHost ? base + ".currentHost" : base;
}

std::shared_ptr<FNUserDefaults> store(const std::string& application, const std::string& host)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<FNUserDefaults>> stores;
    static const FNProcessStateReset reset([] {
        std::lock_guard lock(mutex);
        stores.clear();
    });
    const std::string domain = domainFor(application, host);
    if (domain == ".GlobalPreferences")
        return FNUserDefaults::globalDomain();
    std::lock_guard lock(mutex);
    auto& slot = stores[domain];
    if (!slot)
        slot = FNUserDefaults::withDomain(domain);
    return slot;
}

} // namespace

FNValue FCPreferencesCopyValue(const std::string& key, const std::string& application, const std::string&,
                               const std::string& host)
{
    return store(application, host)->objectForKey(key);
}

void FCPreferencesSetValue(const std::string& key, const FNValue& value, const std::string& application,
                           const std::string&, const std::string& host)
{
    store(application, host)->setObjectForKey(value, key);
}

bool FCPreferencesSynchronize(const std::string& application, const std::string&, const std::string& host)
{
    return store(application, host)->synchronize();
}

void FCPreferencesFlushCachesForIdentifier(const std::string& application, const std::string&)
{
    store(application, kFCPreferencesAnyHost)->synchronize();
    store(application, kFCPreferencesCurrentHost)->synchronize();
}
