#pragma once

#include "compositing/GXContext.h"
#include "foundation/FNValue.h"

#include <string>

// A picture of one colour (PNG bytes), as many pixels as the demo phone's screen has.
inline std::string wallpaperPicture(const GXColor& color, FNSize size = {750, 1334})
{
    GXContext context(size, 1, true);
    context.fill(color);
    FNData png = context.image()->pngData();
    return {png.begin(), png.end()};
}
