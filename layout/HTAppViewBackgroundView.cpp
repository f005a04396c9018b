/*
 * Picks one flat background colour from two settings, the discrete-wallpaper flag and the
 * wallpaper style. Each setter stores its value and recomputes the colour only on a real change,
 * and the constructor computes the first one from the defaults. The wallpaper's average colour is
 * therefore sampled at those moments and kept until a setting changes again.
 */
#include "layout/HTAppViewBackgroundView.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperController.h"
#include "wallpaper/HTWallpaperStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// The same hue and alpha, less saturated and much darker: the wallpaper's colour behind a dark
// blurred style. A colour that is not red, green and blue stays as it is.
std::shared_ptr<PWColor> darkened(const std::shared_ptr<PWColor>& color)
{
    double r = 0, g = 0, b = 0, a = 0;
    if (!color || !color->getRedGreenBlueAlpha(&r, &g, &b, &a))
        return color;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    // Pure black has max 0, so the guard avoids dividing by zero.
    const double saturation = max > 0 ? (max - min) / max : 0;
    double hue = 0;
    if (max > min) {
        const double d = max - min;
        // Hue is counted in sixths of the colour wheel. Adding 6 before the remainder keeps reds
        // that lean to blue (g < b) from going negative and indexing before the table.
        if (max == r)
            hue = std::fmod((g - b) / d + 6, 6);
        else if (max == g)
            hue = (b - r) / d + 2;
        else
            hue = (r - g) / d + 4;
    }
    // For example (0.8, 0.4, 0.4) has saturation 0.5 and hue 0, so v = 0.28, s = 0.45, c = 0.126
    // and m = 0.154, giving (0.28, 0.154, 0.154).
    const double v = max * 0.35, s = saturation * 0.9;
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2) - 1)), m = v - c;
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const auto& rgb = table[std::min(5, static_cast<int>(hue))];
    return PWColor::colorWithRedGreenBlueAlpha(rgb[0] + m, rgb[1] + m, rgb[2] + m, a);
}

} // namespace

HTAppViewBackgroundView::HTAppViewBackgroundView(const FNRect& frame) : PWView(frame)
{
    _recalulateBackgroundColor();
}

void HTAppViewBackgroundView::setHasDiscreteWallpaperEffect(bool flag)
{
    if (flag == hasDiscreteWallpaperEffect_)
        return;
    hasDiscreteWallpaperEffect_ = flag;
    _recalulateBackgroundColor();
}

void HTAppViewBackgroundView::setWallpaperStyle(int style)
{
    if (style == wallpaperStyle_)
        return;
    wallpaperStyle_ = style;
    _recalulateBackgroundColor();
}

unsigned int HTAppViewBackgroundView::_backgroundStyle() const
{
    return HTAppBackgroundStyleForWallpaperStyle(static_cast<unsigned int>(wallpaperStyle_));
}

void HTAppViewBackgroundView::_recalulateBackgroundColor()
{
    // Without the effect, styles other than hidden and black get a nil colour, so this view paints
    // no fill of its own.
    if (!hasDiscreteWallpaperEffect_) {
        const bool black = wallpaperStyle_ == HTWallpaperStyleHidden || wallpaperStyle_ == HTWallpaperStyleBlack;
        setBackgroundColor(black ? PWColor::blackColor() : nullptr);
        return;
    }
    if (_backgroundStyle() == 0) {
        setBackgroundColor(PWColor::blackColor());
        return;
    }
    // The controller is not created here; while there is none the colour stays nil, which darkened
    // passes through.
    auto wallpaper = HTWallpaperController::sharedInstanceIfExists();
    auto color = wallpaper ? wallpaper->averageColorForVariant(1) : nullptr;
    if (wallpaperStyle_ == 8 || wallpaperStyle_ == 14 || wallpaperStyle_ == 19)
        color = darkened(color);
    setBackgroundColor(color);
}

std::string HTAppViewBackgroundView::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(HTStringFromWallpaperStyle(wallpaperStyle_).value_or("(null)"), "wallpaperStyle");
    builder->appendBool(hasDiscreteWallpaperEffect_, "discreteWallpaperEffect");
    return builder->build();
}
