#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class HTAppSwitcherRemoteAlertSet;
class HTRemoteAlertAdapter;

inline constexpr const char* HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification =
    "HTAppSwitcherRemoteAlertManagerAddedRemoteAlertNotification";
inline constexpr const char* HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification =
    "HTAppSwitcherRemoteAlertManagerRemovedRemoteAlertNotification";
inline constexpr const char* HTAppSwitcherRemoteAlertManagerRemoteAlertKey = "HTAppSwitcherRemoteAlertManagerRemoteAlertKey";

// The remote alerts that have switcher cards and the placeholders of those expected; an added or
// removed alert is announced with the alert in the user information. Main thread only.
class HTAppSwitcherRemoteAlertManager : public FNObject {
public:
    static std::shared_ptr<HTAppSwitcherRemoteAlertManager> sharedInstance();

    void addRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert);
    void removeRemoteAlert(const std::shared_ptr<HTRemoteAlertAdapter>& alert);
    void addPlaceholderForIdentifier(const std::string& identifier);
    void removePlaceholderForIdentifier(const std::string& identifier);
    // A copy, or nothing while the set was never made.
    std::shared_ptr<HTAppSwitcherRemoteAlertSet> currentRemoteAlerts() const;

private:
    const std::shared_ptr<HTAppSwitcherRemoteAlertSet>& remoteAlerts();
    static void post(const char* name, const std::shared_ptr<HTRemoteAlertAdapter>& alert);

    std::shared_ptr<HTAppSwitcherRemoteAlertSet> remoteAlerts_;
};
