// Feeds the XML property-list reader, then writes what it reads in both forms and reads it again.
#include "FuzzPropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FNFuzzPropertyList(data, size, FNPropertyListFormat::XML);
    return 0;
}
