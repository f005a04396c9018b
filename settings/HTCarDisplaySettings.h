#pragma once

#include "toolkit/_PWSettings.h"

#include <cstdint>
#include <memory>

class TNSModule;

// The car screen's lock-out tunables: whether lock-out changes animate, and a lock-out mode forced
// over the one the screen computes (0 forces nothing).
class HTCarDisplaySettings : public _PWSettings {
public:
    HTCarDisplaySettings();

    void setDefaultValues() override;

    bool animateLockOutModeChanges() const { return boolForKey("animateLockOutModeChanges"); }
    void setAnimateLockOutModeChanges(bool value) { setBoolForKey(value, "animateLockOutModeChanges"); }
    std::int64_t lockOutMode() const { return integerForKey("lockOutMode"); }
    void setLockOutMode(std::int64_t value) { setIntegerForKey(value, "lockOutMode"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
