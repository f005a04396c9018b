/*
 * Reads an image layer from its dictionary and writes it back, naming the image by URL without
 * loading it. The URL decides whether a layer is made at all, while the sizing falls back to a
 * default. Reading and writing use the same three sizing words, so the two mappings must be
 * changed together.
 */
#include "wallpaper/HTComposedWallpaperSpecificationImageLayer.h"

#include <cctype>

namespace {

// An absolute URL: a scheme of letters, digits, "+", "-" or "." starting with a letter, then ":"
// and something more, with no spaces or control characters.
bool isAbsoluteURL(const std::string& text)
{
    const auto colon = text.find(':');
    // Rejects a missing scheme (":x") and an empty remainder ("file:", where the colon is at 4 and
    // the size is 5). The colon tests come first, so text[0] is read only from a string that has
    // characters.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        // The character functions are undefined for negative values, hence the unsigned type.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // Bytes above 0x7f pass, so unescaped UTF-8 after the scheme is accepted.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    return true;
}

} // namespace

HTComposedWallpaperSpecificationImageLayer::HTComposedWallpaperSpecificationImageLayer(std::string imageURL, long sizingMode)
    : imageURL_(std::move(imageURL)), sizingMode_(sizingMode)
{
}

std::shared_ptr<HTComposedWallpaperSpecificationImageLayer>
HTComposedWallpaperSpecificationImageLayer::layerWithImageURLSizingMode(std::string imageURL, long sizingMode)
{
    return std::make_shared<HTComposedWallpaperSpecificationImageLayer>(std::move(imageURL), sizingMode);
}

std::optional<std::string> HTComposedWallpaperSpecificationImageLayer::imageURLForLayerDictionary(const FNValue& dictionary)
{
    std::optional<std::string_view> url = dictionary["URL"].asString();
    if (!url || !isAbsoluteURL(std::string(*url)))
        return std::nullopt;
    return std::string(*url);
}

long HTComposedWallpaperSpecificationImageLayer::sizingModeForLayerDictionary(const FNValue& dictionary)
{
    std::optional<std::string_view> sizing = dictionary["sizing"].asString();
    if (sizing && *sizing == "fit")
        return HTComposedWallpaperSizingModeFit;
    if (sizing && *sizing == "center")
        return HTComposedWallpaperSizingModeCenter;
    // A missing, non-string or unknown sizing means fill, so a bad word never costs the layer. The
    // comparison is case-sensitive: "Fit" gives fill.
    return HTComposedWallpaperSizingModeFill;
}

std::shared_ptr<HTComposedWallpaperSpecificationImageLayer>
HTComposedWallpaperSpecificationImageLayer::withLayerDictionary(const FNValue& dictionary)
{
    auto url = imageURLForLayerDictionary(dictionary);
    return url ? layerWithImageURLSizingMode(*url, sizingModeForLayerDictionary(dictionary)) : nullptr;
}

std::optional<FNValue> HTComposedWallpaperSpecificationImageLayer::propertyListRepresentation() const
{
    // A mode outside the three constants is written as "fill", the same default that reading uses.
    const char* sizing = sizingMode_ == HTComposedWallpaperSizingModeFit      ? "fit"
                         : sizingMode_ == HTComposedWallpaperSizingModeCenter ? "center"
                                                                              : "fill";
    return FNValue::dictionary({{"type", "image"}, {"URL", imageURL_}, {"sizing", sizing}});
}
