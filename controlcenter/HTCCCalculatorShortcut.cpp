#include "controlcenter/HTCCCalculatorShortcut.h"

#include "controlcenter/HTCCDuskmodeSetting.h"

std::string HTCCCalculatorShortcut::classDisplayName()
{
    return "Calculator";
}

std::optional<std::string> HTCCCalculatorShortcut::glyphNameForState(unsigned) const
{
    return HTCCDuskmodeSetting::shortcutGlyphName("ControlCenterGlyphCalculator");
}
