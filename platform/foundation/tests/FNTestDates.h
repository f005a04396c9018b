#pragma once

#include "foundation/FNDate.h"

// Two instants on either side of daylight saving time, for formatting tests.
inline const FNDate kWinter = FNDate::withTimeIntervalSince1970(1798897568); // 2027-01-02T13:46:08Z
inline const FNDate kSummer = FNDate::withTimeIntervalSince1970(1815545100); // 2027-07-14T06:05:00Z
