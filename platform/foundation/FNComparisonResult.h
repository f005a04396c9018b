#pragma once

// The order of two values: the receiver before (ascending), equal to, or after the other.
enum class FNComparisonResult { Ascending = -1, Same = 0, Descending = 1 };
