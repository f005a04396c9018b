#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "ports/MPPort.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNIPCInterface;
class FNIPCListener;
class FNIPCRemoteProxy;
class FNQueue;
class GWAuditToken;
class MPDeadNameNotice;
class MPPort;
class MPSendRight;

// The message the connections' bytes travel in: the header, a port descriptor when a right goes
// with it, then the length of the property list and the list itself (binary), padded to a word.
// Nothing when the value is no property list.
std::optional<MPMessage> FNIPCMessageWithPropertyList(const FNValue& propertyList, std::shared_ptr<MPSendRight> right = nullptr);
// The property list of such a message; nothing for bytes that are not one (outside input).
std::optional<FNValue> FNIPCPropertyListOfMessage(const MPMessage& message);

// One end of a two-way connection between processes over named ports: messages by name with
// property-list arguments, optional replies, and each side's exported object answering the other
// side's calls. Messages and handlers run on the connection's queue. When either end goes, the
// other's invalidation handler runs once. The peer is known by the audit token the transport
// stamped on its first message, never by anything it says. Any thread.
class FNIPCConnection : public FNObject {
public:
    using Handler = std::function<void()>;
    using ErrorHandler = std::function<void(const std::string& localizedDescription)>;

    // A client's connection to a named service, speaking as the process of the token.
    static std::shared_ptr<FNIPCConnection> withMachServiceName(const std::string& name,
                                                                std::shared_ptr<GWAuditToken> process);
    ~FNIPCConnection() override;

    // The connection whose message the calling thread is handling, else nil.
    static std::shared_ptr<FNIPCConnection> currentConnection();

    // The listener that accepted it (nil for a client's own connection or once the listener went).
    std::shared_ptr<FNIPCListener> listener() const;
    const std::shared_ptr<GWAuditToken>& peerAuditToken() const { return peer_; }
    std::int32_t processIdentifier() const;
    // The peer process's value for the entitlement; null when it has none.
    FNValue valueForEntitlement(const std::string& entitlement) const;

    void setExportedInterface(std::shared_ptr<FNIPCInterface> interface);
    // Held weakly: the exported object usually owns its connections.
    void setExportedObject(const std::shared_ptr<FNObject>& object);
    void setRemoteObjectInterface(std::shared_ptr<FNIPCInterface> interface);
    void setInterruptionHandler(Handler handler);
    void setInvalidationHandler(Handler handler);
    // Before resume; a serial queue of its own by default.
    void setQueue(std::shared_ptr<FNQueue> queue);
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }

    void resume();
    void invalidate();
    bool isValid() const;

    // Sends to the peer's exported object; the error handler runs (on the queue) when the message
    // cannot go: the connection is invalid or the message is not in the remote interface.
    std::shared_ptr<FNIPCRemoteProxy> remoteObjectProxyWithErrorHandler(ErrorHandler errorHandler);

    std::string description() const override;

private:
    std::shared_ptr<FNIPCConnection> self() { return std::static_pointer_cast<FNIPCConnection>(shared_from_this()); }
    std::weak_ptr<FNIPCConnection> weakThis() { return self(); }
    friend class FNIPCListener;
    friend class FNIPCRemoteProxy;
    FNIPCConnection(std::string serviceName, std::shared_ptr<GWAuditToken> peer, bool client);

    void sendMessage(const std::string& name, const FNValue::Array& arguments,
                     std::function<void(const FNValue&)> reply, const ErrorHandler& errorHandler);
    bool sendEnvelope(const FNValue& envelope, std::shared_ptr<MPSendRight> attachedRight);
    void listenOnNewPort();
    void watchPeer();
    void drain();
    void handle(MPMessage message);
    void handleMessage(const FNValue& envelope);
    void peerDied();

    const std::string serviceName_;
    std::shared_ptr<GWAuditToken> peer_;
    const bool client_;
    std::shared_ptr<FNQueue> queue_;
    mutable std::mutex mutex_;
    std::shared_ptr<FNIPCInterface> exportedInterface_;
    std::weak_ptr<FNObject> exportedObject_;
    std::shared_ptr<FNIPCInterface> remoteInterface_;
    Handler interruptionHandler_;
    Handler invalidationHandler_;
    std::shared_ptr<MPPort> port_;
    std::shared_ptr<MPSendRight> peerRight_;
    std::shared_ptr<MPDeadNameNotice> deathNotice_;
    // A client's messages wait here until the service accepts it.
    std::vector<FNValue> waiting_;
    std::map<std::int64_t, std::function<void(const FNValue&)>> replies_;
    std::int64_t nextReply_ = 1;
    bool resumed_ = false;
    bool invalid_ = false;
    std::weak_ptr<FNIPCListener> listener_;
};

// Sends messages of the remote interface to the peer.
class FNIPCRemoteProxy : public FNObject {
public:
    FNIPCRemoteProxy(std::weak_ptr<FNIPCConnection> connection, FNIPCConnection::ErrorHandler errorHandler)
        : errorHandler_(std::move(errorHandler)), connection_(std::move(connection))
    {
    }
    void send(const std::string& name, const FNValue::Array& arguments);
    void sendWithReply(const std::string& name, const FNValue::Array& arguments, std::function<void(const FNValue&)> reply);

private:
    const FNIPCConnection::ErrorHandler errorHandler_;
    const std::weak_ptr<FNIPCConnection> connection_;
};
