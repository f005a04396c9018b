/*
 * Answers remote-alert messages from other processes and tells them what becomes of their alerts.
 * A message is sorted by its type: look-ups and creates decode a configuration and check whether
 * the caller may use it, while activations and invalidations find their controller by the token
 * they carry. Three maps share one key, the token's port name, and hold the token, the controller
 * and the clients to tell; an alert enters them together and leaves them together. Controllers get
 * the server's queue and report back through the delegate methods, which send messages to the
 * listed clients.
 */
#include "services/HTRemoteAlertServer.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSRemoteAlertService.h"
#include "ports/MPPort.h"

#include <algorithm>

namespace {

// Clients get this long to read an invalidation before the token's port dies.
constexpr double kTokenInvalidationDelay = 10.0;

// Gives null when the payload yields no send right or the right is already dead, so the caller has
// one check to make.
std::shared_ptr<MPSendRight> handleToken(const FNValue& payload)
{
    auto right = payload[kHTSRemoteAlertServiceMessageKeyHandleToken].asObjectOf<MPSendRight>();
    return right && !right->isDead() ? right : nullptr;
}

} // namespace

std::shared_ptr<HTRemoteAlertServer> HTRemoteAlertServer::sharedInstance()
{
    static FNProcessWide<HTRemoteAlertServer> server([] {
        // Registration is part of making the instance, so it is done before the first caller gets
        // the pointer.
        auto made = std::make_shared<HTRemoteAlertServer>(FNQueue::serial("com.varnel.hearth.remote-alert-server"));
        SHSystemServiceFacility::registerFacility(made);
        return made;
    });
    return server.get();
}

// The base class is initialized before queue_, so it is given the queue while the parameter still
// holds it; the move comes second.
HTRemoteAlertServer::HTRemoteAlertServer(std::shared_ptr<FNQueue> queue)
    : SHSystemServiceFacility(HTSRemoteAlertServiceIdentifier, SHSSerialQueue::queueWithDispatchQueue(queue), nullptr),
      queue_(std::move(queue))
{
}

void HTRemoteAlertServer::noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message,
                                                                  std::int64_t type,
                                                                  const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    // Types 2 and 3 name an existing alert by its token, so they leave before the decoding and
    // permission check, which serve types 0 and 1.
    if (type == 2 || type == 3)
        return handleActivateOrInvalidate(message, type);
    if (type != 0 && type != 1) {
        FNLog(" ****==== %s client=%@ type=%lli payload=%@", "-[HTRemoteAlertServer noteDidReceiveMessage:withType:fromClient:]",
              client, static_cast<long long>(type), message->payload());
        return;
    }
    auto configuration =
        HTSRemoteAlertConfiguration::decode(message->payload()[kHTSRemoteAlertServiceClientMessageKeyConfiguration]);
    // One check for both types, but a refusal is answered differently: a create gets an
    // invalidation message, a look-up gets a reply with an empty list.
    const bool allowed = HTRemoteAlertController::isConfigurationAllowedForAuditToken(configuration, message->auditToken());
    if (type == 1)
        handleCreate(message, client, configuration, allowed);
    else
        handleLookUp(message, client, configuration, allowed);
}

void HTRemoteAlertServer::handleActivateOrInvalidate(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type)
{
    const FNValue& payload = message->payload();
    auto token = handleToken(payload);
    if (!token) {
        FNLog("malformed or dead activate/invalidate message received and discarded -> payload=%@", payload);
        return;
    }
    // Relies on the client's send right having the same port name as the stored token: a token
    // kept under key 4099 is found by a right whose portName() is 4099.
    auto found = tokenPortToControllerMap_.find(token->portName());
    if (found == tokenPortToControllerMap_.end()) {
        FNLog("no controller found for activate/invalidate message -> payload=%@", payload);
        return;
    }
    // Held by value, because the invalidation path below erases the map entry while the controller
    // is still in use.
    auto controller = found->second;
    if (type == 2) {
        controller->queue_activateWithOptions(
            HTSRemoteAlertActivationOptions::decode(payload[kHTSRemoteAlertServiceClientMessageKeyActivationOptions]));
        return;
    }
    controller->queue_invalidate();
    // The server calls its own delegate method here to give the client's request as the reason,
    // tell the listed clients and drop the three entries.
    queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
        controller, static_cast<std::int64_t>(HTSRemoteAlertInvalidationReason::ClientRequest), std::nullopt);
}

