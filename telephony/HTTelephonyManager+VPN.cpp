#include "telephony/HTTelephonyManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "telephony/HTTelephonyManagerLogging.h"
#include "wifi/NRPreferences.h"

namespace {

// The selected VPN service and its connection; touched only on the preferences queue.
struct VPNWatch {
    std::shared_ptr<FNQueue> queue;
    std::shared_ptr<NRPreferences> preferences;
    std::shared_ptr<NRNetworkService> service;
    std::shared_ptr<NRNetworkConnection> connection;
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
    vpnWatch() = watch;
    watch->queue->async([weakWatch] {
        if (auto live = weakWatch.lock())
            HTVPNPreferencesChanged(live, kNRPreferencesNotificationApply);
    });
}
