#include "toolkit/PWFont.h"

#include "foundation/FNFormat.h"

#include <cmath>
#include <functional>

namespace {

// The mean advance per point of size of the system face.
constexpr double kFontAdvancePerPoint = 0.6;

std::size_t countFontCharacters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char byte : text)
        if ((byte & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

std::shared_ptr<PWFont> PWFont::systemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::systemFont(pointSize));
}

std::shared_ptr<PWFont> PWFont::boldSystemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::boldSystemFont(pointSize));
}

std::shared_ptr<PWFont> PWFont::lightSystemFontOfSize(double pointSize)
{
    return systemFontOfSize(pointSize);
}

std::shared_ptr<PWFont> PWFont::fontWithSize(double pointSize) const
{
    return std::make_shared<PWFont>(GXFont{pointSize, font_.bold, font_.numberSpacing});
}

FNSize PWFont::sizeOfString(const std::string& text) const
{
    return {std::ceil(static_cast<double>(countFontCharacters(text)) * font_.pointSize * kFontAdvancePerPoint),
            std::ceil(lineHeight())};
}

std::shared_ptr<PWFont> PWFont::fontWithNumberSpacing(GXNumberSpacing spacing) const
{
    return std::make_shared<PWFont>(font_.withNumberSpacing(spacing));
}

bool PWFont::isEqual(const FNObject* other) const
{
    auto* font = dynamic_cast<const PWFont*>(other);
    return font && font->font_ == font_;
}

std::size_t PWFont::hash() const
{
    return std::hash<double>()(font_.pointSize) ^ (font_.bold ? 0x9e3779b9u : 0) ^
           (static_cast<std::size_t>(font_.numberSpacing) << 8);
}

std::string PWFont::description() const
{
    return FNFormat("<%@: %p; %@ %gpt>", className(), this, fontName(), font_.pointSize);
}
