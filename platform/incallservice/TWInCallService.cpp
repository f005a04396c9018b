#include "incallservice/TWInCallService.h"

#include "audio/AQSystemController.h"
#include "callcontrol/IQCallChat.h"
#include "callcontrol/TWCallCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimer.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "incallservice/TWInCallScreenView.h"
#include "ports/MPPort.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSystemServiceFacility.h"

#include <algorithm>
#include <utility>

namespace {

// The facility's message types a client sends.
constexpr std::int64_t kLookUpMessage = 0;
constexpr std::int64_t kActivateMessage = 2;
constexpr std::int64_t kInvalidateMessage = 3;

FNValue tokenPayload(const std::shared_ptr<MPSendRight>& token)
{
    FNValue payload = FNValue::dictionary();
    payload.set(kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token));
    return payload;
}

} // namespace

std::shared_ptr<TWInCallService> TWInCallService::start()
{
    auto processes = SHProcessManager::sharedInstance();
    processes->setEntitlementsForBundleIdentifier(TWInCallServiceBundleIdentifier,
                                                  FNValue::dictionary({{HTSRemoteAlertEntitlement, true}}));
    auto process = processes->startDaemonProcessForBundleIdentifier(TWInCallServiceBundleIdentifier);
    auto connection = process ? SHSystemServiceFacilityConnection::connect(HTSRemoteAlertServiceIdentifier, process->auditToken())
                              : nullptr;
    if (!connection)
        return nullptr;
    auto service = std::make_shared<TWInCallService>(Private{});
    service->process_ = std::move(process);
    service->connection_ = std::move(connection);
    service->knownCalls_ = TWCallCenter::sharedInstance()->currentCallCount();
    std::weak_ptr<TWInCallService> weakService = service;
    HTSUIRemoteViewService::sharedInstance()->offerViewControllerClassServing(
        TWInCallServiceBundleIdentifier, TWInCallRemoteAlertViewControllerClassName,
        [weakService](const std::shared_ptr<HTSUIRemoteViewController>& controller) {
            auto screen = TWInCallScreenView::make({});
            controller->setContentView(screen);
            std::weak_ptr<HTSUIRemoteViewController> weakController = controller;
            controller->setCustomReasonHandler([weakService, weakController](const std::string& reason) {
                if (reason != HTUIRemoteAlertActivationReasonActivatingForUILock)
                    return;
                FNQueue::main()->async([weakService, weakController] {
                    auto service = weakService.lock();
                    if (auto controller = weakController.lock(); service && controller && !service->hung_)
                        service->endCallForUILock(controller);
                });
            });
            if (auto service = weakService.lock()) {
                service->screens_.push_back(screen);
                service->controllers_.push_back(controller);
            }
        });
    service->callsObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        TWCallCenterCallStatusChangedNotification, nullptr, nullptr, [weakService](const auto&) {
            if (auto service = weakService.lock())
                service->callsChanged();
        });
    return service;
}

TWInCallService::~TWInCallService()
{
    if (durationTimer_)
        durationTimer_->invalidate();
    if (callsObservation_)
        callsObservation_->cancel();
    if (connection_)
        connection_->invalidate();
}

std::shared_ptr<TWInCallService> TWInCallService::self()
{
    return std::static_pointer_cast<TWInCallService>(shared_from_this());
}

std::vector<std::shared_ptr<TWInCallScreenView>> TWInCallService::screens() const
{
    std::vector<std::shared_ptr<TWInCallScreenView>> alive;
    for (const auto& screen : screens_)
        if (auto view = screen.lock())
            alive.push_back(std::move(view));
    return alive;
}

void TWInCallService::callsChanged()
{
    if (hung_)
        return;
    auto calls = TWCallCenter::sharedInstance();
    const unsigned count = calls->currentCallCount();
    if (count > knownCalls_)
        askForAlert();
    else if (count == 0 && knownCalls_ > 0)
        dismissScreens();
    knownCalls_ = count;
    updateScreens();
    // A connected call's duration runs on the screen.
    const bool connected = calls->callWithStatus(TWCallStatusActive) != nullptr;
    if (connected && !durationTimer_) {
        std::weak_ptr<TWInCallService> weakSelf = self();
        durationTimer_ = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(1.0, true, [weakSelf](FNTimer&) {
            if (auto service = weakSelf.lock())
                service->updateScreens();
        });
    } else if (!connected && durationTimer_) {
        std::exchange(durationTimer_, nullptr)->invalidate();
    }
}

void TWInCallService::askForAlert()
{
    if (asking_)
        return;
    asking_ = true;
    const HTSRemoteAlertConfiguration configuration(TWInCallServiceBundleIdentifier, TWInCallRemoteAlertViewControllerClassName);
    std::weak_ptr<TWInCallService> weakSelf = self();
    const bool sent = connection_->sendMessage(
        kLookUpMessage,
        FNValue::dictionary({{kHTSRemoteAlertServiceClientMessageKeyConfiguration, configuration.encoded()},
                             {kHTSRemoteAlertServiceClientMessageKeyCreateIfNone, true}}),
        [weakSelf](FNValue reply) {
            auto token = reply[kHTSRemoteAlertServiceServerMessageKeyHandleInfos][0][kHTSRemoteAlertServiceMessageKeyHandleToken]
                             .asObjectOf<MPSendRight>();
            FNQueue::main()->async([weakSelf, token] {
                if (auto service = weakSelf.lock())
                    service->alertFound(token);
            });
        });
    if (!sent)
        asking_ = false;
}

void TWInCallService::alertFound(std::shared_ptr<MPSendRight> token)
{
    asking_ = false;
    alertToken_ = std::move(token);
    if (!alertToken_)
        return;
    // The calls may have ended while the shell answered.
    if (TWCallCenter::sharedInstance()->currentCallCount() == 0) {
        dropAlert();
        return;
    }
    connection_->sendMessage(kActivateMessage, tokenPayload(alertToken_));
}

void TWInCallService::dropAlert()
{
    if (auto token = std::exchange(alertToken_, nullptr))
        connection_->sendMessage(kInvalidateMessage, tokenPayload(token));
}

void TWInCallService::dismissScreens()
{
    dropAlert();
    // A screen the shell brought up itself (after a lock, or at its start) has no handle of ours.
    for (const auto& weak : std::exchange(controllers_, {}))
        if (auto controller = weak.lock())
            controller->dismiss();
}

void TWInCallService::updateScreens()
{
    std::erase_if(screens_, [](const auto& screen) { return screen.expired(); });
    for (const auto& screen : screens())
        screen->update();
}

void TWInCallService::endCallForUILock(const std::shared_ptr<HTSUIRemoteViewController>& controller)
{
    const FNValue route = AQSystemController::sharedInstance()->attributeForKey(AQController_ActiveAudioRouteAttribute);
    const bool atTheEar = !route.asString() || *route.asString() == "Receiver";
    auto calls = TWCallCenter::sharedInstance();
    if (atTheEar) {
        if (calls->callWithStatus(TWCallStatusActive))
            calls->disconnectCurrentCallAndActivateHeld();
        else if (auto dialling = calls->callWithStatus(TWCallStatusSending))
            calls->disconnectCall(dialling);
        else
            for (const auto& chat : IQCallChat::chatList())
                if (chat->isVideo() && chat->state() >= 2 && chat->state() <= 4)
                    chat->endChat();
    }
    controller->lockUIAndDismiss();
    // A screen brought up for a video call alone has no call of its own to wait for.
    if (calls->currentCallCount() == 0 && !alertToken_)
        controller->dismiss();
}
