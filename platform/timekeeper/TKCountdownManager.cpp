#include "timekeeper/TKCountdownManager.h"

#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

std::atomic<int> updates{0};
const FNProcessStateReset kResetUpdates([] { updates.store(0); });

} // namespace

std::shared_ptr<TKCountdownManager> TKCountdownManager::sharedManager()
{
    static FNProcessWide<TKCountdownManager> shared;
    return shared.get();
}

void TKCountdownManager::updateTimerShortcutItem()
{
    updates.fetch_add(1);
}

int TKCountdownManager::shortcutItemUpdateCount() const
{
    return updates.load();
}
