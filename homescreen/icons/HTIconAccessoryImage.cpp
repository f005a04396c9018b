/*
 * Turns toolkit images into accessory images and provides the process-wide counted map they are
 * shared through.
 */
#include "homescreen/icons/HTIconAccessoryImage.h"

#include "compositing/GXImage.h"
#include "foundation/FNProcessState.h"
#include "homescreen/lists/HTCountedMap.h"
#include "tessera/TZBitmap.h"

std::shared_ptr<HTIconAccessoryImage> HTIconAccessoryImage::withImage(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    // An image already backed by a bitmap lends that bitmap and keeps its orientation; other
    // images have a bitmap built from their pixels below.
    if (auto bitmapImage = std::dynamic_pointer_cast<PWBitmapImage>(image); bitmapImage && bitmapImage->bitmap())
        return std::make_shared<HTIconAccessoryImage>(bitmapImage->bitmap(), image->scale(),
                                                      bitmapImage->imageOrientation());
    const std::shared_ptr<GXImage>& pixels = image->bitmap();
    if (!pixels)
        return nullptr;
    return std::make_shared<HTIconAccessoryImage>(TZBitmap::createWithImage(*pixels), image->scale(),
                                                  PWImageOrientationUp);
}

FNValue HTIconAccessoryImage::countedMapKey() const
{
    // Until setCountedMapKey has been called, the image reports an empty value instead of an empty
    // string.
    return countedMapKey_.empty() ? FNValue() : FNValue(countedMapKey_);
}

std::shared_ptr<HTCountedMap> HTIconAccessoryImageCountedMap()
{
    static FNProcessWide<HTCountedMap> shared;
    return shared.get();
}
