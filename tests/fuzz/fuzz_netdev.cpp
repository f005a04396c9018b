// Feeds the network-device table reader; whatever it accepts must describe itself without fault.
#include "sentrel/SRNetDevReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto interfaces = SRNetDevReader::parse(text))
        (void)SRNetDevReader::countText(interfaces->size());
    return 0;
}
