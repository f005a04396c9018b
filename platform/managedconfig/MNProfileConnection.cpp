#include "managedconfig/MNProfileConnection.h"

#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"

namespace {

constexpr const char* kDirectory = "/home/Library/ConfigurationProfiles";
constexpr const char* kPath = "/home/Library/ConfigurationProfiles/EffectiveSettings.plist";

} // namespace

std::shared_ptr<MNProfileConnection> MNProfileConnection::sharedConnection()
{
    static FNProcessWide<MNProfileConnection> connection;
    return connection.get();
}

const FNValue& MNProfileConnection::settingsLocked() const
{
    if (settings_)
        return *settings_;
    settings_ = FNValue::dictionary();
    if (!FNFileManager::defaultManager()->fileExistsAtPath(kPath))
        return *settings_;
    std::string error;
    auto read = FNPropertyListSerialization::propertyListWithContentsOfFile(kPath, nullptr, &error);
    if (!read || !read->isDictionary())
        FNLog("Ignoring the effective profile settings in %s: %@", kPath, read ? "not a dictionary" : error);
    else
        settings_ = *read;
    return *settings_;
}

FNValue MNProfileConnection::effectiveValueForSetting(const std::string& setting) const
{
    std::lock_guard lock(mutex_);
    return settingsLocked()[setting];
}

void MNProfileConnection::setEffectiveValueForSetting(const FNValue& value, const std::string& setting)
{
    {
        std::lock_guard lock(mutex_);
        FNValue settings = settingsLocked();
        if (value.isNull())
            settings.remove(setting);
        else
            settings.set(setting, value);
        FNFileManager::defaultManager()->createDirectoryAtPath(kDirectory, true);
        if (!FNPropertyListSerialization::writePropertyListToFile(settings, kPath, FNPropertyListFormat::Binary))
            FNLog("Could not save the effective profile settings to %s", kPath);
        settings_ = std::move(settings);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(MNEffectiveSettingsChangedNotification);
}
