/*
 * Keeps one process-wide model of power management. Mutable state sits in `state_` behind a
 * non-recursive mutex, while the two registry entries lock themselves. Calls that reach outside,
 * such as port delivery, port invalidation and notification posts, are made after `mutex_` is
 * released, so whatever they run can call back in. A sent message gets an identifier that waits as
 * outstanding until the receiving connection allows it. Battery readings go into the power-source
 * entry first, then to the battery-device service, and are announced last.
 */
#include "power/PMSPowerSimulation.h"

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "power/BYBatteryDeviceController.h"
#include "power/PMSNotificationPort.h"
#include "power/PMSRegistryEntry.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

// The battery-device service's view of the battery the power-source entry describes; a battery
// that reports no maximum keeps the level it had.
BYBatteryDevice::Readings internalBatteryReadings(const PMSRegistryEntry& source)
{
    // The present level is copied first because the readings are published as a whole; without it,
    // a source with no usable maximum would replace the level with the default.
    BYBatteryDevice::Readings readings;
    for (const auto& device : BYBatteryDeviceController::sharedInstance()->connectedDevices())
        if (device->isInternal())
            readings.percentCharge = device->percentCharge();
    const double maximum = source.property("MaxCapacity").doubleValue();
    if (maximum > 0) {
        // The clamp keeps a current capacity above the maximum at 100 percent and a negative one
        // at 0.
        const double fraction = std::clamp(source.property("CurrentCapacity").doubleValue() / maximum, 0.0, 1.0);
        // Rounds up, so a nearly empty battery shows 1 rather than 0: 1 of 3 gives 33.33 and
        // becomes 34. The small subtraction absorbs floating-point excess: 7 of 100 computes as
        // slightly more than 7 and would otherwise become 8.
        readings.percentCharge = static_cast<int>(std::ceil(fraction * 100 - 1e-3));
    }
    const bool external = source.property("ExternalConnected").boolValue();
    // A charging flag left over from an earlier publication has no effect once external power is
    // gone.
    readings.charging = external && source.property("IsCharging").boolValue();
    readings.powerSourceState = external ? 2 : 1;
    // A source counts as incapable only when it says so with a boolean; a missing property leaves
    // this false.
    readings.chargeIncapablePowerSource = external && source.property("ExternalChargeCapable").isBoolean() &&
                                          !source.property("ExternalChargeCapable").boolValue();
    return readings;
}

// A charge reading is a number or it says nothing: a gauge that answers NaN, an infinity or a
// text leaves the last reading in place.
bool isUsableChargeReading(const std::string& key, const FNValue& value)
{
    // Only the two keys used in the level calculation are checked; other properties may hold a
    // value of whatever kind.
    if (key != "CurrentCapacity" && key != "MaxCapacity")
        return true;
    return value.isInteger() || (value.isReal() && std::isfinite(value.doubleValue()));
}

} // namespace

// Clients may set the two listed keys on the root domain. The battery's set is empty, so
// `setProperty` refuses every key there and its values come through `publishProperty`.
PMSPowerSimulation::PMSPowerSimulation()
    : rootDomain_(std::make_shared<PMSRegistryEntry>(kPMSRootDomainRegistryPath,
                                                     std::set<std::string>{"System Boot Complete", "System Idle Seconds"})),
      powerSource_(std::make_shared<PMSRegistryEntry>(kPMSPowerSourceRegistryPath, std::set<std::string>{}))
{
}

PMSPowerSimulation::~PMSPowerSimulation() = default;

