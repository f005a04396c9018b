// Feeds the switcher's snapshot decoder, which reads the picture files applications left as their
// snapshots, off the main thread, for the cards of the switcher.
#include "switcher/HTAppSwitcherSnapshotView.h"
#include "tessera/TZBitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    if (std::shared_ptr<TZBitmap> bitmap = HTAppSwitcherSnapshotView::_decodedSnapshotBitmapFromData(FNData(data, data + size), &error))
        (void)bitmap->preheat();
    return 0;
}
