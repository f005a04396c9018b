#include "bulletins/HTUserNotificationSystemStateProvider.h"

#include "applications/HTBackgroundMultitaskingManager.h"
#include "applications/HTGazetteApplication.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "foundation/FNQueue.h"

#include <utility>

template <typename T>
T HTUserNotificationSystemStateProvider::_readApplication(const std::string& bundleIdentifier, bool creatingController,
                                                          T fallback, const std::function<T(const HTApplication&)>& read)
{
    T answer = fallback;
    auto readOnMain = [&] {
        auto controller = creatingController ? HTApplicationController::sharedInstance()
                                             : HTApplicationController::sharedInstanceIfExists();
        auto application = controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
        if (application)
            answer = read(*application);
    };
    auto main = FNQueue::main();
    if (main->isCurrent())
        readOnMain();
    else
        main->sync(readOnMain);
    return answer;
}

bool HTUserNotificationSystemStateProvider::isApplicationInstalled(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, true, false, [](const HTApplication&) { return true; });
}

bool HTUserNotificationSystemStateProvider::isApplicationRestricted(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false, [](const HTApplication& application) {
        auto hearth = Hearth::sharedApplicationIfExists();
        return hearth && hearth->isBundleIdentifierRestrictionDisabled(application.bundleIdentifier());
    });
}

bool HTUserNotificationSystemStateProvider::isInternalApplication(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, true, false,
                                  [](const HTApplication& application) { return application.isInternalApplication(); });
}

bool HTUserNotificationSystemStateProvider::isSystemApplication(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, true, false,
                                  [](const HTApplication& application) { return application.isSystemApplication(); });
}

bool HTUserNotificationSystemStateProvider::isBackgroundAppRefreshSupportedForApplication(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false,
                                  [](const HTApplication& application) { return application.supportsBackgroundAppRefresh(); });
}

bool HTUserNotificationSystemStateProvider::isRemoteNotificationBackgroundModeSupportedForApplication(
    const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false, [](const HTApplication& application) {
        return application.supportsRemoteNotificationBackgroundMode();
    });
}

bool HTUserNotificationSystemStateProvider::shouldUseDefaultDataProviderForBundleIdentifier(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false,
                                  [](const HTApplication& application) { return application.requiresRLNDataProvider(); });
}

bool HTUserNotificationSystemStateProvider::shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(
    const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false, [](const HTApplication& application) {
        return application.shouldSuppressUserNotificationPermissionAlert();
    });
}

bool HTUserNotificationSystemStateProvider::shouldShowUserNotificationPermissionAlertForBundleIdentifier(
    const std::string& bundleIdentifier)
{
    return !shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier);
}

std::string HTUserNotificationSystemStateProvider::displayNameForApplication(const std::string& bundleIdentifier)
{
    return _readApplication<std::string>(bundleIdentifier, false, {},
                                         [](const HTApplication& application) { return application.displayName(); });
}

bool HTUserNotificationSystemStateProvider::isGazetteApplication(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false,
                                  [](const HTApplication& application) { return application.isGazetteApplication(); });
}

bool HTUserNotificationSystemStateProvider::isGazetteContentBackgroundModeSupportedForApplication(
    const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, false, false, [](const HTApplication& application) {
        return application.supportsGazetteContentBackgroundMode();
    });
}

bool HTUserNotificationSystemStateProvider::shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
    const std::string& bundleIdentifier, double date, std::uint32_t* count, std::int32_t* day)
{
    // Only a periodicals application is throttled; the counter stays the server's.
    return _readApplication<bool>(bundleIdentifier, false, false, [date, count, day](const HTApplication& application) {
        auto gazette = dynamic_cast<const HTGazetteApplication*>(&application);
        return gazette &&
               gazette->shouldThrottleContentNotificationOnDateWithLastCountOnDay(FNDate{date}, count, day);
    });
}

void HTUserNotificationSystemStateProvider::handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
    const std::string& bundleIdentifier, const FNValue& userInfo, long priority, std::function<void()> completion)
{
    FNQueue::main()->async([bundleIdentifier, userInfo, priority, completion = std::move(completion)]() mutable {
        HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
            bundleIdentifier, userInfo, priority, std::move(completion));
    });
}

void HTUserNotificationSystemStateProvider::handleGazetteNotificationForApplicationUserInfo(const std::string&, const FNValue&)
{
    // Meant for a periodicals application only, and none is installed.
}
