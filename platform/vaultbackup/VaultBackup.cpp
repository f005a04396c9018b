#include "vaultbackup/VaultBackup.h"

#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

struct Service {
    std::mutex mutex;
    std::optional<std::string> passphrase;
    std::vector<std::string> requests;
};

Service& service()
{
    static Service shared;
    return shared;
}

const FNProcessStateReset kResetService([] {
    std::lock_guard lock(service().mutex);
    service().passphrase.reset();
    service().requests.clear();
});

} // namespace

bool VaultBackup::cachePassphraseWithInfo(const FNValue& info)
{
    std::lock_guard lock(service().mutex);
    service().requests.emplace_back("cache");
    const FNValue& passphrase = info.isDictionary() ? info[kVaultBackupPassphraseKey] : FNValue();
    if (!passphrase.isString())
        return false;
    service().passphrase = passphrase.stringValue();
    return true;
}

bool VaultBackup::uncachePassphraseWithInfo(const FNValue&)
{
    std::lock_guard lock(service().mutex);
    service().requests.emplace_back("uncache");
    return std::exchange(service().passphrase, std::nullopt).has_value();
}

std::optional<std::string> VaultBackupSimulation::cachedPassphrase()
{
    std::lock_guard lock(service().mutex);
    return service().passphrase;
}

std::vector<std::string> VaultBackupSimulation::requests()
{
    std::lock_guard lock(service().mutex);
    return service().requests;
}
