// Feeds composed-wallpaper descriptions to their reader and checks what it makes of them.
#include "HTComposedWallpaperCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failure = HTComposedWallpaperFailure(std::span<const std::uint8_t>(data, size));
    if (!failure.empty()) {
        std::fprintf(stderr, "composed wallpaper fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
