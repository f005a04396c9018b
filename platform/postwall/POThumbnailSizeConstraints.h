#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNValue.h"

// How the bulletin server makes an attachment's thumbnail: a fixed height with an aspect range
// (type 1), a fixed width and height (type 2), or one fixed dimension with an aspect range
// (type 4), at a scale. A value.
struct POThumbnailSizeConstraints {
    int constraintType = 0;
    double fixedWidth = 0;
    double fixedHeight = 0;
    double fixedDimension = 0;
    double minAspectRatio = 0;
    double maxAspectRatio = 0;
    double thumbnailScale = 1;

    bool operator==(const POThumbnailSizeConstraints&) const = default;
};

// The size in points of the thumbnail of a picture of that size: the constraints' fixed measures,
// the other side from the picture's aspect kept within the range; zero for an empty picture or
// constraints of no known type.
FNSize POThumbnailSizeForImageSizeConstraints(FNSize imageSize, const POThumbnailSizeConstraints& constraints);
// The picture (PNG or JPEG) filling the thumbnail of its constraints, cropped about its centre, as
// PNG at the constraints' scale; empty for data that does not decode. A huge picture is decoded
// scaled down first.
FNData POThumbnailDataForImageDataConstraints(const FNData& imageData, const POThumbnailSizeConstraints& constraints);
