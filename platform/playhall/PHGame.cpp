/*
 * Notes each game whose history is to be forgotten in a process-wide list, then queues the
 * completion on the main queue. The list can be written and read from different threads, so a
 * mutex guards it and readers get a copy.
 */
#include "playhall/PHGame.h"

#include "foundation/FNBoundedRecord.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <mutex>

namespace {

struct GameService {
    std::mutex mutex;
    std::vector<std::string> removed;
};

GameService& gameService()
{
    static GameService shared;
    return shared;
}

const FNProcessStateReset kResetGameService([] {
    std::lock_guard lock(gameService().mutex);
    gameService().removed.clear();
});

} // namespace

void PHGame::removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                       std::function<void()> completion)
{
    {
        std::lock_guard lock(gameService().mutex);
        FNAppendBounded(gameService().removed, bundleIdentifier);
    }
    // The lock is already released here, and an empty completion is not queued.
    if (completion)
        FNQueue::main()->async(std::move(completion));
}

std::vector<std::string> PHGameSimulation::removedHistories()
{
    std::lock_guard lock(gameService().mutex);
    return gameService().removed;
}
