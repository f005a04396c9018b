#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "stagehand/SHProcessManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNQueue;
class GWAuditToken;
class SHServiceClientAuthenticator;

// The serial queue a facility handles its messages on.
class SHSSerialQueue : public FNObject {
public:
    static std::shared_ptr<SHSSerialQueue> queueWithDispatchQueue(std::shared_ptr<FNQueue> queue);
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }

    explicit SHSSerialQueue(std::shared_ptr<FNQueue> queue) : queue_(std::move(queue)) {}

private:
    const std::shared_ptr<FNQueue> queue_;
};

// A process connected to a facility, known by the audit token of its connection.
class SHSystemServiceFacilityClient : public FNObject {
public:
    explicit SHSystemServiceFacilityClient(std::shared_ptr<GWAuditToken> token) : token_(std::move(token)) {}
    const std::shared_ptr<GWAuditToken>& auditToken() const { return token_; }
    // The running process behind the connection; none for a stale or unknown token.
    std::optional<SHProcessIdentity> process() const;
    std::string description() const override;

private:
    const std::shared_ptr<GWAuditToken> token_;
};

// One message from a client: its payload, the sender's audit token and the way back (used once).
class SHSystemServiceMessage : public FNObject {
public:
    SHSystemServiceMessage(FNValue payload, std::shared_ptr<GWAuditToken> token, std::function<void(FNValue)> reply)
        : payload_(std::move(payload)), token_(std::move(token)), reply_(std::move(reply))
    {
    }
    const FNValue& payload() const { return payload_; }
    const std::shared_ptr<GWAuditToken>& auditToken() const { return token_; }
    // The first reply reaches the client; later ones are dropped.
    void sendReplyWithPayload(FNValue payload);
    bool hasReplied() const { return replied_.load(); }

private:
    const FNValue payload_;
    const std::shared_ptr<GWAuditToken> token_;
    const std::function<void(FNValue)> reply_;
    std::atomic<bool> replied_{false};
};

// A service of the shell that other processes reach through the scene server by its identifier.
// Each message is handed to the facility on its own serial queue. With an authenticator, clients
// it refuses are turned away before the facility sees them.
class SHSystemServiceFacility : public FNObject {
public:
    SHSystemServiceFacility(std::string identifier, std::shared_ptr<SHSSerialQueue> queue,
                            std::shared_ptr<SHServiceClientAuthenticator> authenticator);

    const std::string& identifier() const { return identifier_; }
    const std::shared_ptr<SHSSerialQueue>& queue() const { return queue_; }

    // Makes the facility reachable under its identifier (held weakly); a later one replaces it.
    static void registerFacility(const std::shared_ptr<SHSystemServiceFacility>& facility);
    // What a client's connection does: queues the message for the facility of the identifier.
    // False when no such facility is registered, or the client is refused.
    static bool sendMessageToFacility(const std::string& identifier, std::int64_t type, FNValue payload,
                                      const std::shared_ptr<GWAuditToken>& sender, std::function<void(FNValue)> reply);

    virtual void noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<SHSystemServiceMessage>& message, std::int64_t type,
                                                         const std::shared_ptr<SHSystemServiceFacilityClient>& client) = 0;

private:
    const std::string identifier_;
    const std::shared_ptr<SHSSerialQueue> queue_;
    const std::shared_ptr<SHServiceClientAuthenticator> authenticator_;
};
