#include "controlcenter/HTCCAirplaneModeSetting.h"

#include "iconmodel/HTIconSupport.h"

std::string HTCCAirplaneModeSetting::displayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_AIRPLANE_MODE_NAME");
}
