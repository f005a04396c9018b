#include "device/HTBatteryUsage.h"

#include "core/HTDefaults.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FNClock.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileHandle.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWCommon.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "power/PMSRegistryEntry.h"
#include "core/HTUIController.h"

#include <algorithm>
#include <exception>

namespace {

// The home-screen controller's reading once it exists; before, the power source's own.
float batteryCapacity(const std::shared_ptr<PMSRegistryEntry>& source)
{
    if (auto ui = HTUIController::sharedInstanceIfExists())
        return ui->batteryCapacity();
    const double maximum = source ? source->property("MaxCapacity").doubleValue() : 0;
    if (maximum <= 0)
        return 0;
    return static_cast<float>(std::clamp(source->property("CurrentCapacity").doubleValue() / maximum, 0.0, 1.0));
}

} // namespace

namespace {

struct UsageState {
    double usageTime = 0;
    // Uptime seconds, so that setting the wall clock neither adds usage nor takes it away; 0 is
    // not started.
    double usageClockStart = 0;
    double standbyClockStart = 0;
    double storedStandbyTime = 0;
    bool hasUsageData = false;
    bool trackingUsage = false;
    bool chargedPartially = false;
};

UsageState& usageState()
{
    static UsageState usage;
    return usage;
}

const FNProcessStateReset kResetUsage([] { usageState() = UsageState(); });

double now()
{
    return FNClock::current().uptime();
}

std::string usageLogPath()
{
    return FNDevice::homeDirectory() + "/Library/Logs/VarnelSupport/general.log";
}

int powerSourceReading(const std::shared_ptr<PMSRegistryEntry>& source, const char* key)
{
    const FNValue value = source ? source->property(key) : FNValue();
    return value.isNumber() ? static_cast<int>(value.integerValue()) : -1;
}

} // namespace

void HTStartBatteryUsageTracking()
{
    UsageState& usage = usageState();
    if (!usage.trackingUsage)
        return;
    if (usage.usageClockStart == 0)
        usage.usageClockStart = now();
    if (usage.standbyClockStart == 0)
        usage.standbyClockStart = now();
}

void HTUpdateBatteryUsageTime(bool restartOnly)
{
    UsageState& usage = usageState();
    if (!usage.trackingUsage || usage.usageClockStart == 0)
        return;
    if (!restartOnly) {
        if (HTWorkspaceIsSystemGoingToSleep())
            return;
        usage.usageTime += now() - usage.usageClockStart;
    }
    usage.usageClockStart = now();
}

void HTSetHasChargedPartially(bool flag)
{
    usageState().chargedPartially = flag;
}

bool HTHasChargedPartially()
{
    return usageState().chargedPartially;
}

bool HTHasBatteryUsageData()
{
    return usageState().hasUsageData;
}

double HTGetBatteryUsageTime()
{
    HTUpdateBatteryUsageTime(false);
    return usageState().usageTime;
}

double HTGetStandbyTime()
{
    const UsageState& usage = usageState();
    if (usage.standbyClockStart == 0)
        return 0;
    return usage.storedStandbyTime + now() - usage.standbyClockStart;
}

std::optional<std::string> HTCopyFormattedBatteryUsageTime()
{
    const double usage = HTGetBatteryUsageTime();
    if (usage <= 0)
        return std::nullopt;
    return GWFormattedTimeFromSeconds(usage);
}

void HTLogBatteryUsageForPowerSourceChange(bool connected)
{
    HTWriteBatteryUsageLogLine(connected ? kHTBatteryUsageConnected : kHTBatteryUsageDisconnected);
}

void HTWriteBatteryUsageLogLine(int kind)
{
    const double usageTime = HTGetBatteryUsageTime();
    if (kind != kHTBatteryUsageDisconnected && usageTime < 60)
        return;
    const double standbyTime = HTGetStandbyTime();
    const std::string path = usageLogPath();
    auto file = FNFileHandle::fileHandleForWritingAtPath(path);
    if (!file) {
        FNLog("Failed to write usage to %@", path);
        return;
    }
    auto source = PMSRegistryEntry::fromPath(kPMSPowerSourceRegistryPath);
    const int capacity = static_cast<int>(batteryCapacity(source) * 100);
    const std::string line =
        FNFormat("%@,%d,%f,%f,%d,%d,%d\n", FNValue(FNClock::current().now()), kind, usageTime, standbyTime, capacity,
                 powerSourceReading(source, "VarnelRawBatteryVoltage"), powerSourceReading(source, "Amperage"));
    try {
        file->seekToEndOfFile();
        file->writeData(FNData(line.begin(), line.end()));
    } catch (const std::exception& error) {
        FNLog("Failed to write usage to %@: %@", path, error.what());
    }
    file->closeFile();
}

void HTResetBatteryUsageAtFullCharge()
{
    HTWriteBatteryUsageLogLine(kHTBatteryUsageFullChargeReset);
    UsageState& usage = usageState();
    usage.usageTime = 0;
    usage.usageClockStart = 0;
    usage.standbyClockStart = 0;
    usage.storedStandbyTime = 0;
    usage.hasUsageData = true;
    usage.trackingUsage = true;
    usage.chargedPartially = false;
}

void HTLoadBatteryUsageFromDefaults()
{
    auto defaults = HTDefaults::localDefaults()->usageDefaults();
    const FNValue standby = defaults->standbyTime();
    const FNValue usageTime = defaults->batteryUsageTime();
    if (standby.isNull() || usageTime.isNull())
        return;
    // Seconds since a full charge: a number, never negative, and less than a century.
    const auto isUsageTime = [](const FNValue& value) {
        return (value.isInteger() || value.isReal()) && value.doubleValue() >= 0 && value.doubleValue() < 100 * 365.25 * 86400;
    };
    if (!isUsageTime(standby) || !isUsageTime(usageTime)) {
        FNLog("Ignoring the saved battery usage: its times (the defaults %@ %@ and %@ %@) are no times",
              defaults->keyForProperty("standbyTime"), FNLogQuoted(standby.description()),
              defaults->keyForProperty("batteryUsageTime"), FNLogQuoted(usageTime.description()));
        return;
    }
    UsageState& usage = usageState();
    usage.chargedPartially = defaults->hasChargedPartially();
    usage.usageTime = usageTime.doubleValue();
    usage.usageClockStart = now();
    usage.standbyClockStart = now();
    usage.storedStandbyTime = standby.doubleValue();
    usage.hasUsageData = true;
    usage.trackingUsage = true;
    defaults->clearUsageDefaults();
}

void HTSaveBatteryUsageToDefaults()
{
    const double usageTime = HTGetBatteryUsageTime();
    const UsageState& usage = usageState();
    if (usageTime <= 0 || usage.standbyClockStart == 0)
        return;
    auto defaults = HTDefaults::localDefaults()->usageDefaults();
    defaults->setStandbyTime(now() - usage.standbyClockStart + usage.storedStandbyTime);
    defaults->setBatteryUsageTime(usageTime);
    defaults->setHasChargedPartially(usage.chargedPartially);
    defaults->synchronizeDefaults();
}
