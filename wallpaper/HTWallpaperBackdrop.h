#pragma once

#include "foundation/FNGeometry.h"
#include "hearthwallpaper/HTFWallpaperBackdropParameters.h"

#include <memory>

class PWColor;

// Which blurred picture a wallpaper style asks for, given the wallpaper's average colour.
HTFWallpaperBackdropParameters HTWallpaperBackdropParametersForStyle(int style, const std::shared_ptr<PWColor>& averageColor);
// Saturation below 0.05 and brightness above 0.95; NO without a colour.
bool HTColorIsNearWhite(const std::shared_ptr<PWColor>& color);
// The straight colour of a toolkit colour (clear for none).
GXColor HTGXColorFromColor(const std::shared_ptr<PWColor>& color);
// The container's turn for an interface orientation: 0, π, π/2, -π/2 for 1 to 4; none otherwise.
FNAffineTransform HTWallpaperRotationTransformForOrientation(int orientation);
