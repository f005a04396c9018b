#pragma once

#include <cstdint>
#include <memory>
#include <string>

class PWFont;

// The text styles whose size follows the user's preferred text size.
enum class PWFontTextStyle { Body, Headline, Subheadline, Title3, Callout, Footnote, Caption1, Caption2 };

// Traits a text style's font may add: italic, bold, and the tighter line spacing of dense text.
enum PWFontSymbolicTraits : std::uint32_t {
    PWFontSymbolicTraitItalic = 0x1,
    PWFontSymbolicTraitBold = 0x2,
    PWFontSymbolicTraitTightLeading = 0x8000,
};

// The style's size in points at a text size category, the seven standard ones and the five larger
// accessibility ones (an unknown category counts as large).
double PWFontPointSizeForTextStyleContentSizeCategory(PWFontTextStyle style, const std::string& category);
// The style's font at the user's preferred text size (PWPreferredContentSizeCategory) with the
// traits added: italic in the face's oblique cut, tight leading with its lines set closer. The
// headline style is bold of itself.
std::shared_ptr<PWFont> PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle style, std::uint32_t traits);
// A measure meant for the style's large size, scaled as the style's size at the user's preferred
// text size is to it.
double PWFontScaledValueForTextStyle(PWFontTextStyle style, double value);
