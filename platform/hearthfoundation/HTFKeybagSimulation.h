#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <memory>

// Posted on the default centre whenever the keybag's lock state changes, with {"State": integer}.
inline constexpr const char* HTFKeybagLockStateDidChangeNotification = "HTFKeybagLockStateDidChangeNotification";

// The simulated device's keybag: the store of the user's keys, locked some time after the screen
// is, opened by the passcode. The simulated device (or a test) reports its lock state here, from
// any thread; the device lock hears of every change on the main thread.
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

private:
    std::atomic<int> state_ = HTFKeybagStateUnlocked;
};
