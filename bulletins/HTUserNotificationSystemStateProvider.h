#pragma once

#include "foundation/FNObject.h"
#include "usernotifications/UESystemStateProviding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HTApplication;

// Answers the user-notification server's questions about applications from the application
// controller, and hands the pushes that wake applications to the main queue. The server asks
// from its own queue, so the application objects are read on the main queue, never beside the
// main thread's changes to them.
class HTUserNotificationSystemStateProvider : public FNObject, public UESystemStateProviding {
public:
    // UESystemStateProviding
    std::shared_ptr<PODataProviderConnection> dataProviderConnection() override;
    std::shared_ptr<FNQueue> postwallQueue() override;
    bool isApplicationInstalled(const std::string& bundleIdentifier) override;
    bool isApplicationRestricted(const std::string& bundleIdentifier) override;
    bool isInternalApplication(const std::string& bundleIdentifier) override;
    bool isSystemApplication(const std::string& bundleIdentifier) override;
    bool isBackgroundAppRefreshSupportedForApplication(const std::string& bundleIdentifier) override;
    bool isRemoteNotificationBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) override;
    bool shouldUseDefaultDataProviderForBundleIdentifier(const std::string& bundleIdentifier) override;
    bool shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) override;
    bool shouldShowUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) override;
    std::string displayNameForApplication(const std::string& bundleIdentifier) override;
    bool isGazetteApplication(const std::string& bundleIdentifier) override;
    bool isGazetteContentBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) override;
    bool shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(const std::string& bundleIdentifier,
                                                                               double date, std::uint32_t* count,
                                                                               std::int32_t* day) override;
    void handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(const std::string& bundleIdentifier,
                                                                                   const FNValue& userInfo, long priority,
                                                                                   std::function<void()> completion) override;
    void handleGazetteNotificationForApplicationUserInfo(const std::string& bundleIdentifier, const FNValue& userInfo) override;
    void setShowAlarmStatusBarItem(bool) override {}

private:
    // The answer of the application the controller knows by the identifier, read on the main
    // queue; the fallback for one it does not know. Only the installed, internal and system
    // questions make the controller when it does not exist yet.
    template <typename T>
    T _readApplication(const std::string& bundleIdentifier, bool creatingController, T fallback,
                       const std::function<T(const HTApplication&)>& read);
};
