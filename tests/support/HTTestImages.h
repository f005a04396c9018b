#pragma once

#include "compositing/GXImage.h"
#include "toolkit/PWViewRendering.h"

#include <memory>
#include <string>

class PWView;

// Where tests leave the pictures they check, for a person to look at: test-images/ in the build tree.
std::string HTTestImagePath(const std::string& name);
// Writes the image there as NAME.png and answers the image read back from the file, so a test checks
// the pixels a person would see; nullptr when it cannot be written or read.
std::shared_ptr<GXImage> HTWriteTestImage(const std::shared_ptr<GXImage>& image, const std::string& name);
// The image laid over a flat colour first (a white label shows on black).
std::shared_ptr<GXImage> HTImageOverColor(const std::shared_ptr<GXImage>& image, const GXColor& color);
// The main screen (every visible window) rendered at the scale, written and read back.
std::shared_ptr<GXImage> HTRenderScreenToTestImage(const std::string& name, double scale);
// The lightness (0 black to 1 white, by the usual luma weights) of the darkest and of the lightest
// pixel in a rectangle given in points: how a mark stands out from what it is drawn on.
double HTDarkestLightnessInRect(const GXImage& image, const FNRect& rect);
double HTLightestLightnessInRect(const GXImage& image, const FNRect& rect);
// A view's layer tree rendered at the scale, written and read back.
std::shared_ptr<GXImage> HTRenderViewToTestImage(const std::shared_ptr<PWView>& view, const std::string& name,
                                                 double scale);
