/*
 * Forwards each power call to the simulated power management. recordingCall() notes the call's
 * name and arguments and gives the object that then carries it out, so the record is made before
 * the outcome is known.
 */
#include "power/PMSPowerManagement.h"

#include "power/PMSPowerSimulation.h"

PMSConnection PMSRegisterForSystemPower(PMSPowerCallback callback, std::shared_ptr<PMSNotificationPort>* port)
{
    return PMSPowerSimulation::recordingCall("PMSRegisterForSystemPower")->registerPort(std::move(callback), port);
}

int PMSDeregisterForSystemPower(const std::shared_ptr<PMSNotificationPort>& port)
{
    return PMSPowerSimulation::recordingCall("PMSDeregisterForSystemPower")->deregisterPort(port);
}

int PMSAllowPowerChange(PMSConnection connection, std::intptr_t notificationID)
{
    return PMSPowerSimulation::recordingCall("PMSAllowPowerChange", {connection, static_cast<long>(notificationID)})
        ->allowPowerChange(connection, notificationID);
}

int PMSAssertionCreateWithName(const std::string& type, int level, const std::string& name,
                               PMSAssertionID* assertionID)
{
    return PMSPowerSimulation::recordingCall("PMSAssertionCreateWithName", {type, level, name})
        ->createAssertion(type, level, name, assertionID);
}

// Calls createAssertion directly, not through PMSAssertionCreateWithName, so one creation leaves
// one record under this function's name.
int PMSAssertionCreateWithProperties(const FNValue& properties, PMSAssertionID* assertionID)
{
    const FNValue& type = properties["AssertType"];
    const FNValue& name = properties["AssertName"];
    const FNValue& level = properties["AssertLevel"];
    // Checked before recordingCall(), so a refused dictionary leaves no record. The caller's
    // identifier is set to 0 when a pointer was given; a null pointer is accepted here.
    if (!type.isString() || !name.isString()) {
        if (assertionID)
            *assertionID = 0;
        return kPMSReturnBadArgument;
    }
    // A missing or non-integer level counts as on, 255, while an explicit 0 is kept as off.
    const int value = level.isInteger() ? static_cast<int>(level.integerValue()) : kPMSAssertionLevelOn;
    return PMSPowerSimulation::recordingCall("PMSAssertionCreateWithProperties", {type, value, name})
        ->createAssertion(type.stringValue(), value, name.stringValue(), assertionID);
}

int PMSAssertionRelease(PMSAssertionID assertionID)
{
    return PMSPowerSimulation::recordingCall("PMSAssertionRelease", {assertionID})->releaseAssertion(assertionID);
}

int PMSCopyAssertionsByProcess(std::map<int, FNValue::Array>* assertionsByProcess)
{
    return PMSPowerSimulation::recordingCall("PMSCopyAssertionsByProcess")->copyAssertionsByProcess(assertionsByProcess);
}

FNValue PMSCopyScheduledPowerEvents()
{
    return PMSPowerSimulation::recordingCall("PMSCopyScheduledPowerEvents")->copyScheduledPowerEvents();
}
