#include "controlcenter/HTCCCalculatorShortcut.h"


std::string HTCCCalculatorShortcut::classDisplayName()
{
    return "Calculator";
}
