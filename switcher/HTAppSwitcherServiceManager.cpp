/*
 * Keeps the registered switcher services and announces their coming and going. The set is changed
 * before the notification is posted, so observers that take a snapshot in their handler find it up
 * to date. Snapshots are copies and stay as they were taken.
 */
#include "switcher/HTAppSwitcherServiceManager.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "switcher/HTAppSwitcherService.h"
#include "switcher/HTAppSwitcherServiceSet.h"

std::shared_ptr<HTAppSwitcherServiceManager> HTAppSwitcherServiceManager::sharedInstance()
{
    static FNProcessWide<HTAppSwitcherServiceManager> shared;
    return shared.get();
}

void HTAppSwitcherServiceManager::registerService(const std::shared_ptr<HTAppSwitcherService>& service)
{
    if (!services_)
        services_ = std::make_shared<HTAppSwitcherServiceSet>();
    services_->addService(service);
    post(HTAppSwitcherServiceAddedNotification, service);
}

void HTAppSwitcherServiceManager::unregisterService(const std::shared_ptr<HTAppSwitcherService>& service)
{
    // Unregistering doesn't make a set, so the snapshot stays null until the first registration.
    if (services_)
        services_->removeService(service);
    post(HTAppSwitcherServiceRemovedNotification, service);
}

std::shared_ptr<HTAppSwitcherServiceSet> HTAppSwitcherServiceManager::registeredServicesSnapshot() const
{
    return services_ ? services_->copy() : nullptr;
}

void HTAppSwitcherServiceManager::post(const char* name, const std::shared_ptr<HTAppSwitcherService>& service)
{
    FNValue userInfo;
    userInfo.set(HTAppSwitcherServiceKey, FNValue(service));
    // The manager is the sender, which needs it to be owned by a shared pointer, as the shared
    // instance is.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        name, shared_from_this(), userInfo);
}
