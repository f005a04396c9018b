// Feeds the reader of a received message's audit trailer: any bytes give a token, never a read
// past them.
#include "core/HTCommon.h"
#include "groundwork/GWAuditToken.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!HTAuditTokenFromMachTrailer(std::span<const std::uint8_t>(data, size)))
        __builtin_trap();
    return 0;
}
