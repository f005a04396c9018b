#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The thermal service, simulated in the process over the system-wide notify centre: the current
// pressure level is the state of kTHThermalNotificationName, posted on every change.
inline constexpr const char* kTHThermalNotificationName = "com.varnel.system.thermalpressurelevel";
inline constexpr const char* kTHThermalNotificationAlert = "com.varnel.system.thermalalert";
inline constexpr const char* kTHThermalNotificationDecision = "com.varnel.system.thermaldecision";

int THThermalNotificationCurrentLevel();
// The level the service gives a numbered behaviour; 8 is the urgent level. Unknown behaviours
// give a level above any the service reports.
int _THThermalNotificationLevelForBehavior(int behavior);

// The simulated service: a new current level, posted.
void THThermalSimulateLevel(int level);

// The thermal state as diagnostics describe it, a line each.
std::vector<std::string> THCopyThermalStateDescription();
// The device's service event log: each event a list of lines, the most recent hundred kept.
void THServiceEventLogRecord(std::vector<std::string> lines);
std::vector<std::vector<std::string>> THServiceEventLogEntries();
