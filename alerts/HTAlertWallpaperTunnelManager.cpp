/*
 * Raises and lowers wallpaper tunnels, keeping three records in step: who hides whom, which
 * displays are hidden now, and which alerts have a tunnel up. A push fills the first record, from
 * which the hidden list is recomputed so that only displays entering or leaving it change their
 * alpha. A pop or the deactivation of the alert ends in endTunnel, which undoes all of it. A push
 * needs an alert with a manager, a display and a window on the main screen; otherwise it changes
 * nothing.
 */
#include "alerts/HTAlertWallpaperTunnelManager.h"

#include "alerts/HTAlertView.h"
#include "core/HTWindowHidingManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWScreen.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kWallpaperReason = "HTAlertWallpaperTunnelManager";

// A static inside a function is built on first use, so the reset object below does not depend on
// initialisation order. The reference lets that reset empty the slot, after which sharedInstance
// makes a new manager.
std::shared_ptr<HTAlertWallpaperTunnelManager>& sharedTunnelManager()
{
    static std::shared_ptr<HTAlertWallpaperTunnelManager> manager;
    return manager;
}

const FNProcessStateReset kResetTunnelManager([] { FNProcessState::retire(std::exchange(sharedTunnelManager(), nullptr)); });

bool contains(const std::vector<std::shared_ptr<HTAlert>>& alerts, const std::shared_ptr<HTAlert>& alert)
{
    return std::find(alerts.begin(), alerts.end(), alert) != alerts.end();
}

// An alert without a display is passed over, as there is nothing to fade.
void setDisplayAlpha(const std::shared_ptr<HTAlert>& alert, double alpha)
{
    if (auto display = alert->display())
        display->setAlpha(alpha);
}

std::string addressList(const std::vector<std::shared_ptr<HTAlert>>& alerts)
{
    std::string text;
    for (const auto& alert : alerts)
        text += FNFormat("%@%p", text.empty() ? "" : ", ", static_cast<const void*>(alert.get()));
    return text;
}

} // namespace

HTAlertWallpaperTunnelManager::HTAlertWallpaperTunnelManager()
{
    HTWindowHidingManager::start();
}

std::shared_ptr<HTAlertWallpaperTunnelManager> HTAlertWallpaperTunnelManager::sharedInstance()
{
    auto& manager = sharedTunnelManager();
    if (!manager)
        manager = std::make_shared<HTAlertWallpaperTunnelManager>();
    return manager;
}

void HTAlertWallpaperTunnelManager::registerAlertManagerForScreen(const std::shared_ptr<HTAlertManager>& manager,
                                                                  const std::shared_ptr<PWScreen>& screen)
{
    // The null test matters: without it a null screen would match when there is no main screen
    // either.
    if (screen && screen == PWScreen::mainScreen())
        sharedInstance()->_setAlertManager(manager);
}

void HTAlertWallpaperTunnelManager::_setAlertManager(const std::shared_ptr<HTAlertManager>& manager)
{
    if (alertManager_.lock())
        FNLogDebug("HTAlertWallpaperTunnelManager's alertManager can be set only once!");
    alertManager_ = manager;
    // shared_from_this needs an existing shared owner, which is why this happens here and not in
    // the constructor.
    if (manager)
        manager->addObserver(std::static_pointer_cast<HTAlertWallpaperTunnelManager>(shared_from_this()));
}

bool HTAlertWallpaperTunnelManager::isOnMainScreen(const HTAlertManager& manager)
{
    // A manager that has no alert window counts as not on the main screen, so a push for it
    // returns quietly.
    auto window = manager.alertWindow();
    return window && window->screen() == PWScreen::mainScreen();
}

void HTAlertWallpaperTunnelManager::pushTunnelToWallpaperForAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto manager = alert ? alert->alertManager() : nullptr;
    if (!manager) {
        FNLog("Can't setup a tunnel to the wallpaper from a detached alert");
        return;
    }
    if (!alert->display()) {
        FNLog("Can't setup a tunnel to the wallpaper for a view-less alert");
        return;
    }
    if (!isOnMainScreen(*manager))
        return;
    if (manager != alertManager_.lock())
        FNLogDebug("Multiple HTAlertManagers for the main screen are not supported");
    // The pushing alert is taken out so that it does not hide itself. With {C, B, A} stacked and C
    // pushing, B and A are hidden.
    auto others = manager->stackedAlertsIncludingActiveAlert(true);
    std::erase(others, alert);
    if (!others.empty())
        _hideAlertsOnBehalfOfAlert(others, alert);
    if (!contains(tunnellingAlerts_, alert))
        tunnellingAlerts_.push_back(alert);
    auto wallpaper = HTWallpaperController::sharedInstance();
    wallpaper->beginRequiringWithReason(kWallpaperReason);
    // The hidden range runs from the wallpaper's level to the alert window's. The alert serves as
    // the context, and endTunnel has to pass the same alert to lift the hiding.
    HTWindowHidingManager::sharedInstance()->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(
        static_cast<float>(wallpaper->windowLevel()), static_cast<float>(manager->alertWindow()->windowLevel()), alert,
        alert->className());
}

// Unlike a push, this does not ask for a display, so a tunnel can still come down after the alert
// has lost its view.
void HTAlertWallpaperTunnelManager::popTunnelToWallpaperForAlert(const std::shared_ptr<HTAlert>& alert)
{
    auto manager = alert ? alert->alertManager() : nullptr;
    if (!manager) {
        FNLog("Can't tear down a tunnel to the wallpaper from a detached alert");
        return;
    }
    if (!isOnMainScreen(*manager))
        return;
    endTunnel(alert);
}