std::shared_ptr<PMSPowerSimulation> PMSPowerSimulation::sharedInstance()
{
    // Never destroyed: assertions and ports may reach it while the process ends.
    static auto* simulation = new std::shared_ptr<PMSPowerSimulation>(std::make_shared<PMSPowerSimulation>());
    // Set up after `simulation`, which both lambdas reach without a capture because it is static.
    // Function-local statics are initialized once, even when several threads make the first call.
    static const FNProcessStateReset reset([] { (*simulation)->resetForTesting(); });
    // Reset in place, so it stays registered for the life of the process.
    static const bool registered = [] {
        FNHoldRegistry::addProcessWideSource("PMSPowerSimulation",
                                             [](FNHoldReport& report) { (*simulation)->_reportHolds(report); });
        return true;
    }();
    (void)registered;
    return *simulation;
}

void PMSPowerSimulation::_reportHolds(FNHoldReport& report) const
{
    // The lock is held while the report is filled, so adding to the report must not call back into
    // this object.
    std::lock_guard lock(mutex_);
    for (const PMSAssertion& assertion : state_.assertions)
        report.add("power assertion", assertion.type + " " + assertion.name);
}

void PMSPowerSimulation::resetForTesting()
{
    std::vector<Registration> registrations;
    {
        std::lock_guard lock(mutex_);
        // The registrations are taken out before the state is replaced, so their ports can still
        // be invalidated once the lock is released. Replacing the state also clears the injected
        // failures and restarts the identifiers at 1.
        registrations = std::move(state_.registrations);
        state_ = State();
        calls_.clear();
    }
    for (const Registration& registration : registrations)
        if (auto port = registration.port.lock())
            port->invalidate();
    // The entries are emptied in place, so pointers handed out earlier by `registryEntry` keep
    // working after a reset.
    rootDomain_->resetForTesting();
    powerSource_->resetForTesting();
    // The notification's state is stored outside this object and has to be cleared separately.
    // Nothing is posted for it.
    FCNotifyCenter::sharedInstance()->setStateForName(kPMSBatterySaverModeNotification, 0);
}

std::shared_ptr<PMSPowerSimulation> PMSPowerSimulation::recordingCall(std::string name, std::vector<FNValue> arguments)
{
    // Recording comes before the caller's own work, so a call that is later refused or fails is
    // still in the list.
    std::shared_ptr<PMSPowerSimulation> simulation = sharedInstance();
    simulation->recordCall(std::move(name), std::move(arguments));
    return simulation;
}

void PMSPowerSimulation::recordCall(std::string name, std::vector<FNValue> arguments)
{
    calls_.record(std::move(name), std::move(arguments));
}

std::vector<PMSCall> PMSPowerSimulation::callsForTesting() const
{
    return calls_.calls();
}

std::vector<PMSCall> PMSPowerSimulation::callsNamedForTesting(std::string_view name) const
{
    return calls_.callsNamed(name);
}

void PMSPowerSimulation::clearCallsForTesting()
{
    calls_.clear();
}

// System-power messages

PMSConnection PMSPowerSimulation::registerPort(PMSPowerCallback callback, std::shared_ptr<PMSNotificationPort>* port)
{
    if (!callback || !port) {
        FNLogError("Refusing a system-power registration without a callback or a port");
        // Zero can stand for failure because connections are numbered from 1.
        return 0;
    }
    std::lock_guard lock(mutex_);
    const PMSConnection connection = state_.nextConnection++;
    *port = std::make_shared<PMSNotificationPort>(connection, std::move(callback));
    // Only a weak reference is kept, so the caller owns the port, and dropping its last reference
    // ends the registration without a deregistration.
    state_.registrations.push_back({connection, *port});
    return connection;
}

int PMSPowerSimulation::deregisterPort(const std::shared_ptr<PMSNotificationPort>& port)
{
    if (!port)
        return kPMSReturnNotFound;
    // Invalidated before the lookup, so the port is shut even when its registration is already
    // gone, as on a second call, which answers not found.
    port->invalidate();
    std::lock_guard lock(mutex_);
    const auto removed = std::erase_if(state_.registrations, [&](const Registration& registration) {
        return registration.connection == port->connection();
    });
    return removed ? kPMSReturnSuccess : kPMSReturnNotFound;
}

