/*
 * Shows and changes the orientation lock manager's user lock. Activation subscribes and takes a
 * first reading, and a tap calls lock or unlock and reads the manager again. The restriction test
 * mirrors the mute setting's, so on a device with a ringer switch exactly one of the two is
 * restricted.
 */
#include "controlcenter/HTCCOrientationLockSetting.h"

#include "core/HTDeviceClass.h"
#include "core/HTInterfaceOrientation.h"
#include "core/HTNotifications.h"
#include "device/HTOrientationLockManager.h"
#include "iconmodel/HTIconSupport.h"

std::string HTCCOrientationLockSetting::classDisplayName()
{
    return HTIconLocalizedShellString(HTDeviceIsTablet() ? "CONTROL_CENTER_STATUS_ORIENTATION_LOCK_NAME"
                                                  : "CONTROL_CENTER_STATUS_PORTRAIT_ORIENTATION_LOCK_NAME");
}

bool HTCCOrientationLockSetting::isRestricted() const
{
    return HTDeviceHasRingerSwitch() && HTUsesHardwareSwitchAsOrientationLock();
}

void HTCCOrientationLockSetting::activate()
{
    _stopObserving();
    _updateStateOnNotifications({HTRingerSwitchBehaviorDidChangeNotification, HTOrientationLockChangedNotification});
    _updateState();
    HTCCSettingModule::activate();
}

void HTCCOrientationLockSetting::deactivate()
{
    _stopObserving();
    HTCCSettingModule::deactivate();
}

void HTCCOrientationLockSetting::_updateState()
{
    setEnabled(HTOrientationLockManager::sharedInstance()->isUserLocked());
    setInoperative(false);
}

bool HTCCOrientationLockSetting::_toggleState()
{
    auto manager = HTOrientationLockManager::sharedInstance();
    // The branch follows the state last read into the module, not a fresh query of the manager.
    if (isEnabled())
        manager->unlock();
    else
        manager->lock();
    _updateState();
    return true;
}
