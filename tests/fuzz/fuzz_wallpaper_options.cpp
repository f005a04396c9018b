// Feeds a file to the wallpaper's reader of stored options, as boot finds it beside the lock
// screen's picture, and checks what comes of it.
#include "FuzzDevice.h"
#include "HTFWallpaperOptionsCheck.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device(kHTFWallpaperOptionsCheckPath, data, size);
    const std::string failure = HTFWallpaperOptionsFailure(FNData(data, data + size));
    if (!failure.empty()) {
        std::fprintf(stderr, "wallpaper options fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