std::vector<std::intptr_t> PMSPowerSimulation::sendMessage(std::uint32_t messageType)
{
    // Deliveries are collected under the lock and carried out after it. The shared pointers keep
    // each port alive in between, even if its owner lets go.
    std::vector<std::pair<std::shared_ptr<PMSNotificationPort>, std::intptr_t>> deliveries;
    {
        std::lock_guard lock(mutex_);
        // Abandoned ports are dropped here, before numbering, so they use up no identifiers.
        std::erase_if(state_.registrations, [](const Registration& registration) { return registration.port.expired(); });
        for (const Registration& registration : state_.registrations) {
            const std::intptr_t notificationID = state_.nextNotificationID++;
            // Noted as outstanding before delivery, so a client can answer as soon as the message
            // reaches it. After a reset with two ports, the first message gets identifiers 1 and
            // 2, the second 3 and 4.
            state_.outstandingNotifications[notificationID] = registration.connection;
            deliveries.emplace_back(registration.port.lock(), notificationID);
        }
    }
    std::vector<std::intptr_t> identifiers;
    for (const auto& [port, notificationID] : deliveries) {
        // A port can still lose its last owner between the pruning and `lock()`. Its identifier is
        // returned all the same, which keeps the answer in step with the registrations.
        if (port)
            port->deliver(messageType, notificationID);
        identifiers.push_back(notificationID);
    }
    return identifiers;
}

int PMSPowerSimulation::allowPowerChange(PMSConnection connection, std::intptr_t notificationID)
{
    std::lock_guard lock(mutex_);
    auto found = state_.outstandingNotifications.find(notificationID);
    // An answer from the wrong connection leaves the notification outstanding, so the connection
    // it was sent to can still allow it.
    if (found == state_.outstandingNotifications.end() || found->second != connection) {
        FNLogError("Ignoring an allowed power change for the unknown notification %ld", static_cast<long>(notificationID));
        return kPMSReturnNotFound;
    }
    // Moving the identifier from outstanding to allowed makes the permission a one-time step; a
    // second answer finds nothing.
    state_.outstandingNotifications.erase(found);
    state_.allowedNotifications.push_back(notificationID);
    return kPMSReturnSuccess;
}

bool PMSPowerSimulation::isPowerChangeAllowed(std::intptr_t notificationID) const
{
    // An identifier that was never issued and one still waiting for its answer both give false.
    std::lock_guard lock(mutex_);
    return std::find(state_.allowedNotifications.begin(), state_.allowedNotifications.end(), notificationID) !=
           state_.allowedNotifications.end();
}

std::size_t PMSPowerSimulation::registrationCount() const
{
    std::lock_guard lock(mutex_);
    // Expired registrations stay in the list until the next `sendMessage`, so its size could be
    // too high.
    return std::count_if(state_.registrations.begin(), state_.registrations.end(),
                         [](const Registration& registration) { return !registration.port.expired(); });
}

// Assertions

int PMSPowerSimulation::createAssertion(const std::string& type, int level, const std::string& name,
                                        PMSAssertionID* assertionID)
{
    // Levels other than the two constants are refused, and so are empty types and names. No
    // failure path writes to `assertionID`, so the caller's variable keeps its value.
    if (!assertionID || type.empty() || name.empty() || (level != kPMSAssertionLevelOff && level != kPMSAssertionLevelOn)) {
        FNLogError("Refusing the power assertion \"%s\" of type \"%s\" at level %d", name, type, level);
        return kPMSReturnError;
    }
    std::lock_guard lock(mutex_);
    // Tested before an identifier is taken, so an injected failure leaves no gap in the numbering.
    if (state_.assertionCreationFails)
        return kPMSReturnError;
    // The values follow the field order of `PMSAssertion`. The start date comes from the current
    // `FNClock`, so a virtual clock governs it in tests.
    PMSAssertion assertion{state_.nextAssertionID++, type, level, name, FNClock::current().now()};
    *assertionID = assertion.identifier;
    state_.assertions.push_back(std::move(assertion));
    return kPMSReturnSuccess;
}

