#pragma once

#include "foundation/FNGeometry.h"

// Whether two flags are equal as truth values (2 and 1 are both true).
inline bool HTFBoolEquals(long a, long b)
{
    return (a != 0) == (b != 0);
}

// The screens the first phone and the first tablet had, in points: the sizes of the compatibility
// modes of applications built for them.
inline constexpr FNSize kBaseTalyxSize{320, 480};
inline constexpr FNSize kBaseSlabraSize{768, 1024};
