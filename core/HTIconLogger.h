#pragma once

#include "foundation/FNFormat.h"
#include "stagehand/SHFileLogger.h"

#include <atomic>
#include <memory>
#include <string_view>

// The home screen's log of icon events "HTIconLog", in its files and the system log. Off (level
// -1) until switched on; switched on it writes lines up to level 3.
class HTIconLogger : public SHFileLogger {
public:
    static std::shared_ptr<HTIconLogger> sharedInstance();

    // A line prefixed with the name of the operation that writes it; nothing while off.
    template <typename... Args> void logOperation(std::string_view operation, std::string_view format, const Args&... args)
    {
        if (isEnabled())
            logAtLevel(0, name(), FNFormat("%s: ", std::string(operation)) + FNFormat(format, args...));
    }
    // A line whose text names its operation itself.
    template <typename... Args> void log(std::string_view format, const Args&... args)
    {
        if (isEnabled())
            logAtLevel(0, name(), FNFormat(format, args...));
    }

    // SHFileLogger
    std::string name() const override { return "HTIconLog"; }
    std::string logPreferenceDomain() const override { return "com.varnel.hearth"; }
    std::string logPreferenceName() const override { return "HTIconLogging"; }
    std::uint32_t logDestinations() const override
    {
        return SHFileLoggerDestinationFile | SHFileLoggerDestinationSystemLog;
    }
    int level() const override { return level_.load(); }
    void _setEnabled(bool enabled) override { level_.store(enabled ? 3 : -1); }
    void _setLevel(int level) override { level_.store(level < 0 ? -1 : level); }

private:
    std::atomic<int> level_{-1};
};
