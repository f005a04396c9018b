#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <optional>
#include <string>
#include <vector>

// The key of the passphrase in the information a cache request carries.
inline constexpr const char* kVaultBackupPassphraseKey = "VaultBackupPassphrase";

// The secure-backup service's client: it can hold the user's passphrase for a while (the setup
// assistant restores a backup with it) and forget it again. The service is simulated: it keeps one
// passphrase for the device and records every request, so a test can read what it was asked.
class VaultBackup : public FNObject {
public:
    // Keeps the passphrase under kVaultBackupPassphraseKey; NO without a text there.
    bool cachePassphraseWithInfo(const FNValue& info);
    // Forgets a kept passphrase; NO when none was kept.
    bool uncachePassphraseWithInfo(const FNValue& info);
};

// The simulated service's side, for tests.
class VaultBackupSimulation {
public:
    static std::optional<std::string> cachedPassphrase();
    // "cache" and "uncache", in the order asked.
    static std::vector<std::string> requests();
};
