#include "controlcenter/HTCCCalculatorShortcut.h"


std::string HTCCCalculatorShortcut::displayName()
{
    return "Calculator";
}
