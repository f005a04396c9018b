#include "applications/HTPlayhall.h"

#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"

bool HTPlayhall::hasAuthenticatedAccount()
{
    const FNValue player = FNUserDefaults::withDomain(kHTPlayhallDefaultsDomain)->objectForKey(kHTPlayhallAuthenticatedPlayerKey);
    return player.asString() && !player.asString()->empty();
}

void HTPlayhall::removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                           std::function<void()> completion)
{
    HTNeighbourTell("playhall.removeHistoryForGame " + bundleIdentifier);
    if (completion)
        FNQueue::main()->async(std::move(completion));
}
