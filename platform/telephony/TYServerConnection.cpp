/*
 * Plays the telephony service that connections talk to: setters script its answers and errors,
 * connection functions ask, and a recorder keeps what was asked. Most connection functions go
 * through begin, which records the call and decides whether it fails; on success some then read or
 * change the service's state in a second step. Connections and assertions carry the generation
 * they were made in, and a restart outdates them merely by raising the service's own number. One
 * non-recursive mutex guards the state, so no method calls another locking method of the service
 * while holding it.
 */
#include "telephony/TYServerConnection.h"

#include "foundation/FNProcessState.h"

std::shared_ptr<TYTelephonyService> TYTelephonyService::sharedInstance()
{
    static FNProcessWide<TYTelephonyService> shared;
    return shared.get();
}

void TYTelephonyService::setRefusesConnections(bool refuses)
{
    std::lock_guard lock(mutex_);
    refusesConnections_ = refuses;
}

void TYTelephonyService::setEmergencyCallActive(bool active)
{
    std::lock_guard lock(mutex_);
    emergencyCallActive_ = active;
}

void TYTelephonyService::setEmergencyCallbackMode(bool mode)
{
    std::lock_guard lock(mutex_);
    emergencyCallbackMode_ = mode;
}

void TYTelephonyService::setTraceProperty(const std::string& domain, const std::string& key, const FNValue& value)
{
    std::lock_guard lock(mutex_);
    traceProperties_[{domain, key}] = value;
}

void TYTelephonyService::setMobileEquipmentInfo(const FNValue& info)
{
    std::lock_guard lock(mutex_);
    mobileEquipmentInfo_ = info;
}

void TYTelephonyService::setSystemCapabilities(const FNValue& capabilities)
{
    std::lock_guard lock(mutex_);
    systemCapabilities_ = capabilities;
}

// Errors queue per operation name, which must equal the string the connection function hands to
// begin. Two errors queued for "SetCTMMode" make the next two calls on a current connection fail
// and the third succeed.
void TYTelephonyService::failNext(const std::string& operation, TYError error)
{
    std::lock_guard lock(mutex_);
    scriptedErrors_[operation].push_back(error);
}

// Live connections need no visit, because begin compares generations at each call. The held count
// drops to 0 at once, and releaseAssertion does not count older assertions. Set answers, queued
// errors, the CTM mode and the number of connections created survive.
void TYTelephonyService::restart()
{
    std::lock_guard lock(mutex_);
    ++generation_;
    heldAssertions_ = 0;
    recorder_.record("restart");
}

int TYTelephonyService::connectionsCreated() const
{
    std::lock_guard lock(mutex_);
    return connectionsCreated_;
}

int TYTelephonyService::heldDormancyAssertions() const
{
    std::lock_guard lock(mutex_);
    return heldAssertions_;
}

int TYTelephonyService::CTMMode() const
{
    std::lock_guard lock(mutex_);
    return CTMMode_;
}

std::shared_ptr<TYServerConnection> TYTelephonyService::createConnection(const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    // Recorded before the refusal, so a refused attempt appears among the calls but not in
    // connectionsCreated().
    recorder_.record("CreateWithIdentifier", {FNValue(identifier)});
    if (refusesConnections_)
        return nullptr;
    ++connectionsCreated_;
    return std::make_shared<TYServerConnection>(identifier, generation_);
}

// Checks the connection first, then takes at most one scripted error; a default TYError means
// success. A null connection is allowed: it is recorded with an empty identifier and answered as
// invalid.
TYError TYTelephonyService::begin(const std::shared_ptr<TYServerConnection>& connection, const std::string& operation,
                                  std::vector<FNValue> arguments)
{
    std::lock_guard lock(mutex_);
    arguments.insert(arguments.begin(), FNValue(connection ? connection->identifier() : std::string()));
    recorder_.record(operation, std::move(arguments));
    // Returning here leaves scripted errors queued, so a stale connection does not use up one
    // meant for a later valid call.
    if (!connection || connection->generation() != generation_)
        return kTYErrorConnectionInvalid;
    auto scripted = scriptedErrors_.find(operation);
    // An operation whose errors have run out keeps its empty queue in the map, so finding the
    // entry is not enough: front() on an empty deque is undefined.
    if (scripted == scriptedErrors_.end() || scripted->second.empty())
        return {};
    const TYError error = scripted->second.front();
    scripted->second.pop_front();
    return error;
}

bool TYTelephonyService::emergencyCallActive() const
{
    std::lock_guard lock(mutex_);
    return emergencyCallActive_;
}

bool TYTelephonyService::emergencyCallbackMode() const
{
    std::lock_guard lock(mutex_);
    return emergencyCallbackMode_;
}

FNValue TYTelephonyService::traceProperty(const std::string& domain, const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto found = traceProperties_.find({domain, key});
    return found == traceProperties_.end() ? FNValue() : found->second;
}

FNValue TYTelephonyService::mobileEquipmentInfo() const
{
    std::lock_guard lock(mutex_);
    return mobileEquipmentInfo_;
}

FNValue TYTelephonyService::systemCapabilities() const
{
    std::lock_guard lock(mutex_);
    return systemCapabilities_;
}

void TYTelephonyService::setCTMModeValue(int mode)
{
    std::lock_guard lock(mutex_);
    CTMMode_ = mode;
}

std::shared_ptr<TYDormancySuspendAssertion> TYTelephonyService::takeAssertion(const std::string& identifier)
{
    std::lock_guard lock(mutex_);
    ++heldAssertions_;
    return std::make_shared<TYDormancySuspendAssertion>(identifier, generation_);
}

