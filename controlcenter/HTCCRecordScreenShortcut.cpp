#include "controlcenter/HTCCRecordScreenShortcut.h"

#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "hearthfoundation/HTLocalDefaults.h"

std::string HTCCRecordScreenShortcut::classDisplayName()
{
    return "Record Screen";
}

bool HTCCRecordScreenShortcut::isSupported(int /*section*/)
{
    return !HTDefaults::localDefaults()->controlCenterDefaults()->shouldDisableScreenRecordingButton();
}

bool HTCCRecordScreenShortcut::enabledByDefault()
{
    return HTPlatformController::sharedInstance()->isInternalInstall();
}
