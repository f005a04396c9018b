#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>

// The user-interface lock: whether the interface is locked now and whether it ever was.
class HTLockScreenManager : public FNObject {
public:
    static std::shared_ptr<HTLockScreenManager> sharedInstance();
    // The manager, or nullptr while the launch has not made it yet.
    static std::shared_ptr<HTLockScreenManager> sharedInstanceIfExists();

    bool isUILocked() const { return uiLocked_; }
    bool hasUIEverBeenLocked() const { return uiEverLocked_; }
    // Whether the device has been put into lost mode; the lost-device service sets it.
    bool isInLostMode() const { return inLostMode_; }
    void setInLostModeForTesting(bool inLostMode) { inLostMode_ = inLostMode; }

    void lockUIFromSourceWithOptions(int source, const FNValue& options);
    void unlockUIFromSourceWithOptions(int source, const FNValue& options);

private:
    bool uiLocked_ = false;
    bool uiEverLocked_ = false;
    bool inLostMode_ = false;
};
