#pragma once

#include "compositing/GXImage.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWView.h"
#include "toolkit/PWViewRendering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Renders a view as the compositor shows it and keeps the picture beside the test binary, so a
// person can look at what a test checked.
inline std::shared_ptr<GXImage> renderedForInspection(const std::shared_ptr<PWView>& view, const std::string& name,
                                                      double scale = 1)
{
    std::shared_ptr<GXImage> image = PWViewRenderImage(view, scale);
    std::string error;
    EXPECT_TRUE(image->writePNGToHostPath(TSBinaryDirectory() + "/" + name + ".png", &error)) << error;
    return image;
}

// A pixel's colour and alpha, compared within the rounding of 8-bit channels.
inline void expectPixel(const GXImage& image, FNPoint point, GXColor expected, double tolerance = 0.02)
{
    const GXColor pixel = image.pixelAt(int(point.x * image.scale()), int(point.y * image.scale()));
    EXPECT_NEAR(pixel.alpha, expected.alpha, tolerance) << "at " << point.x << "," << point.y;
    if (expected.alpha > 0 && pixel.alpha > 0) {
        EXPECT_NEAR(pixel.red, expected.red, tolerance + 0.02) << "at " << point.x << "," << point.y;
        EXPECT_NEAR(pixel.green, expected.green, tolerance + 0.02) << "at " << point.x << "," << point.y;
        EXPECT_NEAR(pixel.blue, expected.blue, tolerance + 0.02) << "at " << point.x << "," << point.y;
    }
}
