// Feeds stored home-screen layouts to the layout reader (modernizing, rebuilding, sync form) and checks what it makes of them.
#include "HTIconStateCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = HTIconStateFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "icon-state fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
