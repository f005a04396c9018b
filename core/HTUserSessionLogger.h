#pragma once

#include "core/HTFileLogger.h"

// The user sessions' log "HTUserSessionLog" in six files, switched on by "HTUserSessionLogging"
// and on internal builds by default.
class HTUserSessionLogger : public HTAreaFileLogger<HTUserSessionLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTUserSessionLog"; }
    std::string logPreferenceName() const override { return "HTUserSessionLogging"; }
    int maxLogCount() const override { return 6; }
    bool shouldEnableOnInternalBuilds() const override { return true; }
};
