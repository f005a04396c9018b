#pragma once

// Whether two flags are equal as truth values (2 and 1 are both true).
inline bool HTFBoolEquals(long a, long b)
{
    return (a != 0) == (b != 0);
}
