/*
 * Renders views or the screen to PNG files and measures how dark or light parts of an image are.
 * Both render functions pass their picture to HTWriteTestImage, which saves it and decodes the
 * saved file, so a null picture or a failed step comes out as nullptr. The two lightness functions
 * share one pixel scan and differ only in start value and comparison.
 */
#include "support/HTTestImages.h"

#include "compositing/GXContext.h"
#include "foundation/FNFileIO.h"
#include "testsupport/TSDirectories.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

std::string HTTestImagePath(const std::string& name)
{
    const std::string directory = TSBinaryDirectory() + "/test-images";
    // The error code overload keeps a failure here from throwing; the path is returned either way.
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return directory + "/" + name + ".png";
}

std::shared_ptr<GXImage> HTWriteTestImage(const std::shared_ptr<GXImage>& image, const std::string& name)
{
    if (!image)
        return nullptr;
    const std::string path = HTTestImagePath(name);
    if (!image->writePNGToHostPath(path))
        return nullptr;
    // PNG pixels are decoded at the source's scale, so point rectangles still fit the result.
    std::optional<FNData> data = FNDataWithContentsOfFileAtHostPath(path);
    return data ? GXImage::imageWithData(*data, image->scale()) : nullptr;
}

std::shared_ptr<GXImage> HTImageOverColor(const std::shared_ptr<GXImage>& image, const GXColor& color)
{
    GXContext context(image->size(), image->scale());
    context.fill(color);
    context.drawImage(*image, FNRect::make(0, 0, image->size().width, image->size().height));
    return context.image();
}

namespace {

template <typename Better> double htLightnessInRect(const GXImage& image, const FNRect& rect, double start, Better better)
{
    const double scale = image.scale();
    // Edges round outwards to whole pixels and are clipped to the image: at scale 2, x 10.3 and
    // width 5 give columns 20 to 30.
    const int left = std::max(0, int(std::floor(rect.origin.x * scale)));
    const int top = std::max(0, int(std::floor(rect.origin.y * scale)));
    const int right = std::min(image.pixelWidth(), int(std::ceil((rect.origin.x + rect.size.width) * scale)));
    const int bottom = std::min(image.pixelHeight(), int(std::ceil((rect.origin.y + rect.size.height) * scale)));
    double found = start;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const GXColor pixel = image.pixelAt(x, y);
            // Alpha is ignored, so flatten see-through images with HTImageOverColor first.
            const double lightness = 0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue;
            if (better(lightness, found))
                found = lightness;
        }
    return found;
}

} // namespace

double HTDarkestLightnessInRect(const GXImage& image, const FNRect& rect)
{
    // A rectangle covering no pixels answers the start value, 1 here and 0 for the lightest.
    return htLightnessInRect(image, rect, 1, std::less<double>());
}

double HTLightestLightnessInRect(const GXImage& image, const FNRect& rect)
{
    return htLightnessInRect(image, rect, 0, std::greater<double>());
}

std::shared_ptr<GXImage> HTRenderViewToTestImage(const std::shared_ptr<PWView>& view, const std::string& name,
                                                 double scale)
{
    return HTWriteTestImage(PWViewRenderImage(view, scale), name);
}

std::shared_ptr<GXImage> HTRenderScreenToTestImage(const std::string& name, double scale)
{
    return HTWriteTestImage(PWScreenRenderImage(scale), name);
}
