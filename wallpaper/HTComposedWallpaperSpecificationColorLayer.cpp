/*
 * Reads a solid colour out of a layer dictionary and writes it back as a dictionary. Two component
 * forms are accepted, red/green/blue and hue/saturation/brightness, and the second is converted
 * while reading. The object therefore holds one colour and forgets which form it came from, so a
 * layer read from hue components is written out as RGB.
 */
#include "wallpaper/HTComposedWallpaperSpecificationColorLayer.h"

#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperBackdrop.h"

#include <cmath>

namespace {

// Components answer a double value (numbers, numeric strings); anything else counts as 0.
double component(const FNValue& value)
{
    // Single precision matches the narrowing in propertyListRepresentation, so reading and writing
    // work to the same number of digits.
    return static_cast<float>(value.doubleValue(0));
}

std::shared_ptr<PWColor> colorFromHSB(double h, double s, double v)
{
    // Taking the remainder twice wraps a finite hue, negative ones too, into 0 up to 1 before it
    // is spread over six sectors. A hue of -0.25 becomes 0.75, then 4.5: sector 4 with f 0.5.
    h = std::fmod(std::fmod(h, 1.0) + 1.0, 1.0) * 6;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // One row for each sector. Hue 0.5 with s and v at 1 gives h 3, p 0 and q 1, so row 3 yields
    // 0, 1, 1, which is cyan.
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return PWColor::colorWithRedGreenBlueAlpha(rgb[sector][0], rgb[sector][1], rgb[sector][2], 1);
}

} // namespace

HTComposedWallpaperSpecificationColorLayer::HTComposedWallpaperSpecificationColorLayer(std::shared_ptr<PWColor> color)
    : color_(std::move(color))
{
}

std::shared_ptr<HTComposedWallpaperSpecificationColorLayer>
HTComposedWallpaperSpecificationColorLayer::layerWithColor(std::shared_ptr<PWColor> color)
{
    return std::make_shared<HTComposedWallpaperSpecificationColorLayer>(std::move(color));
}

std::shared_ptr<PWColor> HTComposedWallpaperSpecificationColorLayer::colorForLayerDictionary(const FNValue& dictionary)
{
    // A missing model is accepted, but one that is present must be exactly "RGB". The hue form
    // below passes the same test.
    if (dictionary.contains("colorModel")) {
        std::optional<std::string_view> model = dictionary["colorModel"].asString();
        if (!model || *model != "RGB")
            return nullptr;
    }
    const FNValue& value = dictionary["value"];
    if (!value.isDictionary())
        return nullptr;
    // Red, green and blue win when both full sets are present; a partial set is ignored. Alpha is
    // not read, and the result is opaque.
    if (value.contains("red") && value.contains("green") && value.contains("blue"))
        return PWColor::colorWithRedGreenBlueAlpha(component(value["red"]), component(value["green"]),
                                                   component(value["blue"]), 1);
    if (value.contains("hue") && value.contains("saturation") && value.contains("brightness"))
        return colorFromHSB(component(value["hue"]), component(value["saturation"]), component(value["brightness"]));
    return nullptr;
}

std::shared_ptr<HTComposedWallpaperSpecificationColorLayer>
HTComposedWallpaperSpecificationColorLayer::withLayerDictionary(const FNValue& dictionary)
{
    auto color = colorForLayerDictionary(dictionary);
    return color ? layerWithColor(color) : nullptr;
}

std::optional<FNValue> HTComposedWallpaperSpecificationColorLayer::propertyListRepresentation() const
{
    // A layer holding no colour comes back clear here and is written as 0, 0, 0, since alpha is
    // not stored.
    const GXColor c = HTGXColorFromColor(color_);
    FNValue value = FNValue::dictionary({{"red", static_cast<double>(static_cast<float>(c.red))},
                                         {"green", static_cast<double>(static_cast<float>(c.green))},
                                         {"blue", static_cast<double>(static_cast<float>(c.blue))}});
    return FNValue::dictionary({{"type", "color"}, {"colorModel", "RGB"}, {"value", value}});
}
