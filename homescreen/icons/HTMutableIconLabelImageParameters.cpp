/*
 * Changes label parameters under one rule: a value is stored, and hashStale_ set, only when it
 * differs from the stored one. Nothing here clears the flag, so several changes in a row leave one
 * stale mark. What counts as different depends on the field: the font and the text colour go by
 * object identity, the focus highlight colour by value.
 */
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"

#include "hearthuiservices/HTUICommon.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"

namespace {

// Stores the value when it differs and marks the hash stale.
template <typename T> void storeIfChanged(T& field, const T& value, bool& stale)
{
    if (field == value)
        return;
    field = value;
    stale = true;
}

} // namespace

void HTMutableIconLabelImageParameters::setText(const std::string& text)
{
    storeIfChanged(text_, text, hashStale_);
}

void HTMutableIconLabelImageParameters::setFont(const std::shared_ptr<PWFont>& font)
{
    // Shared pointers compare by address, so an equal font in another object is stored and marks
    // the hash stale.
    storeIfChanged(font_, font, hashStale_);
}

void HTMutableIconLabelImageParameters::setMaxSize(FNSize size)
{
    if (size.width != maxSize_.width || size.height != maxSize_.height) {
        maxSize_ = size;
        hashStale_ = true;
    }
}

void HTMutableIconLabelImageParameters::setScale(float scale)
{
    // A scale that counts as equal is dropped, not stored, so scale_ keeps the earlier value.
    if (!HTFloatEqualsFloat(scale, scale_)) {
        scale_ = scale;
        hashStale_ = true;
    }
}

void HTMutableIconLabelImageParameters::setCanEllipsize(bool flag)
{
    storeIfChanged(canEllipsize_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setCanTighten(bool flag)
{
    storeIfChanged(canTighten_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setContainsNonLatinLikeCharacters(bool flag)
{
    storeIfChanged(containsNonLatinLikeCharacters_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setContainsEmoji(bool flag)
{
    storeIfChanged(containsEmoji_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setCanUseMemoryPool(bool flag)
{
    storeIfChanged(canUseMemoryPool_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setStyle(int style)
{
    storeIfChanged(style_, style, hashStale_);
}

void HTMutableIconLabelImageParameters::setTextColor(const std::shared_ptr<PWColor>& color)
{
    storeIfChanged(textColor_, color, hashStale_);
}

void HTMutableIconLabelImageParameters::setFocusHighlightColor(const std::shared_ptr<PWColor>& color)
{
    // Compared by value: any colour set while none is stored is stored.
    const bool same = color && focusHighlightColor_ && color->isEqual(focusHighlightColor_.get());
    // Null over null changes nothing, null over a colour clears it, and an equal colour in another
    // object leaves the stored object in place.
    if (!same && !(!color && !focusHighlightColor_)) {
        focusHighlightColor_ = color;
        hashStale_ = true;
    }
}

void HTMutableIconLabelImageParameters::setAccessibilityIncreaseContrastEnabled(bool flag)
{
    storeIfChanged(accessibilityIncreaseContrastEnabled_, flag, hashStale_);
}

void HTMutableIconLabelImageParameters::setTextInsets(FNEdgeInsets insets)
{
    storeIfChanged(textInsets_, insets, hashStale_);
}

void HTMutableIconLabelImageParameters::setFontLanguageInsets(FNEdgeInsets insets)
{
    storeIfChanged(fontLanguageInsets_, insets, hashStale_);
}

void HTMutableIconLabelImageParameters::setIconLocation(int location)
{
    storeIfChanged(iconLocation_, location, hashStale_);
}

std::shared_ptr<HTIconLabelImageParameters> HTMutableIconLabelImageParameters::copy() const
{
    // Builds the base type from this object, so the result has no setters and later changes here
    // do not alter its fields.
    return std::make_shared<HTIconLabelImageParameters>(*this);
}
