#include "toolkit/PWFont.h"

#include "foundation/FNFormat.h"

#include <functional>

std::shared_ptr<PWFont> PWFont::systemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::systemFont(pointSize));
}

std::shared_ptr<PWFont> PWFont::boldSystemFontOfSize(double pointSize)
{
    return std::make_shared<PWFont>(GXFont::boldSystemFont(pointSize));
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
