#include "support/HTTestImages.h"

#include "compositing/GXContext.h"
#include "foundation/FNFileIO.h"
#include "testsupport/TSDirectories.h"

#include <filesystem>

std::string HTTestImagePath(const std::string& name)
{
    const std::string directory = TSBinaryDirectory() + "/test-images";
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

std::shared_ptr<GXImage> HTRenderViewToTestImage(const std::shared_ptr<PWView>& view, const std::string& name,
                                                 double scale)
{
    return HTWriteTestImage(PWViewRenderImage(view, scale), name);
}

std::shared_ptr<GXImage> HTRenderScreenToTestImage(const std::string& name, double scale)
{
    return HTWriteTestImage(PWScreenRenderImage(scale), name);
}
