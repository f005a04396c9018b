#pragma once

#include <gtest/gtest.h>

// A moment of an animation, in seconds from its start, and the share of its change made by then.
struct HTPartWayRow {
    double time;
    double moved;
};

// Moves the clock from the animation's start (now) to each row's time in turn, by the advance
// given, and checks the row there, traced by its time.
template <typename Rows, typename Advance, typename Check>
void HTCheckAtEachTime(const Rows& rows, Advance advance, Check check)
{
    double now = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time);
        advance(row.time - now);
        now = row.time;
        check(row);
    }
}
