#pragma once

#include "core/HTFileLogger.h"
#include "foundation/FNFormat.h"

#include <string_view>

// The log of the device's and the bulletins' sounds, "HTSoundLog", switched on by "HTSoundLogging".
class HTSoundLogger : public HTAreaFileLogger<HTSoundLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTSoundLog"; }
    std::string logPreferenceName() const override { return "HTSoundLogging"; }
};

// Logs a formatted line to the sound log while its level is 0 or more.
template <typename... Args> void HTSoundLog(std::string_view format, const Args&... args)
{
    auto logger = HTSoundLogger::sharedInstance();
    if (logger->level() >= 0)
        logger->logAtLevel(0, "HTSoundLog", FNFormat(format, args...));
}
