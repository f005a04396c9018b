#include "services/HTRemoteAlertController.h"

#include "car/HTAurigaScreenManager.h"
#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"

#include <unistd.h>

namespace {

bool isShellItself(const std::shared_ptr<GWAuditToken>& token)
{
    return token && token->pid() == static_cast<std::int32_t>(::getpid());
}

} // namespace

bool HTRemoteAlertController::isConfigurationAllowedForAuditToken(const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration,
                                                                 const std::shared_ptr<GWAuditToken>& token)
{
    if (!configuration) {
        FNLogDebug("HTSRemoteAlertConfiguration required to create remoteAlert : configuration=%@", std::string("(null)"));
        return false;
    }
    const char* entitlement = configuration->isForAutocast() ? HTSRemoteCarAlertEntitlement : HTSRemoteAlertEntitlement;
    if (!isShellItself(token) && !HTAuditTokenHasEntitlement(token, entitlement)) {
        FNLog("Entitlement %@ required to create remoteAlert with configuration=%@", std::string(entitlement), configuration);
        return false;
    }
    return !configuration->isForAutocast() || HTAurigaScreenManager::aurigaScreenIsAttached();
}

std::shared_ptr<HTRemoteAlertController> HTRemoteAlertController::withConfiguration(
    std::shared_ptr<HTSRemoteAlertConfiguration> configuration, std::uint32_t tokenPort, std::shared_ptr<FNQueue> queue,
    const std::shared_ptr<HTRemoteAlertControllerDelegate>& delegate)
{
    auto controller = std::make_shared<HTRemoteAlertController>(std::move(configuration), tokenPort, std::move(queue), delegate);
    controller->start();
    return controller;
}

HTRemoteAlertController::HTRemoteAlertController(std::shared_ptr<HTSRemoteAlertConfiguration> configuration, std::uint32_t tokenPort,
                                                 std::shared_ptr<FNQueue> queue,
                                                 const std::shared_ptr<HTRemoteAlertControllerDelegate>& delegate)
    : configuration_(std::move(configuration)), tokenPort_(tokenPort), queue_(std::move(queue)), delegate_(delegate)
{
    FN_PARAMETER_ASSERT_TEXT(configuration_, "configuration");
    FN_PARAMETER_ASSERT_TEXT(tokenPort_ != 0 && tokenPort_ != ~0u, "MACH_PORT_VALID(tokenPort)");
    FN_PARAMETER_ASSERT_TEXT(queue_, "queue");
    FN_PARAMETER_ASSERT_TEXT(delegate, "delegate");
}

HTRemoteAlertController::~HTRemoteAlertController()
{
    // A destructor cannot throw: the broken rule is logged instead.
    if (!delegate_.expired())
        FNLog("the controller must be invalidated before it goes away");
}

std::shared_ptr<HTRemoteAlertController> HTRemoteAlertController::self()
{
    return std::static_pointer_cast<HTRemoteAlertController>(shared_from_this());
}

void HTRemoteAlertController::start()
{
    std::weak_ptr<HTRemoteAlertController> weakSelf = self();
    auto configuration = configuration_;
    auto queue = queue_;
    FNQueue::main()->async([weakSelf, configuration, queue] {
        HTRemoteAlertAdapter::requestWithConfigurationCompletion(
            configuration, [weakSelf, queue](std::shared_ptr<HTRemoteAlertAdapter> adapter, std::optional<FNError> error) {
                // The server's queue never waits for the main one, so waiting for it here is safe.
                queue->sync([&] {
                    if (auto controller = weakSelf.lock())
                        controller->queue_adapterArrived(adapter, error);
                    else if (adapter)
                        FNQueue::main()->async([adapter] { adapter->_terminate(); });
                });
            });
    });
}

void HTRemoteAlertController::queue_adapterArrived(std::shared_ptr<HTRemoteAlertAdapter> adapter, const std::optional<FNError>& error)
{
    alert_ = adapter;
    // The main thread waits for this block, so the adapter is not touched from two threads at once.
    if (adapter)
        adapter->_setRemoteAlertAdapterDelegate(self());
    auto delegate = delegate_.lock();
    if (!delegate) {
        queue_invalidate();
        return;
    }
    if (adapter) {
        auto pended = std::exchange(pendedActivations_, std::nullopt);
        if (pended)
            for (const Activation& activation : *pended)
                activation();
        return;
    }
    delegate->queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
        self(), static_cast<std::int64_t>(HTSRemoteAlertInvalidationReason::RequestFailed), error);
    queue_invalidate();
}

