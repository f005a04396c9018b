#pragma once

#include "homescreen/lists/HTCountedMapValue.h"
#include "toolkit/PWBitmapImage.h"

#include <memory>

class GXContext;
class HTCountedMap;
class HTIconLabelImageParameters;

// An icon's name drawn into a shared bitmap: one image per distinct parameters value, checked out
// by whoever shows it and checked in when it stops, cut to the visible part of the label. Its
// top-left corner lies at maxSizeOffset inside the parameters' box. Main thread only.
class HTIconLabelImage : public PWBitmapImage, public HTCountedMapValue {
public:
    // Parameters are required ("parameters cannot be nil").
    HTIconLabelImage(std::shared_ptr<TZBitmap> bitmap, double scale, PWImageOrientation orientation,
                     const std::shared_ptr<HTIconLabelImageParameters>& parameters, FNPoint maxSizeOffset,
                     std::string poolLabel = {});
    // A label image is made only with parameters: this form always fails its check.
    static std::shared_ptr<HTIconLabelImage> withBitmapScaleOrientation(std::shared_ptr<TZBitmap> bitmap, double scale,
                                                                        PWImageOrientation orientation);

    const std::shared_ptr<HTIconLabelImageParameters>& parameters() const { return parameters_; }
    FNPoint maxSizeOffset() const { return maxSizeOffset_; }

    // The shared image for the parameters (the style made 1: both styles share one); drawn on
    // first use; nothing for no parameters or an empty text.
    static std::shared_ptr<HTIconLabelImage>
    checkoutLabelImageForParameters(const std::shared_ptr<HTIconLabelImageParameters>& parameters);
    static void checkinLabelImage(const std::shared_ptr<HTIconLabelImage>& image);

    // Where the label falls inside the rectangle, without drawing; no parameters is an empty text.
    static FNRect rectFromParametersConstrainedToRect(const std::shared_ptr<HTIconLabelImageParameters>& parameters,
                                                      const FNRect& rect);
    // Draws the label into the context inside the rectangle.
    static FNRect drawImageInRectFromParameters(GXContext& context, const FNRect& rect,
                                                const std::shared_ptr<HTIconLabelImageParameters>& parameters);

    // The shared map of label images.
    static std::shared_ptr<HTCountedMap> labelImageMap();

    // HTCountedMapValue
    FNValue countedMapKey() const override;

    std::string description() const override;

private:
    static std::shared_ptr<HTIconLabelImage> _drawLabelImage(const std::shared_ptr<HTIconLabelImageParameters>& key);

    const std::shared_ptr<HTIconLabelImageParameters> parameters_;
    const FNPoint maxSizeOffset_;
};
