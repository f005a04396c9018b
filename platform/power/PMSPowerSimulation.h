#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "power/PMSPowerManagement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class PMSNotificationPort;
class FNHoldReport;
class PMSRegistryEntry;

// One call the shell made to power management, with its arguments.
using PMSCall = FNRecordedCall;

// One power assertion this process holds.
struct PMSAssertion {
    PMSAssertionID identifier = 0;
    std::string type;
    int level = 0;
    std::string name;
    FNDate startWhen;
};

// The device's power management, simulated in the process: the PMS functions record every call
// here and act on this state; tests and the simulated device send the system-power messages,
// schedule power events, publish the battery's readings and give other processes assertions.
// Idle sleep is enabled once the boot is complete and an enable-idle-sleep assertion is on, and
// only while no process holds a no-idle-sleep assertion. Thread-safe.
class PMSPowerSimulation : public FNObject {
public:
    PMSPowerSimulation();
    ~PMSPowerSimulation() override;

    static std::shared_ptr<PMSPowerSimulation> sharedInstance();
    // Back to a system that has just started: no registrations, assertions, events or calls.
    void resetForTesting();

    // The shared simulation, after recording the call (how every PMS function begins).
    static std::shared_ptr<PMSPowerSimulation> recordingCall(std::string name, std::vector<FNValue> arguments = {});
    void recordCall(std::string name, std::vector<FNValue> arguments = {});
    std::vector<PMSCall> callsForTesting() const;
    std::vector<PMSCall> callsNamedForTesting(std::string_view name) const;
    void clearCallsForTesting();

    // System-power messages. Sending one queues it on every registered port, each with a fresh
    // notification identifier (answered in the order of registration); the ports' run-loop
    // sources deliver them.
    std::vector<std::intptr_t> sendMessage(std::uint32_t messageType);
    // Whether a client allowed the power change of that notification.
    bool isPowerChangeAllowed(std::intptr_t notificationID) const;
    std::size_t registrationCount() const;

    // Assertions of this process, in the order created.
    std::vector<PMSAssertion> assertionsForTesting() const;
    std::optional<PMSAssertion> assertionNamed(const std::string& name) const;
    // What another process holds, as PMSCopyAssertionsByProcess answers it; an empty list removes it.
    void setAssertionsOfProcess(int processIdentifier, FNValue::Array assertions);
    // Makes the next calls fail, as a busy power manager would.
    void setAssertionCreationFails(bool fails);
    void setCopyAssertionsByProcessFails(bool fails);
    bool isIdleSleepEnabled() const;

    // Scheduled power events; a change is posted (kPMSSchedulePowerEventNotification).
    void schedulePowerEvent(FNDate time, const std::string& scheduledBy, const std::string& eventType);
    void clearScheduledPowerEvents();

    // The battery's readings in its power-source entry; the internal battery of the battery-device
    // service follows its level and charging, and a change is posted
    // (kPMSPowerSourceChangedNotification).
    void publishPowerSourceProperties(const FNValue& properties);

    // Low power mode, as the user turns it on or off: a change sets the system-wide state of
    // kPMSBatterySaverModeNotification (1 on, 0 off) and posts it; a repeat does nothing.
    void setBatterySaverModeActive(bool active);
    bool isBatterySaverModeActive() const;

    // The registry entries, the same objects for the life of the process.
    std::shared_ptr<PMSRegistryEntry> registryEntry(const std::string& path) const;

    // PMS functions.
    PMSConnection registerPort(PMSPowerCallback callback, std::shared_ptr<PMSNotificationPort>* port);
    int deregisterPort(const std::shared_ptr<PMSNotificationPort>& port);
    int allowPowerChange(PMSConnection connection, std::intptr_t notificationID);
    int createAssertion(const std::string& type, int level, const std::string& name, PMSAssertionID* assertionID);
    int releaseAssertion(PMSAssertionID assertionID);
    int copyAssertionsByProcess(std::map<int, FNValue::Array>* assertionsByProcess) const;
    // The assertions this process holds, for the holds registry.
    void _reportHolds(FNHoldReport& report) const;
    FNValue copyScheduledPowerEvents() const;

private:
    struct Registration {
        PMSConnection connection;
        std::weak_ptr<PMSNotificationPort> port;
    };
    struct State {
        std::vector<Registration> registrations;
        PMSConnection nextConnection = 1;
        std::intptr_t nextNotificationID = 1;
        std::map<std::intptr_t, PMSConnection> outstandingNotifications;
        std::vector<std::intptr_t> allowedNotifications;
        std::vector<PMSAssertion> assertions;
        PMSAssertionID nextAssertionID = 1;
        std::map<int, FNValue::Array> otherAssertions;
        bool assertionCreationFails = false;
        bool copyAssertionsFails = false;
        FNValue::Array scheduledEvents;
        bool batterySaverModeActive = false;
    };

    mutable std::mutex mutex_;
    State state_;
    FNCallRecorder calls_;
    const std::shared_ptr<PMSRegistryEntry> rootDomain_;
    const std::shared_ptr<PMSRegistryEntry> powerSource_;
};
