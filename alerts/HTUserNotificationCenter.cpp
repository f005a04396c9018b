/*
 * Takes user-notification requests off a named port and turns them into alerts. A message's
 * arrival signals a run-loop source, whose callback takes one message, authenticates its sender
 * from the audit trailer and passes it on to be parsed and handled as a cancel, an update or a new
 * alert. The process-wide state owns the port, the source, the running alerts and one observation
 * per alert. An alert leaves that state when it posts its done notification. Nothing is received
 * until startUserNotificationCenter has registered the port.
 */
#include "alerts/HTUserNotificationCenter.h"

#include "alerts/HTUserNotificationAlert.h"
#include "core/HTCommon.h"
#include "foundation/FCUserNotification.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNRunLoopSource.h"
#include "groundwork/GWAuditToken.h"
#include "hearthservices/HTSUserNotificationKeys.h"
#include "ports/MPPort.h"
#include "stagehand/SHServiceClientAuthenticator.h"

#include <algorithm>
#include <map>

namespace {

// The alerts and observations change together: presenting an alert adds to both, and its done
// notification removes from both.
struct HTUserNotificationCenterState {
    std::shared_ptr<MPPort> port;
    std::shared_ptr<FNRunLoopSource> source;
    std::vector<std::shared_ptr<HTUserNotificationAlert>> alerts;
    // The raw pointer is a sound key because the alerts list keeps the object alive until its
    // observation has been erased.
    std::map<const HTUserNotificationAlert*, std::shared_ptr<FNNotificationObservation>> observations;
};

FNProcessWide<HTUserNotificationCenterState> userNotificationCenterState;

// The refusal an unauthenticated sender hears: the header alone, answering cancel.
void sendUserNotificationRefusal(const std::shared_ptr<MPSendRight>& replyPort)
{
    if (!replyPort)
        return;
    FNData bytes;
    // Seven 32-bit words fill the 28-byte header. The response is the sixth, at byte 20, where a
    // request carries its flags.
    MPAppendWord(bytes, 18);
    MPAppendWord(bytes, std::uint32_t(kFCUserNotificationHeaderSize));
    MPAppendWord(bytes, replyPort->portName());
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, 0);
    MPAppendWord(bytes, kFCUserNotificationCancelResponse);
    MPAppendWord(bytes, 0);
    replyPort->send(MPMessage{std::move(bytes), {}, {}, nullptr, nullptr}, nullptr);
}

// The first active alert of the token that the same sender created.
std::shared_ptr<HTUserNotificationAlert> userNotificationAlertOf(std::int32_t token,
                                                                 const std::shared_ptr<GWAuditToken>& sender)
{
    // The token alone is not enough, since two processes may use the same number. A missing audit
    // token on either side never matches.
    for (const auto& alert : userNotificationCenterState.get()->alerts)
        if (alert->token() == token && alert->auditToken() && sender && alert->auditToken()->isEqual(sender.get()))
            return alert;
    return nullptr;
}

} // namespace

std::optional<HTUserNotificationRequest> HTUserNotificationRequestFromMessage(std::span<const std::uint8_t> body,
                                                                             std::string* why)
{
    const auto refuse = [&](std::string reason) -> std::optional<HTUserNotificationRequest> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    // This check must come first, because copying the header reads that many bytes from the body.
    if (body.size() < kFCUserNotificationHeaderSize)
        return refuse("shorter than its header");
    const FNData header(body.begin(), body.begin() + kFCUserNotificationHeaderSize);
    const std::uint32_t size = MPReadWord(header, 4);
    // With 100 bytes received, a size word of 60 passes and leaves 60 - 28 = 32 bytes of payload,
    // while 20 or 101 is refused. The lower bound also keeps the subtraction below from wrapping
    // around. Bytes after the stated size are ignored.
    if (size < kFCUserNotificationHeaderSize || size > body.size())
        return refuse("its size does not match the bytes received");
    std::string error;
    auto message = FNPropertyListSerialization::propertyListWithData(
        body.subspan(kFCUserNotificationHeaderSize, size - kFCUserNotificationHeaderSize), nullptr, &error);
    if (!message)
        return refuse("its payload is not a property list (" + error + ")");
    if (!message->isDictionary())
        return refuse("its payload is not a dictionary");
    return HTUserNotificationRequest{MPReadWord(header, 20), std::move(*message)};
}

