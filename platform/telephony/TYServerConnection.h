#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class FNQueue;

// What every question or command on a connection answers besides its result; a non-zero domain
// is a failure.
struct TYError {
    std::int32_t domain = 0;
    std::int32_t code = 0;
    bool failed() const { return domain != 0; }
    bool operator==(const TYError&) const = default;
};

// One connection of a process to the telephony service. A connection made before a restart of the
// service answers every call with an error afterwards.
class TYServerConnection : public FNObject {
public:
    TYServerConnection(std::string identifier, std::uint64_t generation)
        : identifier_(std::move(identifier)), generation_(generation)
    {
    }
    const std::string& identifier() const { return identifier_; }
    std::uint64_t generation() const { return generation_; }
    const std::shared_ptr<FNQueue>& targetQueue() const { return targetQueue_; }
    void setTargetQueue(std::shared_ptr<FNQueue> queue) { targetQueue_ = std::move(queue); }

private:
    const std::string identifier_;
    const std::uint64_t generation_;
    std::shared_ptr<FNQueue> targetQueue_;
};

// A held fast-dormancy suspension; it ends when released (or when its connection's service restarts).
class TYDormancySuspendAssertion : public FNObject {
public:
    TYDormancySuspendAssertion(std::string identifier, std::uint64_t generation)
        : identifier_(std::move(identifier)), generation_(generation)
    {
    }
    const std::string& identifier() const { return identifier_; }
    std::uint64_t generation() const { return generation_; }

private:
    const std::string identifier_;
    const std::uint64_t generation_;
};

// The simulated telephony service behind the connections: its answers, the errors a test scripts
// for the next calls of an operation, and a record of every call made on a connection, named as
// the library names it (without the "_TYServerConnection" prefix). Thread-safe.
class TYTelephonyService : public FNObject {
public:
    static std::shared_ptr<TYTelephonyService> sharedInstance();

    // Answers of the service.
    void setRefusesConnections(bool refuses);
    void setEmergencyCallActive(bool active);
    void setEmergencyCallbackMode(bool mode);
    void setTraceProperty(const std::string& domain, const std::string& key, const FNValue& value);
    void setMobileEquipmentInfo(const FNValue& info);
    void setSystemCapabilities(const FNValue& capabilities);
    // The next call of the operation (for example "SetCTMMode") fails with the error; errors
    // scripted for one operation come out in order.
    void failNext(const std::string& operation, TYError error);
    // The daemon starts again: every connection and assertion of before stops working.
    void restart();

    // What the shell asked.
    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }
    void clearCalls() { recorder_.clear(); }
    int connectionsCreated() const;
    // Suspension assertions held now on the running service.
    int heldDormancyAssertions() const;
    // The CTM (TTY) mode last set, -1 before any.
    int CTMMode() const;

    // The library's side, used by the connection functions below.
    std::shared_ptr<TYServerConnection> createConnection(const std::string& identifier);
    // Records the call; the scripted error, or a stale connection's error, or none.
    TYError begin(const std::shared_ptr<TYServerConnection>& connection, const std::string& operation,
                  std::vector<FNValue> arguments = {});
    bool emergencyCallActive() const;
    bool emergencyCallbackMode() const;
    FNValue traceProperty(const std::string& domain, const std::string& key) const;
    FNValue mobileEquipmentInfo() const;
    FNValue systemCapabilities() const;
    void setCTMModeValue(int mode);
    std::shared_ptr<TYDormancySuspendAssertion> takeAssertion(const std::string& identifier);
    void releaseAssertion(const std::shared_ptr<TYDormancySuspendAssertion>& assertion);

private:
    mutable std::mutex mutex_;
    FNCallRecorder recorder_;
    bool refusesConnections_ = false;
    bool emergencyCallActive_ = false;
    bool emergencyCallbackMode_ = false;
    std::map<std::pair<std::string, std::string>, FNValue> traceProperties_;
    FNValue mobileEquipmentInfo_;
    FNValue systemCapabilities_;
    std::map<std::string, std::deque<TYError>> scriptedErrors_;
    std::uint64_t generation_ = 1;
    int connectionsCreated_ = 0;
    int heldAssertions_ = 0;
    int CTMMode_ = -1;
};

// A key of the system capabilities: whether a call may still be tried in airplane mode (absent:
// it may not).
inline constexpr const char* kTYCapabilityCanAttemptCallInAirplaneMode = "kTYCapabilityCanAttemptCallInAirplaneMode";

// The error a connection made before the service restarted answers.
inline constexpr TYError kTYErrorConnectionInvalid{1, 32};

// Connection functions of the client library.
using TYServerConnectionCallback = std::function<void()>;
std::shared_ptr<TYServerConnection> _TYServerConnectionCreateWithIdentifier(const std::string& identifier,
                                                                           TYServerConnectionCallback callback);
void _TYServerConnectionSetTargetQueue(const std::shared_ptr<TYServerConnection>& connection, std::shared_ptr<FNQueue> queue);
TYError _TYServerConnectionSetCTMMode(const std::shared_ptr<TYServerConnection>& connection, int mode);
TYError _TYServerConnectionGetEmergencyCallStatus(const std::shared_ptr<TYServerConnection>& connection, bool* active);
TYError _TYServerConnectionGetEmergencyCallBackMode(const std::shared_ptr<TYServerConnection>& connection, bool* mode);
TYError _TYServerConnectionDormancySuspendAssertionCreate(const std::shared_ptr<TYServerConnection>& connection,
                                                          const std::string& identifier,
                                                          std::shared_ptr<TYDormancySuspendAssertion>* assertion);
void _TYServerConnectionDormancySuspendAssertionRelease(const std::shared_ptr<TYDormancySuspendAssertion>& assertion);
TYError _TYServerConnectionEnableTransmitPowerLimitPerBand(const std::shared_ptr<TYServerConnection>& connection);
TYError _TYServerConnectionDisableTransmitPowerLimitPerBand(const std::shared_ptr<TYServerConnection>& connection);
TYError _TYServerConnectionDumpBasebandState(const std::shared_ptr<TYServerConnection>& connection, const std::string& reason);
// Null in value while the service has no such property.
TYError _TYServerConnectionCopyTraceProperty(const std::shared_ptr<TYServerConnection>& connection, const std::string& domain,
                                             const std::string& key, FNValue* value);
TYError _TYServerConnectionCopyMobileEquipmentInfo(const std::shared_ptr<TYServerConnection>& connection, FNValue* info);
TYError _TYServerConnectionCopySystemCapabilities(const std::shared_ptr<TYServerConnection>& connection, FNValue* capabilities);
// Erase requests of a device reset: the service's own preferences, and its network settings.
TYError _TYServerConnectionEraseServicePreferences(const std::shared_ptr<TYServerConnection>& connection);
TYError _TYServerConnectionResetNetworkSettings(const std::shared_ptr<TYServerConnection>& connection);
