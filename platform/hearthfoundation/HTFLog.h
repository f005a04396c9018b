#pragma once

#include "foundation/FNLog.h"

#include <string_view>

// The shell's diagnostic lines: written to the system log only while the logging switch is on.
// The switch is the miscellaneous local default isLoggingEnabled, read on first use and again by
// HTFLoggingReloadDefaults.

bool HTFLogEnabled();
// Reads the switch from the shell's defaults again (after another writer changed them).
void HTFLoggingReloadDefaults();
// Sets the switch until the next reload.
void HTFSetLogEnabledForTesting(bool enabled);

template <typename... Args> void HTFLog(std::string_view format, const Args&... args)
{
    if (HTFLogEnabled())
        FNLog(format, args...);
}
