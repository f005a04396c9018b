#include "toolkit/PWFont.h"

#include "foundation/FNFormat.h"

#include <cmath>

namespace {

constexpr const char* kSystemFontFamily = "DejaVu Sans";
// Line height and mean advance per point of size of the system face.
constexpr double kLineHeightPerPoint = 1.164;
constexpr double kAdvancePerPoint = 0.6;

std::size_t countCharacters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

PWFont::PWFont(std::string familyName, double pointSize, PWFontWeight weight)
    : familyName_(std::move(familyName)), pointSize_(pointSize), weight_(weight)
{
}

std::shared_ptr<PWFont> PWFont::systemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(kSystemFontFamily, pointSize);
}

std::shared_ptr<PWFont> PWFont::lightSystemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(kSystemFontFamily, pointSize, PWFontWeight::Light);
}

std::shared_ptr<PWFont> PWFont::boldSystemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(kSystemFontFamily, pointSize, PWFontWeight::Bold);
}

std::shared_ptr<PWFont> PWFont::fontWithSize(double pointSize) const
{
    return std::make_shared<PWFont>(familyName_, pointSize, weight_);
}

double PWFont::lineHeight() const
{
    return pointSize_ * kLineHeightPerPoint;
}

FNSize PWFont::sizeOfString(const std::string& text) const
{
    return {std::ceil(static_cast<double>(countCharacters(text)) * pointSize_ * kAdvancePerPoint),
            std::ceil(lineHeight())};
}

bool PWFont::isEqual(const FNObject* other) const
{
    const auto* font = dynamic_cast<const PWFont*>(other);
    return font && font->familyName_ == familyName_ && font->pointSize_ == pointSize_ && font->weight_ == weight_;
}

std::string PWFont::description() const
{
    return FNFormat("<PWFont %p; family = %s; size = %g>", static_cast<const void*>(this), familyName_, pointSize_);
}
