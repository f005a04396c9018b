#pragma once

#include "core/HTFileLogger.h"

// The home screen's log of icon events "HTIconLog", in its files and the system log. Off (level
// -1) until switched on; switched on it writes lines up to level 3.
class HTIconLogger : public HTAreaFileLogger<HTIconLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTIconLog"; }
    std::string logPreferenceName() const override { return "HTIconLogging"; }
    int maxLogCount() const override { return 2; }
    std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t destination) const override
    {
        return destination == SHFileLoggerDestinationSystemLog ? "HTIcon" : std::string();
    }
    std::uint32_t logDestinations() const override
    {
        return SHFileLoggerDestinationFile | SHFileLoggerDestinationSystemLog;
    }
};
