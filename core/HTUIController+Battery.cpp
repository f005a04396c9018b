/*
 * Turns each power source report into the controller's battery state and acts on what changed. The
 * update keeps the old values, overwrites the members, then compares the two to decide on
 * notifications, the connect sound, waking the screen, the critical-level restart or shutdown, and
 * usage tracking. The later steps read members set by the earlier ones, so their order matters.
 * Changes of AC power and of external charging accessories end in one shared wake routine; the
 * unsupported charger has its own wake path and an alert it must take down again.
 */
#include "core/HTUIController.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTDismissOnlyAlertItem.h"
#include "core/HTDefaults.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "device/HTBatteryUsage.h"
#include "device/HTLowPowerAlertItem.h"
#include "device/HTPowerNotifications.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplayServices.h"
#include "lockscreen/HTLockScreenManager.h"
#include "power/BYBatteryDeviceController.h"
#include "power/PMSPowerManagement.h"
#include "audio/SoundServices.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kFullyCharged = "com.varnel.hearth.fullycharged";
constexpr const char* kPluggedIn = "com.varnel.hearth.pluggedin";
constexpr const char* kACStatusChanged = "HTUIACStatusChangedNotification";
constexpr const char* kUnsupportedChargerStatusChanged = "HTUIUnsupportedChargingAccessoryStatusChangedNotification";
constexpr const char* kExternalChargeAccessoryStatusChanged = "HTUIExternalChargeAccessoryConnectedStatusChangedNotification";
constexpr unsigned kPowerConnectedSound = 1106;
constexpr int kACPowerUnlockSource = 13;
constexpr int kChargingAccessoryUnlockSource = 14;
constexpr int kUnsupportedChargerUnlockSource = 16;
constexpr int kLowBatteryLogPercentage = 20;

// The ceiling, less the float's own noise: 0.15 is 15 %, not 16.
int percentageOf(float capacity)
{
    // Taking off 1e-3 absorbs the float error: 0.15f times 100 is just above 15 and would
    // otherwise round up. A true 0.152 gives 15.199 and still becomes 16.
    return std::clamp(static_cast<int>(std::ceil(static_cast<double>(capacity) * 100 - 1e-3)), 0, 100);
}

// Boots the user did not start by hand make no charging sound.
bool quietBoot()
{
    // With no Hearth application the answer is false, so the sound is allowed.
    auto hearth = Hearth::sharedApplicationIfExists();
    return hearth && (hearth->launchedForUserTransition() || hearth->isRestartForLanguageSetup() ||
                      hearth->launchedAfterLanguageRestart() || hearth->isBootingDark());
}

} // namespace

int HTUIController::batteryCapacityAsPercentage() const
{
    return percentageOf(batteryCapacity_);
}

