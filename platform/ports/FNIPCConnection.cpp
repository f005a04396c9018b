/*
 * Carries named messages with property-list arguments between two processes, each end receiving on
 * a port of its own and sending through a right to the other's. A client resumes by sending
 * "connect" with a right to its port; the accepting end resumes by answering "accepted" with a
 * right to its own, and until then the client's messages wait. Arrivals are drained on the
 * connection's queue and sorted by "kind" into acceptance, refusal, replies and calls on the
 * exported object. The mutex is released before handlers, replies or the exported object run, so
 * that these may call back in.
 */
#include "ports/FNIPCConnection.h"

#include "foundation/FNLog.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "ports/FNIPCInterface.h"
#include "ports/FNIPCListener.h"
#include "ports/MPPort.h"

namespace {

// Weak, so that the record of what a thread is handling never keeps a connection alive.
thread_local std::weak_ptr<FNIPCConnection> currentIPCConnection;

constexpr std::uint32_t kIPCMessageIdentifier = 0x49504300;

std::optional<FNValue> envelopeOf(const MPMessage& message)
{
    auto value = FNIPCPropertyListOfMessage(message);
    if (!value || !value->isDictionary() || !(*value)["kind"].isString())
        return std::nullopt;
    return value;
}

} // namespace

// Lays out six header words (flags, four zeros, the identifier), then for a right a count word and
// a three-word descriptor, then the list's length and the list. The length word therefore sits at
// byte 40 with a right and at byte 24 without one. FNIPCPropertyListOfMessage reads this same
// layout, so the two must change together.
std::optional<MPMessage> FNIPCMessageWithPropertyList(const FNValue& propertyList, std::shared_ptr<MPSendRight> right)
{
    auto payload = FNPropertyListSerialization::dataWithPropertyList(propertyList, FNPropertyListFormat::Binary);
    if (!payload)
        return std::nullopt;
    MPMessage message;
    FNData& bytes = message.bytes;
    MPAppendWord(bytes, right ? kMPMessageComplex : 0);
    for (int word = 0; word < 4; ++word)
        MPAppendWord(bytes, 0);
    MPAppendWord(bytes, kIPCMessageIdentifier);
    if (right) {
        MPAppendWord(bytes, 1);
        MPAppendWord(bytes, 0);
        MPAppendWord(bytes, 0);
        MPAppendWord(bytes, std::uint32_t(kMPDescriptorPort) << 24 | std::uint32_t(kMPDispositionCopySend) << 16);
        message.ports.push_back(std::move(right));
    }
    const FNData& list = *payload;
    MPAppendWord(bytes, std::uint32_t(list.size()));
    bytes.insert(bytes.end(), list.begin(), list.end());
    // Zeros fill the last word: a 5-byte list without a right ends at byte 33, and (33 + 3) / 4 *
    // 4 gives 36. The length word still says 5, so the reader leaves the padding out.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return message;
}

std::optional<FNValue> FNIPCPropertyListOfMessage(const MPMessage& message)
{
    const FNData& bytes = message.bytes;
    // The four bytes beyond the header make sure that the next word, a descriptor count or a list
    // length, is there to read.
    if (bytes.size() < kMPHeaderSize + 4 || MPReadWord(bytes, 20) != kIPCMessageIdentifier)
        return std::nullopt;
    std::size_t offset = kMPHeaderSize;
    if (MPReadWord(bytes, 0) & kMPMessageComplex) {
        const std::uint32_t count = MPReadWord(bytes, offset);
        // The count must match the rights that really came. Dividing the bytes left, rather than
        // multiplying the count, keeps a huge count from wrapping round to a small size.
        if (count != message.ports.size() || count > (bytes.size() - offset - 4) / kMPDescriptorSize)
            return std::nullopt;
        offset += 4 + count * kMPDescriptorSize;
    } else if (!message.ports.empty()) {
        return std::nullopt;
    }
    if (bytes.size() < offset + 4)
        return std::nullopt;
    const std::uint32_t length = MPReadWord(bytes, offset);
    offset += 4;
    // The offset is within the bytes by now, so this subtraction cannot wrap, as adding a huge
    // length to the offset might. Bytes left over are allowed, since padding follows the list.
    if (length > bytes.size() - offset)
        return std::nullopt;
    return FNPropertyListSerialization::propertyListWithData(std::span<const std::uint8_t>(bytes.data() + offset, length));
}

// The queue's name is built from the member because the parameter has been moved from by then;
// this relies on serviceName_ being declared before queue_.
FNIPCConnection::FNIPCConnection(std::string serviceName, std::shared_ptr<GWAuditToken> peer, bool client)
    : serviceName_(std::move(serviceName)), peer_(std::move(peer)), client_(client),
      queue_(FNQueue::serial(serviceName_ + ".connection"))
{
}

