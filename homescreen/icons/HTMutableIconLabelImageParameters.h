#pragma once

#include "homescreen/icons/HTIconLabelImageParameters.h"

// The mutable form of label image parameters: a setter stores only a value that differs from the
// current one and then marks the hash stale, so setting what is there keeps the cached hash.
class HTMutableIconLabelImageParameters : public HTIconLabelImageParameters {
public:
    HTMutableIconLabelImageParameters() = default;
    explicit HTMutableIconLabelImageParameters(const HTIconLabelImageParameters& parameters)
        : HTIconLabelImageParameters(parameters)
    {
    }

    void setText(const std::string& text);
    void setFont(const std::shared_ptr<PWFont>& font);
    void setMaxSize(FNSize size);
    void setScale(float scale);
    void setCanEllipsize(bool flag);
    void setCanTighten(bool flag);
    void setContainsNonLatinLikeCharacters(bool flag);
    void setContainsEmoji(bool flag);
    void setCanUseMemoryPool(bool flag);
    void setStyle(int style);
    void setTextColor(const std::shared_ptr<PWColor>& color);
    void setFocusHighlightColor(const std::shared_ptr<PWColor>& color);
    void setAccessibilityIncreaseContrastEnabled(bool flag);
    void setTextInsets(FNEdgeInsets insets);
    void setFontLanguageInsets(FNEdgeInsets insets);
    void setIconLocation(int location);

    // A new immutable object with these fields.
    std::shared_ptr<HTIconLabelImageParameters> copy() const override;
};
