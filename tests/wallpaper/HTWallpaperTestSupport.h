#pragma once

#include "compositing/GXContext.h"
#include "foundation/FNValue.h"

#include <string>

// A picture of one colour (PNG bytes), the size of the demo phone's screen at scale 1.
inline std::string wallpaperPicture(const GXColor& color, FNSize size = {75, 133})
{
    GXContext context(size, 1, true);
    context.fill(color);
    FNData png = context.image()->pngData();
    return {png.begin(), png.end()};
}
