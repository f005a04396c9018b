#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class PMSNotificationPort;

// The system's power management as the shell calls it: the system-power messages around sleep
// and wake, named power assertions, scheduled power events and the assertions every process
// holds. Every call is recorded by the simulated power management (PMSPowerSimulation).

inline constexpr int kPMSReturnSuccess = 0;
inline constexpr int kPMSReturnError = 1;
inline constexpr int kPMSReturnNotFound = 2;
inline constexpr int kPMSReturnNotPermitted = 3;
// What a power source reports as its adapter when the adapter is not one the device supports.
inline constexpr int kPMSReturnUnsupported = 4;

// System-power messages.
inline constexpr std::uint32_t kPMSMessageCanSystemSleep = 1;
inline constexpr std::uint32_t kPMSMessageSystemWillSleep = 2;
inline constexpr std::uint32_t kPMSMessageSystemWillNotSleep = 3;
inline constexpr std::uint32_t kPMSMessageSystemWillPowerOn = 4;
inline constexpr std::uint32_t kPMSMessageSystemHasPoweredOn = 5;

// Posted system-wide when low power mode turns on or off; its state is 1 while it is on.
inline constexpr const char* kPMSBatterySaverModeNotification = "com.varnel.system.batterysavermode";

// Posted system-wide when the battery's power-source entry has new readings.
inline constexpr const char* kPMSPowerSourceChangedNotification = "com.varnel.system.powersources.source";

// The connection to the root power domain a registration gives; 0 is none.
using PMSConnection = int;
using PMSPowerCallback = std::function<void(std::uint32_t messageType, std::intptr_t notificationID)>;

// Registers for the system-power messages: answers the connection (0 when refused) and, in
// *port, the port whose run-loop source calls the callback on the run loop it is added to.
PMSConnection PMSRegisterForSystemPower(PMSPowerCallback callback, std::shared_ptr<PMSNotificationPort>* port);
int PMSDeregisterForSystemPower(const std::shared_ptr<PMSNotificationPort>& port);
// Lets the sleep that a can-sleep or will-sleep message announced go ahead.
int PMSAllowPowerChange(PMSConnection connection, std::intptr_t notificationID);

// Power assertions: held from creation until released.
using PMSAssertionID = std::uint32_t;
inline const std::string kPMSAssertionTypeEnableIdleSleep = "EnableIdleSleep";
inline const std::string kPMSAssertionTypeNoIdleSleep = "NoIdleSleepAssertion";
inline constexpr int kPMSAssertionLevelOff = 0;
inline constexpr int kPMSAssertionLevelOn = 255;

int PMSAssertionCreateWithName(const std::string& type, int level, const std::string& name,
                               PMSAssertionID* assertionID);
// The same from a dictionary of "AssertType", "AssertLevel" and "AssertName"; a dictionary
// without a type or a name is refused with kPMSReturnBadArgument.
inline constexpr int kPMSReturnBadArgument = static_cast<int>(0xE00002C2);
int PMSAssertionCreateWithProperties(const FNValue& properties, PMSAssertionID* assertionID);
int PMSAssertionRelease(PMSAssertionID assertionID);
// Every process's assertions by process identifier, each a dictionary with "AssertType",
// "AssertLevel", "AssertName" and, when known, "AssertStartWhen" (a date).
int PMSCopyAssertionsByProcess(std::map<int, FNValue::Array>* assertionsByProcess);

// The system's scheduled power events, each a dictionary with "time" (a date), "scheduledby" and
// "eventtype" (strings); null when none is scheduled. A change of them is posted system-wide.
FNValue PMSCopyScheduledPowerEvents();
inline const std::string kPMSSchedulePowerEventNotification = "com.varnel.system.PMSSchedulePowerEventNotification";
