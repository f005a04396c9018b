#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "stagehand/SHProcessManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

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

    // A message from the facility: it reaches the client's open connection, or nowhere once the
    // connection has closed (or when there never was one). Any thread.
    void _deliverMessage(std::int64_t type, const FNValue& payload) const;
    void _setMessageSink(std::function<void(std::int64_t, const FNValue&)> sink);

private:
    const std::shared_ptr<GWAuditToken> token_;
    mutable std::mutex sinkMutex_;
    std::function<void(std::int64_t, const FNValue&)> sink_;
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
    // On the facility's queue, once, when a client's connection closes.
    virtual void noteClientDidDisconnect(const std::shared_ptr<SHSystemServiceFacilityClient>& client) { (void)client; }

    // One-way messages to clients; a client without an open connection misses them.
    void sendMessageWithTypeToClients(const FNValue& payload, std::int64_t type,
                                      const std::vector<std::shared_ptr<SHSystemServiceFacilityClient>>& clients) const;

    // The registered facility of the identifier that lets the sender in; nullptr (logged) when none.
    static std::shared_ptr<SHSystemServiceFacility> _facilityAdmitting(const std::string& identifier,
                                                                       const std::shared_ptr<GWAuditToken>& sender);
    // Queues the message from that client for the facility.
    void _enqueueMessage(std::int64_t type, FNValue payload, const std::shared_ptr<SHSystemServiceFacilityClient>& client,
                         std::function<void(FNValue)> reply);

private:
    const std::string identifier_;
    const std::shared_ptr<SHSSerialQueue> queue_;
    const std::shared_ptr<SHServiceClientAuthenticator> authenticator_;
};

// A client's open connection to a facility: the facility knows it as one client for as long as it
// is open, can send it messages and hears when it closes. What the facility sent is kept, in
// order, for the client to read. Any thread.
class SHSystemServiceFacilityConnection : public FNObject {
public:
    struct Received {
        std::int64_t type;
        FNValue payload;
    };

    // Nothing when no facility has the identifier, or its authenticator refuses the sender.
    static std::shared_ptr<SHSystemServiceFacilityConnection> connect(const std::string& identifier,
                                                                      std::shared_ptr<GWAuditToken> sender);
    SHSystemServiceFacilityConnection(std::shared_ptr<SHSystemServiceFacility> facility, std::shared_ptr<GWAuditToken> sender);
    ~SHSystemServiceFacilityConnection() override;

    const std::shared_ptr<SHSystemServiceFacilityClient>& client() const { return client_; }
    // False once closed.
    bool sendMessage(std::int64_t type, FNValue payload, std::function<void(FNValue)> reply = nullptr);
    // Closes the connection: the facility hears it on its queue, and stops reaching the client.
    void invalidate();
    bool isValid() const;
    std::vector<Received> receivedMessages() const;

private:
    const std::shared_ptr<SHSystemServiceFacilityClient> client_;
    mutable std::mutex mutex_;
    std::shared_ptr<SHSystemServiceFacility> facility_;
    std::shared_ptr<std::vector<Received>> received_ = std::make_shared<std::vector<Received>>();
    std::shared_ptr<std::mutex> receivedMutex_ = std::make_shared<std::mutex>();
};
