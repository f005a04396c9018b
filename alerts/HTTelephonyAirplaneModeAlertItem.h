#pragma once

#include "alerts/HTLaunchAlertItem.h"

// Airplane mode stops a call the user asked for: the telephony sheet offers to turn it off. Asked
// for while the device was passcode-locked, it outlasts a lock and comes back after it.
class HTTelephonyAirplaneModeAlertItem : public HTLaunchAlertItem {
public:
    HTTelephonyAirplaneModeAlertItem() : HTLaunchAlertItem(1, false, true, "") {}

    bool wasDeviceLocked() const { return wasDeviceLocked_; }
    void setWasDeviceLocked(bool locked) { wasDeviceLocked_ = locked; }

    bool dismissOnLock() const override { return !wasDeviceLocked_; }
    bool reappearsAfterLock() const override { return wasDeviceLocked_; }

private:
    bool wasDeviceLocked_ = false;
};