int PMSPowerSimulation::releaseAssertion(PMSAssertionID assertionID)
{
    std::lock_guard lock(mutex_);
    // Identifiers are not reused before a reset, so at most one assertion matches and a repeated
    // release answers not found.
    const auto removed = std::erase_if(state_.assertions,
                                       [&](const PMSAssertion& assertion) { return assertion.identifier == assertionID; });
    return removed ? kPMSReturnSuccess : kPMSReturnNotFound;
}

std::vector<PMSAssertion> PMSPowerSimulation::assertionsForTesting() const
{
    std::lock_guard lock(mutex_);
    return state_.assertions;
}

std::optional<PMSAssertion> PMSPowerSimulation::assertionNamed(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    // Names need not be unique; the oldest assertion with this name is returned, as a copy that
    // later changes do not touch.
    auto found = std::find_if(state_.assertions.begin(), state_.assertions.end(),
                              [&](const PMSAssertion& assertion) { return assertion.name == name; });
    if (found == state_.assertions.end())
        return std::nullopt;
    return *found;
}

void PMSPowerSimulation::setAssertionsOfProcess(int processIdentifier, FNValue::Array assertions)
{
    std::lock_guard lock(mutex_);
    // The list replaces the earlier one for that process. Erasing on empty keeps processes without
    // assertions out of the copied answer.
    if (assertions.empty())
        state_.otherAssertions.erase(processIdentifier);
    else
        state_.otherAssertions[processIdentifier] = std::move(assertions);
}

void PMSPowerSimulation::setAssertionCreationFails(bool fails)
{
    std::lock_guard lock(mutex_);
    state_.assertionCreationFails = fails;
}

void PMSPowerSimulation::setCopyAssertionsByProcessFails(bool fails)
{
    std::lock_guard lock(mutex_);
    state_.copyAssertionsFails = fails;
}

int PMSPowerSimulation::copyAssertionsByProcess(std::map<int, FNValue::Array>* assertionsByProcess) const
{
    if (!assertionsByProcess)
        return kPMSReturnError;
    std::lock_guard lock(mutex_);
    if (state_.copyAssertionsFails)
        return kPMSReturnError;
    // The answer is built aside and assigned at the end, so a failed call leaves the caller's map
    // as it was. This process gets a key only if it holds an assertion, and its own are appended
    // to whatever was set for the same identifier.
    std::map<int, FNValue::Array> answer = state_.otherAssertions;
    for (const PMSAssertion& assertion : state_.assertions)
        answer[::getpid()].push_back(FNValue::dictionary({{"AssertType", assertion.type},
                                                          {"AssertLevel", assertion.level},
                                                          {"AssertName", assertion.name},
                                                          {"AssertStartWhen", assertion.startWhen}}));
    *assertionsByProcess = std::move(answer);
    return kPMSReturnSuccess;
}

bool PMSPowerSimulation::isIdleSleepEnabled() const
{
    // Read before taking `mutex_`, so the entry's lock is never nested inside it here.
    if (!rootDomain_->property("System Boot Complete").boolValue())
        return false;
    std::lock_guard lock(mutex_);
    // An assertion created at the off level counts neither for nor against idle sleep.
    auto held = [&](const std::string& type) {
        return std::any_of(state_.assertions.begin(), state_.assertions.end(), [&](const PMSAssertion& assertion) {
            return assertion.type == type && assertion.level == kPMSAssertionLevelOn;
        });
    };
    // Other processes can only prevent idle sleep; an enabling assertion in their lists is not
    // consulted.
    const bool othersPrevent = std::any_of(state_.otherAssertions.begin(), state_.otherAssertions.end(), [](const auto& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(), [](const FNValue& assertion) {
            return assertion["AssertType"].stringValue() == kPMSAssertionTypeNoIdleSleep &&
                   assertion["AssertLevel"].integerValue() == kPMSAssertionLevelOn;
        });
    });
    // One preventing assertion outweighs any number of enabling ones, and with no assertions at
    // all idle sleep stays off.
    return held(kPMSAssertionTypeEnableIdleSleep) && !held(kPMSAssertionTypeNoIdleSleep) && !othersPrevent;
}

