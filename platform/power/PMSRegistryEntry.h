#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

// The root power domain and the battery's power source in the device registry.
inline const std::string kPMSRootDomainRegistryPath = "PowerService:/PowerConnection/PowerRootDomain";
inline const std::string kPMSPowerSourceRegistryPath = "PowerService:/PowerSource/Battery";

// One entry of the device registry: a named object with properties that the hardware and its
// drivers publish, of which clients may set only those the entry lets them. The simulated power
// management (PMSPowerSimulation) owns the entries and records every change a client makes.
class PMSRegistryEntry : public FNObject {
public:
    PMSRegistryEntry(std::string path, std::set<std::string> settableKeys);

    // The entry at the path, nullptr for a path that names none.
    static std::shared_ptr<PMSRegistryEntry> fromPath(const std::string& path);

    const std::string& path() const { return path_; }
    // Null when the entry has no such property.
    FNValue property(const std::string& key) const;
    FNValue properties() const;
    // A client's change: kPMSReturnNotPermitted for a key the entry does not let clients set.
    int setProperty(const std::string& key, const FNValue& value);

    // What the hardware publishes, whatever the key (the simulation).
    void publishProperty(const std::string& key, const FNValue& value);
    void resetForTesting();

    std::string description() const override;

private:
    const std::string path_;
    const std::set<std::string> settableKeys_;
    mutable std::mutex mutex_;
    FNValue properties_ = FNValue::dictionary();
};
