#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNQueue;

// The network-extension library's VPN configurations and sessions, simulated in the process.

// Session types, statuses and events.
enum : int { kVPNSessionTypeVPN = 1, kVPNSessionTypeAppVPN = 2, kVPNSessionTypeAlwaysOnVPN = 3 };
enum : int { kVPNSessionStatusInvalid = 0, kVPNSessionStatusDisconnected = 1, kVPNSessionStatusConnecting = 2,
             kVPNSessionStatusConnected = 3, kVPNSessionStatusReasserting = 4, kVPNSessionStatusDisconnecting = 5 };
enum : int { kVPNSessionEventStatusChanged = 1, kVPNSessionEventGone = 2 };

// One VPN protocol of a configuration: present or not, and enabled.
struct NEVPNProtocol {
    bool enabled = false;
    bool isEnabled() const { return enabled; }
};

// A configuration as the manager loads it: its identifier, its grade (3: a kind the system keeps
// to itself) and its VPN, per-application VPN and always-on VPN protocols.
class NEConfiguration : public FNObject {
public:
    NEConfiguration(std::string identifier, int grade, std::optional<NEVPNProtocol> vpn, std::optional<NEVPNProtocol> appVPN,
                    std::optional<NEVPNProtocol> alwaysOnVPN)
        : identifier_(std::move(identifier)), grade_(grade), vpn_(vpn), appVPN_(appVPN), alwaysOnVPN_(alwaysOnVPN)
    {
    }
    const std::string& identifier() const { return identifier_; }
    int grade() const { return grade_; }
    const std::optional<NEVPNProtocol>& VPN() const { return vpn_; }
    const std::optional<NEVPNProtocol>& appVPN() const { return appVPN_; }
    const std::optional<NEVPNProtocol>& alwaysOnVPN() const { return alwaysOnVPN_; }

private:
    const std::string identifier_;
    const int grade_;
    const std::optional<NEVPNProtocol> vpn_;
    const std::optional<NEVPNProtocol> appVPN_;
    const std::optional<NEVPNProtocol> alwaysOnVPN_;
};

using NEConfigurations = std::vector<std::shared_ptr<NEConfiguration>>;

// The configuration manager: loads the configurations with a completion on a queue and tells a
// change handler on its queue when they change.
class VPNConfigurationManager : public FNObject {
public:
    using Completion = std::function<void(const NEConfigurations& configurations, const std::optional<std::string>& error)>;
    static std::shared_ptr<VPNConfigurationManager> create();

    void loadConfigurationsWithCompletionQueueHandler(std::shared_ptr<FNQueue> queue, Completion completion);
    void setChangedQueueAndHandler(std::shared_ptr<FNQueue> queue, std::function<void()> handler);

    // The simulated system's configurations; every manager's change handler hears the change.
    static void setConfigurationsForSimulation(NEConfigurations configurations);

private:
    std::shared_ptr<FNQueue> changedQueue_;
    std::function<void()> changedHandler_;
};

// A session of one configuration and type.
class VPNSession;
using vpn_session_t = std::shared_ptr<VPNSession>;

// Nothing for an empty identifier or a type that is no session type.
vpn_session_t vpn_session_create(const std::string& configurationIdentifier, int type);
void vpn_session_get_status(const vpn_session_t& session, std::shared_ptr<FNQueue> queue, std::function<void(int status)> handler);
void vpn_session_set_event_handler(const vpn_session_t& session, std::shared_ptr<FNQueue> queue,
                                   std::function<void(int event)> handler);
std::string vpn_session_get_configuration_id(const vpn_session_t& session);
// No more events reach a cancelled session.
void vpn_session_cancel(const vpn_session_t& session);
void vpn_session_release(const vpn_session_t& session);

// The simulated sessions: a configuration's status for a type, told to its sessions as a status
// change; and the switch choosing the sessions over the selected VPN service.
void vpn_session_set_status_for_simulation(const std::string& configurationIdentifier, int type, int status);
void vpn_session_set_use_as_system_vpn_for_simulation(bool use);
// How many sessions were made and cancelled so far.
int vpn_session_created_count_for_simulation();
int vpn_session_cancelled_count_for_simulation();
