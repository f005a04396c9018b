#pragma once

#include "core/HTFileLogger.h"

inline constexpr const char* HTDefaultKeyStatusBarishLogOptions = "HTStatusBarishLogOptions";

// The status bar's log "HTStatusBarishLog", switched on by its log-options key. The status-bar
// defaults' log level, when not 0, chooses its destinations instead of the file logger's.
class HTStatusBarishLogger : public HTAreaFileLogger<HTStatusBarishLogger> {
public:
    bool useCustomDestinations() const { return useCustomDestinations_; }
    std::uint32_t customDestinations() const { return customDestinations_; }

    // SHFileLogger
    std::string name() const override { return "HTStatusBarishLog"; }
    std::string logPreferenceName() const override { return HTDefaultKeyStatusBarishLogOptions; }
    std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t destination) const override
    {
        return destination == SHFileLoggerDestinationSystemLog ? "HTSB" : std::string();
    }
    std::uint32_t logDestinations() const override
    {
        return useCustomDestinations_ ? customDestinations_ : HTAreaFileLogger::logDestinations();
    }
    void reloadFromDefaults() override;

private:
    bool useCustomDestinations_ = false;
    std::uint32_t customDestinations_ = 0;
};