void HTUIController::updateBatteryState(const FNValue& powerSource)
{
    // Read before the members are overwritten; the AC, low-battery and newly-plugged tests below
    // compare against these. Being powered includes charging without AC.
    const bool wasOnAC = isOnACPower_;
    const bool wasPowered = isOnACPower_ || isBatteryCharging_;
    const int oldPercentage = batteryCapacityAsPercentage();
    auto power = HTDefaults::localDefaults()->powerDefaults();
    const bool hideACPower = power->hideACPower();

    // A battery that reports no maximum says nothing about its charge: keep the last one.
    const double maximum = powerSource["MaxCapacity"].doubleValue();
    // When this is false batteryCapacity_ keeps its value, and the alert level below is not
    // updated from it. A current of 45 over a maximum of 60 gives 0.75, and a current above the
    // maximum is held at 1.
    const bool capacityKnown = maximum > 0 && std::isfinite(maximum);
    if (capacityKnown)
        batteryCapacity_ = static_cast<float>(std::clamp(powerSource["CurrentCapacity"].doubleValue() / maximum, 0.0, 1.0));
    else if (!powerSource["MaxCapacity"].isNull())
        FNLog("Ignoring a battery capacity over a maximum of %@", powerSource["MaxCapacity"]);
    // While hideACPower is set, both AC and charging read as false, whatever the source reports.
    isOnACPower_ = powerSource["ExternalConnected"].boolValue() && !hideACPower;
    // Uses the capacity just stored, so it must follow it. Being full switches charging off even
    // if the source still reports IsCharging.
    const bool fullyCharged = powerSource["FullyCharged"].boolValue() || batteryCapacity_ > 0.999f;
    isBatteryCharging_ = !fullyCharged && !hideACPower && powerSource["IsCharging"].boolValue();

    // Reads ExternalConnected itself, not isOnACPower_, so hiding AC power cannot make a connected
    // charger look unsupported.
    const bool unsupportedCharger = !powerSource["ExternalConnected"].boolValue() &&
                                    !powerSource["ExternalChargeCapable"].boolValue() &&
                                    powerSource["AdapterInfo"].isNumber() &&
                                    powerSource["AdapterInfo"].integerValue() == kPMSReturnUnsupported;
    // While the display is tethered the accessory flag keeps its last value.
    if (!KLSDisplayServicesDisplayIsTethered())
        setIsConnectedToUnsupportedChargingAccessory(unsupportedCharger);

    const bool chargeIncapable = isOnACPower_ && !powerSource["ExternalChargeCapable"].boolValue();
    if (chargeIncapable != isConnectedToChargeIncapablePowerSource_) {
        // Stored before the post, so an observer that reads it back finds the new state.
        isConnectedToChargeIncapablePowerSource_ = chargeIncapable;
        FNNotificationCenter::defaultCenter()->postNotificationName(HTUIBatteryNotChargingStatusChangedNotification);
    }
    const int percentage = batteryCapacityAsPercentage();
    // Acts on the crossing only: going from 21 to 20 writes the log, going from 20 to 19 does not.
    if (oldPercentage > kLowBatteryLogPercentage && percentage <= kLowBatteryLogPercentage && HTFLogEnabled())
        if (auto hearth = Hearth::sharedApplicationIfExists())
            hearth->writeLogFile();

    // The sound is for connecting alone, while the usage log, the notification and the wake follow
    // a change in either direction.
    if (isOnACPower_ != wasOnAC) {
        if (isOnACPower_ && !quietBoot())
            SoundServicesPlaySystemSound(kPowerConnectedSound);
        HTLogBatteryUsageForPowerSourceChange(isOnACPower_);
        FNNotificationCenter::defaultCenter()->postNotificationName(kACStatusChanged, nullptr, powerSource);
        ACPowerChanged();
    }

    const int voltage = static_cast<int>(powerSource["Voltage"].integerValue());
    // The log is saved first because both branches below take the system down. On AC it restarts,
    // otherwise it powers off, and the workspace functions stand in when there is no Hearth
    // application.
    if (powerSource["AtCriticalLevel"].boolValue()) {
        HTLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(percentage, voltage);
        auto hearth = Hearth::sharedApplicationIfExists();
        if (isOnACPower_) {
            FNLog("Restarting immediately due to kPMSPSAtCriticalLevelKey battery notification");
            if (hearth)
                hearth->reboot();
            else
                HTWorkspaceRestart(false);
        } else {
            FNLog("Shutting down immediately due to kPMSPSAtCriticalLevelKey battery notification");
            if (hearth)
                hearth->powerDown();
            else
                HTWorkspaceShutDownNow();
        }
    } else if (capacityKnown && !powerSource["CapacityEstimated"].boolValue()) {
        // An estimated capacity, an unknown maximum or a critical report leaves the alert's level
        // as it was.
        HTLowPowerAlertItem::setBatteryLevel(percentage);
    }

    auto notify = FCNotifyCenter::sharedInstance();
    int fullyChargedState = 0;
    // The published state turns to 1 at 90 percent, a looser test than fullyCharged above, which
    // needs the source's flag or more than 0.999.
    if (percentage < 90) {
        // Both halves need a start with neither AC nor charging, so moving from charging alone to
        // AC is not a new plug-in.
        const bool newlyPlugged = (isOnACPower_ && !wasPowered) || (isBatteryCharging_ && !wasPowered && !isOnACPower_);
        HTStartBatteryUsageTracking();
        if (newlyPlugged)
            HTSetHasChargedPartially(true);
    } else {
        fullyChargedState = 1;
        if (isOnACPower_ || isBatteryCharging_) {
            HTResetBatteryUsageAtFullCharge();
        } else {
            // Only the report in which power went away records the start capacity and resets
            // usage; later reports on battery just start tracking.
            if (wasPowered) {
                batteryLoggingStartCapacity_ = percentage;
                HTResetBatteryUsageAtFullCharge();
            }
            HTStartBatteryUsageTracking();
        }
    }
    // The state is set before the post so that a listener reading it in response gets the new
    // value. This pair runs on each report, the plugged-in pair only on a change.
    notify->setStateForName(kFullyCharged, fullyChargedState);
    notify->post(kFullyCharged);
    const bool pluggedIn = isOnACPower_ || isBatteryCharging_;
    if (pluggedIn_ != pluggedIn) {
        pluggedIn_ = pluggedIn;
        notify->setStateForName(kPluggedIn, pluggedIn ? 1 : 0);
        notify->post(kPluggedIn);
    }

    const long logLevel = power->lowBatteryLevel();
    // An exact match, not a threshold: with a level of 15, each report at 15 percent off power
    // saves again. Zero or less turns this off.
    if (!isOnACPower_ && !isBatteryCharging_ && logLevel > 0 && logLevel == percentage) {
        HTLowPowerAlertItem::saveLowBatteryLogWithCapacityVoltage(percentage, voltage);
        HTSaveBatteryUsageToDefaults();
    }
}

