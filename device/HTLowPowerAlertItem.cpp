#include "device/HTLowPowerAlertItem.h"

#include "aggregation/AGClient.h"
#include "alerts/HTAlertItemsController.h"
#include "applications/HTModelessSyncController.h"
#include "audio/SoundServices.h"
#include "batterysaver/TDBatterySaver.h"
#include "core/HTDefaults.h"
#include "core/HTPlatformController.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "device/HTBatteryUsage.h"
#include "device/HTPowerNotifications.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNDateFormatter.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "telephony/HTTelephonyManager.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWStatusBar.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr const char* kLowPowerAlertPresented = "com.varnel.hearth.lowPowerAlertPresented";
constexpr const char* kLowPowerModeAction = "com.varnel.hearth.lowBatteryAlertAction.lowPowerMode";
constexpr const char* kCloseAction = "com.varnel.hearth.lowBatteryAlertAction.close";
constexpr const char* kFaultReportDirectory = "/home/Library/Logs/FaultReporter";
constexpr unsigned kLowBatterySound = 1006;

// The thresholds and what the last accepted level left behind, for the whole process.
struct LevelState {
    int thresholds[2] = {PWStatusBar::lowBatteryLevel() / 2, PWStatusBar::lowBatteryLevel()};
    int lastLevel = 100;
    int lastIndex = 2;
};

LevelState& levelState()
{
    static LevelState state;
    return state;
}

const FNProcessStateReset kResetLevels([] { levelState() = LevelState(); });

bool isBatteryCharging()
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return controller && controller->isBatteryCharging();
}

std::string formattedPercent(int level)
{
    if (auto hearth = Hearth::sharedApplicationIfExists())
        return hearth->formattedPercentStringForNumber(level / 100.0);
    return FNFormat("%d%%", level);
}

std::string answerOr(const char* key, const std::string& fallback)
{
    const FNValue answer = DQCopyAnswer(key);
    return answer.isString() ? answer.stringValue() : fallback;
}

std::string newUUIDString()
{
    std::random_device device;
    std::mt19937_64 generator(device());
    const std::uint64_t high = generator(), low = generator();
    char text[37];
    std::snprintf(text, sizeof text, "%08llX-%04llX-4%03llX-%04llX-%012llX",
                  static_cast<unsigned long long>(high >> 32), static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFF),
                  static_cast<unsigned long long>(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
    return text;
}

std::string formattedDate(const std::string& pattern)
{
    FNDateFormatter formatter;
    formatter.setLocale(FNLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    formatter.setDateFormat(pattern);
    return formatter.stringFromDate(FNClock::current().now());
}

void countAction(const char* key)
{
    AGClientAddValueForScalarKey(key, 1);
}

std::string formattedSeconds(double seconds)
{
    const long whole = static_cast<long>(seconds);
    return FNFormat("%02ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60, whole % 60);
}

} // namespace

int HTLowPowerAlertItem::_thresholdForLevel(int level)
{
    const auto& state = levelState();
    if (level > state.thresholds[1])
        return 2;
    return level > state.thresholds[0] ? 1 : 0;
}

bool HTLowPowerAlertItem::_shouldIgnoreChangeToBatteryLevel(int level)
{
    const int last = levelState().lastLevel;
    if (isBatteryCharging() && level < last)
        return last - level < 3;
    if (HTPlatformController::sharedInstance()->hasGasGauge())
        return false;
    return std::abs(last - level) < 2;
}

void HTLowPowerAlertItem::setBatteryLevel(int level)
{
    if (_shouldIgnoreChangeToBatteryLevel(level))
        return;
    const bool charging = isBatteryCharging();
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTLowPowerBatteryLevelChangedNotification, nullptr,
        FNValue::dictionary({{HTLowPowerBatteryLevelChangedNotificationKeyBatteryLevel, level},
                             {HTLowPowerBatteryLevelChangedNotificationKeyIsCharging, charging}}));
    auto& state = levelState();
    const int index = _thresholdForLevel(level);
    if (index != state.lastIndex) {
        auto alerts = HTAlertItemsController::sharedInstance();
        alerts->deactivateAlertItemsOfClass<HTLowPowerAlertItem>();
        // A device that starts charging from a low level right after launch is not alerted.
        const bool crossedDown = index <= 1 && index < state.lastIndex;
        if (crossedDown && !(state.lastLevel == 100 && charging)) {
            if (!HTDefaults::localDefaults()->powerDefaults()->hideLowPowerAlerts())
                alerts->activateAlertItem(std::make_shared<HTLowPowerAlertItem>(state.thresholds[index]));
            auto telephony = HTTelephonyManager::sharedTelephonyManagerCreatingIfNecessary(false);
            if ((index == 0 && telephony && telephony->inCall()) || DQGetBoolAnswer("green-tea"))
                SoundServicesPlaySystemSound(kLowBatterySound);
            if (auto sync = HTModelessSyncController::sharedInstanceIfExists(); sync && sync->isSyncing())
                sync->gotLowBatteryWarning();
        }
    }
    state.lastIndex = index;
    state.lastLevel = level;
}

void HTLowPowerAlertItem::configureRequirePasscodeForActions(bool, bool requirePasscode)
{
    auto sheet = alertSheet();
    sheet->setTitle(localizedString("LOW_BATT_TITLE"));
    std::string message = FNFormat(localizedString("LOW_BATT_MSG_LEVEL"), formattedPercent(static_cast<int>(talkLevel_)));
    if (auto sync = HTModelessSyncController::sharedInstanceIfExists(); sync && sync->isSyncing()) {
        const std::string network = DQGetBoolAnswer("wapi") ? "WLAN" : "WIFI";
        std::string key = "SYNC_LOW_POWER";
        if (sync->isWirelessSyncing())
            key = (sync->isAutoSyncing() ? "AUTO_" : "") + network + "_SYNC_LOW_POWER";
        message += ". " + localizedString(key);
    }
    sheet->setMessage(message);
    lowPowerButtonIndex_ = kNoButton;
    closeButtonIndex_ = kNoButton;
    if (requirePasscode)
        return;
    if (isLowPowerModeSupported() && TDBatterySaver::batterySaver()->getPowerMode() == 0)
        lowPowerButtonIndex_ = sheet->addButtonWithTitle(localizedString("ENABLE_LOW_POWER"));
    closeButtonIndex_ = sheet->addButtonWithTitle(localizedString("CLOSE"));
    if (lowPowerButtonIndex_ != kNoButton)
        sheet->setCancelButtonIndex(closeButtonIndex_);
}

bool HTLowPowerAlertItem::isLowPowerModeSupported() const
{
    // Low power mode needs a battery that reports its charge exactly.
    return DQGetBoolAnswer("gas-gauge-battery");
}

void HTLowPowerAlertItem::willActivate()
{
    FCNotifyCenter::sharedInstance()->post(kLowPowerAlertPresented);
}

void HTLowPowerAlertItem::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index == lowPowerButtonIndex_) {
        _enableLowPowerMode();
    } else if (index == closeButtonIndex_ && lowPowerButtonIndex_ != kNoButton) {
        countAction(kCloseAction);
    }
    buttonDismissed();
}

