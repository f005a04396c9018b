#pragma once

#include "support/HTShellTestCase.h"

#include "lockscreen/HTLockScreenManager.h"

// Whole-shell icon tests: the demo phone booted and unlocked, so the home screen is in front and
// icons may launch.
class HTIconShellTestCase : public HTShellTestCase {
protected:
    void bootToHomeScreen()
    {
        boot();
        HTLockScreenManager::sharedInstance()->unlockUIFromSourceWithOptions(0, FNValue());
        runUntilIdle();
    }
};
