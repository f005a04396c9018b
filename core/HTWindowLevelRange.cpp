/*
 * Makes, tests, joins and prints spans of window levels, treating an end below the start as empty.
 */
#include "core/HTWindowLevelRange.h"

#include "foundation/FNFormat.h"

#include <algorithm>

HTWindowLevelRange HTWindowLevelRangeMake(float start, float end)
{
    return {start, end};
}

HTWindowLevelRange HTWindowLevelRangeEmpty()
{
    // The end must lie below the start: (0, 0) would count as valid, and its union with (5, 10)
    // would be (0, 10) instead of (5, 10).
    return {0, -1};
}

bool HTWindowLevelRangeIsValid(HTWindowLevelRange range)
{
    return range.end >= range.start;
}

bool HTWindowLevelRangeContainsLevel(HTWindowLevelRange range, float level)
{
    return HTWindowLevelRangeIsValid(range) && range.start < level && level < range.end;
}

HTWindowLevelRange HTWindowLevelRangeUnion(HTWindowLevelRange first, HTWindowLevelRange second)
{
    if (!HTWindowLevelRangeIsValid(first))
        return second;
    if (!HTWindowLevelRangeIsValid(second))
        return first;
    return {std::min(first.start, second.start), std::max(first.end, second.end)};
}

std::string HTStringFromWindowLevelRange(HTWindowLevelRange range)
{
    return FNFormat("(%.f, %.f)", range.start, range.end);
}
