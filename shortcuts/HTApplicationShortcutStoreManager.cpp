/*
 * Routes reads and writes of shortcut items to one store per bundle identifier, creating each
 * store when it is first asked for and keeping it in a map from then on. One mutex guards the map
 * and stays held during the calls into a store, so the manager's lock is taken before a store's
 * own. An empty identifier reaches no store: reads give nothing and writes are dropped. Uninstall
 * notifications come in through the same public setter, with no items.
 */
#include "shortcuts/HTApplicationShortcutStoreManager.h"

#include "applications/HTApplicationController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "hearthfoundation/HTFLog.h"

HTApplicationShortcutStoreManager::HTApplicationShortcutStoreManager()
{
    // Posted on the main thread; the block takes the manager's lock itself.
    installedAppsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTInstalledApplicationsDidChangeNotification, nullptr, nullptr,
        [this](const std::shared_ptr<FNNotification>& notification) { _installedAppsDidChange(notification); });
}

HTApplicationShortcutStoreManager::~HTApplicationShortcutStoreManager()
{
    // The block captures a bare this, so the observation has to end before the manager's members
    // are destroyed.
    if (installedAppsObservation_)
        installedAppsObservation_->invalidate();
}

std::shared_ptr<HTApplicationShortcutStoreManager> HTApplicationShortcutStoreManager::sharedManager()
{
    static FNProcessWide<HTApplicationShortcutStoreManager> shared;
    return shared.get();
}

std::string HTApplicationShortcutStoreManager::description() const
{
    return GWDescriptionBuilder::builderWithObject(this)->build();
}

std::optional<HTApplicationShortcutItems>
HTApplicationShortcutStoreManager::shortcutItemsForBundleIdentifier(const std::string& bundleIdentifier)
{
    if (bundleIdentifier.empty())
        return std::nullopt;
    std::lock_guard lock(stateLock_);
    return _stateLock_storeForBundleIdentifier(bundleIdentifier)->shortcutItems();
}

void HTApplicationShortcutStoreManager::setShortcutItemsForBundleIdentifier(std::optional<HTApplicationShortcutItems> items,
                                                                            const std::string& bundleIdentifier)
{
    if (bundleIdentifier.empty())
        return;
    std::lock_guard lock(stateLock_);
    _stateLock_storeForBundleIdentifier(bundleIdentifier)->setShortcutItems(std::move(items));
}

void HTApplicationShortcutStoreManager::saveSynchronously()
{
    // Held until the last store has finished its write, so reads and writes through the manager
    // wait that long, and the map cannot change under the two loops.
    std::lock_guard lock(stateLock_);
    FNValue stores = FNValue::dictionary();
    for (const auto& [identifier, store] : storesKeyedByBundleIdentifier_)
        stores.set(identifier, FNValue(store->description()));
    HTFLog("%@: Request to save all stores immediately: %@", description(), stores);
    for (const auto& entry : storesKeyedByBundleIdentifier_)
        entry.second->saveSynchronously();
}

void HTApplicationShortcutStoreManager::_installedAppsDidChange(const std::shared_ptr<FNNotification>& notification)
{
    const auto* removed = notification->userInfo()[HTInstalledApplicationsRemovedBundleIDs].asArray();
    if (!removed)
        return;
    for (const FNValue& identifier : *removed) {
        const auto name = identifier.asString();
        if (!name)
            continue;
        const std::string bundleIdentifier(*name);
        HTFLog("%@: Removing shortcut items for %@ because it was uninstalled", description(), bundleIdentifier);
        // The setter locks stateLock_, which is not recursive, so this method must run without it.
        // An application not asked about so far gets a store here, which lets the removal reach
        // items that exist only on disk.
        setShortcutItemsForBundleIdentifier(std::nullopt, bundleIdentifier);
    }
}

std::shared_ptr<HTApplicationShortcutStore>
HTApplicationShortcutStoreManager::_stateLock_storeForBundleIdentifier(const std::string& bundleIdentifier)
{
    // A first lookup inserts a null pointer, and the reference lets the new store fill that same
    // entry without a second search.
    auto& store = storesKeyedByBundleIdentifier_[bundleIdentifier];
    if (!store) {
        HTFLog("%@: Creating store for bundle identifier: %@", description(), bundleIdentifier);
        store = std::make_shared<HTApplicationShortcutStore>(bundleIdentifier);
    }
    return store;
}
