/*
 * Wraps a GXFont value as an object that can be compared, hashed and measured. The factories and
 * the fontWith methods each make a new PWFont, so deriving a font leaves the one it came from
 * unchanged.
 */
#include "toolkit/PWFont.h"

#include "compositing/GXTextLayout.h"
#include "foundation/FNFormat.h"

#include <cmath>
#include <functional>

std::shared_ptr<PWFont> PWFont::systemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::systemFont(pointSize));
}

std::shared_ptr<PWFont> PWFont::systemFontOfSizeWeight(double pointSize, GXFontWeight weight)
{
    return std::make_shared<PWFont>(GXFont::systemFont(pointSize, weight));
}

std::shared_ptr<PWFont> PWFont::lightSystemFontOfSize(double pointSize)
{
    return systemFontOfSizeWeight(pointSize, GXFontWeight::Light);
}

std::shared_ptr<PWFont> PWFont::thinSystemFontOfSize(double pointSize)
{
    return systemFontOfSizeWeight(pointSize, GXFontWeight::Thin);
}

std::shared_ptr<PWFont> PWFont::boldSystemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::boldSystemFont(pointSize));
}

std::shared_ptr<PWFont> PWFont::fontWithSize(double pointSize) const
{
    // Changing a copy keeps the weight, italic and spacing settings, which building a new system
    // font would lose.
    GXFont font = font_;
    font.pointSize = pointSize;
    return std::make_shared<PWFont>(font);
}

std::shared_ptr<PWFont> PWFont::fontWithNumberSpacing(GXNumberSpacing spacing) const
{
    return std::make_shared<PWFont>(font_.withNumberSpacing(spacing));
}

FNSize PWFont::sizeOfString(const std::string& text) const
{
    GXTextAttributes attributes;
    attributes.font = font_;
    const FNSize size = GXTextLayout(text, attributes).sizeForWidth(0);
    // Rounded up to whole units, and at least one line high: a measured height of 20.3 with a line
    // height of 21.5 gives 22.
    return {std::ceil(size.width), std::ceil(std::max(size.height, lineHeight()))};
}

bool PWFont::isEqual(const FNObject* other) const
{
    // The cast gives null for a null or non-font object, which then compares unequal.
    auto* font = dynamic_cast<const PWFont*>(other);
    return font && font->font_ == font_;
}

std::size_t PWFont::hash() const
{
    // Equal fonts must hash alike, so mix in only fields that GXFont's comparison also looks at.
    return std::hash<double>()(font_.pointSize) ^ (static_cast<std::size_t>(font_.weight) * 0x9e3779b9u) ^ (font_.italic ? 0x7f4a7c15u : 0) ^
           (font_.tightLeading ? 0x5bd1e995u : 0) ^
           (static_cast<std::size_t>(font_.numberSpacing) << 8);
}

std::string PWFont::description() const
{
    return FNFormat("<%@: %p; %@ %gpt>", className(), this, fontName(), font_.pointSize);
}
