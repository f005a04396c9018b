#pragma once

#include "foundation/FNPropertyListSerialization.h"
#include "wallpaper/HTComposedWallpaperSpecification.h"

#include <cstdint>
#include <span>
#include <string>

// What must hold of any composed-wallpaper description read from outside: reading never fails
// loudly, and what a read specification writes reads back to the same layers. Empty when all
// holds.
inline std::string HTComposedWallpaperFailure(std::span<const std::uint8_t> data)
{
    auto specification = HTComposedWallpaperSpecification::withPropertyListData(FNData(data.begin(), data.end()));
    if (!specification)
        return "";
    const FNValue written = specification->propertyListRepresentation();
    auto again = HTComposedWallpaperSpecification::withPropertyList(written);
    if (!again)
        return "a written description does not read back";
    if (again->layers().size() != specification->layers().size())
        return "layers lost in a round trip";
    if (!(again->propertyListRepresentation() == written))
        return "a round trip changed the description";
    return "";
}
