#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <mutex>
#include <string>

// Where a logger's lines go.
enum SHFileLoggerDestination : std::uint32_t {
    SHFileLoggerDestinationFile = 1 << 0,      // its own files in the device's log directory
    SHFileLoggerDestinationSystemLog = 1 << 1, // the system log
};

// The base of per-area file loggers: a name, a level kept by the subclass, a defaults key that
// switches it on, and log files that rotate, keeping the newest few. Lines at or below the
// logger's level are written; an off logger (level -1) writes nothing. Thread-safe.
class SHFileLogger : public FNObject {
public:
    virtual std::string name() const = 0;
    // The defaults domain and key whose boolean switches the logger on.
    virtual std::string logPreferenceDomain() const { return "com.varnel.stagehand"; }
    virtual std::string logPreferenceName() const { return {}; }
    virtual int maxLogCount() const { return 3; }
    virtual std::string logPrefixForCategoryDestination(const std::string&, std::uint32_t) const { return {}; }
    virtual bool shouldEnableOnInternalBuilds() const { return false; }
    virtual std::uint32_t logDestinations() const { return SHFileLoggerDestinationFile; }

    // The level lives with the subclass.
    virtual int level() const = 0;
    virtual void _setEnabled(bool enabled) = 0;
    virtual void _setLevel(int level) = 0;
    bool isEnabled() const { return level() >= 0; }

    // Reads the switch from the defaults (and the internal-build rule) and enables or disables.
    virtual void reloadFromDefaults();
    static void setInternalBuildForTesting(bool internal);

    void logAtLevel(int level, const std::string& category, const std::string& message);
    // Device path of the current file and of an older one (0 the newest older file).
    std::string logFilePath() const;
    std::string rotatedLogFilePath(int index) const;
    // Files grow to this size before they rotate.
    static constexpr std::size_t kMaximumFileSize = 512 * 1024;

private:
    void rotate();
    std::mutex mutex_;
};
