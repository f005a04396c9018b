#include "controlcenter/HTCCTimerShortcut.h"


std::string HTCCTimerShortcut::displayName()
{
    return "Timer";
}
