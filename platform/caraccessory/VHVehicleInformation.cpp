/*
 * Answers questions about the car from the "CarAccessory" part of the device description.
 * Brightness is read at construction and accessories anew on each lookup, while paired vehicles
 * are read once, on first use, into a list shared under a mutex. Setting that list replaces it and
 * then announces the change; when set before the first read, it keeps the description's vehicles
 * from being loaded.
 */
#include "caraccessory/VHVehicleInformation.h"

#include "foundation/FNDistributedNotificationCenter.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"

#include <mutex>
#include <optional>

namespace {

std::vector<std::string> VHVehicleProtocols(const FNValue& list)
{
    std::vector<std::string> protocols;
    // Entries that are not strings are dropped without a log, so the result can be shorter than
    // the list.
    for (std::size_t index = 0; index < list.count(); ++index)
        if (list[index].isString())
            protocols.push_back(list[index].stringValue());
    return protocols;
}

// The car accessory's list under the key, each entry a dictionary; others are logged and left out.
std::vector<FNValue> VHVehicleEntries(const char* key)
{
    const FNValue list = DQCopyDeviceDescription()["CarAccessory"][key];
    std::vector<FNValue> entries;
    if (!list.isNull() && !list.isArray())
        FNLogError("VHVehicle: the car accessory's %s is not a list", key);
    for (std::size_t index = 0; index < list.count(); ++index) {
        if (list[index].isDictionary())
            entries.push_back(list[index]);
        else
            FNLogError("VHVehicle: ignoring an entry of the car accessory's %s that is not a dictionary", key);
    }
    return entries;
}

struct VHPairedVehiclesState {
    std::mutex mutex;
    // No value means the description has not been read yet; an empty list is a real answer and is
    // not read again.
    std::optional<std::vector<std::shared_ptr<VHPairedVehicle>>> vehicles;
};

VHPairedVehiclesState& VHPairedVehicles()
{
    static FNProcessWide<VHPairedVehiclesState> state;
    return *state.get();
}

} // namespace

VHVehicleInformation::VHVehicleInformation()
    : ambientBrightness_(DQCopyDeviceDescription()["CarAccessory"]["AmbientBrightness"].integerValue())
{
}

std::shared_ptr<VHVehicleAccessory>
VHVehicleAccessoryManager::vehicleAccessoryForCertificateSerialNumber(const std::string& serial) const
{
    // An empty serial matches nothing, even an entry whose own serial reads as empty. With
    // duplicates the first entry wins.
    for (const FNValue& entry : VHVehicleEntries("Accessories"))
        if (entry["CertificateSerialNumber"].stringValue() == serial && !serial.empty())
            return std::make_shared<VHVehicleAccessory>(serial, VHVehicleProtocols(entry["Protocols"]));
    return nullptr;
}

std::vector<std::shared_ptr<VHPairedVehicle>> VHPairedVehicleManager::allVehicles() const
{
    VHPairedVehiclesState& state = VHPairedVehicles();
    std::lock_guard lock(state.mutex);
    if (!state.vehicles) {
        state.vehicles.emplace();
        for (const FNValue& entry : VHVehicleEntries("PairedVehicles"))
            state.vehicles->push_back(std::make_shared<VHPairedVehicle>(entry["CertificateSerialNumber"].stringValue(),
                                                                        entry["PairingStatus"].integerValue(),
                                                                        VHVehicleProtocols(entry["Protocols"])));
    }
    // Copies the list under the lock, but the vehicle objects themselves are shared with other
    // callers.
    return *state.vehicles;
}

void VHPairedVehicleManager::setAllVehiclesForSimulation(std::vector<std::shared_ptr<VHPairedVehicle>> vehicles)
{
    {
        // The inner block releases the mutex before the post, so an observer that calls
        // allVehicles() in response does not wait on a lock held here.
        VHPairedVehiclesState& state = VHPairedVehicles();
        std::lock_guard lock(state.mutex);
        state.vehicles = std::move(vehicles);
    }
    FNDistributedNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfoDeliverImmediately(
        VHPairedVehiclesDidChangeNotification, std::string(), FNValue(), true);
}
