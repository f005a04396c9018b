#include "managedconfig/MNProfileConnection.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"

std::shared_ptr<MNProfileConnection> MNProfileConnection::sharedConnection()
{
    static FNProcessWide<MNProfileConnection> connection;
    return connection.get();
}

const FNValue& MNProfileConnection::settingsLocked() const
{
    if (settings_)
        return *settings_;
    const FNSavedFile::Reading reading = file_.read();
    settings_ = reading.hasValue() ? reading.value : FNValue::dictionary();
    return *settings_;
}

FNValue MNProfileConnection::effectiveValueForSetting(const std::string& setting) const
{
    std::lock_guard lock(mutex_);
    return settingsLocked()[setting];
}

bool MNProfileConnection::hasInstalledProfiles() const
{
    std::lock_guard lock(mutex_);
    return settingsLocked().isDictionary() && settingsLocked().count() > 0;
}

void MNProfileConnection::_writeSetting(const FNValue& value, const std::string& setting) const
{
    std::lock_guard lock(mutex_);
    FNValue settings = settingsLocked();
    if (value.isNull())
        settings.remove(setting);
    else
        settings.set(setting, value);
    // A failed write is logged by the file; the settings hold for this run either way.
    file_.write(settings, FNPropertyListFormat::Binary);
    settings_ = std::move(settings);
}

void MNProfileConnection::setEffectiveValueForSetting(const FNValue& value, const std::string& setting)
{
    _writeSetting(value, setting);
    FNNotificationCenter::defaultCenter()->postNotificationName(MNEffectiveSettingsChangedNotification);
    FNNotificationCenter::defaultCenter()->postNotificationName(MNProfileListChangedNotification);
}

void MNProfileConnection::addObserver(const std::shared_ptr<MNProfileConnectionObserver>& observer)
{
    std::lock_guard lock(mutex_);
    observers_.add(observer);
}

void MNProfileConnection::removeObserver(const std::shared_ptr<MNProfileConnectionObserver>& observer)
{
    std::lock_guard lock(mutex_);
    observers_.remove(observer);
}

void MNProfileConnection::notePasscodePolicyChanged(const FNValue& userInfo)
{
    std::vector<std::shared_ptr<MNProfileConnectionObserver>> observers;
    {
        std::lock_guard lock(mutex_);
        observers_.forEach([&](const auto& observer) { observers.push_back(observer); });
    }
    auto self = std::static_pointer_cast<MNProfileConnection>(shared_from_this());
    for (const auto& observer : observers)
        observer->profileConnectionDidReceivePasscodePolicyChangedNotificationUserInfo(self, userInfo);
}

namespace {

std::optional<std::vector<std::string>> stringsOf(const FNValue& names)
{
    const auto* list = names.asArray();
    if (!list)
        return std::nullopt;
    std::vector<std::string> result;
    for (const FNValue& name : *list)
        if (name.isString())
            result.push_back(name.stringValue());
    return result;
}

} // namespace

std::optional<std::vector<std::string>> MNProfileConnection::managedWiFiNetworkNames() const
{
    return stringsOf(effectiveValueForSetting(MNSettingManagedWiFiNetworkNames));
}

std::optional<std::vector<std::string>> MNProfileConnection::managedSystemConfigurationServiceIDs() const
{
    return stringsOf(effectiveValueForSetting(MNSettingManagedSystemConfigurationServiceIDs));
}

void MNProfileConnection::resetAllSettingsToDefaults()
{
    ++settingsResets_;
}

int MNProfileConnection::restrictedBoolValueForFeature(const std::string& feature) const
{
    const FNValue value = effectiveValueForSetting(feature);
    if (!value.isNumber())
        return 0;
    return value.boolValue() ? 1 : 2;
}
