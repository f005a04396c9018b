#pragma once

#include "foundation/FNObject.h"

// The rules the device lock runs on: how many wrong passcodes cost nothing, how long the ones
// after block the device, and after how many a device that asks for it is erased. The controller
// picks its model once, when it is made.
class HTFDeviceLockModel : public FNObject {
public:
    virtual int freeFailedAttempts() const { return 5; }
    // The block after this many wrong passcodes in a row (more than the free ones): 1, 5, 15,
    // then 60 minutes.
    virtual double blockSecondsAfterFailures(int failures) const;
    // No block lasts longer, however many failures or whatever a saved state says.
    virtual double longestBlockSeconds() const;
    virtual int failedAttemptsBeforeErasing() const { return 10; }
};

// The model of a student's session on a shared device.
class HTFDeviceLockModelEducationalMode : public HTFDeviceLockModel {};
