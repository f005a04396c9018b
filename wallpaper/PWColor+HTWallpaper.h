#pragma once

#include <memory>
#include <string>

class PWColor;

// Colours as "#RRGGBB" text, for the wallpaper's settings: "#" characters are skipped and the
// rest read as a hexadecimal number; none when there is no number.
std::shared_ptr<PWColor> ht_colorWithRGBHexString(const std::string& text);
// "#" and two upper-case digits per channel (each channel times 255, truncated).
std::string ht_RGBHexString(const std::shared_ptr<PWColor>& color);

// Restores the default wallpaper of both variants, telling the controller when asked.
void HTRestoreDefaultWallpaper(bool notify);
