#pragma once

#include <optional>
#include <string>

// Battery usage since the last full charge: the awake time on battery and the standby time,
// carried across restarts by the usage defaults and appended as lines to the usage log
// ("/home/Library/Logs/VarnelSupport/general.log", written only when it already exists). Time
// asleep does not count as usage. Main thread; the battery monitor drives it.

// Record kinds of the usage log.
inline constexpr int kHTBatteryUsageFullChargeReset = 1;
inline constexpr int kHTBatteryUsageConnected = 2;
inline constexpr int kHTBatteryUsageDisconnected = 3;

// While tracking: starts the usage and standby clocks where they have not started.
void HTStartBatteryUsageTracking();
// Adds the time since the usage clock started (not while going to sleep) and restarts the clock;
// with restartOnly it only restarts the clock.
void HTUpdateBatteryUsageTime(bool restartOnly);
void HTSetHasChargedPartially(bool flag);
bool HTHasChargedPartially();
bool HTHasBatteryUsageData();
double HTGetBatteryUsageTime();
double HTGetStandbyTime();
// "HH:MM:SS", nothing when no usage was counted.
std::optional<std::string> HTCopyFormattedBatteryUsageTime();
void HTLogBatteryUsageForPowerSourceChange(bool connected);
// Appends "date,kind,usage,standby,capacity%,voltage,amperage"; except for a disconnect, nothing
// under a minute of usage is logged.
void HTWriteBatteryUsageLogLine(int kind);
void HTResetBatteryUsageAtFullCharge();
// Takes the saved figures (only when both times were saved) and clears them from the defaults.
void HTLoadBatteryUsageFromDefaults();
void HTSaveBatteryUsageToDefaults();
