// Feeds any bytes to the reader of the picture archives other processes hand the shell.
#include "GXImageArchiveCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = GXImageArchiveFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "image archive fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
