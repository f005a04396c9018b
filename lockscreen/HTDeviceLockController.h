#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The device lock: whether a passcode is set, whether the device is passcode-locked now, and
// whether failed attempts blocked it. The device keeps its passcode state in
// "/home/Library/Security/DeviceLock.plist" ({"PasscodeSet": bool, "Blocked": bool,
// "FingerprintUnlock": bool}); without that file there is no passcode. The last good state read is
// kept beside it; a damaged file falls back to that copy, and with none readable the device counts
// as passcode-set and locked: it never unlocks because a file was bad.
class HTDeviceLockController : public FNObject {
public:
    HTDeviceLockController();
    static std::shared_ptr<HTDeviceLockController> sharedController();

    bool hasPasscodeSet() const { return passcodeSet_; }
    bool isPasscodeLocked() const { return passcodeSet_ && passcodeLocked_; }
    bool isBlocked() const { return blocked_; }
    bool isFingerprintUnlockEnabled() const { return fingerprintUnlock_; }
    bool isPasscodeLockedOrBlocked() const { return isPasscodeLocked() || isBlocked(); }
    bool deviceHasBeenPasscodeUnlockedOnceSinceBoot() const { return unlockedOnce_; }

    // With a passcode set, the device is passcode-locked from now on.
    void enablePasscodeLockImmediatelyIfNecessary();
    // After the right passcode.
    void _notePasscodeUnlocked();

private:
    bool passcodeSet_ = false;
    bool blocked_ = false;
    bool fingerprintUnlock_ = false;
    bool passcodeLocked_ = true;
    bool unlockedOnce_ = false;
};
