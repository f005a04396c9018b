#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class FNQueue;
class PODataProviderConnection;

// What the user-notification server asks of the system it runs in about the applications whose
// notifications it handles, and how it hands over the pushes that wake them. The server asks
// from its own queue.
class UESystemStateProviding {
public:
    virtual ~UESystemStateProviding() = default;

    // The bulletin server's connection the system's data providers are on, and the queue it serves
    // them on; the server adds the providers it makes for applications there.
    virtual std::shared_ptr<PODataProviderConnection> dataProviderConnection() = 0;
    virtual std::shared_ptr<FNQueue> postwallQueue() = 0;

    virtual bool isApplicationInstalled(const std::string& bundleIdentifier) = 0;
    virtual bool isApplicationRestricted(const std::string& bundleIdentifier) = 0;
    virtual bool isInternalApplication(const std::string& bundleIdentifier) = 0;
    virtual bool isSystemApplication(const std::string& bundleIdentifier) = 0;
    virtual bool isBackgroundAppRefreshSupportedForApplication(const std::string& bundleIdentifier) = 0;
    virtual bool isRemoteNotificationBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) = 0;
    virtual bool shouldUseDefaultDataProviderForBundleIdentifier(const std::string& bundleIdentifier) = 0;
    virtual bool shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) = 0;
    virtual bool shouldShowUserNotificationPermissionAlertForBundleIdentifier(const std::string& bundleIdentifier) = 0;
    // Empty for an application the system does not know.
    virtual std::string displayNameForApplication(const std::string& bundleIdentifier) = 0;
    virtual bool isGazetteApplication(const std::string& bundleIdentifier) = 0;
    virtual bool isGazetteContentBackgroundModeSupportedForApplication(const std::string& bundleIdentifier) = 0;
    // Whether to hold back a content push; the count and the day are the caller's, kept between
    // pushes, and updated when the push goes through.
    virtual bool shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(const std::string& bundleIdentifier,
                                                                                       double date, std::uint32_t* count,
                                                                                       std::int32_t* day) = 0;
    // The completion runs once, when the application has dealt with the push.
    virtual void handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
        const std::string& bundleIdentifier, const FNValue& userInfo, long priority, std::function<void()> completion) = 0;
    virtual void handleGazetteNotificationForApplicationUserInfo(const std::string& bundleIdentifier, const FNValue& userInfo) = 0;
    virtual void setShowAlarmStatusBarItem(bool show) = 0;
};
