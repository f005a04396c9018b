/*
 * Maps a section number to a fixed link; numbers other than 0, 1 and 2, negatives included, give
 * the timer's.
 */
#include "timekeeper/ClockSyncManager.h"

std::string ClockSyncManager::urlForClockAppSection(int section)
{
    switch (section) {
    case 0:
        return "clock-worldclock:";
    case 1:
        return "clock-alarm:";
    case 2:
        return "clock-stopwatch:";
    default:
        return "clock-timer:";
    }
}
