#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <string>
#include <vector>

class HTBulletinRootViewController;
class HTBulletinWindow;
class POBulletin;
class PWViewController;
class SHScene;

// What puts content into the bulletin window; a client that needs the keyboard wants the window key.
class HTBulletinWindowClient {
public:
    virtual ~HTBulletinWindowClient() = default;
    virtual bool requiresKeyWindow() const { return false; }
    virtual void bulletinWindowDidBecomeKey() {}
    virtual void bulletinWindowDidResignKey() {}
};

// Holds work back while the bulletin window is busy; told when it is free again.
class HTBulletinBusyClient {
public:
    virtual ~HTBulletinBusyClient() = default;
    virtual void bulletinWindowStoppedBeingBusy() = 0;
};

// The shared notification window: made for its first client and let go with the last one, key
// while a client needs the keyboard, and busy while any reason is set (transitions, the control
// centre, a banner moving), so banners, modal bulletins and sounds wait. It also answers whether
// the notification centre may be pulled now and whether the front application silences a
// bulletin. Main thread only.
class HTBulletinWindowController : public FNObject {
public:
    static std::shared_ptr<HTBulletinWindowController> sharedInstance();

    // Reasons are a set: setting one twice and clearing it once frees the window.
    void setBusyForReason(bool busy, const std::string& reason);
    bool isBusy() const { return !busyReasons_.empty(); }
    bool _isBusyForReason(const std::string& reason) const;
    const std::vector<std::string>& busyReasons() const { return busyReasons_; }
    // Held weakly: a client lives as long as its owner does.
    void addBusyClient(const std::shared_ptr<HTBulletinBusyClient>& client) { busyClients_.add(client); }
    void removeBusyClient(const HTBulletinBusyClient* client) { busyClients_.remove(client); }

    void addWindowClient(const std::shared_ptr<HTBulletinWindowClient>& client);
    void removeWindowClient(const std::shared_ptr<HTBulletinWindowClient>& client);
    void addWindowClientWithChildViewController(const std::shared_ptr<HTBulletinWindowClient>& client,
                                                const std::shared_ptr<PWViewController>& child);
    void removeWindowClientWithChildViewController(const std::shared_ptr<HTBulletinWindowClient>& client,
                                                   const std::shared_ptr<PWViewController>& child);
    bool hasWindowClient(const HTBulletinWindowClient* client) const;
    std::shared_ptr<HTBulletinRootViewController> rootViewController() const { return rootViewController_; }
    std::shared_ptr<HTBulletinWindow> window() const { return window_; }
    bool _hasKeyWindowClients() const { return !keyClients_.empty(); }
    void updateKeyWindowStatusIfNecessary();

    bool isWindowAboveAssistant() const { return windowAboveAssistant_; }
    void setWindowAboveAssistant(bool above) { windowAboveAssistant_ = above; }

    // Each refusal logs its cause to the system-gesture log.
    bool allowsShowNotificationsGesture() { return _allowsShowNotificationsGestureFromBanner(false); }
    bool _allowsShowNotificationsGestureFromBanner(bool fromBanner)
    {
        return _allowsShowNotificationsGestureFromBannerContinuingHint(fromBanner, false);
    }
    // A pull carrying on the lock screen's own hint of the centre: the hint already has the
    // sheet partly out, which alone refuses nothing.
    bool allowsShowNotificationsGestureContinuingHint() { return _allowsShowNotificationsGestureFromBannerContinuingHint(false, true); }
    bool _allowsShowNotificationsGestureFromBannerContinuingHint(bool fromBanner, bool continuingHint);
    bool allowsShowNotificationsSystemGesture();
    bool allowsHideNotificationsGesture();
    bool allowsDismissBannerGesture();
    static bool shouldSuppressAlertForBulletin(const std::shared_ptr<POBulletin>& bulletin);

private:
    std::shared_ptr<HTBulletinWindowController> self() { return std::static_pointer_cast<HTBulletinWindowController>(shared_from_this()); }
    void _setWantsKeyWindow(bool wants);
    void _createWindow();
    void _tellKeyClients(bool becameKey);

    std::shared_ptr<HTBulletinWindow> window_;
    std::shared_ptr<HTBulletinRootViewController> rootViewController_;
    // Made with the first window and kept for every later one.
    std::shared_ptr<SHScene> scene_;
    std::vector<std::shared_ptr<HTBulletinWindowClient>> windowClients_;
    std::vector<std::shared_ptr<HTBulletinWindowClient>> keyClients_;
    std::vector<std::string> busyReasons_;
    FNWeakCollection<HTBulletinBusyClient> busyClients_;
    bool wantsKeyWindow_ = false;
    bool windowAboveAssistant_ = false;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTBulletinWindowController", [this](FNHoldReport& report) { report.addEach("bulletin window busy", busyReasons_); });
};
