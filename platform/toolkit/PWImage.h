#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

class FNBundle;
class GXImage;
class PWColor;
class _PWLegibilitySettings;

// An image as views show it: its size in points, the scale of its pixels to points, and the
// cap insets that say which edges keep their size when it is drawn larger. Immutable; the
// resizable form is a new image.
class PWImage : public FNObject {
public:
    PWImage(FNSize size, double scale, FNEdgeInsets capInsets = {});

    static std::shared_ptr<PWImage> imageWithSizeScale(FNSize size, double scale);
    // An image over real pixels: its size and scale are the bitmap's.
    static std::shared_ptr<PWImage> imageWithBitmap(std::shared_ptr<GXImage> bitmap);
    // A PNG resource of the bundle by name: "<name>@<scale>x.png" for the main screen's scale,
    // else "<name>.png" at scale 1; nothing when there is none or it cannot be read.
    static std::shared_ptr<PWImage> imageNamedInBundle(const std::string& name, const std::shared_ptr<FNBundle>& bundle);

    // The shape of the image painted in one colour; nothing without pixels.
    std::shared_ptr<PWImage> _flatImageWithColor(const std::shared_ptr<PWColor>& color) const;
    // The image turned over left to right; nothing without pixels.
    std::shared_ptr<PWImage> horizontallyMirroredImage() const;
    // The soft shadow that sets the image off over a background of the settings' style: its
    // shape blurred and painted in the shadow colour, as strong as the strength (0 to 1) says;
    // nothing without pixels.
    std::shared_ptr<PWImage> _imageForLegibilitySettingsStrength(const std::shared_ptr<_PWLegibilitySettings>& settings,
                                                                 double strength) const;

    // The pixels, when the image has them (nullptr for a size-only image).
    const std::shared_ptr<GXImage>& bitmap() const { return bitmap_; }

    FNSize size() const { return size_; }
    double scale() const { return scale_; }
    FNEdgeInsets capInsets() const { return capInsets_; }
    // Stretches only between the caps; zero insets stretch the whole image.
    std::shared_ptr<PWImage> resizableImageWithCapInsets(FNEdgeInsets capInsets) const;

protected:
    // For images whose pixels live elsewhere (a bitmap's storage): the graphics image over them.
    void _setBitmap(std::shared_ptr<GXImage> bitmap) { bitmap_ = std::move(bitmap); }

private:
    const FNSize size_;
    const double scale_;
    const FNEdgeInsets capInsets_;
    std::shared_ptr<GXImage> bitmap_;
};
