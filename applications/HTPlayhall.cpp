#include "applications/HTPlayhall.h"

#include "core/HTShellCoreNeighbours.h"
#include "foundation/FNQueue.h"

void HTPlayhall::removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                           std::function<void()> completion)
{
    HTNeighbourTell("playhall.removeHistoryForGame " + bundleIdentifier);
    if (completion)
        FNQueue::main()->async(std::move(completion));
}
