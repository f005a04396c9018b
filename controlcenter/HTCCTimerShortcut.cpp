#include "controlcenter/HTCCTimerShortcut.h"


std::string HTCCTimerShortcut::classDisplayName()
{
    return "Timer";
}
