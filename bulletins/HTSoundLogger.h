#pragma once

#include "core/HTFileLogger.h"

// The bulletin sounds' log "HTSoundLog", switched on by "HTSoundLogging"; every line is prefixed
// "Sound".
class HTSoundLogger : public HTAreaFileLogger<HTSoundLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTSoundLog"; }
    std::string logPreferenceName() const override { return "HTSoundLogging"; }
    std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t) const override { return "Sound"; }
};

// Logs a formatted line to the sound log while its level is 0 or more.
template <typename... Args> void HTSoundLog(std::string_view format, const Args&... args)
{
    auto logger = HTSoundLogger::sharedInstance();
    if (logger->level() >= 0)
        logger->logAtLevel(0, "HTSoundLog", FNFormat(format, args...));
}