bool HTRemoteAlertController::queue_matchesConfiguration(const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration) const
{
    return configuration && configuration_->namesSameAlertAs(*configuration);
}

void HTRemoteAlertController::queue_activateWithOptions(const std::shared_ptr<HTSRemoteAlertActivationOptions>& options)
{
    if (delegate_.expired())
        return;
    FNValue workspaceOptions = FNValue::dictionary();
    if (options && options->reason())
        workspaceOptions.set("reason", *options->reason());
    std::weak_ptr<HTRemoteAlertController> weakSelf = self();
    Activation activation = [weakSelf, workspaceOptions] {
        auto controller = weakSelf.lock();
        if (!controller)
            return;
        const int workspaceType = controller->configuration_->isForAutocast() ? 2 : 1;
        std::shared_ptr<HTAlert> alert = controller->alert_;
        FNQueue::main()->async([workspaceType, alert, workspaceOptions] {
            HTWorkspaceTypeActivateRemoteAlertWithOptions(workspaceType, alert, workspaceOptions);
        });
    };
    if (alert_) {
        activation();
        return;
    }
    if (!pendedActivations_) {
        pendedActivations_.emplace();
        pendedActivations_->reserve(1);
    }
    pendedActivations_->push_back(std::move(activation));
}

void HTRemoteAlertController::queue_invalidate()
{
    delegate_.reset();
    pendedActivations_.reset();
    if (auto alert = std::exchange(alert_, nullptr))
        FNQueue::main()->async([alert] {
            alert->_setRemoteAlertAdapterDelegate(nullptr);
            alert->_terminate();
        });
}

void HTRemoteAlertController::_queue_setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    if (auto delegate = delegate_.lock())
        delegate->queue_remoteAlertControllerDidChangeActivationState(self());
}

void HTRemoteAlertController::queue_endWithReason(std::int64_t reason, const std::optional<FNError>& error)
{
    if (auto delegate = delegate_.lock())
        delegate->queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(self(), reason, error);
    queue_invalidate();
}

void HTRemoteAlertController::forAdapter(const std::shared_ptr<HTRemoteAlertAdapter>& adapter,
                                         std::function<void(HTRemoteAlertController&)> step)
{
    std::weak_ptr<HTRemoteAlertController> weakSelf = self();
    std::weak_ptr<HTRemoteAlertAdapter> weakAdapter = adapter;
    queue_->async([weakSelf, weakAdapter, step = std::move(step)] {
        auto controller = weakSelf.lock();
        auto caller = weakAdapter.lock();
        // A late word from an adapter this controller has let go changes nothing.
        if (controller && caller && controller->alert_ == caller)
            step(*controller);
    });
}

void HTRemoteAlertController::remoteAlertAdapterDidActivate(const std::shared_ptr<HTRemoteAlertAdapter>& adapter)
{
    forAdapter(adapter, [](HTRemoteAlertController& controller) { controller._queue_setActive(true); });
}

void HTRemoteAlertController::remoteAlertAdapterDidDeactivate(const std::shared_ptr<HTRemoteAlertAdapter>& adapter)
{
    forAdapter(adapter, [](HTRemoteAlertController& controller) { controller._queue_setActive(false); });
}

void HTRemoteAlertController::remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<HTRemoteAlertAdapter>& adapter)
{
    forAdapter(adapter, [](HTRemoteAlertController& controller) {
        controller.queue_endWithReason(static_cast<std::int64_t>(HTSRemoteAlertInvalidationReason::DismissalRequest), std::nullopt);
    });
}

void HTRemoteAlertController::remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<HTRemoteAlertAdapter>& adapter,
                                                                      const FNError& error)
{
    forAdapter(adapter, [error](HTRemoteAlertController& controller) {
        controller.queue_endWithReason(static_cast<std::int64_t>(HTSRemoteAlertInvalidationReason::ServiceTerminated), error);
    });
}

std::string HTRemoteAlertController::description() const
{
    return FNFormat("<HTRemoteAlertController: tokenPort=0x%x; configuration=%@>", tokenPort_, configuration_);
}
