#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Live facts of the connected vehicle. The simulated vehicle starts at the "AmbientBrightness" of
// device.plist's "CarAccessory" (0 when absent) and follows what a test sets.
class VHVehicleInformation : public FNObject {
public:
    static constexpr std::int64_t kAmbientBrightnessNight = 2;

    VHVehicleInformation();
    std::int64_t ambientBrightness() const { return ambientBrightness_; }
    void setAmbientBrightnessForSimulation(std::int64_t brightness) { ambientBrightness_ = brightness; }

private:
    std::atomic<std::int64_t> ambientBrightness_{0};
};

// An accessory the phone knows by its certificate serial number, with the protocols applications
// may speak to it.
class VHVehicleAccessory : public FNObject {
public:
    VHVehicleAccessory(std::string certificateSerialNumber, std::vector<std::string> protocols)
        : certificateSerialNumber_(std::move(certificateSerialNumber)), protocols_(std::move(protocols))
    {
    }
    const std::string& certificateSerialNumber() const { return certificateSerialNumber_; }
    const std::vector<std::string>& protocols() const { return protocols_; }

private:
    const std::string certificateSerialNumber_;
    const std::vector<std::string> protocols_;
};

// A vehicle the phone was connected to before.
class VHPairedVehicle : public FNObject {
public:
    static constexpr std::int64_t kPairingStatusPaired = 2;

    VHPairedVehicle(std::string certificateSerialNumber, std::int64_t pairingStatus, std::vector<std::string> protocols)
        : certificateSerialNumber_(std::move(certificateSerialNumber)), pairingStatus_(pairingStatus),
          accessoryProtocols_(std::move(protocols))
    {
    }
    const std::string& certificateSerialNumber() const { return certificateSerialNumber_; }
    std::int64_t pairingStatus() const { return pairingStatus_; }
    const std::vector<std::string>& accessoryProtocols() const { return accessoryProtocols_; }

private:
    const std::string certificateSerialNumber_;
    const std::int64_t pairingStatus_;
    const std::vector<std::string> accessoryProtocols_;
};

// The accessories of the connected car. Simulated from device.plist's "CarAccessory"
// "Accessories": a list of {"CertificateSerialNumber", "Protocols"}.
class VHVehicleAccessoryManager : public FNObject {
public:
    std::shared_ptr<VHVehicleAccessory> vehicleAccessoryForCertificateSerialNumber(const std::string& serial) const;
};

// Posted on the system-wide distributed centre when the list of paired vehicles changed.
inline constexpr const char* VHPairedVehiclesDidChangeNotification = "VHPairedVehiclesDidChangeNotification";

// The vehicles the phone knows. Simulated from device.plist's "CarAccessory" "PairedVehicles": a
// list of {"CertificateSerialNumber", "PairingStatus", "Protocols"}, replaced by what a test sets
// (which posts VHPairedVehiclesDidChangeNotification, as pairing does).
class VHPairedVehicleManager : public FNObject {
public:
    std::vector<std::shared_ptr<VHPairedVehicle>> allVehicles() const;
    static void setAllVehiclesForSimulation(std::vector<std::shared_ptr<VHPairedVehicle>> vehicles);
};
