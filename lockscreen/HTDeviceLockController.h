#pragma once

#include "foundation/FNObject.h"

#include <memory>

// The device's passcode lock, as the shell asks it: whether a passcode is set.
class HTDeviceLockController : public FNObject {
public:
    static std::shared_ptr<HTDeviceLockController> sharedController();

    // False until the user sets a passcode (the passcode settings report it here).
    bool deviceHasPasscodeSet() const { return passcodeSet_; }
    void setDeviceHasPasscodeSetForTesting(bool passcodeSet) { passcodeSet_ = passcodeSet; }

private:
    bool passcodeSet_ = false;
};
