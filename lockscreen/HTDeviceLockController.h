#pragma once

#include "hearthfoundation/HTFDeviceLockController.h"

#include <memory>

// Posted on the default centre, with the controller as object, just before the display's secure
// mode is switched.
inline constexpr const char* HTDeviceWillEnableDisplaySecureModeNotification =
    "HTDeviceWillEnableDisplaySecureModeNotification";
inline constexpr const char* HTDeviceWillDisableDisplaySecureModeNotification =
    "HTDeviceWillDisableDisplaySecureModeNotification";
inline constexpr const char* HTDevicePasscodeLockStateDidChangeNotification =
    HTFDevicePasscodeLockStateDidChangeNotification;
inline constexpr const char* HTDeviceBlockStateDidChangeNotification = HTFDeviceBlockStateDidChangeNotification;
inline constexpr const char* HTDeviceUnlockedForFirstTimeNotification = HTFDeviceUnlockedForFirstTimeNotification;

// The shell's side of the device lock: the display stays in secure mode while the device is
// locked or blocked, and the owner's passcode on the device ends lost mode.
class HTDeviceLockController : public HTFDeviceLockController {
public:
    HTDeviceLockController();
    static std::shared_ptr<HTDeviceLockController> sharedController();

    bool _isInSecureMode() const { return inSecureMode_; }
    void _setSecureModePostNotification(bool on, bool post);
    // Whether unlocking is needed before the application may come up.
    bool shouldAllowUnlockToApplication(const FNObjectRef&) const { return isPasscodeLockedOrBlocked(); }

protected:
    // HTFDeviceLockController
    void _lockStateChangedFromTo(int from, int to) override;

private:
    bool inSecureMode_ = false;
};
