#include "controlcenter/HTCCCameraShortcut.h"


std::string HTCCCameraShortcut::displayName()
{
    return "Camera";
}
