#include "controlcenter/HTCCCameraShortcut.h"


std::string HTCCCameraShortcut::classDisplayName()
{
    return "Camera";
}
