#include "telephony/HTTelephonyManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "wifi/NEVPNSessions.h"
#include "wifi/NRPreferences.h"

#include <array>
#include <map>

namespace {

// Both sources of the VPN status, touched only on the preferences queue: the selected VPN service
// and its connection, and the sessions of every enabled VPN configuration with their last
// statuses, one table of each per session type (VPN, per-application, always-on).
struct VPNWatch {
    std::shared_ptr<FNQueue> queue;
    std::shared_ptr<NRPreferences> preferences;
    std::shared_ptr<NRNetworkService> service;
    std::shared_ptr<NRNetworkConnection> connection;
    std::shared_ptr<VPNConfigurationManager> configurationManager;
    NEConfigurations configurations;
    std::array<std::map<std::string, vpn_session_t>, 3> sessions;
    std::array<std::map<std::string, int>, 3> statuses;
};

std::shared_ptr<VPNWatch>& vpnWatch()
{
    static std::shared_ptr<VPNWatch> watch;
    static const FNProcessStateReset kResetWatch([] { FNProcessState::retire(std::exchange(watch, nullptr)); });
    return watch;
}

void HTNoteSCVPNStatus(int status)
{
    if (vpn_session_use_as_system_vpn())
        return;
    FNQueue::main()->async([status] {
        HTVPNConnectionStatus mapped = HTVPNConnectionStatusOff;
        if (status == 1 || status == 3)
            mapped = HTVPNConnectionStatusTransitioning;
        else if (status == 2)
            mapped = HTVPNConnectionStatusOn;
        if (auto manager = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
            manager->_setVPNConnectionStatus(mapped);
    });
}

void HTRefreshSCVPNStatus(const std::shared_ptr<VPNWatch>& watch)
{
    if (vpn_session_use_as_system_vpn())
        return;
    watch->queue->async([watch] { HTNoteSCVPNStatus(watch->connection ? watch->connection->status() : 0); });
}

void HTVPNPreferencesChanged(const std::shared_ptr<VPNWatch>& watch, std::uint32_t flags)
{
    if (!(flags & kNRPreferencesNotificationApply))
        return;
    auto service = watch->preferences->copySelectedVPNService();
    const bool same = service == watch->service ||
                      (service && watch->service && service->serviceID() == watch->service->serviceID());
    if (!same) {
        if (watch->connection)
            std::exchange(watch->connection, nullptr)->unschedule();
        watch->service = service;
        if (service) {
            watch->connection = NRNetworkConnection::createWithService(service, &HTNoteSCVPNStatus);
            watch->connection->scheduleWithQueue(watch->queue);
        }
        HTTelephonyLog(FNFormat("HTTelephonyManager updated __networkService=%@ and _vpnConnection=%@",
                                service ? service->serviceID() : std::string("(null)"), watch->connection ? "YES" : "(null)"));
        FNQueue::main()->async([watch] { HTRefreshSCVPNStatus(watch); });
    }
}

void HTUpdateVPNStatusFromSessions(const std::shared_ptr<VPNWatch>& watch)
{
    if (!vpn_session_use_as_system_vpn())
        return;
    bool on = false;
    bool transitioning = false;
    for (const auto& table : watch->statuses) {
        for (const auto& [identifier, status] : table) {
            if (status == kVPNSessionStatusConnected) {
                on = true;
                break;
            }
            if (status == kVPNSessionStatusConnecting || status == kVPNSessionStatusReasserting ||
                status == kVPNSessionStatusDisconnecting)
                transitioning = true;
        }
        if (on)
            break;
    }
    const HTVPNConnectionStatus status =
        on ? HTVPNConnectionStatusOn : transitioning ? HTVPNConnectionStatusTransitioning : HTVPNConnectionStatusOff;
    FNQueue::main()->async([status] {
        if (auto manager = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false))
            manager->_setVPNConnectionStatus(status);
    });
}

void HTAskVPNSessionStatus(const std::weak_ptr<VPNWatch>& weakWatch, const vpn_session_t& session, int type)
{
    auto watch = weakWatch.lock();
    if (!watch)
        return;
    vpn_session_get_status(session, watch->queue, [weakWatch, session, type](int status) {
        auto live = weakWatch.lock();
        if (!live)
            return;
        live->statuses[type - 1][vpn_session_get_configuration_id(session)] = status;
        HTUpdateVPNStatusFromSessions(live);
    });
}

void HTStartTrackingVPNSession(const std::shared_ptr<VPNWatch>& watch, const std::string& identifier, int type)
{
    if (type < kVPNSessionTypeVPN || type > kVPNSessionTypeAlwaysOnVPN)
        return;
    auto session = vpn_session_create(identifier, type);
    if (!session)
        return;
    std::weak_ptr<VPNWatch> weakWatch = watch;
    HTAskVPNSessionStatus(weakWatch, session, type);
    // The handler holds the session weakly: the table owns it.
    std::weak_ptr<VPNSession> weakSession = session;
    vpn_session_set_event_handler(session, watch->queue, [weakWatch, weakSession, type](int event) {
        auto session = weakSession.lock();
        if (!session)
            return;
        if (event == kVPNSessionEventStatusChanged)
            HTAskVPNSessionStatus(weakWatch, session, type);
        else if (event == kVPNSessionEventGone)
            vpn_session_release(session);
    });
    watch->sessions[type - 1][identifier] = std::move(session);
}

void HTReloadVPNSessions(const std::shared_ptr<VPNWatch>& watch)
{
    for (auto& table : watch->sessions) {
        for (const auto& [identifier, session] : table)
            vpn_session_cancel(session);
        table.clear();
    }
    for (auto& table : watch->statuses)
        table.clear();
    HTUpdateVPNStatusFromSessions(watch);
    for (const auto& configuration : watch->configurations) {
        if (!configuration || configuration->grade() == 3)
            continue;
        const std::optional<NEVPNProtocol> protocols[] = {configuration->VPN(), configuration->appVPN(), configuration->alwaysOnVPN()};
        for (int type = kVPNSessionTypeVPN; type <= kVPNSessionTypeAlwaysOnVPN; ++type) {
            const auto& protocol = protocols[type - 1];
            if (protocol && protocol->isEnabled() && !watch->sessions[type - 1].contains(configuration->identifier()))
                HTStartTrackingVPNSession(watch, configuration->identifier(), type);
        }
    }
}

void HTLoadVPNConfigurations(const std::weak_ptr<VPNWatch>& weakWatch)
{
    auto watch = weakWatch.lock();
    if (!watch)
        return;
    watch->configurationManager->loadConfigurationsWithCompletionQueueHandler(
        watch->queue, [weakWatch](const NEConfigurations& configurations, const std::optional<std::string>&) {
            auto live = weakWatch.lock();
            if (!live)
                return;
            live->configurations = configurations;
            HTReloadVPNSessions(live);
        });
}

} // namespace