// Scheduled power events

void PMSPowerSimulation::schedulePowerEvent(FNDate time, const std::string& scheduledBy, const std::string& eventType)
{
    {
        std::lock_guard lock(mutex_);
        state_.scheduledEvents.push_back(
            FNValue::dictionary({{"time", time}, {"scheduledby", scheduledBy}, {"eventtype", eventType}}));
    }
    // Posted after the event is stored and the lock released, so a listener that copies the events
    // at once sees the new one.
    FCNotifyCenter::sharedInstance()->post(kPMSSchedulePowerEventNotification);
}

void PMSPowerSimulation::clearScheduledPowerEvents()
{
    {
        std::lock_guard lock(mutex_);
        state_.scheduledEvents.clear();
    }
    // Posted even if there was nothing to clear.
    FCNotifyCenter::sharedInstance()->post(kPMSSchedulePowerEventNotification);
}

FNValue PMSPowerSimulation::copyScheduledPowerEvents() const
{
    std::lock_guard lock(mutex_);
    // No events are answered as null rather than as an empty array, so callers must test for null
    // first.
    if (state_.scheduledEvents.empty())
        return FNValue();
    return FNValue(state_.scheduledEvents);
}

// Registry

void PMSPowerSimulation::publishPowerSourceProperties(const FNValue& properties)
{
    const FNValue::Dictionary* entries = properties.asDictionary();
    if (!entries)
        return;
    // Readings are merged: a key absent from `properties` keeps its earlier value, so publishing
    // only `MaxCapacity` is measured against the stored `CurrentCapacity`. A rejected reading does
    // not hold back the others.
    for (const auto& [key, value] : *entries) {
        if (!isUsableChargeReading(key, value)) {
            FNLogError("Ignoring the battery reading %@ %@: not a number", key, FNLogQuoted(FNFormat("%@", value)));
            continue;
        }
        powerSource_->publishProperty(key, value);
    }
    // Computed from the whole entry once every key is stored, so the level never mixes a new
    // current capacity with an old maximum from the same publication. The post follows, so
    // listeners find both places updated, and it is sent even if every reading was ignored.
    BYBatteryDeviceController::sharedInstance()->publishInternalReadings(internalBatteryReadings(*powerSource_));
    FCNotifyCenter::sharedInstance()->post(kPMSPowerSourceChangedNotification);
}

std::shared_ptr<PMSRegistryEntry> PMSPowerSimulation::registryEntry(const std::string& path) const
{
    // Paths are compared exactly, and an unknown one gives `nullptr`, which clients receive
    // through `PMSRegistryEntry::fromPath`.
    if (path == kPMSRootDomainRegistryPath)
        return rootDomain_;
    if (path == kPMSPowerSourceRegistryPath)
        return powerSource_;
    return nullptr;
}

void PMSPowerSimulation::setBatterySaverModeActive(bool active)
{
    {
        std::lock_guard lock(mutex_);
        // Comparing and storing under one lock means that of two callers asking for the same
        // change, only one posts.
        if (state_.batterySaverModeActive == active)
            return;
        state_.batterySaverModeActive = active;
    }
    auto center = FCNotifyCenter::sharedInstance();
    // The state is set before the post, so a listener woken by it reads the new value.
    center->setStateForName(kPMSBatterySaverModeNotification, active ? 1 : 0);
    center->post(kPMSBatterySaverModeNotification);
}

bool PMSPowerSimulation::isBatterySaverModeActive() const
{
    std::lock_guard lock(mutex_);
    return state_.batterySaverModeActive;
}
