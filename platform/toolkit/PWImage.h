#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

// An image as views show it: its size in points, the scale of its pixels to points, and the
// cap insets that say which edges keep their size when it is drawn larger. Immutable; the
// resizable form is a new image.
class PWImage : public FNObject {
public:
    PWImage(FNSize size, double scale, FNEdgeInsets capInsets = {});

    static std::shared_ptr<PWImage> imageWithSizeScale(FNSize size, double scale);

    FNSize size() const { return size_; }
    double scale() const { return scale_; }
    FNEdgeInsets capInsets() const { return capInsets_; }
    // Stretches only between the caps; zero insets stretch the whole image.
    std::shared_ptr<PWImage> resizableImageWithCapInsets(FNEdgeInsets capInsets) const;

private:
    const FNSize size_;
    const double scale_;
    const FNEdgeInsets capInsets_;
};
