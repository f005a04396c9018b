// Feeds a picture to the wallpaper's reader, as boot finds it in the user's library, and checks
// what comes of it.
#include "FuzzDevice.h"
#include "HTFWallpaperPictureCheck.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device(kHTFWallpaperPictureCheckPath, data, size);
    const std::string failure = HTFWallpaperPictureFailure(FNData(data, data + size));
    if (!failure.empty()) {
        std::fprintf(stderr, "wallpaper picture fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
