/*
 * Implements the value that keys shared label bitmaps: equality, a cached hash, copying and a
 * debug text. isEqual decides whether two labels may share an image and the hash has to agree with
 * it, so a field added to the hash must also be one that isEqual compares. The hash is worked out
 * on first use and kept until hashStale_ is set again, which a change to any hashed field has to
 * do.
 */
#include "homescreen/icons/HTIconLabelImageParameters.h"

#include "core/HTCommon.h"
#include "foundation/FNFormat.h"
#include "foundation/FNString.h"
#include "groundwork/GWHashBuilder.h"
#include "hearthuiservices/HTUICommon.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"

namespace {

bool sameObject(const std::shared_ptr<const FNObject>& a, const std::shared_ptr<const FNObject>& b)
{
    // Two missing objects match, and a missing one never matches a present one. Past this check
    // both pointers can be dereferenced.
    if (!a || !b)
        return !a && !b;
    return a == b || a->isEqual(b.get());
}

bool isMonochrome(const std::shared_ptr<PWColor>& color)
{
    // A missing colour counts as monochrome, so an unset focus highlight does not force a colour
    // bitmap. A colour outside the White space counts as coloured even if it would look grey.
    return !color || color->space() == PWColor::Space::White;
}

// Folds four sides into one number for the hash: {0, 6, 0, 6} and {6, 0, 6, 0} both give 12.
// isEqual tells such values apart, since it compares the insets themselves.
float insetSum(FNEdgeInsets insets)
{
    return static_cast<float>(insets.top) + static_cast<float>(insets.bottom) + static_cast<float>(insets.left) +
           static_cast<float>(insets.right);
}

} // namespace

HTIconLabelImageParameters::HTIconLabelImageParameters() : scale_(HTScreenScale()) {}

// hash_ and hashStale_ travel together, so a hash already worked out stays valid for the copied
// fields. The base is default-constructed and takes nothing from the other object.
HTIconLabelImageParameters::HTIconLabelImageParameters(const HTIconLabelImageParameters& other)
    : FNObject(), text_(other.text_), font_(other.font_), maxSize_(other.maxSize_), scale_(other.scale_),
      canEllipsize_(other.canEllipsize_), canTighten_(other.canTighten_),
      containsNonLatinLikeCharacters_(other.containsNonLatinLikeCharacters_), containsEmoji_(other.containsEmoji_),
      canUseMemoryPool_(other.canUseMemoryPool_), style_(other.style_), textColor_(other.textColor_),
      focusHighlightColor_(other.focusHighlightColor_),
      accessibilityIncreaseContrastEnabled_(other.accessibilityIncreaseContrastEnabled_),
      textInsets_(other.textInsets_), fontLanguageInsets_(other.fontLanguageInsets_),
      iconLocation_(other.iconLocation_), hash_(other.hash_), hashStale_(other.hashStale_)
{
}

std::shared_ptr<HTIconLabelImageParameters> HTIconLabelImageParameters::copy() const
{
    // Makes no new object: the caller shares this one with its constness cast away. The object
    // must already be owned by a shared_ptr.
    return std::static_pointer_cast<HTIconLabelImageParameters>(std::const_pointer_cast<FNObject>(shared_from_this()));
}

std::shared_ptr<HTMutableIconLabelImageParameters> HTIconLabelImageParameters::mutableCopy() const
{
    return std::make_shared<HTMutableIconLabelImageParameters>(*this);
}

bool HTIconLabelImageParameters::colorspaceIsGrayscale() const
{
    // Emoji bring their own colours, which a grey context would lose whatever the text colour is.
    if (containsEmoji_)
        return false;
    return isMonochrome(textColor_) && isMonochrome(focusHighlightColor_);
}

bool HTIconLabelImageParameters::isEqual(const FNObject* object) const
{
    if (object == this)
        return true;
    auto* other = dynamic_cast<const HTIconLabelImageParameters*>(object);
    // A null or foreign object leaves other null and compares unequal. The two contains flags are
    // compared neither here nor in the hash; the builder derives both from the text, which is.
    return other && style_ == other->style_ && HTFloatEqualsFloat(scale_, other->scale_) &&
           canEllipsize_ == other->canEllipsize_ && canTighten_ == other->canTighten_ &&
           canUseMemoryPool_ == other->canUseMemoryPool_ && maxSize_.width == other->maxSize_.width &&
           maxSize_.height == other->maxSize_.height && textInsets_ == other->textInsets_ &&
           fontLanguageInsets_ == other->fontLanguageInsets_ && sameObject(font_, other->font_) &&
           text_ == other->text_ && sameObject(textColor_, other->textColor_) &&
           sameObject(focusHighlightColor_, other->focusHighlightColor_) &&
           accessibilityIncreaseContrastEnabled_ == other->accessibilityIncreaseContrastEnabled_ &&
           iconLocation_ == other->iconLocation_;
}

std::size_t HTIconLabelImageParameters::hash() const
{
    if (hashStale_) {
        hashStale_ = false;
        // Box sides are cut to whole numbers, so widths 60.2 and 60.8 hash alike yet compare
        // unequal; a hash permits that, but not the reverse.
        GWHashBuilder builder;
        builder.appendBool(canEllipsize_)
            .appendBool(canTighten_)
            .appendBool(canUseMemoryPool_)
            .appendUnsignedInteger(static_cast<std::uint64_t>(maxSize_.height))
            .appendUnsignedInteger(static_cast<std::uint64_t>(maxSize_.width))
            .appendDouble(insetSum(textInsets_))
            .appendDouble(insetSum(fontLanguageInsets_))
            .appendString(text_)
            .appendObject(font_)
            .appendInteger(style_)
            // Scales equal within the float tolerance must hash alike: hash the single-precision value.
            .appendDouble(static_cast<double>(static_cast<float>(scale_)))
            .appendObject(textColor_)
            .appendObject(focusHighlightColor_)
            .appendBool(accessibilityIncreaseContrastEnabled_)
            .appendInteger(iconLocation_);
        hash_ = static_cast<std::uint32_t>(builder.hash());
    }
    return hash_;
}

std::string HTIconLabelImageParameters::description() const
{
    // Colours and insets are not printed, so two unequal values can read the same apart from the
    // pointer.
    return FNFormat("<%@: %p; text: \"%@\"; font: %@; maxSize: {%g, %g}; containsNonLatinLikeCharacters: %@; "
                    "containsEmoji: %@; canEllipsize: %@; canTighten: %@; canUseMemoryPool: %@; style: %d; "
                    "scale: %g; accessibilityIncreaseContrastEnabled: %@; iconLocation: %d>",
                    className(), this, text_, font_, maxSize_.width, maxSize_.height,
                    FNYesNo(containsNonLatinLikeCharacters_), FNYesNo(containsEmoji_), FNYesNo(canEllipsize_),
                    FNYesNo(canTighten_), FNYesNo(canUseMemoryPool_), style_, double(scale_),
                    FNYesNo(accessibilityIncreaseContrastEnabled_), iconLocation_);
}
