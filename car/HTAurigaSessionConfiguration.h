#pragma once

#include "car/HTAurigaSessionConfiguring.h"
#include "foundation/FNObject.h"

class VHVehicleInformation;

// One car session: the car's screen, its accessory and vehicle facts, and what the head unit can
// do. Made by the car-screen manager when a car screen connects; only the setters below change
// it, while the session is set up.
class HTAurigaSessionConfiguration : public FNObject, public HTAurigaSessionConfiguring {
public:
    HTAurigaSessionConfiguration(std::shared_ptr<VHVehicleInformation> vehicleInformation,
                                 std::shared_ptr<AQExternalDevice> device, std::shared_ptr<PWScreen> screen);
    // The main screen laid out as a touch car display on the left, for the car home screen when
    // no car is connected.
    static std::shared_ptr<HTAurigaSessionConfiguration> configurationForSettingsLayout();

    const std::shared_ptr<VHVehicleInformation>& vehicleInformation() const { return vehicleInformation_; }

    void setGeoSupported(bool flag) { geoSupported_ = flag; }
    void setKnownVehicle(bool flag) { knownVehicle_ = flag; }
    void setPairedVehicle(bool flag) { pairedVehicle_ = flag; }
    void setAcBackSupported(bool flag) { acBackSupported_ = flag; }
    // Keeps the stored set when the new one is it or equal to it.
    void setSessionProtocols(const std::shared_ptr<const std::set<std::string>>& protocols);

    // HTAurigaSessionConfiguring
    std::shared_ptr<AQExternalDevice> device() const override { return device_; }
    HTAurigaInteractionAffordances interactionAffordances() const override { return interactionAffordances_; }
    std::int32_t layoutJustification() const override { return layoutJustification_; }
    std::shared_ptr<SHSDisplay> display() const override { return display_; }
    std::shared_ptr<PWScreen> screen() const override { return screen_; }
    float screenScale() const override { return screenScale_; }
    std::shared_ptr<PWTraitCollection> traitCollection() const override { return traitCollection_; }
    bool isACBackSupported() const override { return acBackSupported_; }
    bool isAmbientBrightnessNighttime() const override;
    bool isConnectedWirelessly() const override { return connectedWirelessly_; }
    bool isGeoSupported() const override { return geoSupported_; }
    bool isKnownVehicle() const override { return knownVehicle_; }
    bool isOEMIconVisible() const override { return OEMIconVisible_; }
    bool isPairedVehicle() const override { return pairedVehicle_; }
    std::shared_ptr<const std::set<std::string>> sessionProtocols() const override { return protocols_; }

    std::string description() const override;

    // The affordances a screen's capabilities allow.
    static HTAurigaInteractionAffordances interactionAffordancesForScreen(const PWScreen& screen);

private:
    HTAurigaSessionConfiguration() = default;

    std::shared_ptr<VHVehicleInformation> vehicleInformation_;
    std::shared_ptr<AQExternalDevice> device_;
    HTAurigaInteractionAffordances interactionAffordances_ = 0;
    std::int32_t layoutJustification_ = 0;
    std::shared_ptr<SHSDisplay> display_;
    std::shared_ptr<PWScreen> screen_;
    float screenScale_ = 0;
    std::shared_ptr<PWTraitCollection> traitCollection_;
    bool connectedWirelessly_ = false;
    bool geoSupported_ = false;
    bool knownVehicle_ = false;
    bool OEMIconVisible_ = false;
    bool pairedVehicle_ = false;
    std::shared_ptr<const std::set<std::string>> protocols_ = std::make_shared<const std::set<std::string>>();
    bool acBackSupported_ = false;
};
