/*
 * Converts colours to and from hexadecimal text by packing red, green and blue into the low 24
 * bits of a number, and passes a request for the default wallpaper on to the shared controller's
 * configuration manager.
 */
#include "wallpaper/PWColor+HTWallpaper.h"

#include "foundation/FNFormat.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperBackdrop.h"
#include "wallpaper/HTWallpaperController.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

std::shared_ptr<PWColor> ht_colorWithRGBHexString(const std::string& text)
{
    std::string digits;
    for (char c : text)
        if (c != '#')
            digits.push_back(c);
    std::size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i])))
        ++i;
    if (digits.compare(i, 2, "0x") == 0 || digits.compare(i, 2, "0X") == 0)
        i += 2;
    std::uint64_t value = 0;
    std::size_t read = 0;
    // Reading stops at the first character that is not a hexadecimal digit, and only the low 24
    // bits are used later: "FF112233" gives the colour 112233, and "F" gives blue 15 alone.
    for (; i < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[i])); ++i, ++read)
        value = (value << 4) | static_cast<std::uint64_t>(std::stoi(std::string(1, digits[i]), nullptr, 16));
    if (!read)
        return nullptr;
    return PWColor::colorWithRedGreenBlueAlpha(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
                                               (value & 0xff) / 255.0, 1);
}

std::string ht_RGBHexString(const std::shared_ptr<PWColor>& color)
{
    const GXColor c = HTGXColorFromColor(color);
    // The small addition keeps a channel read from n / 255 from landing just under n and being
    // truncated to n - 1. The mask keeps each channel to two digits, so the text fits its eight
    // bytes.
    auto channel = [](double v) { return static_cast<int>(v * 255 + 1e-9) & 0xff; };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.red), channel(c.green), channel(c.blue));
    return text;
}

void HTRestoreDefaultWallpaper(bool notify)
{
    HTWallpaperController::sharedInstance()->wallpaperConfigurationManager()->restoreDefaultWallpaperForAllVariantsAndNotify(
        notify);
}
