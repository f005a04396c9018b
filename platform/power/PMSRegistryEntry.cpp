/*
 * Stores an entry's properties behind its own lock and offers two ways to write: clients go
 * through `setProperty`, which records and checks the key, and the simulation uses
 * `publishProperty` directly.
 */
#include "power/PMSRegistryEntry.h"

#include "foundation/FNFormat.h"
#include "power/PMSPowerManagement.h"
#include "power/PMSPowerSimulation.h"

PMSRegistryEntry::PMSRegistryEntry(std::string path, std::set<std::string> settableKeys)
    : path_(std::move(path)), settableKeys_(std::move(settableKeys))
{
}

std::shared_ptr<PMSRegistryEntry> PMSRegistryEntry::fromPath(const std::string& path)
{
    return PMSPowerSimulation::recordingCall("PMSRegistryEntryFromPath", {path})->registryEntry(path);
}

FNValue PMSRegistryEntry::property(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    return properties_[key];
}

FNValue PMSRegistryEntry::properties() const
{
    std::lock_guard lock(mutex_);
    return properties_;
}

int PMSRegistryEntry::setProperty(const std::string& key, const FNValue& value)
{
    // Recorded before the check, so refused changes are listed too, and before `mutex_` is taken,
    // so the simulation is not entered with the entry locked.
    PMSPowerSimulation::sharedInstance()->recordCall("PMSRegistryEntrySetProperty", {path_, key, value});
    if (!settableKeys_.contains(key))
        return kPMSReturnNotPermitted;
    publishProperty(key, value);
    return kPMSReturnSuccess;
}

void PMSRegistryEntry::publishProperty(const std::string& key, const FNValue& value)
{
    std::lock_guard lock(mutex_);
    // Publishing null removes the key, so it also disappears from `properties()`.
    if (value.isNull())
        properties_.remove(key);
    else
        properties_.set(key, value);
}

void PMSRegistryEntry::resetForTesting()
{
    std::lock_guard lock(mutex_);
    properties_ = FNValue::dictionary();
}

std::string PMSRegistryEntry::description() const
{
    return FNFormat("<%s: %p; path = %s>", className(), static_cast<const void*>(this), path_);
}
