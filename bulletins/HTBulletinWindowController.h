#pragma once

#include "foundation/FNHoldRegistry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <string>
#include <vector>

// Told when the shared notification window stops being busy, so a banner held back can show.
class HTBulletinWindowClient {
public:
    virtual ~HTBulletinWindowClient() = default;
    virtual void bulletinWindowStoppedBeingBusy() {}
};

// The shared notification window's controller, as far as transitions need it: the reasons the
// window counts as busy (a transition on the main screen), and the clients waiting for it to
// be free. Main thread only.
class HTBulletinWindowController : public FNObject {
public:
    static std::shared_ptr<HTBulletinWindowController> sharedInstance();

    // Removing an absent reason is harmless.
    void setBusyForReason(bool busy, const std::string& reason);
    bool isBusy() const { return !busyReasons_.empty(); }
    const std::vector<std::string>& busyReasons() const { return busyReasons_; }
    // Held weakly.
    void addBusyClient(const std::shared_ptr<HTBulletinWindowClient>& client) { busyClients_.add(client); }
    void removeBusyClient(const HTBulletinWindowClient* client) { busyClients_.remove(client); }
    // The presenters that keep the window up while they show in it (the notification centre);
    // held weakly, adding one twice keeps it once.
    void addWindowClient(const std::shared_ptr<FNObject>& client) { windowClients_.add(client); }
    void removeWindowClient(const FNObject* client) { windowClients_.remove(client); }
    bool hasWindowClient(const FNObject* client) const { return windowClients_.contains(client); }

private:
    std::vector<std::string> busyReasons_;
    FNWeakCollection<HTBulletinWindowClient> busyClients_;
    FNWeakCollection<FNObject> windowClients_;
    const std::shared_ptr<FNHoldSource> holdSource_ = FNHoldRegistry::addSource(
        "HTBulletinWindowController", [this](FNHoldReport& report) { report.addEach("bulletin window busy", busyReasons_); });
};
