/*
 * Keeps two debugging switches as booleans in one preferences domain. Both setters go through a
 * helper that sets the key and synchronizes, and the getters read the domain by the same key
 * strings, so a key has to be renamed in its setter and getter together.
 */
#include "support/SPCrashReportSupport.h"

#include "foundation/FNUserDefaults.h"

namespace {

void configure(const char* key, bool enabled)
{
    auto defaults = FNUserDefaults::withDomain(kSPCrashReporterPreferencesDomain);
    defaults->setBoolForKey(enabled, key);
    defaults->synchronize();
}

} // namespace

void ConfigureCarrierDebugging(bool enabled)
{
    configure("CarrierDebugging", enabled);
}

void ConfigureInternalDebugging(bool enabled)
{
    configure("InternalDebugging", enabled);
}

bool SPCarrierDebuggingIsConfigured()
{
    return FNUserDefaults::withDomain(kSPCrashReporterPreferencesDomain)->boolForKey("CarrierDebugging");
}

bool SPInternalDebuggingIsConfigured()
{
    return FNUserDefaults::withDomain(kSPCrashReporterPreferencesDomain)->boolForKey("InternalDebugging");
}
