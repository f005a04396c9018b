#include "applications/HTPlayhall.h"

#include "foundation/FNQueue.h"
#include "foundation/FNUserDefaults.h"
#include "playhall/PHGame.h"

bool HTPlayhall::hasAuthenticatedAccount()
{
    const FNValue player = FNUserDefaults::withDomain(kHTPlayhallDefaultsDomain)->objectForKey(kHTPlayhallAuthenticatedPlayerKey);
    return player.asString() && !player.asString()->empty();
}

void HTPlayhall::removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                           std::function<void()> completion)
{
    PHGame::removeHistoryForGameWithBundleIdentifierCompletionHandler(bundleIdentifier, std::move(completion));
}
