#pragma once

#include "foundation/FNValue.h"
#include "tessera/TZIconRendering.h"

#include <memory>
#include <string>

class PWImage;

// The application-icon image formats: 0 to 13, each a square of points of its own.
inline constexpr int kPWIconImageFormatCount = 14;

// The icon variant of the format drawn at the scale; the scale is brought to the nearest one
// icons are drawn at (1, 2 or 3) and written back. An empty variant for a format outside 0 to 13.
TZIconVariant PWIconVariantForImageFormat(int format, double* scale);
// The application's icon in the format: its bundle's artwork cut to the icon shape, at the
// (adjusted) scale; nothing when the bundle has no usable artwork or the format is unknown.
std::shared_ptr<PWImage> PWApplicationIconImage(const std::string& bundlePath, int format, double scale);
// An icon picture handed over as encoded data (a section's own icon): as it is at the scale when
// precomposed, else made an application icon of the format (scaled and cut to the icon shape);
// nothing for data that does not decode, or claims more pixels than icon artwork may have.
std::shared_ptr<PWImage> PWIconImageWithData(const FNData& data, int format, bool precomposed, double scale);
