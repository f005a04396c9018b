#pragma once

#include "alerts/HTRemoteAlertAdapter.h"
#include "foundation/FNError.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FNQueue;
class GWAuditToken;
class HTRemoteAlertController;
class HTSRemoteAlertActivationOptions;
class HTSRemoteAlertConfiguration;

// Told on the server's queue when a remote alert comes up or goes down, and when it ends.
class HTRemoteAlertControllerDelegate {
public:
    virtual ~HTRemoteAlertControllerDelegate() = default;
    virtual void queue_remoteAlertControllerDidChangeActivationState(const std::shared_ptr<HTRemoteAlertController>& controller) = 0;
    virtual void queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
        const std::shared_ptr<HTRemoteAlertController>& controller, std::int64_t reason, const std::optional<FNError>& error) = 0;
};

// One remote alert a client asked for: fetches its alert on the main queue, activates it through
// the workspace (pending activations until the alert is there) and reports its state and its end to
// the server. Its state is touched only on the server's queue.
class HTRemoteAlertController : public FNObject, public HTRemoteAlertAdapterDelegate {
public:
    // Whether the caller may create an alert of the configuration (logged when not).
    static bool isConfigurationAllowedForAuditToken(const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration,
                                                    const std::shared_ptr<GWAuditToken>& token);

    // Made and started: the alert is asked for at once.
    static std::shared_ptr<HTRemoteAlertController> withConfiguration(std::shared_ptr<HTSRemoteAlertConfiguration> configuration,
                                                                      std::uint32_t tokenPort, std::shared_ptr<FNQueue> queue,
                                                                      const std::shared_ptr<HTRemoteAlertControllerDelegate>& delegate);
    HTRemoteAlertController(std::shared_ptr<HTSRemoteAlertConfiguration> configuration, std::uint32_t tokenPort,
                            std::shared_ptr<FNQueue> queue, const std::shared_ptr<HTRemoteAlertControllerDelegate>& delegate);
    ~HTRemoteAlertController() override;

    const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration() const { return configuration_; }

    bool queue_matchesConfiguration(const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration) const;
    std::uint32_t queue_tokenPort() const { return tokenPort_; }
    bool queue_isActive() const { return active_; }
    void queue_activateWithOptions(const std::shared_ptr<HTSRemoteAlertActivationOptions>& options);
    void queue_invalidate();
    void _queue_setActive(bool active);

    // HTRemoteAlertAdapterDelegate
    void remoteAlertAdapterDidActivate(const std::shared_ptr<HTRemoteAlertAdapter>& adapter) override;
    void remoteAlertAdapterDidDeactivate(const std::shared_ptr<HTRemoteAlertAdapter>& adapter) override;
    void remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<HTRemoteAlertAdapter>& adapter) override;
    void remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<HTRemoteAlertAdapter>& adapter, const FNError& error) override;

    std::string description() const override;

private:
    using Activation = std::function<void()>;

    void start();
    void queue_adapterArrived(std::shared_ptr<HTRemoteAlertAdapter> adapter, const std::optional<FNError>& error);
    // Runs the step on the queue when the adapter is still this controller's alert.
    void forAdapter(const std::shared_ptr<HTRemoteAlertAdapter>& adapter,
                    std::function<void(HTRemoteAlertController&)> step);
    void queue_endWithReason(std::int64_t reason, const std::optional<FNError>& error);
    std::shared_ptr<HTRemoteAlertController> self();

    const std::shared_ptr<HTSRemoteAlertConfiguration> configuration_;
    const std::uint32_t tokenPort_;
    const std::shared_ptr<FNQueue> queue_;
    std::shared_ptr<HTRemoteAlertAdapter> alert_;
    std::optional<std::vector<Activation>> pendedActivations_;
    bool active_ = false;
    std::weak_ptr<HTRemoteAlertControllerDelegate> delegate_;
};
