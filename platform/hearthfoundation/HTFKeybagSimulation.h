#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <memory>

// Posted on the default centre whenever the keybag's lock state changes, with {"State": integer}.
inline constexpr const char* HTFKeybagLockStateDidChangeNotification = "HTFKeybagLockStateDidChangeNotification";

// The simulated device's keybag: the store of the user's keys. It follows the device lock as a
// real one does: disabled while no passcode is set, locked whenever the passcode lock engages, and
// opened only by the passcode (or a finger) that ends it. The simulated device itself (or a test,
// as the device's control) may also report a lock of its own, from any thread. The device lock
// hears of every change on the main thread.
class HTFKeybagSimulation : public FNObject {
public:
    enum LockState : int {
        HTFKeybagStateUnlocked = 0,
        HTFKeybagStateLocked = 1,
        // The keys are about to go; nothing protected may be opened from now on.
        HTFKeybagStateLocking = 2,
        // No passcode, so the keybag never locks.
        HTFKeybagStateDisabled = 3,
    };

    static std::shared_ptr<HTFKeybagSimulation> sharedInstance();

    int lockState() const { return state_; }
    // Announced only when the state differs from the last one.
    void setLockState(int state);
    // The device lock's side: the keys follow whether a passcode is set and whether it is in force.
    void followDeviceLock(bool passcodeSet, bool passcodeLocked);

private:
    std::atomic<int> state_ = HTFKeybagStateUnlocked;
};
