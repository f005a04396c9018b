#pragma once

#include <cstdint>
#include <map>
#include <string>

// The aggregate analytics counters: a scalar per key that reports add to. The simulated service
// keeps the totals in the process, so a test reads what was counted. Thread-safe.
void AGClientAddValueForScalarKey(const std::string& key, std::int64_t value);
// The total counted under the key (0 when nothing was).
std::int64_t AGClientValueForScalarKey(const std::string& key);
// Every key counted, with its total.
std::map<std::string, std::int64_t> AGClientScalars();
