/*
 * Mirrors the media controller's ringer mute in the module's enabled state: activation registers
 * for two notifications and reads the value, and a tap writes the opposite value and reads it
 * back.
 */
#include "controlcenter/HTCCMuteSetting.h"

#include "core/HTDeviceClass.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTNotifications.h"
#include "device/HTMediaController.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCMuteSetting::classDisplayName()
{
    return HTIconLocalizedShellString("CONTROL_CENTER_STATUS_MUTE_NAME");
}

bool HTCCMuteSetting::isSupported(int /*section*/)
{
    return HTDeviceIsTablet();
}

bool HTCCMuteSetting::isRestricted() const
{
    // Restricted when the device has a ringer switch and that switch is not set to lock rotation;
    // a switch set to lock rotation leaves muting to this button.
    return HTDeviceHasRingerSwitch() && !HTUsesHardwareSwitchAsOrientationLock();
}

void HTCCMuteSetting::activate()
{
    _stopObserving();
    _updateStateOnNotifications({HTRingerSwitchBehaviorDidChangeNotification, HTRingerChangedNotification});
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCMuteSetting::deactivate()
{
    _stopObserving();
    HTCCSettingModule::deactivate();
}

void HTCCMuteSetting::_updateState()
{
    setEnabled(HTMediaController::sharedInstance()->isRingerMuted());
    setInoperative(false);
}

bool HTCCMuteSetting::_toggleState()
{
    HTMediaController::sharedInstance()->setRingerMuted(!isEnabled());
    _updateState();
    return true;
}
