#pragma once

#include "core/HTFileLogger.h"

// The banner target's log "HTBannerLog", switched on by "HTBannerLogging"; every line is
// prefixed "Banner".
class HTBannerLogger : public HTAreaFileLogger<HTBannerLogger> {
public:
    // SHFileLogger
    std::string name() const override { return "HTBannerLog"; }
    std::string logPreferenceName() const override { return "HTBannerLogging"; }
    std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t) const override { return "Banner"; }
};

// Logs a formatted line to the banner log while its level is 0 or more.
template <typename... Args> void HTBannerLog(std::string_view format, const Args&... args)
{
    auto logger = HTBannerLogger::sharedInstance();
    if (logger->level() >= 0)
        logger->logAtLevel(0, "HTBannerLog", FNFormat(format, args...));
}