void HTTelephonyManager::_setVPNConnectionStatus(HTVPNConnectionStatus status)
{
    if (status == vpnConnectionStatus_)
        return;
    const bool wasOn = isUsingVPNConnection();
    vpnConnectionStatus_ = status;
    static const char* const names[] = {"off", "transitioning", "on"};
    HTTelephonyLog(FNFormat("HTTelephonyManager updated _vpnConnectionStatus to %@",
                            status >= 0 && status <= 2 ? std::string(names[status]) : FNFormat("(%i)", static_cast<int>(status))));
    _updateDataConnectionType();
    if (isUsingVPNConnection() != wasOn)
        HTTelephonyPost(HTVPNConnectionChangedNotification);
}

void HTTelephonyManager::_startVPNWatchers()
{
    auto watch = std::make_shared<VPNWatch>();
    watch->queue = FNQueue::serial("com.varnel.hearth.htprefsdispatchqueue");
    std::weak_ptr<VPNWatch> weakWatch = watch;
    watch->preferences = NRPreferences::create("com.varnel.hearth", [weakWatch](const auto&, std::uint32_t flags) {
        if (auto live = weakWatch.lock())
            HTVPNPreferencesChanged(live, flags);
    });
    watch->preferences->setDispatchQueue(watch->queue);
    watch->configurationManager = VPNConfigurationManager::create();
    vpnWatch() = watch;
    watch->queue->async([weakWatch] {
        if (auto live = weakWatch.lock())
            HTVPNPreferencesChanged(live, kNRPreferencesNotificationApply);
    });
    HTLoadVPNConfigurations(weakWatch);
    watch->configurationManager->setChangedQueueAndHandler(watch->queue, [weakWatch] { HTLoadVPNConfigurations(weakWatch); });
}
