#pragma once

// The crash-reporting support library: what a device keeps and sends of its crash logs. Turning
// carrier or internal debugging on makes the device keep the fuller logs those builds ask for; it
// is a setting of the device, kept in the preferences domain "com.varnel.CrashReporter"
// ("CarrierDebugging", "InternalDebugging", booleans), so it outlives the shell.
inline constexpr const char* kSPCrashReporterPreferencesDomain = "com.varnel.CrashReporter";

void ConfigureCarrierDebugging(bool enabled);
void ConfigureInternalDebugging(bool enabled);
bool SPCarrierDebuggingIsConfigured();
bool SPInternalDebuggingIsConfigured();
