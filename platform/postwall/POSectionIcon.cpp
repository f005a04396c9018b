/*
 * Builds icon variants and picks among them: each factory fills one kind of source, an icon
 * collects variants in the order they are added, and a lookup by format searches them in that
 * order.
 */
#include "postwall/POSectionIcon.h"

#include "foundation/FNFormat.h"

#include <utility>

std::shared_ptr<POSectionIconVariant> POSectionIconVariant::variantWithFormatImageData(int format, std::string imageData)
{
    // The constructor is private, so std::make_shared cannot reach it and the object is made with
    // new.
    std::shared_ptr<POSectionIconVariant> variant(new POSectionIconVariant(format));
    variant->imageData_ = std::move(imageData);
    return variant;
}

std::shared_ptr<POSectionIconVariant> POSectionIconVariant::variantWithFormatImageNameInBundle(int format, std::string imageName,
                                                                                             std::string bundlePath)
{
    std::shared_ptr<POSectionIconVariant> variant(new POSectionIconVariant(format));
    variant->imageName_ = std::move(imageName);
    variant->bundlePath_ = std::move(bundlePath);
    return variant;
}

std::shared_ptr<POSectionIconVariant> POSectionIconVariant::variantWithFormatImagePath(int format, std::string imagePath)
{
    std::shared_ptr<POSectionIconVariant> variant(new POSectionIconVariant(format));
    variant->imagePath_ = std::move(imagePath);
    return variant;
}

std::string POSectionIconVariant::description() const
{
    // The optionals are tested, not their text, so an empty string still counts as a source.
    const char* source = imageData_ ? "data" : imageName_ ? "named image" : imagePath_ ? "file" : "nothing";
    return FNFormat("<%s: %p; format = %d; %s%s>", className(), static_cast<const void*>(this), format_, source,
                    precomposed_ ? "; precomposed" : "");
}

void POSectionIcon::addVariant(std::shared_ptr<POSectionIconVariant> variant)
{
    // Nulls are dropped here because _bestVariantForFormat reads its variants without checking
    // them.
    if (variant)
        variants_.push_back(std::move(variant));
}

std::shared_ptr<POSectionIconVariant> POSectionIcon::_bestVariantForFormat(int format) const
{
    // The first match wins: with formats 2, 5, 5 a request for 5 gives the second variant.
    for (const auto& variant : variants_)
        if (variant->format() == format)
            return variant;
    return variants_.empty() ? nullptr : variants_.front();
}

std::string POSectionIcon::description() const
{
    return FNFormat("<%s: %p; variants = %u>", className(), static_cast<const void*>(this), static_cast<unsigned>(variants_.size()));
}
