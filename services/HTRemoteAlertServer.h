#pragma once

#include "services/HTRemoteAlertController.h"
#include "stagehand/SHSystemServiceFacility.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MPPort;

// The service through which other processes look up, create, activate and invalidate remote
// alerts. Each alert is a controller keyed by the port name of its token (a receive right the
// shell holds; clients hold send rights to it). Clients that asked about an alert hear its
// activation changes and its end. Everything runs on its own serial queue.
class HTRemoteAlertServer : public SHSystemServiceFacility, public HTRemoteAlertControllerDelegate {
public:
    using Clients = std::vector<std::shared_ptr<SHSystemServiceFacilityClient>>;

    static std::shared_ptr<HTRemoteAlertServer> sharedInstance();
    // Only for the single instance; use sharedInstance.
    explicit HTRemoteAlertServer(std::shared_ptr<FNQueue> queue);

    // SHSystemServiceFacility
    void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type,
                                                 const std::shared_ptr<SHSystemServiceFacilityClient>& client) override;
    void noteClientDidDisconnect(const std::shared_ptr<SHSystemServiceFacilityClient>& client) override;

    // HTRemoteAlertControllerDelegate
    void queue_remoteAlertControllerDidChangeActivationState(const std::shared_ptr<HTRemoteAlertController>& controller) override;
    void queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(const std::shared_ptr<HTRemoteAlertController>& controller,
                                                                          std::int64_t reason,
                                                                          const std::optional<FNError>& error) override;

    std::shared_ptr<HTRemoteAlertController> _queue_addControllerWithConfigurationTokenForClient(
        const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, std::shared_ptr<MPPort> token,
        const std::shared_ptr<SHSystemServiceFacilityClient>& client);
    void _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(const Clients& clients,
                                                                                      const std::shared_ptr<MPPort>& token,
                                                                                      std::int64_t reason,
                                                                                      const std::optional<FNError>& error);

    // How many alerts the server keeps, from its queue (a test's look at the maps).
    std::size_t controllerCountForTesting() const;

private:
    void handleLookUp(const std::shared_ptr<SHSystemServiceMessage>& message, const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                      const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, bool allowed);
    void handleCreate(const std::shared_ptr<SHSystemServiceMessage>& message, const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                      const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, bool allowed);
    void handleActivateOrInvalidate(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type);
    static void addClient(Clients& clients, const std::shared_ptr<SHSystemServiceFacilityClient>& client);

    const std::shared_ptr<FNQueue> queue_;
    std::map<std::uint32_t, std::shared_ptr<MPPort>> tokenPortToToken_;
    std::map<std::uint32_t, std::shared_ptr<HTRemoteAlertController>> tokenPortToControllerMap_;
    std::map<std::uint32_t, Clients> tokenPortToClientsMap_;
};
