#pragma once

#include "foundation/FNValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GWAuditToken;
class MPDeadNameNotice;
class MPServerCall;
class MPSendRight;
class SHServiceClientAuthenticator;

// Results of the shell's Mach handlers.
inline constexpr int kHTMachResultSuccess = 0;
inline constexpr int kHTMachResultInvalidArgument = 4;
inline constexpr int kHTMachResultFailure = 5;

// The entitlement of the lock-button registration, which also lets a process that is no daemon
// lock the device.
inline constexpr char kHTLockButtonEventsEntitlement[] = "com.varnel.hearth.setWantsLockButtonEvents";

// The caller's bundle identifier for logs: the process's, else "unknown".
std::string HTMachCallerBundleIdentifier(const std::shared_ptr<GWAuditToken>& token);

// An authenticated handler: the work runs only when the authenticator passes the caller and gives
// the result; a refusal logs "Authentication failure: ..." and gives 5.
int HTMachAuthenticate(const std::shared_ptr<SHServiceClientAuthenticator>& authenticator,
                       const std::shared_ptr<GWAuditToken>& token, std::string_view handler, const std::function<int()>& work);
int HTMachAuthenticateSystemClient(const std::shared_ptr<GWAuditToken>& token, std::string_view handler,
                                   const std::function<int()>& work);
int HTMachAuthenticateApplicationClient(const std::shared_ptr<GWAuditToken>& token, std::string_view handler,
                                        const std::function<int()>& work);
// The entitlement form of the system-client authenticator, logging the authentication failure.
int HTMachAuthenticateEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement,
                                  std::string_view handler, const std::function<int()>& work);
// Whether the caller holds the boolean entitlement; a refusal logs "Entitlement %@ required to use %s"
// with the handler's signature unless told to stay silent.
bool HTMachCheckEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement,
                            std::string_view signature, bool logRefusal = true);

// A property list for a reply: binary bytes (none for no object), 0; or 5 with
// "Unable to serialize object: %@".
int HTSerializePropertyListForReply(const std::optional<FNValue>& object, FNData& bytes);
// The same, put in the call's first output.
int HTMachReplyWithPropertyList(MPServerCall& call, const FNValue& value);
// A property list from a request, accepted only as a dictionary or array when one is asked for.
enum class HTMachPropertyListKind { Any, Dictionary, Array };
std::optional<FNValue> HTMachPropertyListFromRequest(std::span<const std::uint8_t> bytes, HTMachPropertyListKind kind);

// Keeps a state while a client's send right lives: when the right's port dies the undo runs
// once on the main queue and the right is let go. Dropping the returned watch cancels it.
std::shared_ptr<MPDeadNameNotice> HTMachWatchClientPort(std::shared_ptr<MPSendRight> right, std::function<void()> undo);
// The fence step of a request that changed what shows: with a live right the change is flushed to
// the screen before the client goes on drawing; the right is let go either way.
void HTMachRunFenceStep(std::shared_ptr<MPSendRight> fence);
// Whether a client's right can keep a state for the client's life: a null or dead right cannot (the
// state would never end), so the request is refused with a log line.
bool HTMachClientPortCanHoldState(const std::shared_ptr<MPSendRight>& right, std::string_view handler);
// Starts a state and keeps it, with the same watch kept by the services, until the right's port
// dies; then the undo runs once on the main queue. A right that cannot hold the state starts
// nothing and gives 5. Main thread.
int HTMachHoldWhileClientPortLives(std::shared_ptr<MPSendRight> right, std::string_view handler, const std::function<void()>& start,
                                   std::function<void()> undo);
