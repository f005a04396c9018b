#include "controlcenter/HTCCCameraShortcut.h"

#include "controlcenter/HTCCDuskmodeSetting.h"
#include "deviceproperties/DQDeviceProperties.h"

HTCCCameraShortcut::HTCCCameraShortcut()
{
    setDisplayID(classIdentifier());
    setURL("camera://?launchsource=controlcenter");
}

std::string HTCCCameraShortcut::classDisplayName()
{
    return "Camera";
}

std::optional<std::string> HTCCCameraShortcut::glyphNameForState(unsigned) const
{
    return HTCCDuskmodeSetting::shortcutGlyphName("ControlCenterGlyphCamera");
}

bool HTCCCameraShortcut::isRestricted() const
{
    return DQGetBoolAnswer("cameraRestriction");
}
