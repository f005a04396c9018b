#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The shell's view of system power: the sleep and wake messages with the two flags other parts
// read and the in-process sleep and wake notifications; boot completion in the root power domain
// with the enable-idle-sleep assertion; the no-idle-sleep assertion held while named reasons
// exist; and, while power-event tracking is on, a bounded sleep/wake history and a record of the
// scheduled power events. Main thread; the power messages arrive through the main run loop.

inline constexpr const char* HTWorkspaceWillSleepNotification = "HTWorkspaceWillSleepNotification";
// Posted (no object) when the battery comes onto or off power that cannot charge it.
inline constexpr const char* HTUIBatteryNotChargingStatusChangedNotification =
    "HTUIBatteryNotChargingStatusChangedNotification";
inline constexpr const char* HTWorkspaceDidWakeFromSleepNotification = "HTWorkspaceDidWakeFromSleepNotification";

// The history keeps this many entries, dropping the oldest.
inline constexpr std::size_t kHTSleepWakeHistoryLimit = 400;

// From the will-sleep message to the next will-not-sleep or has-powered-on message.
bool HTWorkspaceIsSystemGoingToSleep();
// From the will-power-on message to the next will-sleep message.
bool HTWorkspaceIsSystemPoweringOn();
bool HTWorkspaceIsSystemBootComplete();

// Tells the root power domain that the boot is complete, registers for the power messages on the
// current run loop, enables idle sleep (unless the debugging defaults disable it) and takes the
// no-idle-sleep assertion until the first reason is removed. Called once at launch.
void HTWorkspaceNoteSystemBootComplete();
// Adds (prevent) or removes a reason that keeps the system from idle sleeping; the no-idle-sleep
// assertion is held while any is left. After boot completion a reason is required.
void HTWorkspaceSetPreventIdleSleepForReason(bool prevent, const std::optional<std::string>& reason);
// What the power messages do (the registration's callback).
void HTWorkspaceHandlePowerMessage(std::uint32_t messageType, std::intptr_t notificationID);

// Power-event tracking: while on, the scheduled power events are recorded, and sleep and wake go
// into the history; turning it off drops both.
void HTWorkspaceSetObservesScheduledPowerEvents(bool observe);
// {"%f" of the event's time: [events]}; null while not tracking.
FNValue HTWorkspaceCopyScheduledPowerEvents();
// [{"time", "type" ("Sleep" or "Wake"), "reason" (wakes only), "usage", "standby"}]; null when none.
FNValue HTWorkspaceCopySleepWakeHistory();

// Calls the block with the process name, the assertion name and a description ("type == level",
// ", held for HH:MM:SS" when its start is known) for every power assertion of every process.
void HTEnumeratePowerAssertionsByProcess(
    const std::function<void(const std::string& process, const std::string& assertion, const std::string& description)>&
        block);
