/*
 * Keeps the log's level in one atomic integer, so a thread can read it while another sets it.
 */
#pragma once

#include "stagehand/SHFileLogger.h"

#include <atomic>
#include <memory>

// The workspace and application-lifecycle log "SHWorkspaceLog", in its files and the system log.
class SHWorkspaceLogger : public SHFileLogger {
public:
    static std::shared_ptr<SHWorkspaceLogger> sharedInstance();

    // SHFileLogger
    std::string name() const override { return "SHWorkspaceLog"; }
    std::string logPreferenceName() const override { return "SHWorkspaceLogging"; }
    std::uint32_t logDestinations() const override
    {
        return SHFileLoggerDestinationFile | SHFileLoggerDestinationSystemLog;
    }
    int level() const override { return level_.load(); }
    void _setEnabled(bool enabled) override;
    // Every negative level becomes -1, so -7 is stored as -1, while 0 and 3 stay as given.
    void _setLevel(int level) override { level_.store(level < 0 ? -1 : level); }

private:
    // Starts at -1, the same value _setEnabled(false) stores.
    std::atomic<int> level_{-1};
};