FNIPCConnection::~FNIPCConnection()
{
    if (deathNotice_)
        deathNotice_->cancel();
}

std::shared_ptr<FNIPCConnection> FNIPCConnection::withMachServiceName(const std::string& name,
                                                                      std::shared_ptr<GWAuditToken> process)
{
    return std::shared_ptr<FNIPCConnection>(new FNIPCConnection(name, std::move(process), true));
}

std::shared_ptr<FNIPCConnection> FNIPCConnection::currentConnection()
{
    return currentIPCConnection.lock();
}

std::shared_ptr<FNIPCListener> FNIPCConnection::listener() const
{
    std::lock_guard lock(mutex_);
    return listener_.lock();
}

std::int32_t FNIPCConnection::processIdentifier() const
{
    // On a client this is the process it speaks as, since withMachServiceName stores that token in
    // peer_. Without a token the answer is 0.
    return peer_ ? peer_->pid() : 0;
}

FNValue FNIPCConnection::valueForEntitlement(const std::string& entitlement) const
{
    return GWEntitlementsRegistry::sharedInstance()->entitlementsForAuditToken(peer_)[entitlement];
}

void FNIPCConnection::setExportedInterface(std::shared_ptr<FNIPCInterface> interface)
{
    std::lock_guard lock(mutex_);
    exportedInterface_ = std::move(interface);
}

void FNIPCConnection::setExportedObject(const std::shared_ptr<FNObject>& object)
{
    std::lock_guard lock(mutex_);
    exportedObject_ = object;
}

void FNIPCConnection::setRemoteObjectInterface(std::shared_ptr<FNIPCInterface> interface)
{
    std::lock_guard lock(mutex_);
    remoteInterface_ = std::move(interface);
}

void FNIPCConnection::setInterruptionHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    interruptionHandler_ = std::move(handler);
}

void FNIPCConnection::setInvalidationHandler(Handler handler)
{
    std::lock_guard lock(mutex_);
    invalidationHandler_ = std::move(handler);
}

void FNIPCConnection::setQueue(std::shared_ptr<FNQueue> queue)
{
    std::lock_guard lock(mutex_);
    // Once resumed, the arrival handler and the death notice are tied to the queue they were
    // given, so a later change is ignored, as is a null queue.
    if (!resumed_ && queue)
        queue_ = std::move(queue);
}

bool FNIPCConnection::isValid() const
{
    std::lock_guard lock(mutex_);
    return !invalid_;
}

// Called with the mutex held. The handler holds the connection and its queue weakly: the
// connection owns the port, so a strong reference back would form a cycle and neither would be
// freed. Receiving is left to drain() on the queue, not done on the thread that reports the
// arrival.
void FNIPCConnection::listenOnNewPort()
{
    port_ = MPPort::make();
    port_->setQueueLimit(kMPMaximumQueueLimit);
    std::weak_ptr<FNIPCConnection> weakSelf = self();
    std::weak_ptr<FNQueue> weakQueue = queue_;
    port_->setArrivalHandler([weakSelf, weakQueue] {
        if (auto queue = weakQueue.lock())
            queue->async([weakSelf] {
                if (auto self = weakSelf.lock())
                    self->drain();
            });
    });
}

// Called with the mutex held and peerRight_ already set: from resume() on the accepting side, from
// the "accepted" message on a client.
void FNIPCConnection::watchPeer()
{
    std::weak_ptr<FNIPCConnection> weakSelf = self();
    deathNotice_ = peerRight_->requestDeadNameNotice(queue_, [weakSelf] {
        if (auto self = weakSelf.lock())
            self->peerDied();
    });
}

// Works once; later calls, and calls after invalidate(), do nothing. The port is made first
// because both sides attach a right to it to their opening message.
void FNIPCConnection::resume()
{
    std::shared_ptr<MPSendRight> service;
    {
        std::lock_guard lock(mutex_);
        if (resumed_ || invalid_)
            return;
        resumed_ = true;
        listenOnNewPort();
        if (!client_) {
            // The accepting side answers with the port the client's messages go to.
            FNValue accepted = FNValue::dictionary({{"kind", "accepted"}});
            sendEnvelope(accepted, port_->makeSendRight());
            watchPeer();
            return;
        }
        service = MPBootstrap::lookUp(serviceName_);
    }
    // Handled outside the lock above, because invalidate() takes the same mutex, which is not
    // recursive.
    if (!service) {
        FNLog("No service named %@ to connect to", serviceName_);
        invalidate();
        return;
    }
    std::lock_guard lock(mutex_);
    if (service->send(*FNIPCMessageWithPropertyList(FNValue::dictionary({{"kind", "connect"}}), port_->makeSendRight()), peer_) !=
        kMPSuccess) {
        // The mutex is held here, so calling invalidate() directly would deadlock; it is queued
        // instead, and skipped if the connection has gone by then.
        queue_->async([weakSelf = weakThis()] {
            if (auto self = weakSelf.lock())
                self->invalidate();
        });
    }
}

