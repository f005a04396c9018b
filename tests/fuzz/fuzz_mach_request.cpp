// Feeds any bytes to the named-port transport and a served table as a request: every one gets a
// bounded reply, never a read past the bytes.
#include "MPFuzzRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!MPServeFuzzRequest(std::span<const std::uint8_t>(data, size)))
        __builtin_trap();
    return 0;
}