// Dereferences the assertion, so callers must rule out null. If one is taken in generation 1, the
// service restarts and another is taken, releasing the first is recorded but the count stays 1, as
// the service is now at generation 2.
void TYTelephonyService::releaseAssertion(const std::shared_ptr<TYDormancySuspendAssertion>& assertion)
{
    std::lock_guard lock(mutex_);
    recorder_.record("DormancySuspendAssertionRelease", {FNValue(assertion->identifier())});
    // An assertion of before a restart ended with that service.
    if (assertion->generation() == generation_ && heldAssertions_ > 0)
        --heldAssertions_;
}

namespace {

TYTelephonyService& telephonyService()
{
    return *TYTelephonyService::sharedInstance();
}

} // namespace

// The callback is neither kept nor called. The result is null while the service refuses
// connections.
std::shared_ptr<TYServerConnection> _TYServerConnectionCreateWithIdentifier(const std::string& identifier,
                                                                           TYServerConnectionCallback)
{
    return telephonyService().createConnection(identifier);
}

// Neither recorded nor checked against the generation, so it also works on a stale connection.
void _TYServerConnectionSetTargetQueue(const std::shared_ptr<TYServerConnection>& connection, std::shared_ptr<FNQueue> queue)
{
    if (connection)
        connection->setTargetQueue(std::move(queue));
}

TYError _TYServerConnectionSetCTMMode(const std::shared_ptr<TYServerConnection>& connection, int mode)
{
    const TYError error = telephonyService().begin(connection, "SetCTMMode", {FNValue(static_cast<std::int64_t>(mode))});
    // A failed call leaves the previous mode in place, so CTMMode() shows the last accepted one.
    if (!error.failed())
        telephonyService().setCTMModeValue(mode);
    return error;
}

TYError _TYServerConnectionGetEmergencyCallStatus(const std::shared_ptr<TYServerConnection>& connection, bool* active)
{
    const TYError error = telephonyService().begin(connection, "GetEmergencyCallStatus");
    // The out-parameter is optional, and a failure writes false rather than leaving the caller's
    // old value.
    if (active)
        *active = !error.failed() && telephonyService().emergencyCallActive();
    return error;
}

TYError _TYServerConnectionGetEmergencyCallBackMode(const std::shared_ptr<TYServerConnection>& connection, bool* mode)
{
    const TYError error = telephonyService().begin(connection, "GetEmergencyCallBackMode");
    if (mode)
        *mode = !error.failed() && telephonyService().emergencyCallbackMode();
    return error;
}

TYError _TYServerConnectionDormancySuspendAssertionCreate(const std::shared_ptr<TYServerConnection>& connection,
                                                          const std::string& identifier,
                                                          std::shared_ptr<TYDormancySuspendAssertion>* assertion)
{
    const TYError error = telephonyService().begin(connection, "DormancySuspendAssertionCreate", {FNValue(identifier)});
    // With a null out-parameter no assertion is taken: nobody could release it, and the held count
    // would stay raised.
    if (assertion)
        *assertion = error.failed() ? nullptr : telephonyService().takeAssertion(identifier);
    return error;
}

// Bypasses begin, so a scripted error cannot make a release fail.
void _TYServerConnectionDormancySuspendAssertionRelease(const std::shared_ptr<TYDormancySuspendAssertion>& assertion)
{
    if (assertion)
        telephonyService().releaseAssertion(assertion);
}

// Keeps no power-limit state; the call leaves its record and returns what begin decides.
TYError _TYServerConnectionEnableTransmitPowerLimitPerBand(const std::shared_ptr<TYServerConnection>& connection)
{
    return telephonyService().begin(connection, "EnableTransmitPowerLimitPerBand");
}

TYError _TYServerConnectionDisableTransmitPowerLimitPerBand(const std::shared_ptr<TYServerConnection>& connection)
{
    return telephonyService().begin(connection, "DisableTransmitPowerLimitPerBand");
}

TYError _TYServerConnectionDumpBasebandState(const std::shared_ptr<TYServerConnection>& connection, const std::string& reason)
{
    return telephonyService().begin(connection, "DumpBasebandState", {FNValue(reason)});
}

TYError _TYServerConnectionCopyTraceProperty(const std::shared_ptr<TYServerConnection>& connection, const std::string& domain,
                                             const std::string& key, FNValue* value)
{
    const TYError error = telephonyService().begin(connection, "CopyTraceProperty", {FNValue(domain), FNValue(key)});
    // Null stands for both a failed call and an unknown property; only the returned error tells
    // them apart.
    if (value)
        *value = error.failed() ? FNValue() : telephonyService().traceProperty(domain, key);
    return error;
}

TYError _TYServerConnectionCopyMobileEquipmentInfo(const std::shared_ptr<TYServerConnection>& connection, FNValue* info)
{
    const TYError error = telephonyService().begin(connection, "CopyMobileEquipmentInfo");
    if (info)
        *info = error.failed() ? FNValue() : telephonyService().mobileEquipmentInfo();
    return error;
}

TYError _TYServerConnectionCopySystemCapabilities(const std::shared_ptr<TYServerConnection>& connection, FNValue* capabilities)
{
    const TYError error = telephonyService().begin(connection, "CopySystemCapabilities");
    if (capabilities)
        *capabilities = error.failed() ? FNValue() : telephonyService().systemCapabilities();
    return error;
}

// Leaves the service's stored answers and trace properties as set; a caller's request shows only
// in the record.
TYError _TYServerConnectionEraseServicePreferences(const std::shared_ptr<TYServerConnection>& connection)
{
    return telephonyService().begin(connection, "EraseServicePreferences");
}

TYError _TYServerConnectionResetNetworkSettings(const std::shared_ptr<TYServerConnection>& connection)
{
    return telephonyService().begin(connection, "ResetNetworkSettings");
}