// The caller holds the mutex, which also keeps messages from different threads in one order. False
// means that there is no right to the peer yet or any more, that the value does not encode, or
// that the transport did not take the message.
bool FNIPCConnection::sendEnvelope(const FNValue& envelope, std::shared_ptr<MPSendRight> attachedRight)
{
    if (!peerRight_)
        return false;
    auto message = FNIPCMessageWithPropertyList(envelope, std::move(attachedRight));
    if (!message) {
        FNLogError("Unable to encode a message on %@", serviceName_);
        return false;
    }
    // The transport stamps the side that sends; the server's side speaks as nobody in particular.
    return peerRight_->send(std::move(*message), client_ ? peer_ : nullptr) == kMPSuccess;
}

// Chooses under the lock between failing, waiting and sending, and notes any failure as text to
// report once the lock is released. A message that is put to wait counts as no failure.
void FNIPCConnection::sendMessage(const std::string& name, const FNValue::Array& arguments,
                                  std::function<void(const FNValue&)> reply, const ErrorHandler& errorHandler)
{
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        FNValue envelope = FNValue::dictionary({{"kind", "message"}, {"name", name}, {"arguments", FNValue(arguments)}});
        if (invalid_)
            failure = "The connection was invalidated.";
        else if (!remoteInterface_ || !remoteInterface_->hasMessage(name))
            failure = "The message " + name + " is not in the remote interface.";
        else {
            if (reply) {
                // The reply is stored before the message leaves, so an answer finds it however
                // soon it comes. The first message that wants a reply carries 1, the next 2;
                // messages without one use no number.
                const std::int64_t identifier = nextReply_++;
                replies_[identifier] = std::move(reply);
                envelope.set("reply", FNValue(identifier));
            }
            // Only a client waits, from before resume() until "accepted" arrives; the accepting
            // side has its right from the start.
            if (client_ && !peerRight_)
                waiting_.push_back(std::move(envelope));
            else if (!sendEnvelope(envelope, nullptr))
                failure = "The message " + name + " could not be sent.";
        }
    }
    if (!failure.empty() && errorHandler)
        queue_->async([errorHandler, failure] { errorHandler(failure); });
}

// Takes messages until the port is empty, so one run may serve several arrivals and a later run
// may find nothing. The port and validity are checked again on each pass, which ends the loop when
// a message's handling invalidates the connection.
void FNIPCConnection::drain()
{
    while (true) {
        std::optional<MPMessage> message;
        {
            std::lock_guard lock(mutex_);
            if (!port_ || invalid_)
                return;
            message = port_->tryReceive();
        }
        if (!message)
            return;
        handle(std::move(*message));
    }
}

void FNIPCConnection::handle(MPMessage message)
{
    auto envelope = envelopeOf(message);
    if (!envelope) {
        FNLog("Dropping a malformed message of %zu bytes on %@", message.bytes.size(), serviceName_);
        return;
    }
    const std::string kind = (*envelope)["kind"].stringValue();
    if (kind == "accepted" && client_) {
        std::lock_guard lock(mutex_);
        // Only the first acceptance counts, and only with exactly one usable right; a later one
        // cannot redirect the connection.
        if (peerRight_ || message.ports.size() != 1 || !message.ports.front())
            return;
        peerRight_ = message.ports.front();
        watchPeer();
        // The waiting messages go out in their original order under the same lock that set the
        // right, so a message sent from another thread cannot overtake them.
        for (const auto& waiting : waiting_)
            sendEnvelope(waiting, nullptr);
        waiting_.clear();
    } else if (kind == "refused" && client_) {
        invalidate();
    } else if (kind == "reply") {
        std::function<void(const FNValue&)> reply;
        {
            std::lock_guard lock(mutex_);
            // Numbers start at 1, so the fallback of -1 matches no stored reply.
            auto found = replies_.find((*envelope)["reply"].integerValue(-1));
            if (found == replies_.end())
                return;
            // Taken out of the map before it runs, so a second answer with the same number finds
            // nothing, and run outside the lock so that it may send again.
            reply = std::move(found->second);
            replies_.erase(found);
        }
        reply((*envelope)["value"]);
    } else if (kind == "message") {
        handleMessage(*envelope);
    } else {
        FNLog("Dropping a message of unknown kind %@ on %@", kind, serviceName_);
    }
}