void HTRemoteAlertServer::handleCreate(const std::shared_ptr<SHSystemServiceMessage>& message,
                                       const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                                       const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, bool allowed)
{
    const FNValue& payload = message->payload();
    auto token = payload[kHTSRemoteAlertServiceClientMessageKeyRemoteAlertToken].asObjectOf<MPPort>();
    // The token identifies the alert in later messages, so a create without a live one is dropped
    // with only a log line.
    if (!token || !token->isValid()) {
        FNLog("malformed or dead create message received and discarded -> payload=%@", payload);
        return;
    }
    // Nothing has been added to the maps yet, so the notice goes straight to the asking client,
    // and the same call schedules the end of its token.
    if (!allowed) {
        _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
            {client}, token, static_cast<std::int64_t>(HTSRemoteAlertInvalidationReason::CreationRefused), std::nullopt);
        return;
    }
    _queue_addControllerWithConfigurationTokenForClient(configuration, token, client);
}

void HTRemoteAlertServer::handleLookUp(const std::shared_ptr<SHSystemServiceMessage>& message,
                                       const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                                       const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, bool allowed)
{
    // Stays empty when the caller is refused or nothing matches; the reply is still sent, with no
    // entries in its list.
    std::vector<std::shared_ptr<HTRemoteAlertController>> found;
    if (allowed) {
        for (const auto& [port, controller] : tokenPortToControllerMap_)
            if (controller->queue_matchesConfiguration(configuration)) {
                // Asking about an alert also subscribes the client to it. Without the duplicate
                // check in addClient, a client that looks up twice would be listed twice for the
                // same messages.
                addClient(tokenPortToClientsMap_[port], client);
                found.push_back(controller);
            }
        // The null token makes the add method create a port of its own, and that method also lists
        // the client.
        if (found.empty() && message->payload()[kHTSRemoteAlertServiceClientMessageKeyCreateIfNone].boolValue())
            found.push_back(_queue_addControllerWithConfigurationTokenForClient(configuration, nullptr, client));
    }
    FNValue infos = FNValue::array();
    for (const auto& controller : found) {
        const auto& token = tokenPortToToken_[controller->queue_tokenPort()];
        FN_ASSERT(token && token->isValid(), "handleToken for lookups must be valid at the time of sending : handleToken=%@ controller=%@ token=%@",
                  token, controller, token);
        FNValue info = FNValue::dictionary();
        // This right is how the client names the alert later, by sending it back in a type 2 or 3
        // message.
        info.set(kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token->makeSendRight()));
        info.set(kHTSRemoteAlertServiceServerMessageKeyActive, controller->queue_isActive());
        infos.append(std::move(info));
    }
    FNValue reply = FNValue::dictionary();
    reply.set(kHTSRemoteAlertServiceServerMessageKeyHandleInfos, std::move(infos));
    message->sendReplyWithPayload(std::move(reply));
}

void HTRemoteAlertServer::addClient(Clients& clients, const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    if (std::find(clients.begin(), clients.end(), client) == clients.end())
        clients.push_back(client);
}

