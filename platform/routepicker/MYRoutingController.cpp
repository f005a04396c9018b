/*
 * Keeps one list of routes and one picked index for the whole process, so a pick made through one
 * controller shows in all of them. Controllers enter a list of raw pointers when built and leave
 * it when destroyed. Both ways of changing the routes end by walking that list to tell the
 * delegates.
 */
#include "routepicker/MYRoutingController.h"

#include "foundation/FNProcessState.h"

#include <algorithm>

namespace {

struct DeviceRoutes {
    std::vector<MYRoute> routes{{"Handset", true}};
    int picked = 0;
    std::vector<MYRoutingController*> pickers;
};

DeviceRoutes& device()
{
    static DeviceRoutes shared;
    return shared;
}

const FNProcessStateReset kResetRoutes([] {
    // Controllers can outlive a reset, so their list is carried over; without it, one still alive
    // would hear of no later change.
    auto pickers = std::move(device().pickers);
    device() = DeviceRoutes();
    device().pickers = std::move(pickers);
});

} // namespace

MYRoutingController::MYRoutingController(std::string name) : name_(std::move(name))
{
    device().pickers.push_back(this);
}

MYRoutingController::~MYRoutingController()
{
    std::erase(device().pickers, this);
}

std::vector<MYRoute> MYRoutingController::availableRoutes() const
{
    return device().routes;
}

std::optional<MYRoute> MYRoutingController::pickedRoute() const
{
    const auto& routes = device().routes;
    // setDeviceRoutes stores its index unchecked, so the range is tested here: with two routes, -1
    // or 2 gives nothing.
    if (device().picked < 0 || device().picked >= static_cast<int>(routes.size()))
        return std::nullopt;
    return routes[device().picked];
}

bool MYRoutingController::handsetRouteIsPicked() const
{
    auto picked = pickedRoute();
    return picked && picked->isHandset;
}

bool MYRoutingController::routeOtherThanHandsetAvailable() const
{
    return std::any_of(device().routes.begin(), device().routes.end(), [](const MYRoute& route) { return !route.isHandset; });
}

bool MYRoutingController::wirelessDisplayRoutesAvailable() const
{
    return std::any_of(device().routes.begin(), device().routes.end(), [](const MYRoute& route) { return route.isWirelessDisplay; });
}

void MYRoutingController::pickRouteAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(device().routes.size()))
        return;
    device().picked = index;
    _tellPickers();
}

void MYRoutingController::setDeviceRoutes(std::vector<MYRoute> routes, int pickedIndex)
{
    device().routes = std::move(routes);
    device().picked = pickedIndex;
    _tellPickers();
}

void MYRoutingController::_tellPickers()
{
    // Walks a copy, since a delegate may make or destroy controllers and so change the live list.
    const auto pickers = device().pickers;
    for (MYRoutingController* picker : pickers) {
        // A delegate told may let go of another picker: one gone since hears nothing.
        if (std::find(device().pickers.begin(), device().pickers.end(), picker) == device().pickers.end())
            continue;
        // The strong reference keeps the controller alive while its delegate runs.
        const auto held = std::static_pointer_cast<MYRoutingController>(picker->weak_from_this().lock());
        if (!held)
            continue;
        if (auto delegate = picker->delegate_.lock())
            delegate->routingControllerAvailableRoutesDidChange(held);
    }
}
