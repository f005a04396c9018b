// Feeds any bytes to the reader of web markup (licence terms come from the update's server): it
// reads every input in one pass, and its runs cover the text it made.
#include "toolkit/PWFont.h"
#include "toolkit/PWMarkupReader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = PWMarkupReader::attributedStringWithHTML(std::string(reinterpret_cast<const char*>(data), size),
                                                               PWFont::systemFontOfSize(13), nullptr);
    std::size_t covered = 0;
    for (const auto& run : text.runs()) {
        if (run.location != covered)
            __builtin_trap();
        covered += run.length;
    }
    if (text.length() > 0 && covered != text.length())
        __builtin_trap();
    return 0;
}
