/*
 * Builds colours from either red, green and blue or a single white level, plus alpha, and reads
 * them back only in the space they were made in. Nothing converts between the two spaces, so a
 * reader has to check the bool a getter returns. The named colours go through the same two
 * factories, and equality, hash and description work on the stored space and numbers.
 */
#include "toolkit/PWColor.h"

#include "foundation/FNFormat.h"

#include <cmath>
#include <functional>

PWColor::PWColor(Space space, double first, double second, double third, double alpha)
    : space_(space), components_{first, second, third}, alpha_(alpha)
{
}

std::shared_ptr<PWColor> PWColor::colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha)
{
    return std::make_shared<PWColor>(Space::RGB, red, green, blue, alpha);
}

std::shared_ptr<PWColor> PWColor::colorWithWhiteAlpha(double white, double alpha)
{
    // Black and clear are asked for all the time; a colour never changes, so one of each serves.
    const bool zero = white == 0 && !std::signbit(white);
    // The sign test matters because -0.0 == 0 holds: a white of -0.0 gets its own object, which
    // prints as "white -0", though it still equals the shared black.
    if (zero && alpha == 1) {
        static const auto black = std::make_shared<PWColor>(Space::White, 0, 0, 0, 1);
        return black;
    }
    if (zero && alpha == 0 && !std::signbit(alpha)) {
        static const auto clear = std::make_shared<PWColor>(Space::White, 0, 0, 0, 0);
        return clear;
    }
    return std::make_shared<PWColor>(Space::White, white, 0, 0, alpha);
}

namespace {

void store(double* out, double value)
{
    // A caller may pass null for a component it does not want.
    if (out)
        *out = value;
}

} // namespace

bool PWColor::getRedGreenBlueAlpha(double* red, double* green, double* blue, double* alpha) const
{
    // On a mismatch the outputs are left untouched; blackColor() is White, so it answers false
    // here.
    if (space_ != Space::RGB)
        return false;
    store(red, components_[0]);
    store(green, components_[1]);
    store(blue, components_[2]);
    store(alpha, alpha_);
    return true;
}

bool PWColor::getWhiteAlpha(double* white, double* alpha) const
{
    if (space_ != Space::White)
        return false;
    store(white, components_[0]);
    store(alpha, alpha_);
    return true;
}

bool PWColor::isEqual(const FNObject* other) const
{
    auto color = dynamic_cast<const PWColor*>(other);
    // Exact comparison, with no tolerance: white 0 alpha 1 differs from RGB 0 0 0 alpha 1, and a
    // NaN component makes a colour unequal even to itself.
    return color && color->space_ == space_ && color->components_[0] == components_[0] &&
           color->components_[1] == components_[1] && color->components_[2] == components_[2] &&
           color->alpha_ == alpha_;
}

std::size_t PWColor::hash() const
{
    std::size_t hash = std::hash<int>()(static_cast<int>(space_));
    // Mixes the same fields isEqual compares, so equal colours hash alike; a field added to one
    // belongs in both.
    for (double value : {components_[0], components_[1], components_[2], alpha_})
        hash = hash * 31 + std::hash<double>()(value);
    return hash;
}

std::string PWColor::description() const
{
    if (space_ == Space::White)
        return FNFormat("<%s: %p; white %g alpha %g>", className(), static_cast<const void*>(this), components_[0],
                        alpha_);
    return FNFormat("<%s: %p; RGBA %g %g %g %g>", className(), static_cast<const void*>(this), components_[0],
                    components_[1], components_[2], alpha_);
}

std::shared_ptr<PWColor> PWColor::systemGrayColor()
{
    // Components are fractions, so 142 of 255 is stored as about 0.557.
    return colorWithRedGreenBlueAlpha(142.0 / 255, 142.0 / 255, 147.0 / 255, 1);
}

std::shared_ptr<PWColor> PWColor::blackColor()
{
    return colorWithWhiteAlpha(0.0, 1.0);
}

std::shared_ptr<PWColor> PWColor::clearColor()
{
    return colorWithWhiteAlpha(0.0, 0.0);
}

std::shared_ptr<PWColor> PWColor::systemBlueColor()
{
    return colorWithRedGreenBlueAlpha(0.0, 122.0 / 255, 1.0, 1.0);
}

std::shared_ptr<PWColor> PWColor::systemRedColor()
{
    return colorWithRedGreenBlueAlpha(1.0, 59.0 / 255, 48.0 / 255, 1.0);
}

std::shared_ptr<PWColor> PWColor::systemPinkColor()
{
    return colorWithRedGreenBlueAlpha(1.0, 45.0 / 255, 85.0 / 255, 1.0);
}

std::shared_ptr<PWColor> PWColor::externalDisplayTealColor()
{
    return colorWithRedGreenBlueAlpha(0.0, 0.6, 0.6, 1.0);
}
