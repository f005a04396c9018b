// Feeds bytes as a settings archive and checks what the settings base makes of them.
#include "PWSettingsArchiveCheck.h"
#include "foundation/FNLog.h"
#include "foundation/FNTemporaryDevice.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FNTemporaryDevice device;
    FNLogSetMinimumLevel(FNLogLevel::Fault);
    const std::string failure = PWSettingsArchiveFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "settings archive fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
