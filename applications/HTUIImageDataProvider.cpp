#include "applications/HTUIImageDataProvider.h"

#include "core/HTSharesurfFunctions.h"
#include "foundation/FNAssert.h"
#include "tessera/TZBitmap.h"

HTUIImageDataProvider::HTUIImageDataProvider(std::shared_ptr<TZBitmap> image, std::shared_ptr<FKSnapshotDataProviderContext> context,
                                             float scaleFactor)
    : image_(std::move(image)), context_(std::move(context)), scaleFactor_(scaleFactor)
{
    FN_PARAMETER_ASSERT_TEXT(image_ != nullptr, "image");
}

std::shared_ptr<TZBitmap> HTUIImageDataProvider::fetchImage()
{
    return HTCreateImageFromSharesurf(image_, true, scaleFactor_);
}