void HTLowPowerAlertItem::_enableLowPowerMode()
{
    TDBatterySaver::batterySaver()->setPowerMode(1);
    countAction(kLowPowerModeAction);
}

std::string HTLowPowerAlertItem::systemVersionDescription()
{
    return FNFormat("%@ %@ (%@)", answerOr("ProductName", "???"), answerOr("ProductVersion", "???"),
                    answerOr("BuildVersion", "???"));
}

void HTLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(int capacity, int voltage)
{
    std::string assertions;
    HTEnumeratePowerAssertionsByProcess([&assertions](const std::string& process, const std::string& name,
                                                      const std::string& description) {
        assertions += process + ": " + (name.empty() ? "Unnamed" : name) + "\t" + description + "\n";
    });
    if (assertions.empty())
        return;
    const std::string version = systemVersionDescription();
    std::string text = FNFormat("Fault Identifier: %@\nFaultReporter Key:   %@\nDate:                %@\nOS Version:          %@\n\n",
                                newUUIDString(), answerOr("InverseDeviceID", ""),
                                formattedDate("yyyy-MM-dd HH:mm:ss ZZZ"), version);
    text += assertions + "\n";
    const FNValue history = HTWorkspaceCopySleepWakeHistory();
    if (const FNValue::Array* entries = history.asArray(); entries && !entries->empty()) {
        text += "Recent Sleeps and Wakes\n";
        for (const FNValue& entry : *entries) {
            text += entry["type"].stringValue() + " " + FNFormat("%@", entry["time"]) + "\n";
            if (entry["reason"].isString())
                text += entry["reason"].stringValue() + "\n";
        }
        text += "\n";
    }
    const double usage = HTGetBatteryUsageTime();
    const double standby = HTGetStandbyTime();
    text += FNFormat("Hardware Model: %@\nAwake Time: %@ (%d)\nStandby Time: %@ (%d)\nPartial Charge: %@\nCapacity: %d\nVoltage: %d mV\n",
                     answerOr("HWModelStr", ""), formattedSeconds(usage), static_cast<int>(usage),
                     formattedSeconds(standby), static_cast<int>(standby), HTHasChargedPartially() ? "1" : "0",
                     capacity, voltage);
    const std::string contents =
        FNFormat("{\"os_version\":\"%@\",\"bug_type\":\"120\"}\n", version) + text;

    auto files = FNFileManager::defaultManager();
    if (!files->fileExistsAtPath(kFaultReportDirectory))
        files->createDirectoryAtPath(kFaultReportDirectory, false);
    const std::string path =
        FNPathByAppendingComponent(kFaultReportDirectory, "LowBatteryLog-" + formattedDate("yyyy-MM-dd-HHmmss") + ".fault");
    std::string error;
    if (!FNDataWriteToFile(FNData(contents.begin(), contents.end()), path, &error))
        FNLog("Write error when trying to save %@: %@", path, error);
}
