#include "usernotifications/UEUserNotificationServer.h"

#include "location/LQLocationManager.h"

#include "foundation/FNAssert.h"
#include "foundation/FNDate.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "postwall/POBulletin.h"
#include "postwall/POServer.h"
#include "usernotifications/UESystemStateProviding.h"

#include <utility>

namespace {

std::shared_ptr<UEUserNotificationServer>& ueRunningServer()
{
    static std::shared_ptr<UEUserNotificationServer> server;
    return server;
}

const FNProcessStateReset kResetUserNotificationServer([] { FNProcessState::retire(std::exchange(ueRunningServer(), nullptr)); });

} // namespace

std::shared_ptr<UEUserNotificationServer> UEUserNotificationServer::sharedInstanceIfExists() { return ueRunningServer(); }

void UEUserNotificationServerStart(std::shared_ptr<UESystemStateProviding> provider)
{
    if (!ueRunningServer())
        ueRunningServer() = std::make_shared<UEUserNotificationServer>(std::move(provider));
}

UEUserNotificationServer::UEUserNotificationServer(std::shared_ptr<UESystemStateProviding> provider)
    : provider_(std::move(provider)), queue_(FNQueue::serial("com.varnel.usernotifications.server"))
{
    FN_PARAMETER_ASSERT(provider_ != nullptr);
}

void UEUserNotificationServer::deliverContentAvailablePush(const std::string& bundleIdentifier, const FNValue& userInfo,
                                                           long priority, std::function<void(PushResult)> result)
{
    auto provider = provider_;
    auto queue = queue_;
    std::weak_ptr<UEUserNotificationServer> weakSelf = std::static_pointer_cast<UEUserNotificationServer>(shared_from_this());
    queue_->async([weakSelf, provider, queue, bundleIdentifier, userInfo, priority, result = std::move(result)] {
        auto answer = [&](PushResult pushResult) {
            if (result)
                result(pushResult);
        };
        if (!provider->isApplicationInstalled(bundleIdentifier))
            return answer(PushResult::NotInstalled);
        if (provider->isApplicationRestricted(bundleIdentifier))
            return answer(PushResult::Restricted);
        if (provider->isGazetteApplication(bundleIdentifier) &&
            provider->isGazetteContentBackgroundModeSupportedForApplication(bundleIdentifier)) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            ContentThrottle& throttle = self->contentThrottles_[bundleIdentifier];
            if (provider->shouldThrottleContentNotificationForApplicatinOnDateWithLastCountOnDay(
                    bundleIdentifier, FNDate::now().timeIntervalSinceReferenceDate, &throttle.count, &throttle.day))
                return answer(PushResult::Throttled);
            provider->handleGazetteNotificationForApplicationUserInfo(bundleIdentifier, userInfo);
            return answer(PushResult::Delivered);
        }
        if (!provider->isRemoteNotificationBackgroundModeSupportedForApplication(bundleIdentifier))
            return answer(PushResult::NotSupported);
        provider->handleContentAvailableNotificationForApplicationUserInfoPriorityCompletion(
            bundleIdentifier, userInfo, priority, [queue, result] {
                queue->async([result] {
                    if (result)
                        result(PushResult::Delivered);
                });
            });
    });
}

void UEUserNotificationServer::requestAuthorization(const std::string& bundleIdentifier, std::function<void(bool)> answer)
{
    auto provider = provider_;
    queue_->async([provider, bundleIdentifier, answer = std::move(answer)] {
        const bool prompted = provider->isApplicationInstalled(bundleIdentifier) &&
                              provider->shouldShowUserNotificationPermissionAlertForBundleIdentifier(bundleIdentifier);
        if (answer)
            answer(prompted);
    });
}

void UEClearNotificationsForBundleIdentifier(const std::string& bundleIdentifier)
{
    auto server = POServer::sharedInstance();
    for (const std::shared_ptr<POBulletin>& bulletin : server->_bulletinsInSection(bundleIdentifier))
        server->withdrawBulletinWithID(bulletin->bulletinID());
}

bool UEIsAuthorizedForRegionMonitoring(const std::string& bundleIdentifier)
{
    return LQLocationManager::sharedManager()->isAuthorizedForRegionMonitoring(bundleIdentifier);
}

void UETriggerLocationArrow(const std::string& bundleIdentifier)
{
    LQLocationManager::sharedManager()->triggerLocationArrow(bundleIdentifier);
}