void FNIPCConnection::handleMessage(const FNValue& envelope)
{
    std::shared_ptr<FNIPCInterface> interface;
    std::shared_ptr<FNObject> exported;
    {
        // Copied under the lock, the object as a strong reference, so that both last through the
        // call even if they are replaced meanwhile.
        std::lock_guard lock(mutex_);
        interface = exportedInterface_;
        exported = exportedObject_.lock();
    }
    const std::string name = envelope["name"].stringValue();
    const FNValue& given = envelope["arguments"];
    if (!interface || !exported || !(given.isNull() || given.isArray())) {
        FNLog("Dropping the message %@ on %@: nothing answers it", name, serviceName_);
        return;
    }
    // Missing arguments count as an empty list; any other value that is not an array was dropped
    // above.
    const FNValue::Array arguments = given.asArray() ? *given.asArray() : FNValue::Array();
    FNIPCInterface::Reply reply;
    if (envelope.contains("reply")) {
        const FNValue identifier = envelope["reply"];
        std::weak_ptr<FNIPCConnection> weakSelf = self();
        // Copies of the reply function share this flag, so only the first call among them sends an
        // answer. The weak reference lets the exported object keep the function without keeping
        // the connection.
        auto once = std::make_shared<std::once_flag>();
        reply = [weakSelf, identifier, once](const FNValue& value) {
            std::call_once(*once, [&] {
                if (auto self = weakSelf.lock()) {
                    std::lock_guard lock(self->mutex_);
                    self->sendEnvelope(FNValue::dictionary({{"kind", "reply"}, {"reply", identifier}, {"value", value}}), nullptr);
                }
            });
        };
    }
    // Put back afterwards rather than cleared, so that a call handled inside another leaves the
    // outer one's connection current.
    auto previous = currentIPCConnection;
    currentIPCConnection = self();
    const bool handled = interface->handleMessage(*exported, name, arguments, reply);
    currentIPCConnection = previous;
    if (!handled)
        FNLog("Dropping the message %@ on %@: it is not in the interface or its arguments do not decode", name,
              serviceName_);
}

// Runs on the queue given to the death notice. The handler is copied out so that it runs without
// the lock, and before invalidate(), which clears it.
void FNIPCConnection::peerDied()
{
    Handler interruption;
    {
        std::lock_guard lock(mutex_);
        if (invalid_)
            return;
        interruption = interruptionHandler_;
    }
    // A client hears the service's end as an interruption first, as a restart would be.
    if (client_ && interruption)
        interruption();
    invalidate();
}

// Only the first call has an effect, so the invalidation handler runs at most once, on the queue.
// Clearing the handlers and stored replies also releases whatever they captured; replies still
// awaited are not called.
void FNIPCConnection::invalidate()
{
    Handler invalidation;
    std::shared_ptr<MPPort> port;
    {
        std::lock_guard lock(mutex_);
        if (invalid_)
            return;
        invalid_ = true;
        invalidation = std::move(invalidationHandler_);
        interruptionHandler_ = nullptr;
        port = std::move(port_);
        if (deathNotice_)
            deathNotice_->cancel();
        deathNotice_.reset();
        peerRight_.reset();
        waiting_.clear();
        replies_.clear();
    }
    // The port's end is what tells the peer.
    port.reset();
    if (invalidation)
        queue_->async(std::move(invalidation));
}

std::shared_ptr<FNIPCRemoteProxy> FNIPCConnection::remoteObjectProxyWithErrorHandler(ErrorHandler errorHandler)
{
    return std::make_shared<FNIPCRemoteProxy>(weakThis(), std::move(errorHandler));
}

std::string FNIPCConnection::description() const
{
    return "<FNIPCConnection " + serviceName_ + " pid " + std::to_string(processIdentifier()) + ">";
}

// The proxy holds its connection weakly, so it does nothing once the connection is gone.
void FNIPCRemoteProxy::send(const std::string& name, const FNValue::Array& arguments)
{
    if (auto connection = connection_.lock())
        connection->sendMessage(name, arguments, nullptr, errorHandler_);
}

void FNIPCRemoteProxy::sendWithReply(const std::string& name, const FNValue::Array& arguments,
                                     std::function<void(const FNValue&)> reply)
{
    if (auto connection = connection_.lock())
        connection->sendMessage(name, arguments, std::move(reply), errorHandler_);
}
