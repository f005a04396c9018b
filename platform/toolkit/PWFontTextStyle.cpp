/*
 * Looks up a text style's point size in fixed tables, one row per style and one column per text
 * size category. The font builder and the scaling function both go through that lookup with the
 * category the user prefers at the moment of the call, so a font or measure made earlier keeps its
 * old size.
 */
#include "toolkit/PWFontTextStyle.h"

#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"

#include <array>
#include <string_view>

double PWFontPointSizeForTextStyleContentSizeCategory(PWFontTextStyle style, const std::string& category)
{
    // Extra small to extra extra extra large, then the five accessibility sizes.
    constexpr std::array<std::string_view, 12> categories{
        PWContentSizeCategoryExtraSmall,          PWContentSizeCategorySmall,
        PWContentSizeCategoryMedium,              PWContentSizeCategoryLarge,
        PWContentSizeCategoryExtraLarge,          PWContentSizeCategoryExtraExtraLarge,
        PWContentSizeCategoryExtraExtraExtraLarge, PWContentSizeCategoryAccessibilityMedium,
        PWContentSizeCategoryAccessibilityLarge,  PWContentSizeCategoryAccessibilityExtraLarge,
        PWContentSizeCategoryAccessibilityExtraExtraLarge, PWContentSizeCategoryAccessibilityExtraExtraExtraLarge};
    using Sizes = std::array<double, 12>;
    // The columns of these rows run in the order of the categories array above, so the two must
    // change together: body at medium is column 2, 16 points.
    constexpr Sizes body{14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53};
    constexpr Sizes subheadline{12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49};
    constexpr Sizes title3{17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55};
    constexpr Sizes callout{13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51};
    constexpr Sizes footnote{12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44};
    constexpr Sizes caption1{11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43};
    constexpr Sizes caption2{11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40};
    // Column 3 is large, kept when no name matches: an unknown category gives body 17 points.
    std::size_t index = 3;
    for (std::size_t at = 0; at < categories.size(); ++at)
        if (categories[at] == category)
            index = at;
    switch (style) {
    case PWFontTextStyle::Subheadline:
        return subheadline[index];
    case PWFontTextStyle::Footnote:
        return footnote[index];
    case PWFontTextStyle::Caption1:
        return caption1[index];
    case PWFontTextStyle::Caption2:
        return caption2[index];
    case PWFontTextStyle::Title3:
        return title3[index];
    case PWFontTextStyle::Callout:
        return callout[index];
    // Headline has body's sizes and differs only in weight, which the font function adds.
    case PWFontTextStyle::Body:
    case PWFontTextStyle::Headline:
        break;
    }
    return body[index];
}

std::shared_ptr<PWFont> PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle style, std::uint32_t traits)
{
    const double size = PWFontPointSizeForTextStyleContentSizeCategory(style, PWPreferredContentSizeCategory());
    const bool bold = (traits & PWFontSymbolicTraitBold) || style == PWFontTextStyle::Headline;
    GXFont font = bold ? GXFont::boldSystemFont(size) : GXFont::systemFont(size);
    return std::make_shared<PWFont>(
        font.withItalic(traits & PWFontSymbolicTraitItalic).withTightLeading(traits & PWFontSymbolicTraitTightLeading));
}

double PWFontScaledValueForTextStyle(PWFontTextStyle style, double value)
{
    // The ratio comes from the style's own row: for body at extra extra extra large, 10 becomes 10
    // * 23 / 17, about 13.5. The result is not rounded.
    return value * PWFontPointSizeForTextStyleContentSizeCategory(style, PWPreferredContentSizeCategory()) /
           PWFontPointSizeForTextStyleContentSizeCategory(style, PWContentSizeCategoryLarge);
}
