/*
 * Makes the soft white image drawn behind an icon label and shares it through a counted map. A
 * checkout first asks the settings for the style's strength, then asks the map for the image under
 * the label parameters, passing a block that can draw it from the label image. The finished image
 * carries its parameters, which give its key in the map. Each successful checkout is one use, to
 * be given back through the checkin.
 */
#include "homescreen/icons/HTIconLabelLegibilityImage.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParameters.h"
#include "homescreen/icons/HTIconLabelImagePools.h"
#include "homescreen/lists/HTCountedMap.h"
#include "settings/HTLegibilitySettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/SPMemoryPool.h"

namespace {

// How far the shadow reaches past the label's pixels, in points.
constexpr double kShadowReach = 2;

} // namespace

// The member is const and holds what copy() returns, so the pointer behind countedMapKey() stays
// the same for the image's whole life.
HTIconLabelLegibilityImage::HTIconLabelLegibilityImage(std::shared_ptr<TZBitmap> bitmap, double scale,
                                                       const std::shared_ptr<HTIconLabelImageParameters>& parameters,
                                                       std::string poolLabel)
    : PWBitmapImage(std::move(bitmap), scale, PWImageOrientationUp, std::move(poolLabel)),
      parameters_(parameters->copy())
{
}

FNSize HTIconLabelLegibilityImage::legibilityImageSizeForLabelSize(FNSize labelSize)
{
    // An empty label gives an empty size, without the margin, and the creation block takes that as
    // nothing to draw. A 60 by 14 label gives 64 by 18.
    if (labelSize.width <= 0 || labelSize.height <= 0)
        return {};
    return {labelSize.width + 2 * kShadowReach, labelSize.height + 2 * kShadowReach};
}

double HTIconLabelLegibilityImage::iconLabelStrengthForStyle(int style)
{
    return HTPrototypeController::sharedInstance()->rootSettings()->legibilitySettings()->iconLabelStrengthForStyle(style);
}

std::shared_ptr<HTCountedMap> HTIconLabelLegibilityImage::legibilityImageMap()
{
    return HTIconLabelImagePools::shared()->legibilityImages;
}

FNValue HTIconLabelLegibilityImage::countedMapKey() const
{
    // Checkout builds its key from the caller's parameters and this one from the copy, so the copy
    // has to stand for the same key as the original.
    return FNValue(parameters_);
}

std::shared_ptr<HTIconLabelLegibilityImage> HTIconLabelLegibilityImage::checkoutLegibilityImageWithLabelImageParameters(
    const std::shared_ptr<HTIconLabelImage>& labelImage, const std::shared_ptr<HTIconLabelImageParameters>& parameters)
{
    if (!labelImage || !parameters)
        return nullptr;
    const double strength = iconLabelStrengthForStyle(parameters->style());
    // This returns before the map is touched, so no use is counted and there is nothing to give
    // back.
    if (strength == 0)
        return nullptr;
    // The block captures the arguments and strength by reference, so it is valid only while this
    // call runs and must not be stored.
    const std::function<std::shared_ptr<HTIconLabelLegibilityImage>(const FNValue&)> make =
        [&](const FNValue&) -> std::shared_ptr<HTIconLabelLegibilityImage> {
        const FNSize size = legibilityImageSizeForLabelSize(labelImage->size());
        if (size.width <= 0 || size.height <= 0 || !labelImage->PWImage::bitmap())
            return nullptr;
        auto pools = HTIconLabelImagePools::shared();
        SPMemoryPool* pool = parameters->canUseMemoryPool() ? pools->grayLegibility.get() : nullptr;
        // A slot too short for the bitmap's bytes cannot be used, so the drawing then goes ahead
        // with no pool, as it does when the parameters rule the pool out.
        if (pool && pool->slotLength() < HTFBitmapContextBytesNeeded(size, parameters->scale(), 0))
            pool = nullptr;
        // A white glow of the glyphs, blurred past their edges; the label view tints it.
        const std::shared_ptr<GXImage> glyphs = labelImage->PWImage::bitmap();
        auto drawn = HTFCreateImageFromBitmapContext(size, parameters->scale(), 0, pool, [&](HTFBitmapContext& context) {
            // The glyphs go into a scratch context first, because the blur needs a finished image
            // to read from.
            GXContext spread(size, parameters->scale());
            spread.drawImage(*glyphs->flatImageWithColor({1, 1, 1, 1}),
                             FNRect::make(kShadowReach, kShadowReach, labelImage->size().width, labelImage->size().height));
            auto blurred = spread.target()->blurredImage(kShadowReach);
            // The opacity is twice the strength, capped at 1: 0.3 draws at 0.6, and everything
            // from 0.5 up draws at full opacity.
            context.graphics().drawImage(*blurred, FNRect::make(0, 0, size.width, size.height), GXBlendMode::Copy,
                                         std::min(1.0, 2 * strength));
        });
        if (!drawn)
            return nullptr;
        return std::make_shared<HTIconLabelLegibilityImage>(drawn->bitmap(), parameters->scale(), parameters,
                                                            drawn->memoryPoolLabel());
    };
    return legibilityImageMap()->checkoutValueForKeyCreationBlock<HTIconLabelLegibilityImage>(FNValue(parameters), make);
}

void HTIconLabelLegibilityImage::checkinLegibilityImage(const std::shared_ptr<PWImage>& image)
{
    // This check also covers null, so the cast below cannot yield a null pointer.
    if (!HTImageIsIconLabelLegibilityImage(image))
        return;
    legibilityImageMap()->checkinValue(std::dynamic_pointer_cast<HTIconLabelLegibilityImage>(image).get());
}

bool HTImageIsIconLabelLegibilityImage(const std::shared_ptr<PWImage>& image)
{
    return std::dynamic_pointer_cast<HTIconLabelLegibilityImage>(image) != nullptr;
}
