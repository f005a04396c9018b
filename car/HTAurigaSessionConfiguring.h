#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class AQExternalDevice;
class PWScreen;
class PWTraitCollection;
class SHSDisplay;

// How the driver can interact with the car display: bit flags.
using HTAurigaInteractionAffordances = std::uint32_t;
inline constexpr HTAurigaInteractionAffordances HTAurigaInteractionAffordanceKnob = 1;
inline constexpr HTAurigaInteractionAffordances HTAurigaInteractionAffordanceTouchButton = 2;
inline constexpr HTAurigaInteractionAffordances HTAurigaInteractionAffordanceTouchGesture = 4;

// Why the car screen is locked out, if it is.
using HTAurigaLockOutMode = std::int64_t;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeUnknown = 0;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeNone = 1;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModePasscode = 2;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeNoVesper = 3;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeThermal = 4;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeBlocked = 5;
inline constexpr HTAurigaLockOutMode HTAurigaLockOutModeSteward = 6;

// Names for the logs.
std::string HTAurigaLockOutModeDescription(HTAurigaLockOutMode mode);
std::string HTAurigaInteractionAffordancesDescription(HTAurigaInteractionAffordances affordances);
std::string HTAurigaDriverSideDescription(std::int32_t layoutJustification);

// What every car view, window and layout reads of one car session.
class HTAurigaSessionConfiguring {
public:
    virtual ~HTAurigaSessionConfiguring() = default;
    virtual std::shared_ptr<AQExternalDevice> device() const = 0;
    virtual HTAurigaInteractionAffordances interactionAffordances() const = 0;
    // 0: the status bar and layout anchor sit on the left; 1: on the right.
    virtual std::int32_t layoutJustification() const = 0;
    virtual std::shared_ptr<SHSDisplay> display() const = 0;
    virtual std::shared_ptr<PWScreen> screen() const = 0;
    virtual float screenScale() const = 0;
    virtual std::shared_ptr<PWTraitCollection> traitCollection() const = 0;
    virtual bool isACBackSupported() const = 0;
    virtual bool isAmbientBrightnessNighttime() const = 0;
    virtual bool isConnectedWirelessly() const = 0;
    virtual bool isGeoSupported() const = 0;
    virtual bool isKnownVehicle() const = 0;
    virtual bool isOEMIconVisible() const = 0;
    virtual bool isPairedVehicle() const = 0;
    virtual std::shared_ptr<const std::set<std::string>> sessionProtocols() const = 0;
};
