#pragma once

#include "shortcuts/HTApplicationShortcutStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class FNNotification;
class FNNotificationObservation;

// The process's shortcut stores, one per application, made on first use; drops the items of
// uninstalled applications and writes every store at once when the shell shuts down. Any thread.
class HTApplicationShortcutStoreManager : public FNObject {
public:
    HTApplicationShortcutStoreManager();
    ~HTApplicationShortcutStoreManager() override;

    static std::shared_ptr<HTApplicationShortcutStoreManager> sharedManager();

    std::optional<HTApplicationShortcutItems> shortcutItemsForBundleIdentifier(const std::string& bundleIdentifier);
    void setShortcutItemsForBundleIdentifier(std::optional<HTApplicationShortcutItems> items,
                                             const std::string& bundleIdentifier);
    void saveSynchronously();
    std::string description() const override;

private:
    void _installedAppsDidChange(const std::shared_ptr<FNNotification>& notification);
    std::shared_ptr<HTApplicationShortcutStore> _stateLock_storeForBundleIdentifier(const std::string& bundleIdentifier);

    std::mutex stateLock_;
    std::map<std::string, std::shared_ptr<HTApplicationShortcutStore>> storesKeyedByBundleIdentifier_;
    std::shared_ptr<FNNotificationObservation> installedAppsObservation_;
};
