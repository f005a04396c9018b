#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTAppSwitcherService;
class HTAppSwitcherServiceSet;

inline constexpr const char* HTAppSwitcherServiceAddedNotification = "AppSwitcherServiceAdded";
inline constexpr const char* HTAppSwitcherServiceRemovedNotification = "AppSwitcherServiceRemoved";
inline constexpr const char* HTAppSwitcherServiceKey = "AppSwitcherService";

// The switcher services other processes have registered; each change is announced with the
// service in the user information. Main thread only.
class HTAppSwitcherServiceManager : public FNObject {
public:
    static std::shared_ptr<HTAppSwitcherServiceManager> sharedInstance();

    void registerService(const std::shared_ptr<HTAppSwitcherService>& service);
    void unregisterService(const std::shared_ptr<HTAppSwitcherService>& service);
    // A copy, or nothing while no service was ever registered.
    std::shared_ptr<HTAppSwitcherServiceSet> registeredServicesSnapshot() const;

private:
    void post(const char* name, const std::shared_ptr<HTAppSwitcherService>& service);

    std::shared_ptr<HTAppSwitcherServiceSet> services_;
};
