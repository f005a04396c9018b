// Feeds artwork to the icon-rendering library through an application bundle that names it, as
// the icons of installed applications are made, and checks what comes of it.
#include "FuzzDevice.h"
#include "TZIconPictureCheck.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device(kTZIconPictureCheckPath, data, size);
    const std::string failure = TZIconPictureFailure();
    if (!failure.empty()) {
        std::fprintf(stderr, "icon picture fuzz check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