void HTUserNotificationCenter::startUserNotificationCenter()
{
    auto state = userNotificationCenterState.get();
    // A repeated call changes nothing once the port is registered. After a failed registration the
    // port is still null, so a later call tries again.
    if (state->port)
        return;
    state->port = MPBootstrap::registerName(kFCUserNotificationPortName);
    if (!state->port) {
        FNLogError("Unable to register the port %s", kFCUserNotificationPortName);
        return;
    }
    state->source = std::make_shared<FNRunLoopSource>(0, [] { receiveOne(); });
    // The port's arrival handler holds the source weakly, so it does not keep alive a source that
    // the state has let go.
    std::weak_ptr<FNRunLoopSource> weakSource = state->source;
    state->port->setArrivalHandler([weakSource] {
        if (auto source = weakSource.lock())
            source->signal();
    });
    FNRunLoop::current()->addSourceForMode(state->source, kFNRunLoopCommonModes);
}

void HTUserNotificationCenter::receiveOne()
{
    auto state = userNotificationCenterState.get();
    if (!state->port)
        return;
    std::optional<MPMessage> message = state->port->tryReceive();
    if (!message)
        return;
    // Only one message is taken per callback. Signalling again while others wait keeps them from
    // being stranded when several arrivals were merged into one signal.
    if (state->port->queuedCount())
        state->source->signal();
    const FNData received = message->receivedBytesWithAuditTrailer();
    const auto token = HTAuditTokenFromMachTrailer(received);
    // The callback writes to these locals by reference, so it has to run before the call returns.
    // Until it reports a pass, the sender counts as refused.
    bool authenticated = false;
    std::string client;
    SHServiceClientAuthenticator::sharedSystemClientAuthenticator()->authenticateAuditTokenForEntitlementWithResult(
        token, HTUserNotificationEntitlement, [&](bool passed, const std::string& account) {
            authenticated = passed;
            client = account;
        });
    if (!authenticated) {
        FNLog("Authentication failure: %@ is not permitted to send FCUserNotifications", client);
        sendUserNotificationRefusal(message->replyTo);
        return;
    }
    dispatchUserNotificationFromMachMessageAuditToken(message->bytes, message->replyTo, token);
}

void HTUserNotificationCenter::dispatchUserNotificationFromMachMessageAuditToken(
    std::span<const std::uint8_t> body, const std::shared_ptr<MPSendRight>& replyPort,
    const std::shared_ptr<GWAuditToken>& auditToken)
{
    std::string why;
    auto request = HTUserNotificationRequestFromMessage(body, &why);
    if (!request) {
        FNLog("Dropping a FCUserNotification request of %zu bytes: %@", body.size(), why);
        return;
    }
    // An absent or non-numeric token counts as 0, so requests without one share that number and
    // are told apart by sender alone.
    const std::int32_t token = std::int32_t(
        request->message[kFCUserNotificationTokenKey].isNumber() ? request->message[kFCUserNotificationTokenKey].integerValue()
                                                                 : 0);
    // Cancel is tested before update, so it wins when both flags are set. For either flag, a token
    // with no matching alert does nothing and creates none.
    if (request->flags & kFCUserNotificationCancelFlag) {
        if (auto alert = userNotificationAlertOf(token, auditToken))
            alert->cancel();
        return;
    }
    if (request->flags & kFCUserNotificationUpdateFlag) {
        if (auto alert = userNotificationAlertOf(token, auditToken))
            alert->updateWithMessageRequestFlags(request->message, request->flags);
        return;
    }
    auto registry = SHServiceClientAuthenticator::sharedSystemClientAuthenticator();
    std::string client;
    // The pass result is ignored here; the call only supplies the account name for the log.
    registry->authenticateAuditTokenWithResult(auditToken, [&](bool, const std::string& account) { client = account; });
    FNLog("Presenting a FCUserNotification on behalf of: %@", client);
    auto alert = HTUserNotificationAlert::initWithMessageReplyPortRequestFlagsAuditToken(request->message, replyPort,
                                                                                         request->flags, auditToken);
    // An alert the queue refused at once has replied and is done already.
    if (alert->isCleanedUp())
        return;
    auto state = userNotificationCenterState.get();
    // The list keeps the alert alive until it is done. One that had already finished must not get
    // here: its done notification has passed, so nothing would remove it.
    state->alerts.push_back(alert);
    state->observations[alert.get()] = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTUserNotificationDoneNotification, alert, nullptr, [](const auto& done) { _userNotificationDone(done); });
}

std::vector<std::shared_ptr<HTUserNotificationAlert>> HTUserNotificationCenter::activeAlerts()
{
    // Returns a copy, so a caller can loop over it while alerts finish and leave the list.
    return userNotificationCenterState.get()->alerts;
}

void HTUserNotificationCenter::_userNotificationDone(const std::shared_ptr<FNNotification>& notification)
{
    auto state = userNotificationCenterState.get();
    // The pointer serves only for comparison and is never dereferenced. An object of another type
    // casts to null, which matches no alert.
    const auto* alert = dynamic_cast<const HTUserNotificationAlert*>(notification->object().get());
    state->observations.erase(alert);
    std::erase_if(state->alerts, [&](const auto& active) { return active.get() == alert; });
}
