#include "hearthfoundation/HTFVibrantSettings.h"

#include "hearthfoundation/_HTFVibrantSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>

std::shared_ptr<_HTFVibrantSettings> HTFVibrantSettings::vibrantSettingsWithReferenceColorReferenceContrastLegibilitySettings(
    const std::shared_ptr<PWColor>& referenceColor, double referenceContrast, const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    const long style = settings && settings->style() == 1 ? 1 : 2;
    double red = 0.5, green = 0.5, blue = 0.5, alpha = 1;
    if (referenceColor && !referenceColor->getRedGreenBlueAlpha(&red, &green, &blue, &alpha) &&
        referenceColor->getWhiteAlpha(&red, &alpha))
        green = blue = red;
    // The background's own hue, pulled towards the content's side (white for light content, black
    // for dark) so the shapes stand apart from it; a busier background takes a stronger tint.
    const double toward = style == 1 ? 0 : 1;
    const auto mix = [toward](double component) { return component + (toward - component) * 0.5; };
    const double contrast = std::clamp(referenceContrast, 0.0, 1.0);
    auto tint = PWColor::colorWithRedGreenBlueAlpha(mix(red), mix(green), mix(blue), 0.5 + 0.4 * contrast);
    return std::make_shared<_HTFVibrantSettings>(style, std::move(tint), referenceColor, referenceContrast);
}
