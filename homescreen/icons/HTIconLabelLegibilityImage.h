#pragma once

#include "homescreen/lists/HTCountedMapValue.h"
#include "toolkit/PWBitmapImage.h"

#include <memory>

class HTCountedMap;
class HTIconLabelImage;
class HTIconLabelImageParameters;

// The soft shadow under an icon label that keeps it readable on any wallpaper: a grey mask drawn
// from the label image, shared per parameters (real style kept) through its own counted map.
class HTIconLabelLegibilityImage : public PWBitmapImage, public HTCountedMapValue {
public:
    HTIconLabelLegibilityImage(std::shared_ptr<TZBitmap> bitmap, double scale,
                               const std::shared_ptr<HTIconLabelImageParameters>& parameters, std::string poolLabel);

    const std::shared_ptr<HTIconLabelImageParameters>& parameters() const { return parameters_; }

    // The shared shadow for the label image, or nothing without a label image or at zero strength.
    static std::shared_ptr<HTIconLabelLegibilityImage>
    checkoutLegibilityImageWithLabelImageParameters(const std::shared_ptr<HTIconLabelImage>& labelImage,
                                                    const std::shared_ptr<HTIconLabelImageParameters>& parameters);
    // Gives one use back; an image that is not a legibility image is ignored.
    static void checkinLegibilityImage(const std::shared_ptr<PWImage>& image);

    // The shadow's size for a label of the size: the label grown by the shadow's reach on every side.
    static FNSize legibilityImageSizeForLabelSize(FNSize labelSize);
    // The strength of the shadow for the style (0 means none).
    static double iconLabelStrengthForStyle(int style);

    static std::shared_ptr<HTCountedMap> legibilityImageMap();

    // HTCountedMapValue
    FNValue countedMapKey() const override;

private:
    const std::shared_ptr<HTIconLabelImageParameters> parameters_;
};

// Whether the image is an icon label's legibility image.
bool HTImageIsIconLabelLegibilityImage(const std::shared_ptr<PWImage>& image);