std::shared_ptr<HTRemoteAlertController> HTRemoteAlertServer::_queue_addControllerWithConfigurationTokenForClient(
    const std::shared_ptr<HTSRemoteAlertConfiguration>& configuration, std::shared_ptr<MPPort> token,
    const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    if (!token)
        token = MPPort::make();
    FN_ASSERT(token->isValid(), "the token must be valid at this point");
    // Read before the token is moved into its map, as the local pointer is empty after that.
    const std::uint32_t key = token->name();
    auto self = std::static_pointer_cast<HTRemoteAlertServer>(shared_from_this());
    auto controller = HTRemoteAlertController::withConfiguration(configuration, key, queue_, self);
    tokenPortToToken_[key] = std::move(token);
    tokenPortToControllerMap_[key] = controller;
    Clients clients;
    clients.reserve(2);
    clients.push_back(client);
    tokenPortToClientsMap_[key] = std::move(clients);
    return controller;
}

void HTRemoteAlertServer::queue_remoteAlertControllerDidChangeActivationState(const std::shared_ptr<HTRemoteAlertController>& controller)
{
    const std::uint32_t key = controller->queue_tokenPort();
    auto clients = tokenPortToClientsMap_.find(key);
    // An alert can outlive its clients, so a change with nobody listed sends nothing.
    if (clients == tokenPortToClientsMap_.end() || clients->second.empty())
        return;
    const auto& token = tokenPortToToken_[key];
    FN_ASSERT(token && token->isValid(), "failed to get a handleToken");
    sendMessageWithTypeToClients(FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token->makeSendRight())},
                                                      {kHTSRemoteAlertServiceServerMessageKeyActive, controller->queue_isActive()}}),
                                 0, clients->second);
}

void HTRemoteAlertServer::queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
    const std::shared_ptr<HTRemoteAlertController>& controller, std::int64_t reason, const std::optional<FNError>& error)
{
    const std::uint32_t key = controller->queue_tokenPort();
    auto clients = tokenPortToClientsMap_.find(key);
    // Notifying comes before the erasures because the clients and the token are passed by
    // reference to their map entries.
    if (clients != tokenPortToClientsMap_.end() && !clients->second.empty())
        _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(clients->second, tokenPortToToken_[key], reason,
                                                                                     error);
    // With the entries gone, a repeated report for the same controller finds no clients and sends
    // nothing.
    tokenPortToToken_.erase(key);
    tokenPortToControllerMap_.erase(key);
    tokenPortToClientsMap_.erase(key);
}

// Takes clients and token as arguments instead of reading the maps, so a refused create, which has
// no entries, can use it too.
void HTRemoteAlertServer::_queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
    const Clients& clients, const std::shared_ptr<MPPort>& token, std::int64_t reason, const std::optional<FNError>& error)
{
    FN_ASSERT(token && token->isValid(), "failed to get a handleToken");
    FNValue payload = FNValue::dictionary({{kHTSRemoteAlertServiceMessageKeyHandleToken, FNValue(token->makeSendRight())},
                                           {kHTSRemoteAlertServiceServerMessageKeyInvalidationReason, static_cast<long long>(reason)}});
    if (error)
        payload.set(kHTSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError, HTSRemoteAlertEncodeError(*error));
    sendMessageWithTypeToClients(payload, 1, clients);
    // The lambda keeps its own copy of the shared pointer, so the port outlives the map entry the
    // caller erases next. If the alert ends at second 0, the token is invalidated at about second
    // 10.
    queue_->asyncAfter(kTokenInvalidationDelay, [token] { token->invalidate(); });
}

// Only the client lists shrink; the controllers and tokens stay. A list left empty is treated by
// the delegate methods like a missing one.
void HTRemoteAlertServer::noteClientDidDisconnect(const std::shared_ptr<SHSystemServiceFacilityClient>& client)
{
    for (auto& [port, clients] : tokenPortToClientsMap_)
        std::erase(clients, client);
}

std::size_t HTRemoteAlertServer::controllerCountForTesting() const
{
    std::size_t count = 0;
    // The lambda writes to a local by reference, which works because sync returns only after it
    // has run.
    queue_->sync([&] { count = tokenPortToControllerMap_.size(); });
    return count;
}
