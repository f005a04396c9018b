#include "managedconfig/MNProfileConnection.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"

std::shared_ptr<MNProfileConnection> MNProfileConnection::sharedConnection()
{
    static const auto connection = std::make_shared<MNProfileConnection>();
    return connection;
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

void MNProfileConnection::setEffectiveValueForSetting(const FNValue& value, const std::string& setting)
{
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
    FNNotificationCenter::defaultCenter()->postNotificationName(MNEffectiveSettingsChangedNotification);
}
