#pragma once

#include "foundation/FNGeometry.h"

#include <memory>
#include <string>

class PWImage;
class PWWindow;

// What the window's screen shows of its windows at or below the window's level (the window itself
// only when asked), within its frame; without a window, the whole main screen. Nothing when no
// window shows.
std::shared_ptr<PWImage> HTSnapshotImageOfWindowsBelowWindow(const std::shared_ptr<PWWindow>& window, bool includeWindow);
std::shared_ptr<PWImage> HTScreenSnapshotImage();

// A PNG of the shell's bundle, read afresh (the toolkit's named-image cache is not used), at the
// main screen's scale when the bundle has it; nothing, and a log line, when it cannot be read.
std::shared_ptr<PWImage> HTCreateResourceImageWithoutCaching(const std::string& name);
// "-Portrait", "-PortraitUpsideDown", "-LandscapeRight", "-LandscapeLeft"; empty otherwise.
std::string HTInterfaceOrientationSuffix(long orientation);
std::string HTStringFromSize(float width, float height);

// Whether the image's pixels carry transparency, and their size; the zero size without pixels.
bool PWImage_hts_hasAlpha(const PWImage& image);
FNSize PWImage_pixelSize(const PWImage& image);
// The image shrunk to fit the size (its longer side at most the larger of the two, in the main
// screen's pixels), by way of a JPEG of it; nothing without pixels.
std::shared_ptr<PWImage> PWImage_htg_thumbnailFitToSize(const PWImage& image, FNSize size);
// The top-left square of the image (its shorter side); a square image is given back itself.
std::shared_ptr<PWImage> PWImage_htg_squareImage(const std::shared_ptr<PWImage>& image);
