/*
 * Keeps one shared set of remote alerts and broadcasts the arrival and departure of an alert. A
 * change is stored in the set first and posted afterwards, so an observer that asks for the
 * current alerts from its handler already sees the new state. Readers get a copy that later
 * changes don't reach. Placeholder changes are stored without a notification.
 */
#include "switcher/HTAppSwitcherRemoteAlertManager.h"

#include "alerts/HTRemoteAlertAdapter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "switcher/HTAppSwitcherRemoteAlertSet.h"

std::shared_ptr<HTAppSwitcherRemoteAlertManager> HTAppSwitcherRemoteAlertManager::sharedInstance()
{
    static FNProcessWide<HTAppSwitcherRemoteAlertManager> shared;
    return shared.get();
}

const std::shared_ptr<HTAppSwitcherRemoteAlertSet>& HTAppSwitcherRemoteAlertManager::remoteAlerts()
{
    // The first change makes the set, even if that change is a removal; from then on
    // currentRemoteAlerts gives an empty copy instead of null.
    if (!remoteAlerts_)
        remoteAlerts_ = std::make_shared<HTAppSwitcherRemoteAlertSet>();
    return remoteAlerts_;
}

void HTAppSwitcherRemoteAlertManager::addRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    remoteAlerts()->addRemoteAlert(alert);
    post(HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification, alert);
}

void HTAppSwitcherRemoteAlertManager::removeRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    remoteAlerts()->removeRemoteAlert(alert);
    post(HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification, alert);
}

void HTAppSwitcherRemoteAlertManager::addPlaceholderForIdentifier(const std::string& identifier)
{
    remoteAlerts()->addPlaceholderForIdentifier(identifier);
}

void HTAppSwitcherRemoteAlertManager::removePlaceholderForIdentifier(const std::string& identifier)
{
    remoteAlerts()->removePlaceholderForIdentifier(identifier);
}

std::shared_ptr<HTAppSwitcherRemoteAlertSet> HTAppSwitcherRemoteAlertManager::currentRemoteAlerts() const
{
    return remoteAlerts_ ? remoteAlerts_->copy() : nullptr;
}

void HTAppSwitcherRemoteAlertManager::post(const char* name, const std::shared_ptr<HTRemoteAlertAdapter>& alert)
{
    // The notification has no sender object, so the alert travels in the user information alone.
    FNValue userInfo;
    userInfo.set(HTAppSwitcherRemoteAlertManagerRemoteAlertKey, FNValue(alert));
    FNNotificationCenter::defaultCenter()->postNotificationName(
        name, nullptr, userInfo);
}
