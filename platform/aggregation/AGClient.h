#pragma once

#include <cstdint>
#include <map>
#include <string>

// The aggregate analytics counters: a scalar per key that reports add to, and distributions of
// values per key. The simulated service keeps the totals in the process, so a test reads what was
// counted. Thread-safe.
void AGClientAddValueForScalarKey(const std::string& key, std::int64_t value);
// Replaces the scalar's value (a gauge rather than a count).
void AGClientSetValueForScalarKey(const std::string& key, std::int64_t value);
// The total counted under the key (0 when nothing was).
std::int64_t AGClientValueForScalarKey(const std::string& key);
// Every key counted, with its total.
std::map<std::string, std::int64_t> AGClientScalars();

// What a distribution key was given: how many values, their sum and the last one. Only the
// summary is kept, so a key reported for the life of the process costs the same at any age.
struct AGDistributionSummary {
    std::int64_t count = 0;
    double sum = 0;
    double last = 0;
};

// Monotonic time for measured intervals, in nanoseconds of the shell's clock.
std::uint64_t AGMonotonicTimeGetCurrent();
void AGClientSetValueForDistributionKey(double value, const std::string& key);
// Records the seconds from the start time (from AGMonotonicTimeGetCurrent) to now.
void AGPushTimeIntervalForDistributionKeySinceStartTime(const std::string& key, std::uint64_t startTime);
// The summary of the key's values (all zero when nothing was recorded).
AGDistributionSummary AGClientDistributionForKey(const std::string& key);
