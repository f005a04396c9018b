#pragma once

#include "alerts/HTAlertManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Carries out the tunnels through which a translucent alert on the main screen shows the wallpaper:
// it hides the other alerts' displays and the shell's windows between the wallpaper and the alert
// window, and keeps the wallpaper required until the last tunnel goes. Main thread.
class HTAlertWallpaperTunnelManager : public FNObject, public HTAlertManagerObserver {
public:
    HTAlertWallpaperTunnelManager();
    static std::shared_ptr<HTAlertWallpaperTunnelManager> sharedInstance();
    // Only the main screen's manager is registered.
    static void registerAlertManagerForScreen(const std::shared_ptr<HTAlertManager>& manager,
                                              const std::shared_ptr<PWScreen>& screen);

    void pushTunnelToWallpaperForAlert(const std::shared_ptr<HTAlert>& alert);
    void popTunnelToWallpaperForAlert(const std::shared_ptr<HTAlert>& alert);
    std::string dumpTunnelState() const;
    bool isHidingAlert(const std::shared_ptr<HTAlert>& alert) const;

    // HTAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert,
                                                 const std::vector<std::shared_ptr<HTAlert>>& covered) override;
    void alertManagerDidDeactivateAlertTop(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert, bool top) override;

private:
    void _setAlertManager(const std::shared_ptr<HTAlertManager>& manager);
    void _hideAlertsOnBehalfOfAlert(const std::vector<std::shared_ptr<HTAlert>>& alerts, const std::shared_ptr<HTAlert>& alert);
    void _stopHidingAlertsForAlert(const std::shared_ptr<HTAlert>& alert);
    void _adjustHiddenAlerts();
    void endTunnel(const std::shared_ptr<HTAlert>& alert);
    static bool isOnMainScreen(const HTAlertManager& manager);

    std::weak_ptr<HTAlertManager> alertManager_;
    std::map<std::shared_ptr<HTAlert>, std::vector<std::shared_ptr<HTAlert>>> hiderToHideeMap_;
    std::vector<std::shared_ptr<HTAlert>> hiddenAlerts_;
    // Every alert whose tunnel is up, whether or not it hides another alert.
    std::vector<std::shared_ptr<HTAlert>> tunnellingAlerts_;
};
