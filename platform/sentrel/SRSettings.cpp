/*
 * Overlays environment variables on the members' defaults, so a variable that yields no value
 * leaves its default in place.
 */
#include "sentrel/SRSettings.h"

#include "foundation/FNLog.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so an empty SENTREL_SAMPLE_INTERVAL keeps the default
    // without a log line.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

} // namespace

SRSettings SRSettings::fromEnvironment()
{
    SRSettings settings;
    settings.directory = environmentValue("SENTREL_DIRECTORY");
    if (const auto path = environmentValue("SENTREL_NETWORK_DEVICES"))
        settings.networkDevicesPath = *path;
    settings.holdsLoggingCompletionForTesting = environmentValue("SENTREL_HOLD_LOGGING_COMPLETION_FOR_TESTING") == "1";
    if (const auto interval = environmentValue("SENTREL_SAMPLE_INTERVAL")) {
        double seconds = 0;
        const char* end = interval->data() + interval->size();
        const auto [next, error] = std::from_chars(interval->data(), end, seconds);
        // from_chars stops at the first character it cannot use, so next == end turns down "5s".
        // It does accept "inf" and "nan", which isfinite turns down, while "0.001" parses but
        // falls below the minimum.
        if (error == std::errc() && next == end && std::isfinite(seconds) && seconds >= kMinimumSampleInterval)
            settings.sampleInterval = seconds;
        else
            FNLogError("sentrel: sample interval \"%s\" is not a number of seconds of at least %g; using %g", *interval,
                       kMinimumSampleInterval, kDefaultSampleInterval);
    }
    return settings;
}

std::optional<std::string> SRSettings::pathInDirectory(const std::string& name) const
{
    if (!directory)
        return std::nullopt;
    return *directory + "/" + name;
}
