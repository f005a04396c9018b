// Feeds the icon-rendering library's PNG reader, which reads artwork from application bundles and
// web clips, then cuts what it read to an icon.
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    if (std::shared_ptr<TZBitmap> bitmap = TZCreateBitmapFromPNGData(FNData(data, data + size), &error))
        TZCreateIconFromImageForVariant(bitmap, {29, 2}, 0);
    return 0;
}
