#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The device's aggregate usage counters, as far as the wallpaper reports them: one scalar per
// key, last value kept. Recorded in the process so a test can read what was reported.
void HTFAnalyticsSetValueForScalarKey(std::int64_t value, const std::string& key);
std::optional<std::int64_t> HTFAnalyticsValueForScalarKey(const std::string& key);
void HTFAnalyticsResetForTesting();
