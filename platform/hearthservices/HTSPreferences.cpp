/*
 * Gives access to the shared defaults domain through one process-wide holder, filled by the
 * lambda.
 */
#include "hearthservices/HTSPreferences.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"

std::shared_ptr<FNUserDefaults> HTSPreferences()
{
    static FNProcessWide<FNUserDefaults> preferences([] { return FNUserDefaults::withDomain(kHTSPreferencesDomain); });
    return preferences.get();
}
