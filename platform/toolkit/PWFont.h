#pragma once

#include "compositing/GXFont.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>

// A font as views and label parameters name it: the system face at a point size and weight, with
// its digit spacing. Immutable; equal when weight, size and spacing are.
class PWFont : public FNObject {
public:
    explicit PWFont(GXFont font) : font_(font) {}

    static std::shared_ptr<PWFont> systemFontOfSize(double pointSize);
    static std::shared_ptr<PWFont> systemFontOfSizeWeight(double pointSize, GXFontWeight weight);
    static std::shared_ptr<PWFont> thinSystemFontOfSize(double pointSize);
    static std::shared_ptr<PWFont> lightSystemFontOfSize(double pointSize);
    static std::shared_ptr<PWFont> boldSystemFontOfSize(double pointSize);
    std::shared_ptr<PWFont> fontWithSize(double pointSize) const;
    // The same font with the digit spacing (the font feature "number spacing").
    std::shared_ptr<PWFont> fontWithNumberSpacing(GXNumberSpacing spacing) const;

    const GXFont& gxFont() const { return font_; }
    std::string familyName() const { return GXFont::kFamilyName; }
    std::string fontName() const { return font_.name(); }
    double pointSize() const { return font_.pointSize; }
    double lineHeight() const { return font_.lineHeight(); }
    double ascender() const { return font_.ascender(); }
    // How far the capitals' tops stand above the baseline.
    double capHeight() const { return font_.capHeight(); }
    // The size of one line of the text as the text engine sets it, rounded up to whole points.
    FNSize sizeOfString(const std::string& text) const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    const GXFont font_;
};
