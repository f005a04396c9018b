#pragma once

#include "hearthfoundation/HTFDeviceLockController.h"

#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class VaultBackup;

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
// locked or blocked, the owner's passcode on the device ends lost mode, the passcode entered in the
// setup assistant is kept for it till it is done, a thermal block keeps the radios off, and a wipe
// on a shared device only disables its user.
class HTDeviceLockController : public HTFDeviceLockController {
public:
    HTDeviceLockController();
    static std::shared_ptr<HTDeviceLockController> sharedController();
    // A student's session on a shared device (user type 1) runs on the educational model; every other
    // device on the base's own.
    static std::shared_ptr<HTFDeviceLockModel> _selectDeviceLockModel();

    bool _isInSecureMode() const { return inSecureMode_; }
    void _setSecureModePostNotification(bool on, bool post);
    // Whether unlocking is needed before the application may come up.
    bool shouldAllowUnlockToApplication(const FNObjectRef&) const { return isPasscodeLockedOrBlocked(); }

    void _cachePassword(const std::string& password);
    void _uncachePasscodeIfNecessary();
    bool hasCachedPasscode() const { return secureBackupHelper_ != nullptr; }

    // HTFDeviceLockController
    void setBlockedForThermalCondition(bool blocked) override;
    bool attemptDeviceUnlockWithPasswordAppRequested(const std::optional<std::string>& password,
                                                     bool appRequested) override;
    void _wipeDevice() override;
    // A keybag that locks under an unlocked user interface locks the interface too.
    void _keybagLockStateChangedTo(int state) override;

protected:
    // HTFDeviceLockController
    void _lockStateChangedFromTo(int from, int to) override;
    // A relaunch the user did not ask for (a language change, an unfinished boot, a relaunch to open a
    // link) must not leave the device passcode-locked.
    bool _shouldVetoPasscodeLock() const override;

private:
    bool inSecureMode_ = false;
    std::shared_ptr<VaultBackup> secureBackupHelper_;
    std::shared_ptr<FNNotificationObservation> syncObservation_;
    std::shared_ptr<FNNotificationObservation> stewardObservation_;
};
