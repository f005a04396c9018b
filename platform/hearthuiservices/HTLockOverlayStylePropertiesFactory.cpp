/*
 * Turns a style number and a graphics quality into a tint colour, a tint alpha and a blur radius.
 * The factory holds only the style; each request looks up that style's row, picks one of its two
 * alphas by quality and builds a new properties object whose fields cannot change afterwards.
 */
#include "hearthuiservices/HTLockOverlayStylePropertiesFactory.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWColor.h"

namespace {

struct StyleValues {
    double white;
    double fullAlpha;
    double lowAlpha;
    double blurRadius;
};

StyleValues valuesForStyle(long style)
{
    switch (style) {
    case 1:
        return {1, 0.3, 0.6, 20};
    case 2:
        return {0, 0.6, 0.85, 20};
    case 3:
        return {1, 1, 1, 0};
    // Style 0 and any number not listed above share this row, so an unknown style still gets a
    // dark tint.
    default:
        return {0, 0.4, 0.75, 20};
    }
}

} // namespace

std::string HTLockOverlayStyleProperties::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendDouble(tintAlpha_, "tintAlpha").appendDouble(blurRadius_, "blurRadius");
    return builder->build();
}

std::shared_ptr<HTLockOverlayStyleProperties>
HTLockOverlayStylePropertiesFactory::propertiesWithGraphicsQuality(int quality) const
{
    const StyleValues values = valuesForStyle(style_);
    // Style 2 gives alpha 0.6 with blur 20 at full quality or above, and alpha 0.85 with no blur
    // below it. Style 3 comes out the same either way.
    const bool full = quality >= kHTUIGraphicsQualityFull;
    return std::make_shared<HTLockOverlayStyleProperties>(PWColor::colorWithWhiteAlpha(values.white, 1),
                                                          full ? values.fullAlpha : values.lowAlpha,
                                                          full ? values.blurRadius : 0);
}

std::shared_ptr<HTLockOverlayStyleProperties>
HTLockOverlayStylePropertiesFactory::propertiesWithDeviceDefaultGraphicsQuality() const
{
    return propertiesWithGraphicsQuality(HTUIGraphicsQuality());
}

std::string HTLockOverlayStylePropertiesFactory::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInteger(style_, "style");
    return builder->build();
}
