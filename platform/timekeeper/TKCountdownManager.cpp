/*
 * Counts shortcut refresh requests in one atomic kept outside the manager object, so the count
 * belongs to the process and a process state reset returns it to zero.
 */
#include "timekeeper/TKCountdownManager.h"

#include "foundation/FNProcessState.h"
#include "localnotifications/UESNotificationScheduler.h"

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

bool TKCountdownManager::isTimerNotification(const std::shared_ptr<UESLocalNotification>& notification)
{
    // The pointer is tested first, so a null notification is simply not a timer's.
    return notification && notification->identifier() == TKCountdownTimerNotificationIdentifier;
}
