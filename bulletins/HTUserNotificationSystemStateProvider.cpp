/*
 * Answers questions about applications by identifier and passes pushes on to them. The questions
 * run on the main queue and block the caller until the answer is there; most go through
 * _readApplication, which finds the application and applies a small reader to it. The two push
 * handlers queue their work on the main queue and return at once. The class holds no state of its
 * own, so an answer reflects the moment it was read.
 */
#include "bulletins/HTUserNotificationSystemStateProvider.h"

#include "applications/HTBackgroundMultitaskingManager.h"
#include "applications/HTGazetteApplication.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/Hearth.h"
#include "applications/HTActivationSettings.h"
#include "core/HTCommon.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWFetchContentInBackgroundAction.h"
#include "workspace/HTWorkspaceActivation.h"

#include <utility>

// Looks up the application and lets read turn it into a plain value, so no application object
// leaves the main queue. The fallback is returned when there is no controller or no such
// application. A caller on another queue waits for the main queue, so it must not hold anything
// the main thread is waiting for.
template <typename T>
T HTUserNotificationSystemStateProvider::_readApplication(const std::string& bundleIdentifier, bool creatingController,
                                                          T fallback, const std::function<T(const HTApplication&)>& read)
{
    T answer = fallback;
    // Capturing by reference works because both paths below finish the block before this method
    // returns.
    auto readOnMain = [&] {
        auto controller = creatingController ? HTApplicationController::sharedInstance()
                                             : HTApplicationController::sharedInstanceIfExists();
        auto application = controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
        if (application)
            answer = read(*application);
    };
    auto main = FNQueue::main();
    // A synchronous call from the main queue onto itself would wait for ever, so there the block
    // runs directly.
    if (main->isCurrent())
        readOnMain();
    else
        main->sync(readOnMain);
    return answer;
}

// Null when the shell does not exist yet. The shared pointer is copied out on the main queue, so
// the caller keeps the connection alive by itself afterwards.
std::shared_ptr<PODataProviderConnection> HTUserNotificationSystemStateProvider::dataProviderConnection()
{
    std::shared_ptr<PODataProviderConnection> connection;
    auto read = [&connection] {
        if (auto hearth = Hearth::sharedApplicationIfExists())
            connection = hearth->postwallConnection();
    };
    auto main = FNQueue::main();
    if (main->isCurrent())
        read();
    else
        main->sync(read);
    return connection;
}

// Read in the same way as the connection, with null for a missing shell; callers must check before
// queueing work on it.
std::shared_ptr<FNQueue> HTUserNotificationSystemStateProvider::postwallQueue()
{
    std::shared_ptr<FNQueue> queue;
    auto read = [&queue] {
        if (auto hearth = Hearth::sharedApplicationIfExists())
            queue = hearth->postwallQueue();
    };
    auto main = FNQueue::main();
    if (main->isCurrent())
        read();
    else
        main->sync(read);
    return queue;
}

// Finding the application is the whole test, so the reader ignores its argument. The controller is
// made if needed; otherwise an early question would report an installed application as absent.
bool HTUserNotificationSystemStateProvider::isApplicationInstalled(const std::string& bundleIdentifier)
{
    return _readApplication<bool>(bundleIdentifier, true, false, [](const HTApplication&) { return true; });
}

// The shell decides this, not the application object. An unknown application or a missing shell
// gives false.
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

// Does not make the controller, so false can mean that the controller does not exist yet, and the
// same question may get true later.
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

// The exact opposite of the suppress question, so the fallback turns round as well: for an unknown
// application suppress is false and this is true.
bool HTUserNotificationSystemStateProvider::shouldShowUserNotificationPermissionAlertForBundleIdentifier(
    const std::string& bundleIdentifier)
{
    return !shouldSuppressUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier);
}

// An unknown application gives an empty string, which callers have to tell apart from a real name.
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

// count and day point to the caller's storage. They are copied into the reader as pointers and
// used while the caller is still waiting, so they stay valid. For an unknown application, or one
// that is not an HTGazetteApplication, the answer is false and neither is touched.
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
    // The arguments are captured by value because the caller's references may be gone when the
    // block runs. The lambda is mutable so that completion can be moved on; in a const one
    // std::move would copy it.
    FNQueue::main()->async([bundleIdentifier, userInfo, priority, completion = std::move(completion)]() mutable {
        HTBackgroundMultitaskingManager::sharedInstance()->handlePushNotificationFromApplicationUserInfoPriorityCompletion(
            bundleIdentifier, userInfo, priority, std::move(completion));
    });
}

void HTUserNotificationSystemStateProvider::handleGazetteNotificationForApplicationUserInfo(const std::string& bundleIdentifier,
                                                                                       const FNValue& userInfo)
{
    FNQueue::main()->async([bundleIdentifier, userInfo] {
        // The controller is not made for this: without one, or when the identifier belongs to
        // another kind of application, the push is dropped.
        auto controller = HTApplicationController::sharedInstanceIfExists();
        auto gazette = HTSafeCast<HTGazetteApplication>(controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr);
        if (!gazette)
            return;
        // New content is fetched in the background, behind whatever the user looks at.
        gazette->setFlagForActivationSetting(GWSettingFlagForBool(true), HTActivationSettingSuspended);
        auto action = std::make_shared<PWHandleRemoteNotificationAction>(userInfo, nullptr);
        // The application is resumed only if the activation was accepted. The suspended flag and
        // the action carrying userInfo have to be ready before this request.
        if (HTWorkspaceActivateApplicationWithActions(gazette, {action}, nullptr))
            gazette->resumeForContentAvailable();
    });
}
