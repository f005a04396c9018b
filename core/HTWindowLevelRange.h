#pragma once

#include <string>

// A span of window levels, both ends excluded; empty when end < start.
struct HTWindowLevelRange {
    float start = 0;
    float end = -1;

    bool operator==(const HTWindowLevelRange&) const = default;
};

HTWindowLevelRange HTWindowLevelRangeMake(float start, float end);
HTWindowLevelRange HTWindowLevelRangeEmpty();
bool HTWindowLevelRangeIsValid(HTWindowLevelRange range);
bool HTWindowLevelRangeContainsLevel(HTWindowLevelRange range, float level);
// The smallest range holding both; an empty range adds nothing.
HTWindowLevelRange HTWindowLevelRangeUnion(HTWindowLevelRange first, HTWindowLevelRange second);
// "(start, end)" without decimals.
std::string HTStringFromWindowLevelRange(HTWindowLevelRange range);
