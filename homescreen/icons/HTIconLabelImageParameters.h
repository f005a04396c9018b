#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>

class HTMutableIconLabelImageParameters;
class PWColor;
class PWFont;

// Everything that decides what an icon's label bitmap looks like: text, font, box, scale,
// colours, insets, truncation, legibility style and location. A value, and the key under which
// label images are shared: equal parameters show one image, drawn once.
class HTIconLabelImageParameters : public FNObject {
public:
    HTIconLabelImageParameters();
    // Copies every field (the cached hash too); the text is copied, font and colours shared.
    explicit HTIconLabelImageParameters(const HTIconLabelImageParameters& parameters);

    const std::string& text() const { return text_; }
    const std::shared_ptr<PWFont>& font() const { return font_; }
    FNSize maxSize() const { return maxSize_; }
    float scale() const { return scale_; }
    bool canEllipsize() const { return canEllipsize_; }
    bool canTighten() const { return canTighten_; }
    bool containsNonLatinLikeCharacters() const { return containsNonLatinLikeCharacters_; }
    bool containsEmoji() const { return containsEmoji_; }
    bool canUseMemoryPool() const { return canUseMemoryPool_; }
    int style() const { return style_; }
    const std::shared_ptr<PWColor>& textColor() const { return textColor_; }
    const std::shared_ptr<PWColor>& focusHighlightColor() const { return focusHighlightColor_; }
    bool accessibilityIncreaseContrastEnabled() const { return accessibilityIncreaseContrastEnabled_; }
    FNEdgeInsets textInsets() const { return textInsets_; }
    FNEdgeInsets fontLanguageInsets() const { return fontLanguageInsets_; }
    int iconLocation() const { return iconLocation_; }

    // The immutable object itself; a mutable one answers a new immutable copy.
    virtual std::shared_ptr<HTIconLabelImageParameters> copy() const;
    std::shared_ptr<HTMutableIconLabelImageParameters> mutableCopy() const;

    // Whether the label is drawn in a grey context: no emoji and only monochrome colours.
    bool colorspaceIsGrayscale() const;

    bool isEqual(const FNObject* other) const override;
    std::size_t hash() const override;
    std::string description() const override;

protected:
    std::string text_;
    std::shared_ptr<PWFont> font_;
    FNSize maxSize_{};
    float scale_;
    bool canEllipsize_ = false;
    bool canTighten_ = false;
    bool containsNonLatinLikeCharacters_ = false;
    bool containsEmoji_ = false;
    bool canUseMemoryPool_ = false;
    int style_ = 0;
    std::shared_ptr<PWColor> textColor_;
    std::shared_ptr<PWColor> focusHighlightColor_;
    bool accessibilityIncreaseContrastEnabled_ = false;
    FNEdgeInsets textInsets_{};
    FNEdgeInsets fontLanguageInsets_{};
    int iconLocation_ = 0;
    mutable std::uint32_t hash_ = 0;
    mutable bool hashStale_ = true;
};