// Checks neither manager nor window, which lets the deactivation callback finish a tunnel when
// either is already gone. For an alert without a tunnel the record changes have no effect.
void HTAlertWallpaperTunnelManager::endTunnel(const std::shared_ptr<HTAlert>& alert)
{
    _stopHidingAlertsForAlert(alert);
    // The requirement lasts while any tunnel is up, also one that hides no other alert.
    if (contains(tunnellingAlerts_, alert)) {
        std::erase(tunnellingAlerts_, alert);
        if (tunnellingAlerts_.empty())
            if (auto wallpaper = HTWallpaperController::sharedInstanceIfExists())
                wallpaper->endRequiringWithReason(kWallpaperReason);
    }
    // Teardown uses the existing instance, if there is one, so that ending a tunnel does not
    // create a manager just to tell it to stop.
    if (auto hiding = HTWindowHidingManager::sharedInstanceIfExists())
        hiding->stopHidingWindowsForContext(alert);
}

bool HTAlertWallpaperTunnelManager::isHidingAlert(const std::shared_ptr<HTAlert>& alert) const
{
    return contains(hiddenAlerts_, alert);
}

void HTAlertWallpaperTunnelManager::_hideAlertsOnBehalfOfAlert(const std::vector<std::shared_ptr<HTAlert>>& alerts,
                                                               const std::shared_ptr<HTAlert>& alert)
{
    // Replaces any earlier list of the same hider, so a second push reflects the current stack.
    // The map owns hider and hidden alerts alike until the entry is erased.
    hiderToHideeMap_[alert] = alerts;
    _adjustHiddenAlerts();
}

void HTAlertWallpaperTunnelManager::_stopHidingAlertsForAlert(const std::shared_ptr<HTAlert>& alert)
{
    hiderToHideeMap_.erase(alert);
    _adjustHiddenAlerts();
}

// An alert stays hidden while at least one hider lists it. If A hides {C} and B hides {C, D}, the
// union is {C, D}; once B's entry goes it is {C}, so D returns to alpha 1 and C stays at 0.
void HTAlertWallpaperTunnelManager::_adjustHiddenAlerts()
{
    std::vector<std::shared_ptr<HTAlert>> hidden;
    for (const auto& [hider, hidees] : hiderToHideeMap_)
        for (const auto& hidee : hidees)
            if (!contains(hidden, hidee))
                hidden.push_back(hidee);
    // Both loops compare the old list with the new one, so hiddenAlerts_ may be overwritten only
    // after them.
    for (const auto& alert : hiddenAlerts_)
        if (!contains(hidden, alert))
            setDisplayAlpha(alert, 1);
    for (const auto& alert : hidden)
        if (!contains(hiddenAlerts_, alert))
            setDisplayAlpha(alert, 0);
    hiddenAlerts_ = std::move(hidden);
}

void HTAlertWallpaperTunnelManager::alertManagerWillActivateAlertOverAlerts(HTAlertManager&, const std::shared_ptr<HTAlert>& alert,
                                                                           const std::vector<std::shared_ptr<HTAlert>>&)
{
    if (!contains(hiddenAlerts_, alert))
        return;
    FNLog("Previously hidden alert has been reactivated; unhiding it");
    // The alert has to leave each hider's list too; otherwise the next recomputation would find it
    // there and hide it again.
    for (auto& [hider, hidees] : hiderToHideeMap_)
        std::erase(hidees, alert);
    std::erase(hiddenAlerts_, alert);
    setDisplayAlpha(alert, 1);
}

void HTAlertWallpaperTunnelManager::alertManagerDidDeactivateAlertTop(HTAlertManager&, const std::shared_ptr<HTAlert>& alert, bool)
{
    // An event-only deactivation can leave the alert's display in the window, as
    // HTAlertWindow::deactivateAlert shows, so its tunnel stays up.
    if (alert->boolForDeactivationSetting(HTDeactivationSettingAlertEventOnly))
        return;
    std::erase(hiddenAlerts_, alert);
    // Either record is enough: an alert that was alone on the stack has a tunnel but no entry in
    // the map.
    if (hiderToHideeMap_.contains(alert) || contains(tunnellingAlerts_, alert))
        endTunnel(alert);
}

std::string HTAlertWallpaperTunnelManager::dumpTunnelState() const
{
    if (hiddenAlerts_.empty())
        return "There are currently no hidden alerts; tunnel is not active\n";
    std::string text = FNFormat("There %@ currently %lu hidden alert(s):\n", hiddenAlerts_.size() == 1 ? "is" : "are",
                                static_cast<unsigned long>(hiddenAlerts_.size()));
    for (const auto& alert : hiddenAlerts_)
        text += FNFormat("  %p: [%@] %@\n", static_cast<const void*>(alert.get()), alert->className(), alert->description());
    text += "Alerts hiding other alerts:\n";
    for (const auto& [hider, hidees] : hiderToHideeMap_)
        text += FNFormat("  %p [%@] is hiding alerts: ", static_cast<const void*>(hider.get()), hider->className()) +
                addressList(hidees) + "\n";
    text += "Alerts hidden by other alerts:\n";
    for (const auto& hidden : hiddenAlerts_) {
        // The map leads from hider to hidden, so the reverse listing searches each hider's list
        // for every hidden alert.
        std::vector<std::shared_ptr<HTAlert>> hiders;
        for (const auto& [hider, hidees] : hiderToHideeMap_)
            if (contains(hidees, hidden))
                hiders.push_back(hider);
        text += FNFormat("  %p [%@] is hidden by alerts: ", static_cast<const void*>(hidden.get()), hidden->className()) +
                addressList(hiders) + "\n";
    }
    return text;
}
