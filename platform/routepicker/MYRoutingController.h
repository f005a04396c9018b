#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MYRoutingController;

// One place audio can go: the handset, a speaker, a headset, a wireless receiver.
struct MYRoute {
    std::string routeName;
    bool isHandset = false;
    // A receiver that can show the screen as well as play.
    bool isWirelessDisplay = false;
    bool operator==(const MYRoute&) const = default;
};

class MYRoutingControllerDelegate {
public:
    virtual ~MYRoutingControllerDelegate() = default;
    virtual void routingControllerAvailableRoutesDidChange(const std::shared_ptr<MYRoutingController>&) {}
};

// The route picker: the routes the device offers now and the one picked. The simulated device
// sets them for every picker at once (setDeviceRoutes), and each picker tells its delegate.
class MYRoutingController : public FNObject {
public:
    explicit MYRoutingController(std::string name);
    ~MYRoutingController() override;

    const std::string& name() const { return name_; }
    void setDelegate(std::weak_ptr<MYRoutingControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::vector<MYRoute> availableRoutes() const;
    // Nothing while no route is picked.
    std::optional<MYRoute> pickedRoute() const;
    bool handsetRouteIsPicked() const;
    bool routeOtherThanHandsetAvailable() const;
    bool wirelessDisplayRoutesAvailable() const;
    // 0 off, 1 looking for routes; looking costs power, so the picker's owner turns it off.
    int discoveryMode() const { return discoveryMode_; }
    void setDiscoveryMode(int mode) { discoveryMode_ = mode; }
    // The user picks one of the available routes (out of range: nothing); every picker is told.
    void pickRouteAtIndex(int index);

    // Control interface of the simulated device: the routes and the index of the picked one.
    static void setDeviceRoutes(std::vector<MYRoute> routes, int pickedIndex);

private:
    static void _tellPickers();

    std::string name_;
    int discoveryMode_ = 0;
    std::weak_ptr<MYRoutingControllerDelegate> delegate_;
};