void HTUIController::ACPowerChanged()
{
    _possiblyWakeForPowerStatusChangeWithUnlockSource(kACPowerUnlockSource);
}

void HTUIController::_possiblyWakeForPowerStatusChangeWithUnlockSource(int source)
{
    // A latched, enabled case keeps the screen from being woken or unlocked. Otherwise a locked UI
    // gets an unlock request that also turns the screen on, and an unlocked one has its idle timer
    // reset.
    if (auto hearth = Hearth::sharedApplicationIfExists(); hearth && hearth->caseIsEnabledAndLatched())
        return;
    auto lockScreen = HTLockScreenManager::sharedInstance();
    if (lockScreen->isUILocked()) {
        lockScreen->unlockUIFromSourceWithOptions(source, FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true},
                                                                               {"HTUIUnlockOptionsStartFadeInAnimation", true}}));
        return;
    }
    if (auto backlight = HTBacklightController::sharedInstanceIfExists())
        backlight->resetIdleTimerAndUndim(true);
}

void HTUIController::setIsConnectedToUnsupportedChargingAccessory(bool connected)
{
    if (connected == isConnectedToUnsupportedChargingAccessory_)
        return;
    isConnectedToUnsupportedChargingAccessory_ = connected;
    // The alert is made only when boot is complete and the UI is unlocked; a locked UI gets just
    // the unlock request. In each case the change is stored and posted.
    if (connected && HTWorkspaceIsSystemBootComplete()) {
        auto lockScreen = HTLockScreenManager::sharedInstance();
        if (lockScreen->isUILocked()) {
            lockScreen->unlockUIFromSourceWithOptions(kUnsupportedChargerUnlockSource,
                                                      FNValue::dictionary({{HTUIUnlockOptionsTurnOnScreenFirstKey, true}}));
        } else {
            if (auto backlight = HTBacklightController::sharedInstanceIfExists())
                backlight->resetIdleTimerAndUndim(true);
            unsupportedChargerAlert_ =
                std::make_shared<HTDismissOnlyAlertItem>(HTAlertItem::localizedString("UNSUPPORTED_CHARGING_ACCESSORY"), "");
            HTAlertItemsController::sharedInstance()->activateAlertItem(unsupportedChargerAlert_);
        }
    } else if (!connected && unsupportedChargerAlert_) {
        // The exchange empties the member before the call, so it is already null if deactivation
        // leads back here.
        HTAlertItemsController::sharedInstance()->deactivateAlertItemReason(std::exchange(unsupportedChargerAlert_, nullptr),
                                                                            HTAlertItemDeactivationReasonProgrammatic);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(kUnsupportedChargerStatusChanged);
}

void HTUIController::externalChargingAccessoriesChanged()
{
    const auto devices = BYBatteryDeviceController::sharedInstance()->connectedDevices();
    // One external device that supplies power is enough; internal batteries do not count, and an
    // empty list gives false.
    const bool connected = std::any_of(devices.begin(), devices.end(),
                                       [](const auto& device) { return !device->isInternal() && device->isPowerSource(); });
    if (connected == isConnectedToExternalChargingAccessory_)
        return;
    isConnectedToExternalChargingAccessory_ = connected;
    FNNotificationCenter::defaultCenter()->postNotificationName(kExternalChargeAccessoryStatusChanged);
    // Runs for both attaching and detaching, since the early return above lets only changes
    // through.
    _possiblyWakeForPowerStatusChangeWithUnlockSource(kChargingAccessoryUnlockSource);
}
