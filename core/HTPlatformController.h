#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNBundle;

inline constexpr const char* kHTInternalSettingsBundlePath = "/System/Library/InternalSettings.bundle";

// The device facts every part of the shell asks instead of the platform: names and identifiers,
// capabilities, the kind of installation, and the default home-screen layouts that ship in the
// shell's bundle. The flags and the name are read once when it is made; the layouts on first use.
class HTPlatformController : public FNObject {
public:
    // Reads the device facts from the device-property service. The shell uses the shared
    // instance; tests make their own for each device.
    HTPlatformController();

    static std::shared_ptr<HTPlatformController> sharedInstance();

    // Asked of the device-property service on every call; nothing when it has no string answer.
    std::optional<std::string> systemBuildVersion() const;
    std::optional<std::string> hardwareModel() const;
    std::optional<std::string> productType() const;
    std::optional<std::string> uniqueDeviceIdentifier() const;
    // Asked again only when the device's answers may have changed.
    std::optional<std::string> deviceClass() const;

    const std::optional<std::string>& localizedPlatformName() const { return localizedDeviceName_; }
    bool hasGasGauge() const { return hasGasGauge_; }
    bool supportsOpenGLES2() const { return supportsOpenGLES2_; }
    bool isInternalInstall() const { return internalInstall_; }
    bool isCarrierInstall() const { return carrierInstall_; }
    bool isSingleCoreDevice() const { return singleCoreDevice_; }
    bool isQ9Device() const { return isQ9Device_; }
    bool isAurigaDevice() const { return aurigaDevice_; }
    bool isMosaicDevice() const { return mosaicDevice_; }
    bool supportsAllMosaicFeatures() const { return supportsAllMosaicFeatures_; }
    // The bundle of settings and resources that only internal installs carry
    // (kHTInternalSettingsBundlePath); nullptr on other installs or when it is not there.
    std::shared_ptr<FNBundle> internalSettingsBundle() const;
    // Asked on every call: the device-management developer status is "development".
    bool isDeveloperInstall() const;

    // The default layouts, null when the bundle has none (or none that can be read).
    FNValue defaultIconState();
    FNValue defaultAurigaIconState();
    // The leaf identifiers the default home-screen layout names, in order, each once.
    const std::vector<std::string>& defaultIconStateDisplayIdentifiers();

    // Loads the three layout fields, once per controller; concurrent first callers wait for it.
    void _loadDefaultIconInfoIfNecessary();

private:
    std::once_flag defaultIconInfoOnce_;
    FNValue defaultAurigaIconState_;
    FNValue defaultIconState_;
    std::vector<std::string> defaultIconStateDisplayIdentifiers_;
    mutable std::mutex deviceClassMutex_;
    mutable std::optional<std::uint64_t> deviceClassGeneration_;
    mutable std::optional<std::string> deviceClass_;
    std::optional<std::string> localizedDeviceName_;
    bool hasGasGauge_ = false;
    bool supportsOpenGLES2_ = false;
    bool internalInstall_ = false;
    bool carrierInstall_ = false;
    bool singleCoreDevice_ = false;
    bool isQ9Device_ = false;
    bool aurigaDevice_ = false;
    bool mosaicDevice_ = false;
    bool supportsAllMosaicFeatures_ = false;
};
