#pragma once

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
