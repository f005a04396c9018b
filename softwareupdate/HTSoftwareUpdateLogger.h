#pragma once

#include "core/HTFileLogger.h"

// The software update's log "HTSoftwareUpdateLog", switched on by "HTSoftwareUpdateLogging" and on
// internal builds by default.
class HTSoftwareUpdateLogger : public HTAreaFileLogger<HTSoftwareUpdateLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTSoftwareUpdateLog"; }
    std::string logPreferenceName() const override { return "HTSoftwareUpdateLogging"; }
    bool shouldEnableOnInternalBuilds() const override { return true; }
};

template <typename... Args> void HTSoftwareUpdateLog(std::string_view format, const Args&... args)
{
    HTSoftwareUpdateLogger::sharedInstance()->log(format, args...);
}
