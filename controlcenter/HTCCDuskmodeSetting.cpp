#include "controlcenter/HTCCDuskmodeSetting.h"

#include "device/HTBlueLightReductionController.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCDuskmodeSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_DUSKMODE_SETTING_NAME");
}

bool HTCCDuskmodeSetting::isSupported(int /*section*/)
{
    return _isSupported();
}

bool HTCCDuskmodeSetting::_isSupported()
{
    return HTBlueLightReductionController::sharedInstance()->supportsBlueLightReduction();
}

std::string HTCCDuskmodeSetting::shortcutGlyphName(const std::string& name)
{
    return isSupported(kHTCCButtonSectionShortcuts) ? name + "_Small" : name;
}
