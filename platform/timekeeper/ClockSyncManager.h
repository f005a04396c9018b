#pragma once

#include <string>

// The clock application's links as other processes open them: a URL for each section of the
// application (0 world clock, 1 alarm, 2 stopwatch, 3 timer).
class ClockSyncManager {
public:
    static std::string urlForClockAppSection(int section);
};
