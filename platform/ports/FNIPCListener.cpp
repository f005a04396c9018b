/*
 * Registers a service name and turns each valid "connect" message arriving there into a connection
 * for the delegate to accept or refuse. Arrivals wake drain() on the listener's queue, which takes
 * the client's token from the transport and its return right from the message.
 */
#include "ports/FNIPCListener.h"

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "ports/FNIPCConnection.h"
#include "ports/MPPort.h"

FNIPCListener::FNIPCListener(std::string machServiceName)
    : name_(std::move(machServiceName)), queue_(FNQueue::serial(name_ + ".listener"))
{
}

FNIPCListener::~FNIPCListener() = default;

void FNIPCListener::setDelegate(std::weak_ptr<FNIPCListenerDelegate> delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

// Calling again while registered just returns true. The handler's references are weak because the
// listener owns the port.
bool FNIPCListener::resume()
{
    std::lock_guard lock(mutex_);
    if (port_)
        return true;
    port_ = MPBootstrap::registerName(name_);
    if (!port_) {
        FNLogError("Unable to register the service %s", name_);
        return false;
    }
    port_->setQueueLimit(kMPMaximumQueueLimit);
    std::weak_ptr<FNIPCListener> weakSelf = self();
    std::weak_ptr<FNQueue> weakQueue = queue_;
    port_->setArrivalHandler([weakSelf, weakQueue] {
        if (auto queue = weakQueue.lock())
            queue->async([weakSelf] {
                if (auto self = weakSelf.lock())
                    self->drain();
            });
    });
    return true;
}

void FNIPCListener::invalidate()
{
    std::shared_ptr<MPPort> port;
    {
        std::lock_guard lock(mutex_);
        // Moved to the outer variable so that this reference to the port is dropped after the lock
        // is released.
        port = std::move(port_);
    }
}

void FNIPCListener::drain()
{
    while (true) {
        std::optional<MPMessage> message;
        std::shared_ptr<FNIPCListenerDelegate> delegate;
        {
            std::lock_guard lock(mutex_);
            if (!port_)
                return;
            message = port_->tryReceive();
            delegate = delegate_.lock();
        }
        if (!message)
            return;
        // A request needs exactly one right, to answer through, and a sender token, which becomes
        // the connection's peer.
        auto envelope = FNIPCPropertyListOfMessage(*message);
        if (!envelope || (*envelope)["kind"].stringValue() != "connect" || message->ports.size() != 1 ||
            !message->ports.front() || !message->sender) {
            FNLog("Dropping a malformed connection request of %zu bytes to %@", message->bytes.size(), name_);
            continue;
        }
        auto connection = std::shared_ptr<FNIPCConnection>(new FNIPCConnection(name_, message->sender, false));
        // Set before the delegate sees the connection, since its resume() answers through this
        // right at once.
        connection->peerRight_ = message->ports.front();
        connection->listener_ = weakThis();
        // Having no delegate counts as a refusal.
        if (!delegate || !delegate->listenerShouldAcceptNewConnection(self(), connection)) {
            connection->peerRight_->send(*FNIPCMessageWithPropertyList(FNValue::dictionary({{"kind", "refused"}})), nullptr);
        }
    }
}

std::string FNIPCListener::description() const
{
    return "<FNIPCListener " + name_ + ">";
}
