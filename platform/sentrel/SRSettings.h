#pragma once

#include <optional>
#include <string>

// How the framework is set up on this host, read once from the process environment:
// SENTREL_DIRECTORY (its log and published files; unset: log to standard error only, publish
// nothing), SENTREL_SAMPLE_INTERVAL (seconds between evaluations, 60 unless set),
// SENTREL_NETWORK_DEVICES (the network-device table, "/proc/net/dev" unless set) and
// SENTREL_HOLD_LOGGING_COMPLETION_FOR_TESTING ("1": logging set-up never calls back).
struct SRSettings {
    static constexpr double kDefaultSampleInterval = 60.0;
    static constexpr double kMinimumSampleInterval = 0.01;

    // Reads the environment; a bad interval is logged and the default used.
    static SRSettings fromEnvironment();

    std::optional<std::string> directory;
    double sampleInterval = kDefaultSampleInterval;
    std::string networkDevicesPath = "/proc/net/dev";
    bool holdsLoggingCompletionForTesting = false;

    // A file of the framework's directory; nothing when there is no directory.
    std::optional<std::string> pathInDirectory(const std::string& name) const;
};
